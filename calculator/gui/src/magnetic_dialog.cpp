// "Magnetocrystaline Property Calculation": the texture-averaged anisotropy
// energy and torque of an ODF for the constants K4 and K6, written as two
// maps by a job.
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands.h"
#include "dialog_util.h"
#include "help_dialog.h"
#include "odf_input_panel.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "property_dialogs.h"

namespace quelta {

// The fields are prefilled from the profile values that the last accepted Calculate wrote. K4 and
// K6 come back as text rounded to two decimals.
MagneticDialog::MagneticDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("magneticDialog");
    setWindowTitle("Magnetocrystaline Property Calculation");
    auto* layout = new QVBoxLayout(this);

    odf_ = OdfInputPanel::AddInBox(this, layout);

    auto* box = new QGroupBox("Magnetocrystalline anisotropy", this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("K4", box), 0, 0);
    k4_ = NamedEdit(box, "k4", QString::fromStdString(platform::ReadProfile(kMagK4)));
    k4_->setMaximumWidth(80);
    grid->addWidget(k4_, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("K6", box), 1, 0);
    k6_ = NamedEdit(box, "k6", QString::fromStdString(platform::ReadProfile(kMagK6)));
    k6_->setMaximumWidth(80);
    grid->addWidget(k6_, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Magnetic energy file", box), 2, 0);
    energy_ =
        NamedEdit(box, "energyFile", QString::fromStdString(platform::ReadProfile(kMagFileName)));
    energy_->setMinimumWidth(320);
    grid->addWidget(energy_, 2, 1);
    QPushButton* browse = BrowseButton(box, "energyFile");
    grid->addWidget(browse, 2, 2);
    grid->addWidget(new QLabel("Magnetic torque file", box), 3, 0);
    // The torque file has no browse button of its own. BrowseOutput fills it from the energy name,
    // and it can also be typed directly.
    torque_ =
        NamedEdit(box, "torqueFile", QString::fromStdString(platform::ReadProfile(kTorFileName)));
    grid->addWidget(torque_, 3, 1);
    layout->addWidget(box);

    AddCalculateButtons(
        this, layout, "Close", "closeButton", [this] { Calculate(); }, kMagneticHelpFile);

    connect(browse, &QPushButton::clicked, this, &MagneticDialog::BrowseOutput);

    odf_->LoadRemembered();
}

// The energy filter also lists *.TIPF files, and MGE is the suffix added to a bare name. An empty
// name leaves both edits unchanged.
void MagneticDialog::BrowseOutput() {
    const QString name = askSaveName(this, energy_->text(),
                                     {ShownFilter("Magnetic Energy Files (*.MGE)", "*.MGE *.TIPF"),
                                      ShownFilter("All files (*.*)", "*")},
                                     "MGE");
    if (name.isEmpty())
        return;
    energy_->setText(name);
    // The torque map goes beside the energy map, named after it.
    torque_->setText(QString::fromStdString(calcjobs::TorqueFileName(name.toStdString())));
}

// The whole parameter set is validated before the ODF is loaded. A refusal goes to Tell and keeps
// the dialog open, as does a failed load. The profile is written only after both checks pass.
void MagneticDialog::Calculate() {
    params_.K4 = EditDouble(k4_);
    params_.K6 = EditDouble(k6_);
    params_.energyFile = energy_->text().toStdString();
    params_.torqueFile = torque_->text().toStdString();
    params_.odfFile = odf_->FileName().toStdString();
    const std::string refused = calcjobs::ValidateMagneticSetup(params_);
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    if (!odf_->EnsureLoaded())
        return;
    platform::WriteProfile(kODFFileName, params_.odfFile);
    // The constants are remembered with "%.2f", so a K4 of 1234.567 reopens as "1234.57", while
    // params_ keeps the full value for this run.
    platform::WriteProfile(kMagK4, QString::asprintf("%.2f", params_.K4).toStdString());
    platform::WriteProfile(kMagK6, QString::asprintf("%.2f", params_.K6).toStdString());
    platform::WriteProfile(kMagFileName, params_.energyFile);
    platform::WriteProfile(kTorFileName, params_.torqueFile);
    accept();
}

} // namespace quelta
