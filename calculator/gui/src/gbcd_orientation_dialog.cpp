// "GBCD for Arbitrary Orientation": boundaries between one fixed
// orientation and grains drawn from the ODF.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "commands.h"
#include "dialog_util.h"
#include "gbcd_dialogs.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"

namespace quelta {

GBCDOrientationDialog::GBCDOrientationDialog(QWidget* parent)
    : GBCDPairDialogBase(parent, "gbcdOrientationDialog", "GBCD for Arbitrary Orientation",
                         calcjobs::GBCDMode::kOrientation,
                         {kGBCDPairs, kGBCDCSL, kGBCDFileName, kGBCDArbitraryHelpFile}) {
    QWidget* box = Inputs()->parentWidget();
    Inputs()->addWidget(new QLabel("Specify orientation:", box), 0, 0);
    auto* row = new QHBoxLayout;
    // Each label is built with its own edit, in the order of the angles, so
    // a label can never name another angle's value.
    struct Angle {
        const char* label; // the Greek letter the old "Symbol" font showed
        const char* name;
    };
    const Angle angles[3] = {{"\u03c6\u2081", "phi1"}, {"\u03a6", "Phi"}, {"\u03c6\u2082", "phi2"}};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(angles[i].label), box);
        label->setObjectName(QString(angles[i].name) + "Label");
        euler_[i] = NamedEdit(box, angles[i].name,
                              QString::fromStdString(platform::ReadProfile(kGBCDEuler[i])));
        euler_[i]->setMaximumWidth(70);
        label->setBuddy(euler_[i]);
        row->addWidget(label);
        row->addWidget(euler_[i]);
        row->addSpacing(12);
    }
    row->addWidget(new QLabel("(degrees)", box));
    row->addStretch();
    Inputs()->addLayout(row, 0, 1);
    Finish();
}

void GBCDOrientationDialog::Read() {
    for (int i = 0; i < 3; ++i)
        params_.orientation[i] = EditDouble(euler_[i]);
}

void GBCDOrientationDialog::Store() {
    for (int i = 0; i < 3; ++i)
        platform::WriteProfile(kGBCDEuler[i], euler_[i]->text().toStdString());
}

} // namespace quelta
