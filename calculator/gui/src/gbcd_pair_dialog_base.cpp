// What the three grain-pair GBCD dialogs share: the ODF, the number of
// pairs, the CSL option, the GBCD file and the buttons, and the check and
// profile write of "&Calculate".
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

#include "dialog_util.h"
#include "gbcd_dialogs.h"
#include "help_dialog.h"
#include "odf_input_panel.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"

namespace quelta {

namespace {

// The patterns inside the last parentheses of a registry filter.
QString Patterns(const std::string& filter) {
    const QString f = QString::fromStdString(filter);
    const int open = f.lastIndexOf('(');
    const int close = f.lastIndexOf(')');
    return open >= 0 && close > open ? f.mid(open + 1, close - open - 1) : QString();
}

// The registry's patterns of a family's first filter, or of the first
// layout filter that names extension (when given).
QString RegistryPatterns(dataformats::FileFamily family, const QString& extension = {}) {
    const std::vector<std::string> filters = dataformats::FileDialogFilters(family);
    if (extension.isEmpty())
        return filters.empty() ? QString("*") : Patterns(filters.front());
    for (std::size_t i = 1; i < filters.size(); ++i)
        if (Patterns(filters[i]).split(' ').contains("*." + extension))
            return Patterns(filters[i]);
    return "*." + extension;
}

QString AllFiles() {
    const std::vector<std::string> filters =
        dataformats::FileDialogFilters(dataformats::FileFamily::GBCD);
    return "All files (*.*) (" + (filters.empty() ? QString("*") : Patterns(filters.back())) + ")";
}

} // namespace

QStringList GBCDSaveFilters() {
    return {"GBCD files (*.TGB, *.HGB) (" + RegistryPatterns(dataformats::FileFamily::GBCD) + ")",
            AllFiles()};
}

QStringList GBCDInODFSaveFilters() {
    return {"GBCD in ODF space files (*.HODF) (" +
                RegistryPatterns(dataformats::FileFamily::ODF, "HODF") + ")",
            AllFiles()};
}

// Every run draws from a sequence of its own, started from the clock as the
// program always did; the command line takes a seed for repeatable runs.
uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

GBCDPairDialogBase::GBCDPairDialogBase(QWidget* parent, const char* objectName,
                                       const QString& title, calcjobs::GBCDMode mode,
                                       const Keys& keys)
    : QDialog(parent), keys_(keys) {
    setObjectName(objectName);
    setWindowTitle(title);
    params_.mode = mode;
    auto* layout = new QVBoxLayout(this);

    odf_ = OdfInputPanel::AddInBox(this, layout);

    auto* box = new QGroupBox("GBCD", this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Number of grain pairs", box), 0, 0);
    pairs_ = NamedEdit(box, "pairs", QString::number(platform::ReadProfile(keys.pairs)));
    pairs_->setMaximumWidth(100);
    grid->addWidget(pairs_, 0, 1, Qt::AlignLeft);
    csl_ = new QCheckBox("Calculate CSL distribution", box);
    csl_->setObjectName("cslCheck");
    csl_->setChecked(platform::ReadProfile(keys.csl) != 0);
    grid->addWidget(csl_, 0, 2);
    inputs_ = new QGridLayout;
    grid->addLayout(inputs_, 1, 0, 1, 4);
    grid->addWidget(new QLabel("GBCD file", box), 2, 0);
    output_ = NamedEdit(box, "gbcdFile", QString::fromStdString(platform::ReadProfile(keys.file)));
    output_->setMinimumWidth(320);
    grid->addWidget(output_, 2, 1, 1, 2);
    QPushButton* browse = BrowseButton(box, "gbcdFile");
    grid->addWidget(browse, 2, 3);
    layout->addWidget(box);

    AddCalculateButtons(
        this, layout, "Cancel", "cancelButton", [this] { Calculate(); }, keys_.help);

    connect(browse, &QPushButton::clicked, this, &GBCDPairDialogBase::BrowseOutput);
}

void GBCDPairDialogBase::Finish() {
    odf_->LoadRemembered();
}

void GBCDPairDialogBase::BrowseOutput() {
    QFileDialog dialog(this, "Save As", output_->text());
    dialog.setNameFilters(GBCDSaveFilters());
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // GBCD files are written in the text layout only.
    dialog.setDefaultSuffix("TGB");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        output_->setText(dialog.selectedFiles().front());
}

void GBCDPairDialogBase::Calculate() {
    params_.pairs = EditInt(pairs_);
    params_.csl = csl_->isChecked();
    params_.outputFile = output_->text().toStdString();
    params_.odfFile = odf_->FileName().toStdString();
    Read();
    const std::string refused = calcjobs::ValidateGBCDParams(params_);
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    // A name typed into the ODF edit is read now, so a missing ODF is named
    // before the dialog closes.
    if (!odf_->EnsureLoaded())
        return;
    params_.seed = ClockSeed();
    platform::WriteProfile(kODFFileName, params_.odfFile);
    platform::WriteProfile(keys_.pairs, params_.pairs);
    platform::WriteProfile(keys_.csl, params_.csl ? 1 : 0);
    platform::WriteProfile(keys_.file, params_.outputFile);
    Store();
    accept();
}

} // namespace quelta
