// "Pole Figue Calculation": one pole figure {hkl} recalculated from an ODF.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calcjobs/validation.h"
#include "commands.h"
#include "dialog_util.h"
#include "help_dialog.h"
#include "odf_input_panel.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "recalc_dialogs.h"

namespace quelta {

// The {hkl} and file name start from the profile, so a first run shows {1 0 0}. The remembered ODF
// is loaded last, after every widget exists.
PFDialog::PFDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("pfDialog");
    setWindowTitle("Pole Figue Calculation");
    auto* layout = new QVBoxLayout(this);

    odf_ = OdfInputPanel::AddInBox(this, layout);

    auto* pfBox = new QGroupBox("Pole Figure", this);
    auto* grid = new QGridLayout(pfBox);
    grid->addWidget(new QLabel("{hkl}", pfBox), 0, 0);
    auto* hkl = new QHBoxLayout;
    h_ = NamedEdit(pfBox, "h", QString::number(platform::ReadProfile(kPFH)));
    k_ = NamedEdit(pfBox, "k", QString::number(platform::ReadProfile(kPFK)));
    l_ = NamedEdit(pfBox, "l", QString::number(platform::ReadProfile(kPFL)));
    for (QLineEdit* e : {h_, k_, l_}) {
        e->setMaximumWidth(60);
        hkl->addWidget(e);
    }
    hkl->addStretch();
    grid->addLayout(hkl, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Pole figure file", pfBox), 1, 0);
    output_ =
        NamedEdit(pfBox, "pfFile", QString::fromStdString(platform::ReadProfile(kPFFileName)));
    output_->setMinimumWidth(320);
    grid->addWidget(output_, 1, 1);
    QPushButton* browse = BrowseButton(pfBox, "pfFile");
    grid->addWidget(browse, 1, 2);
    layout->addWidget(pfBox);

    AddCalculateButtons(
        this, layout, "&Close", "closeButton", [this] { Calculate(); }, kPFHelpFile);

    connect(browse, &QPushButton::clicked, this, &PFDialog::BrowseOutput);

    odf_->LoadRemembered();
}

// With the default suffix, a name typed without an extension gets ".HPF" appended. Cancelling
// leaves the edit as it was.
void PFDialog::BrowseOutput() {
    QFileDialog dialog(this, "Save As", output_->text(),
                       FileFilter(dataformats::FileFamily::PoleFigure));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("HPF");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        output_->setText(dialog.selectedFiles().front());
}

// The order is: read the edits, validate, read the ODF, store in the profile, close. A refusal or
// a failed ODF load returns with the dialog still open and nothing written to the profile. The
// remembered values therefore change only for a setup that was accepted.
void PFDialog::Calculate() {
    params_.h = EditInt(h_);
    params_.k = EditInt(k_);
    params_.l = EditInt(l_);
    params_.pfFile = output_->text().toStdString();
    params_.odfFile = odf_->FileName().toStdString();
    const std::string refused =
        calcjobs::ValidatePFSetup(params_.h, params_.k, params_.l, params_.pfFile);
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    // A name typed into the ODF edit is read now, so the job never runs on
    // the description of another file.
    if (!odf_->EnsureLoaded())
        return;
    params_.odfInfo = odf_->Info();
    platform::WriteProfile(kODFFileName, params_.odfFile);
    platform::WriteProfile(kPFH, static_cast<int>(params_.h));
    platform::WriteProfile(kPFK, static_cast<int>(params_.k));
    platform::WriteProfile(kPFL, static_cast<int>(params_.l));
    platform::WriteProfile(kPFFileName, params_.pfFile);
    // The dialog closes as accepted only here, with params_ complete, including the ODF
    // description.
    accept();
}

} // namespace quelta
