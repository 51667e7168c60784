/*
 * Supplies the shared pieces of the format dialogs. A colour field is a "#rrggbb" line edit beside
 * a button that opens the colour chooser, and it is tied to a COLORREF through the dialog's Bind
 * load and apply callbacks. A list of legend place names feeds the legend page's place choice.
 */
#include "hires_dialog_parts.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace hiresplot {

namespace {
// Builds the text from the red, green and blue bytes of the COLORREF, so RGB(255, 0, 0) becomes
// "#ff0000". That is seven characters, which fits the edit's setMaxLength(7).
QString ColourText(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c)).name();
}
} // namespace

void ColourEdit(FormatDialog& d, const QString& name, const QString& label, COLORREF* field) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit;
    edit->setObjectName(name + "Edit");
    edit->setMaxLength(7);
    auto* button = new QPushButton("...");
    button->setObjectName(name + "Button");
    button->setFixedWidth(32);
    layout->addWidget(edit);
    layout->addWidget(button);
    // Paints the edit in the colour its text names, with white text when lightness is below 128
    // and black text otherwise. Text that does not parse as a colour clears the style.
    auto show = [edit] {
        const QColor c(edit->text());
        edit->setStyleSheet(c.isValid()
                                ? QString("background: %1; color: %2")
                                      .arg(c.name(), c.lightness() < 128 ? "white" : "black")
                                : QString());
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, show);
    // The chooser opens on the colour in the text. Cancelling it returns an invalid colour, so the
    // text stays as it was.
    QObject::connect(button, &QPushButton::clicked, edit, [edit, &d] {
        const QColor c = QColorDialog::getColor(QColor(edit->text()), &d);
        if (c.isValid())
            edit->setText(c.name());
    });
    d.AddRow(label, row);
    d.Bind([=] { edit->setText(ColourText(*field)); },
           [=] {
               // Text that is not a colour keeps the colour there was.
               const QColor c(edit->text());
               if (c.isValid())
                   *field = RGB(c.red(), c.green(), c.blue());
           });
}

// Adds names for k = 0 to kLegendPlaceCount - 1 in order, so a position in the list is the place
// number.
QStringList LegendPlaceNames() {
    QStringList names;
    for (int k = 0; k < kLegendPlaceCount; ++k)
        names << LegendPlaceName(k);
    return names;
}

} // namespace hiresplot
