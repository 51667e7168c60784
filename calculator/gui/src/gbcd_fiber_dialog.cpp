// "GBCD for Fiber Component": boundaries between a grain drawn near a fibre
// and grains drawn from the ODF.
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

// Passes the fibre's profile keys and help file to the base, which builds the shared inputs. The
// fibre row is added below before Finish().
GBCDFiberDialog::GBCDFiberDialog(QWidget* parent)
    : GBCDPairDialogBase(parent, "gbcdFiberDialog", "GBCD for Fiber Component",
                         calcjobs::GBCDMode::kFibre,
                         {kGBCDFiberPairs, kGBCDFiberCSL, kGBCDFiberFileName, kGBCDFiberHelpFile}) {
    // New widgets are parented to the widget that owns the Inputs() grid, so they sit inside that
    // box.
    QWidget* box = Inputs()->parentWidget();
    Inputs()->addWidget(new QLabel("Specify fiber:", box), 0, 0);
    auto* row = new QHBoxLayout;
    const char* names[3] = {"h", "k", "l"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(names[i], box);
        // Each of h, k and l opens with its stored text, in edits named hEdit, kEdit and lEdit.
        hkl_[i] = NamedEdit(box, names[i],
                            QString::fromStdString(platform::ReadProfile(kGBCDFiberHkl[i])));
        hkl_[i]->setMaximumWidth(50);
        label->setBuddy(hkl_[i]);
        row->addWidget(label);
        row->addWidget(hkl_[i]);
        row->addSpacing(8);
    }
    row->addSpacing(16);
    row->addWidget(new QLabel("Tolerance", box));
    tolerance_ = NamedEdit(box, "tolerance",
                           QString::fromStdString(platform::ReadProfile(kGBCDFiberTolerance)));
    tolerance_->setMaximumWidth(60);
    row->addWidget(tolerance_);
    row->addWidget(new QLabel("(degrees)", box));
    row->addStretch();
    // The whole row takes column 1 of grid row 0, beside the "Specify fiber:" label.
    Inputs()->addLayout(row, 0, 1);
    // Comes last because the base needs the subclass inputs to exist before it loads the ODF last
    // used.
    Finish();
}

// Fills the fibre part of params_. Blank or non-numeric edits read as 0 through atof.
void GBCDFiberDialog::Read() {
    for (int i = 0; i < 3; ++i)
        params_.hkl[i] = EditDouble(hkl_[i]);
    params_.tolerance = EditDouble(tolerance_);
}

// Stores the raw edit texts rather than the parsed numbers, so the next opening shows exactly what
// was typed.
void GBCDFiberDialog::Store() {
    for (int i = 0; i < 3; ++i)
        platform::WriteProfile(kGBCDFiberHkl[i], hkl_[i]->text().toStdString());
    platform::WriteProfile(kGBCDFiberTolerance, tolerance_->text().toStdString());
}

} // namespace quelta
