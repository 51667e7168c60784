// "Calculate C coefficients from ODF": the texture coefficients of a cubic
// ODF with sample symmetry, written as a text table.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "calcjobs/odf_info.h"
#include "calcjobs/recalc_jobs.h"
#include "commands.h"
#include "dialog_util.h"
#include "help_dialog.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "property_dialogs.h"

namespace quelta {

// Appends the patterns in parentheses, the form Qt name filters take; ShownFilter("All files
// (*.*)", "*") gives "All files (*.*) (*)".
QString ShownFilter(const QString& text, const QString& patterns) {
    return text + " (" + patterns + ")";
}

// Returns an empty string when the dialog is cancelled or nothing is selected. A typed name
// without an extension gets the default suffix.
QString AskSaveName(QWidget* parent, const QString& suggested, const QStringList& filters,
                    const QString& suffix) {
    QFileDialog dialog(parent, "Save As", suggested);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

CoefDialog::CoefDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("coefDialog");
    setWindowTitle("Calculate C coefficients from ODF");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Order of ODF Expansion (lmax)", this), 0, 0);
    // The order is prefilled from the value last stored in the profile.
    lmax_ = NamedEdit(this, "lmax", QString::number(platform::ReadProfile(kCoefOrder)));
    lmax_->setMaximumWidth(60);
    grid->addWidget(lmax_, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("ODF file", this), 1, 0);
    // The ODF last used is offered only when it still exists.
    const QString odf = QString::fromStdString(platform::ReadProfile(kODFFileName));
    odf_ = NamedEdit(this, "odfFile", QFileInfo(odf).isFile() ? odf : QString());
    odf_->setMinimumWidth(320);
    grid->addWidget(odf_, 1, 1);
    QPushButton* browseODF = BrowseButton(this, "odfFile");
    grid->addWidget(browseODF, 1, 2);
    grid->addWidget(new QLabel("Save As", this), 2, 0);
    // The output name is prefilled from the profile without an existence check, since it names a
    // file to be written.
    output_ =
        NamedEdit(this, "coefFile", QString::fromStdString(platform::ReadProfile(kCoefFileName)));
    grid->addWidget(output_, 2, 1);
    QPushButton* browse = BrowseButton(this, "coefFile");
    grid->addWidget(browse, 2, 2);
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("okButton");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("cancelButton");
    QPushButton* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("helpButton");
    layout->addWidget(buttons);

    connect(browseODF, &QPushButton::clicked, this, &CoefDialog::BrowseODF);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString name = askSaveName(
            this, output_->text(),
            {ShownFilter("GBCD files (*.COEF)", "*.COEF"), ShownFilter("All files (*.*)", "*")},
            "COEF");
        // An empty name means the file dialog was cancelled, so the field keeps its text.
        if (!name.isEmpty())
            output_->setText(name);
    });
    connect(ok, &QPushButton::clicked, this, &CoefDialog::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(this, kCoefHelpFile); });
}

void CoefDialog::BrowseODF() {
    const QString name = QFileDialog::getOpenFileName(this, "Open", odf_->text(),
                                                      FileFilter(dataformats::FileFamily::ODF));
    if (!name.isEmpty())
        odf_->setText(name);
}

// Reads the three fields and validates them, first against a description that passes the ODF
// checks and then against the ODF file's own header. The profile is updated and the dialog closed
// only when every check passes.
void CoefDialog::Accept() {
    // std::max turns a negative order into 0.
    params_.lmax = std::max(0, EditInt(lmax_));
    params_.coefFile = output_->text().toStdString();
    params_.odfFile = odf_->text().toStdString();
    params_.tableFile = calcjobs::DefaultHarmonicsTable();
    // The order and the output name are checked before the ODF is read, so
    // their messages come first whatever the ODF: against a description the
    // ODF checks pass.
    RawHODFInfo passing{};
    passing.crystalType = 0; // cubic
    passing.sampleSymmetry = 1;
    passing.resolution = 5;
    // If this first check refuses, the ODF file is never opened.
    std::string refused = calcjobs::ValidateCoefSetup(params_.lmax, params_.coefFile, passing);
    RawHODFInfo info{};
    // Only when the order and the name pass is the ODF header read and the same check repeated
    // with its real description, so refusals about the ODF come second.
    if (refused.empty()) {
        const std::string failure = calcjobs::LoadODFInfo(params_.odfFile, &info);
        if (!failure.empty()) {
            // Tell reports the failure and returns, leaving the dialog open for correction.
            Tell(QString::fromStdString(failure));
            return;
        }
        refused = calcjobs::ValidateCoefSetup(params_.lmax, params_.coefFile, info);
    }
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    // The profile is written only after every check passes, so a refused entry never replaces the
    // remembered values.
    platform::WriteProfile(kODFFileName, params_.odfFile);
    platform::WriteProfile(kCoefOrder, params_.lmax);
    platform::WriteProfile(kCoefFileName, params_.coefFile);
    // params_ keeps the checked settings after the dialog closes.
    accept();
}

} // namespace quelta
