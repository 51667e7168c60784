// The About box.
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "icons.h"
#include "small_dialogs.h"

namespace quelta {

// Builds a fixed dialog: the program icon and the version text side by side, with one OK button
// below that closes the box through accept.
AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("aboutDialog");
    setWindowTitle("About Quelta");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    // The icon is drawn at 48 by 48 pixels and aligned to the top of the row.
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    row->addWidget(icon, 0, Qt::AlignTop);
    // QUELTA_VERSION is filled into %1 at run time.
    auto* text = new QLabel(QString("<b>Quelta</b> version %1<br>"
                                    "Texture analysis: ODFs from pole figures, recalculated "
                                    "pole figures and inverse pole figures.<br>"
                                    "Copyright (C) Corvan")
                                .arg(QUELTA_VERSION),
                            this);
    text->setObjectName("aboutText");
    row->addWidget(text);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace quelta
