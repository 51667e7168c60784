// The dialogs of the high-resolution pole figure.
#include <QString>

#include "hires_dialog_parts.h"
#include "hiresplot_dialogs/hiresplot_dialogs.h"

namespace hiresplot {

namespace {
// Unlike the inverse pole figure page, this page has no form choice or triangle size. It adds a
// switch for the index text and an edit for it, and that edit goes into a fixed char array passed
// together with its size.
void PlotPage(FormatDialog& d, HPFInfo& r) {
    d.Page("Plot Options");
    d.Slider("radiusSlider", "Size of pole figure in radius (%.1f mm)", 1, 100, 2.0, &r.radius);
    d.Slider("borderWidthSlider", "Border line width (%.1f mm)", 1, 10, 0.1, &r.borderWidth);
    d.Slider("axisWidthSlider", "Axis line width (%.1f mm)", 1, 10, 0.1, &r.axisWidth);
    d.Check("showLabelsCheck", "Show Labels", &r.showLabels);
    d.Check("showBorderCheck", "Show border", &r.showBorder);
    d.Check("showAxesCheck", "Show Axes", &r.showAxes);
    d.Check("showIndexCheck", "Show index text", &r.showIndexText);
    d.FontCombo("fontCombo", "Font", r.fontName, sizeof r.fontName);
    d.IntCombo("fontSizeCombo", "Font size", 0, 35, &r.fontSize);
    d.TextEdit("indexTextEdit", "Pole figure type", r.indexText, sizeof r.indexText);
}
// The file line puts the record's fileName between fixed words. The grid line prints rows before
// columns.
void InfoPage(FormatDialog& d, const HPFInfo& r) {
    d.Page("File Information");
    d.Info("fileInfo", QString("  File Info.:   ") + r.fileName + "  pole figure");
    d.Info("resolutionInfo", QString::asprintf("Resolution: %.2f", r.resolution));
    d.Info("gridInfo", QString::asprintf("Grid: %d x %d", r.rows, r.cols));
    d.Info("maximumInfo", QString::asprintf("Maximum: %.2f", r.maximum));
    d.Info("minimumInfo", QString::asprintf("Minimum: %.2f", r.minimum));
}
// As in the inverse pole figure dialogs, ContourLevels and ContourMap both build the contour-level
// page. The caption shows the maximum with one decimal.
void AddPage(FormatDialog& d, HPFInfo& r, HiresPage page) {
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
// Gives the window title of a one-page dialog. Every page without its own title, the contour level
// and map pages, gets the contour-level title.
const char* Title(HiresPage page) {
    switch (page) {
    case HiresPage::Plot:
        return "Plot Options";
    case HiresPage::Legend:
        return "Legend Options";
    case HiresPage::Info:
        return "File Information";
    default:
        return "Contour Level Options";
    }
}
} // namespace

// Builds four pages on the display's own record. KeepDrawable comes last so it checks the values
// those pages wrote.
int HPFFormatDialog(CHPFDisplay& pf) {
    HPFInfo& r = pf.InfoRef();
    FormatDialog d("Pole Figure Options", "hpfFormatDialog");
    d.setMinimumWidth(560);
    for (HiresPage p :
         {HiresPage::Plot, HiresPage::ContourLevels, HiresPage::Legend, HiresPage::Info})
        AddPage(d, r, p);
    KeepDrawable(d, r);
    return plotkit::RunFormatDialog(d, r);
}

// Builds only the requested page, with KeepDrawable still added after it.
int HPFPageDialog(CHPFDisplay& pf, HiresPage page) {
    HPFInfo& r = pf.InfoRef();
    FormatDialog d(Title(page), "hpfPageDialog");
    d.setMinimumWidth(560);
    AddPage(d, r, page);
    KeepDrawable(d, r);
    return plotkit::RunFormatDialog(d, r);
}

} // namespace hiresplot
