/*
 * Holds an intensity line source choice and a modal dialog that edits it. Kind turns the chosen
 * origin and free variable into one line kind, and the origin and free-variable radio buttons map
 * to those fields by position. The dialog copies its values back into the choice only when it is
 * accepted.
 */
#include "hiresplot_dialogs/intensity_line_dialog.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hiresplot {

// Origin 1 is the pole figure and origin 2 the inverse pole figure, and any other origin means the
// ODF. This matches the radio order 0 ODF, 1 PF, 2 IPF. For PF and IPF, freeVariable 0 gives alpha
// and any other value gives beta. For the ODF, 0 gives phi, 1 gives phi1 and anything else gives
// phi2, so origin 0 with free 2 yields kHSLOdfPhi2.
int IntensityLineChoice::Kind() const {
    switch (origin) {
    case 1:
        return freeVariable == 0 ? kHSLPfAlpha : kHSLPfBeta;
    case 2:
        return freeVariable == 0 ? kHSLIpfAlpha : kHSLIpfBeta;
    default:
        return freeVariable == 0 ? kHSLOdfPhi : freeVariable == 1 ? kHSLOdfPhi1 : kHSLOdfPhi2;
    }
}

namespace {
// Each button's id equals its position, so checkedId returns the index that Kind reads. Object
// names are the prefix plus the index, such as "origin1".
QButtonGroup* Radios(QWidget* box, const QStringList& texts, const QString& prefix) {
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i]);
        b->setObjectName(prefix + QString::number(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}
} // namespace

// Returns 1 and overwrites choice only when OK is pressed. Cancelling returns 0 and leaves choice
// untouched.
int IntensityLineFileDialog(QWidget* parent, IntensityLineChoice& choice) {
    QDialog d(parent);
    d.setWindowTitle("Intensity Line File Open");
    d.setObjectName("intensityLineFileDialog");
    auto* layout = new QVBoxLayout(&d);

    layout->addWidget(new QLabel("Intensity Line Source File:"));
    auto* fileRow = new QHBoxLayout;
    auto* file = new QLineEdit(QString::fromStdString(choice.file));
    file->setObjectName("fileEdit");
    auto* browse = new QPushButton("...");
    browse->setObjectName("browseButton");
    fileRow->addWidget(file, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    // The file chooser opens on the current text. A cancelled chooser returns an empty path, which
    // leaves the text as it was.
    QObject::connect(browse, &QPushButton::clicked, &d, [&d, file] {
        const QString path =
            QFileDialog::getOpenFileName(&d, "Intensity Line Source File", file->text());
        if (!path.isEmpty())
            file->setText(path);
    });

    auto* originBox = new QGroupBox("Intensity Line Origin");
    auto* origin =
        Radios(originBox, {"ODF Definition", "PF Definition / Magnetic property", "IPF Definition"},
               "origin");
    layout->addWidget(originBox);

    auto* params = new QGroupBox("Intensity Line Parameters");
    auto* paramsLayout = new QHBoxLayout(params);
    auto* freeBox = new QWidget;
    auto* free = Radios(freeBox, {"Fi", "Fi1", "Fi2"}, "free");
    paramsLayout->addWidget(freeBox);
    auto* constants = new QFormLayout;
    auto* c1 = new QLineEdit(QString::number(choice.constant1));
    c1->setObjectName("constant1Edit");
    auto* c2 = new QLineEdit(QString::number(choice.constant2));
    c2->setObjectName("constant2Edit");
    constants->addRow("Constant (degree):", c1);
    constants->addRow("Constant (degree):", c2);
    paramsLayout->addLayout(constants);
    layout->addWidget(params);

    // Clamping makes an out-of-range stored value still check a button. Because a button group is
    // exclusive by default, one button then stays checked, and checkedId cannot come back as -1.
    origin->button(std::clamp(choice.origin, 0, 2))->setChecked(true);
    free->button(std::clamp(choice.freeVariable, 0, 2))->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    layout->addWidget(buttons);
    // OK is enabled only while the file text is not empty. The update is called once so the
    // initial state is right before any typing.
    auto update = [&] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!file->text().isEmpty());
    };
    QObject::connect(file, &QLineEdit::textChanged, &d, update);
    update();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return 0;
    choice.file = file->text().toStdString();
    choice.origin = origin->checkedId();
    choice.freeVariable = free->checkedId();
    choice.constant1 = c1->text().toDouble();
    choice.constant2 = c2->text().toDouble();
    return 1;
}

} // namespace hiresplot
