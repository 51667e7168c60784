#pragma once
// Pages the high-resolution format dialogs share: the built-in legend, the
// contour levels with their colours, and colour fields.
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "format_dialog.h"
#include "hiresplot/hiresplot.h"
#include "platform/message_sink.h"

namespace hiresplot {

using plotkit::FormatDialog;

// A colour as "#rrggbb" text with a button that opens the colour chooser.
void ColourEdit(FormatDialog& d, const QString& name, const QString& label, COLORREF* field);

// The twelve legend places, in LegendPlace order.
QStringList LegendPlaceNames();

// "Legend Options": shown, place, frame and its width, font, size and the
// length of the line samples.
template <typename Info> void LegendPage(FormatDialog& d, Info& r) {
    d.Page("Legend Options");
    d.Check("showLegendCheck", "Show legend", &r.showLegend);
    d.Choice("legendPlaceCombo", "Place", LegendPlaceNames(), &r.legendPlace);
    d.Check("legendFrameCheck", "Show frame", &r.legendFrame);
    d.Slider("legendFrameWidthSlider", "Frame line width (%.1f mm)", 1, 10, 0.1,
             &r.legendFrameWidth);
    d.Slider("legendLineLengthSlider", "Line length (%.1f mm)", 1, 30, 1.0, &r.legendLineLength);
    d.FontCombo("legendFontCombo", "Font", r.legendFont, sizeof r.legendFont);
    d.IntCombo("legendFontSizeCombo", "Font size", 6, 35, &r.legendFontSize);
}

// "Contour Level Options": the count in use, the ten levels and colours and
// the contour line width.
template <typename Info> void ContourLevelPage(FormatDialog& d, Info& r, const QString& caption) {
    d.Page("Contour Level Options");
    d.Info("levelsCaption", caption);
    d.IntCombo("levelCountCombo", "Levels in use", 1, 10, &r.count);
    for (int k = 0; k < 10; ++k) {
        d.DoubleEdit(QString("level%1Edit").arg(k), QString("Level %1").arg(k + 1), "%.3f",
                     &r.levels[k]);
        ColourEdit(d, QString("colour%1").arg(k), QString("Colour %1").arg(k + 1), &r.colours[k]);
    }
    d.Slider("contourWidthSlider", "Contour line width (%.1f mm)", 1, 10, 0.1, &r.contourWidth);
}

// Added after every other control: values that the object could not draw
// (a width of 0, a range that is empty) are not taken; the message says
// which, and the record keeps the values it had.
template <typename Info> void KeepDrawable(FormatDialog& d, Info& r) {
    auto good = std::make_shared<Info>(r);
    d.Bind([good, &r] { *good = r; },
           [good, &r] {
               Info test = r;
               std::string why;
               if (CheckRecord(test, &why)) {
                   r = test;
                   *good = r;
               } else {
                   platform::ShowMessage(why);
                   r = *good;
               }
           });
}

} // namespace hiresplot
