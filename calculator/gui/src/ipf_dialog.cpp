// "Inverse Pole Figure Calculation": the inverse pole figure of one sample
// direction recalculated from an ODF.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

// Every field is prefilled from the profile values that the last accepted Calculate wrote, so the
// dialog reopens with the previous angles and output file.
IPFDialog::IPFDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ipfDialog");
    setWindowTitle("Inverse Pole Figure Calculation");
    auto* layout = new QVBoxLayout(this);

    odf_ = OdfInputPanel::AddInBox(this, layout);

    auto* ipfBox = new QGroupBox("Sample Direction", this);
    auto* grid = new QGridLayout(ipfBox);
    auto* angles = new QHBoxLayout;
    // The angle labels are the Greek letters the original "Symbol" font
    // showed for "a" and "b".
    angles->addWidget(new QLabel(QString::fromUtf8("\u03b1"), ipfBox));
    // The angles are remembered as ints (Calculate casts them before writing), so the edit shows a
    // whole number of degrees.
    alpha_ = NamedEdit(ipfBox, "alpha", QString::number(platform::ReadProfile(kIPFAlpha)));
    alpha_->setMaximumWidth(70);
    angles->addWidget(alpha_);
    angles->addSpacing(16);
    angles->addWidget(new QLabel(QString::fromUtf8("\u03b2"), ipfBox));
    beta_ = NamedEdit(ipfBox, "beta", QString::number(platform::ReadProfile(kIPFBeta)));
    beta_->setMaximumWidth(70);
    angles->addWidget(beta_);
    angles->addWidget(new QLabel("(degrees; ND = 0, 0; RD = 90, 0; TD = 90, 90)", ipfBox));
    angles->addStretch();
    grid->addLayout(angles, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Inverse pole figure file", ipfBox), 1, 0);
    output_ =
        NamedEdit(ipfBox, "ipfFile", QString::fromStdString(platform::ReadProfile(kIPFFileName)));
    output_->setMinimumWidth(300);
    grid->addWidget(output_, 1, 1);
    QPushButton* browse = BrowseButton(ipfBox, "ipfFile");
    grid->addWidget(browse, 1, 2);
    layout->addWidget(ipfBox);

    // The calculate button only calls Calculate; whether the dialog closes as Accepted is decided
    // there.
    AddCalculateButtons(
        this, layout, "Close", "closeButton", [this] { Calculate(); }, kIPFHelpFile);

    connect(browse, &QPushButton::clicked, this, &IPFDialog::BrowseOutput);

    // The remembered ODF is loaded only after every widget of the dialog exists.
    odf_->LoadRemembered();
}

// The save dialog starts at the current output text. Qt appends HIPF when the typed name has no
// suffix, and the first selected file then passes through calcjobs::AdjustIPFFileName before it
// replaces the edit. Cancel leaves the edit unchanged.
void IPFDialog::BrowseOutput() {
    QFileDialog dialog(this, "Save As", output_->text(),
                       FileFilter(dataformats::FileFamily::InversePoleFigure));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("HIPF");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        output_->setText(QString::fromStdString(
            calcjobs::AdjustIPFFileName(dialog.selectedFiles().front().toStdString())));
}

// The order is gather, validate, load, remember, accept. A non-empty string from ValidateIPFSetup
// is the refusal text: it goes to Tell and the dialog stays open. The same happens when the ODF
// cannot be loaded. The profile is written only after both checks pass, so a refused setup never
// overwrites the remembered values.
void IPFDialog::Calculate() {
    params_.alpha = EditInt(alpha_);
    params_.beta = EditInt(beta_);
    params_.ipfFile = output_->text().toStdString();
    params_.odfFile = odf_->FileName().toStdString();
    const std::string refused = calcjobs::ValidateIPFSetup(params_.ipfFile);
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    if (!odf_->EnsureLoaded())
        return;
    // The ODF header is taken only after EnsureLoaded succeeded, so the parameters the window
    // reads after Accepted carry the loaded file's info.
    params_.odfInfo = odf_->Info();
    platform::WriteProfile(kODFFileName, params_.odfFile);
    platform::WriteProfile(kIPFAlpha, static_cast<int>(params_.alpha));
    platform::WriteProfile(kIPFBeta, static_cast<int>(params_.beta));
    platform::WriteProfile(kIPFFileName, params_.ipfFile);
    accept();
}

} // namespace quelta
