// "Calculate Grain Boundary Distribution in ODF Space": for every ODF cell,
// the share of its boundaries in a misorientation range or of one CSL class,
// written as an ODF file.
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands.h"
#include "dialog_util.h"
#include "gbcd_dialogs.h"
#include "help_dialog.h"
#include "odf_input_panel.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"

namespace quelta {

// Builds the ODF panel, the mode box and the red caution, seeding every field from the profile.
// The stored mode radio is checked only after the idToggled connection exists, so checking it
// already sets the enabled state.
GBCDInODFDialog::GBCDInODFDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("gbcdInODFDialog");
    setWindowTitle("Calculate Grain Boundary Distribution in ODF Space");
    // The mode stays kODFSpace for every run of this dialog; Calculate fills the rest of params_
    // each time.
    params_.mode = calcjobs::GBCDMode::kODFSpace;
    auto* layout = new QVBoxLayout(this);

    odf_ = OdfInputPanel::AddInBox(this, layout);

    auto* box = new QGroupBox("GBCD in ODF space", this);
    auto* grid = new QGridLayout(box);
    misorientation_ =
        new QRadioButton("Calculate grain misorientation distribution in ODF space", box);
    misorientation_->setObjectName("misorientationRadio");
    grid->addWidget(misorientation_, 0, 0, 1, 2);
    auto* range = new QHBoxLayout;
    range->addSpacing(24);
    range->addWidget(new QLabel("From:", box));
    // The angle edits show the stored integers; Calculate reads them back with EditInt.
    from_ = NamedEdit(box, "from", QString::number(platform::ReadProfile(kGBCDAngleFrom)));
    from_->setMaximumWidth(60);
    range->addWidget(from_);
    range->addSpacing(12);
    range->addWidget(new QLabel("To:", box));
    to_ = NamedEdit(box, "to", QString::number(platform::ReadProfile(kGBCDAngleTo)));
    to_->setMaximumWidth(60);
    range->addWidget(to_);
    range->addWidget(new QLabel("(degrees)", box));
    range->addStretch();
    grid->addLayout(range, 1, 0, 1, 2);
    csl_ = new QRadioButton("Calculate CSL distribution in ODF space,", box);
    csl_->setObjectName("cslRadio");
    grid->addWidget(csl_, 2, 0, Qt::AlignTop);
    cslList_ = new QListWidget(box);
    cslList_->setObjectName("cslList");
    cslList_->addItems({"1", "3", "5", "9", "11"});
    cslList_->setSelectionMode(QAbstractItemView::SingleSelection);
    cslList_->setMaximumWidth(80);
    // Sizes the list to show exactly five rows: five row heights plus the frame at top and bottom.
    // For example, 18 px rows with a 1 px frame give 92 px.
    cslList_->setMaximumHeight(cslList_->sizeHintForRow(0) * 5 + 2 * cslList_->frameWidth());
    const int stored = platform::ReadProfile(kGBCDCSLValue);
    // A stored row outside 0 to kCSLListCount-1, such as -1, falls back to row 0, the "1" entry.
    cslList_->setCurrentRow(stored >= 0 && stored < calcjobs::kCSLListCount ? stored : 0);
    grid->addWidget(cslList_, 2, 1, Qt::AlignLeft);
    // The group makes the two radios exclusive. Ids 0 and 1 only identify the buttons; the mode
    // itself is read from csl_->isChecked().
    auto* modes = new QButtonGroup(this);
    modes->addButton(misorientation_, 0);
    modes->addButton(csl_, 1);

    grid->addWidget(new QLabel("GBCD file", box), 3, 0);
    auto* fileRow = new QHBoxLayout;
    output_ = NamedEdit(box, "gbcdFile",
                        QString::fromStdString(platform::ReadProfile(kGBCDInODFFileName)));
    output_->setMinimumWidth(360);
    fileRow->addWidget(output_);
    QPushButton* browse = BrowseButton(box, "gbcdFile");
    fileRow->addWidget(browse);
    grid->addLayout(fileRow, 3, 1);
    layout->addWidget(box);

    auto* warning = new QLabel("Caution: this calculation could take several hours or days to "
                               "finish dependent on the speed of your computer.",
                               this);
    warning->setObjectName("warningText");
    warning->setWordWrap(true);
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    warning->setPalette(red);
    layout->addWidget(warning);

    AddCalculateButtons(
        this, layout, "Cancel", "cancelButton", [this] { Calculate(); }, kGBCDInODFHelpFile);

    connect(browse, &QPushButton::clicked, this, &GBCDInODFDialog::BrowseOutput);
    // Each switch emits idToggled twice, once off for one button and once on for the other. Acting
    // only on the "on" call runs ChooseMode once.
    connect(modes, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            ChooseMode();
    });

    (platform::ReadProfile(kGBCDMisOrCSL) == 1 ? csl_ : misorientation_)->setChecked(true);
    // The profile value 1 checks CSL and any other value checks misorientation. This direct call
    // sets the enabled state even when the check emitted no toggle.
    ChooseMode();
    // The remembered ODF is loaded last, once the whole dialog exists.
    odf_->LoadRemembered();
}

// The angle edits are enabled only in misorientation mode and the list only in CSL mode. Disabled
// fields keep their values, and Calculate still reads all of them.
void GBCDInODFDialog::ChooseMode() {
    const bool csl = csl_->isChecked();
    from_->setEnabled(!csl);
    to_->setEnabled(!csl);
    cslList_->setEnabled(csl);
}

// Opens a save dialog at the current GBCD file name. A cancel, or a result with no file, leaves
// the edit as it was.
void GBCDInODFDialog::BrowseOutput() {
    QFileDialog dialog(this, "Save As", output_->text());
    dialog.setNameFilters(GBCDInODFSaveFilters());
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".HODF" added.
    dialog.setDefaultSuffix("HODF");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        output_->setText(dialog.selectedFiles().front());
}

// Reads every field into params_, then validates, then checks the ODF, and only after both pass
// seeds and stores. A refused run therefore leaves the profile untouched and the dialog open.
void GBCDInODFDialog::Calculate() {
    params_.angleFrom = EditInt(from_);
    params_.angleTo = EditInt(to_);
    params_.cslMode = csl_->isChecked();
    // The row is kept apart from the table index because the profile stores the row, which the
    // constructor restores directly.
    const int selection = cslList_->currentRow();
    // The list shows the class names; the job counts by CSL table index.
    params_.cslIndex = calcjobs::CSLListTableIndex(selection);
    params_.outputFile = output_->text().toStdString();
    params_.odfFile = odf_->FileName().toStdString();
    // An empty string means the parameters were accepted; any other text is shown to the user and
    // nothing else happens.
    const std::string refused = calcjobs::ValidateGBCDParams(params_);
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    // If the ODF cannot be made ready, the dialog stays open and nothing is written to the
    // profile.
    if (!odf_->EnsureLoaded())
        return;
    // The seed is taken from the clock at the moment the run is accepted, not when the dialog was
    // opened.
    params_.seed = ClockSeed();
    platform::WriteProfile(kODFFileName, params_.odfFile);
    platform::WriteProfile(kGBCDAngleFrom, params_.angleFrom);
    platform::WriteProfile(kGBCDAngleTo, params_.angleTo);
    platform::WriteProfile(kGBCDCSLValue, selection);
    // 1 for CSL matches the test the constructor uses to choose the radio.
    platform::WriteProfile(kGBCDMisOrCSL, params_.cslMode ? 1 : 0);
    platform::WriteProfile(kGBCDInODFFileName, params_.outputFile);
    accept();
}

} // namespace quelta
