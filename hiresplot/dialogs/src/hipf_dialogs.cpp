// The dialogs of the high-resolution inverse pole figure.
#include <QString>

#include "hires_dialog_parts.h"
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "orimath/symmetry.h"

namespace hiresplot {

namespace {
// Binds each plot control to its field in the display's own record r, so the controls edit that
// record directly. Only this inverse pole figure page has the form choice and the triangle size.
void PlotPage(FormatDialog& d, HIPFInfo& r) {
    d.Page("Plot Options");
    d.Choice("formCombo", "Form",
             {"Show complete inverse pole figure", "Show a triangle (for cubic system only )"},
             &r.form);
    d.Slider("radiusSlider", "Size of image (radius in mm) (%.1f mm)", 1, 100, 2.0, &r.radius);
    d.Slider("triangleSizeSlider", "Triangle size (%.1f mm)", 1, 100, 2.0, &r.triangleSize);
    d.Slider("borderWidthSlider", "Border line width (%.1f mm)", 1, 10, 0.1, &r.borderWidth);
    d.Slider("axisWidthSlider", "Axis line width (%.1f mm)", 1, 10, 0.1, &r.axisWidth);
    d.Check("showLabelsCheck", "Show Labels", &r.showLabels);
    d.Check("showBorderCheck", "Show border", &r.showBorder);
    d.Check("showAxesCheck", "Show Axes", &r.showAxes);
    d.FontCombo("fontCombo", "Font", r.fontName, sizeof r.fontName);
    d.IntCombo("fontSizeCombo", "Font size", 0, 35, &r.fontSize);
}
void InfoPage(FormatDialog& d, const HIPFInfo& r) {
    d.Page("Iverse PF Information");
    // The buffer starts zeroed, so it already holds an empty string before Get_Crystal_Type_Name
    // fills it.
    char name[64] = {};
    Get_Crystal_Type_Name(name, r.crystalType);
    d.Info("crystalInfo", QString::asprintf("Crystal type: %s", name));
    d.Info("resolutionInfo", QString::asprintf("Resolution: %.2f", r.resolution));
    d.Info("typeInfo", QString::asprintf("Inverse PF Type: (%d, %d)", r.angle1, r.angle2));
    d.Info("maximumInfo", QString::asprintf("Maximum: %.2f", r.maximum));
    d.Info("minimumInfo", QString::asprintf("Minimum: %.2f", r.minimum));
}
// ContourLevels and ContourMap both build the same contour-level page, because the inverse pole
// figure has no separate map page. The caption shows the record's maximum with one decimal, so
// 12.345 reads 12.3.
void AddPage(FormatDialog& d, HIPFInfo& r, HiresPage page) {
    switch (page) {
    case HiresPage::Plot:
        PlotPage(d, r);
        break;
    case HiresPage::Legend:
        LegendPage(d, r);
        break;
    case HiresPage::ContourLevels:
    case HiresPage::ContourMap:
        ContourLevelPage(
            d, r, QString::asprintf("Contour Line Colors and Levels: (max = %.1f", r.maximum));
        break;
    case HiresPage::Info:
        InfoPage(d, r);
        break;
    }
}
// Gives the window title of a one-page dialog. ContourLevels and ContourMap both fall to the
// default, which matches the page AddPage builds for them.
const char* Title(HiresPage page) {
    switch (page) {
    case HiresPage::Plot:
        return "Plot Options";
    case HiresPage::Legend:
        return "Legend Options";
    case HiresPage::Info:
        return "Iverse PF Information";
    default:
        return "Contour Level Options";
    }
}
} // namespace

// Builds all four pages on one record, in the order Plot, contour levels, Legend, Info.
// KeepDrawable is bound after every page so that its check sees the values those pages have just
// written. The result of RunFormatDialog is returned unchanged.
int HIPFFormatDialog(CHIPFDisplay& ipf) {
    HIPFInfo& r = ipf.InfoRef();
    FormatDialog d("Inverse Pole Figure Options", "hipfFormatDialog");
    d.setMinimumWidth(560);
    for (HiresPage p :
         {HiresPage::Plot, HiresPage::ContourLevels, HiresPage::Legend, HiresPage::Info})
        AddPage(d, r, p);
    KeepDrawable(d, r);
    return plotkit::RunFormatDialog(d, r);
}

// Same as the full dialog, but with only the requested page. KeepDrawable is still added last.
int HIPFPageDialog(CHIPFDisplay& ipf, HiresPage page) {
    HIPFInfo& r = ipf.InfoRef();
    FormatDialog d(Title(page), "hipfPageDialog");
    d.setMinimumWidth(560);
    AddPage(d, r, page);
    KeepDrawable(d, r);
    return plotkit::RunFormatDialog(d, r);
}

} // namespace hiresplot
