/*
 * Builds the modal ODF calculation setup: crystal system and lattice, an empty pole figure area
 * (pfArea_), the output file and the calculation options, with the fields first filled from the
 * stored profile. Changing the crystal system reapplies a fixed table of lattice values and
 * editable fields. On OK, Accept checks the inputs, writes every setting back to the profile and
 * fills request_ with the ODF description record, engine and unmeasured-data rule before closing
 * with accept. A refusal shows its message and leaves the dialog open.
 */
#include "odf_setup_base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

#include "calcjobs/odf_job.h"
#include "calcjobs/validation.h"
#include "dialog_util.h"
#include "help_dialog.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"

namespace quelta {

namespace {

const char* const kCrystalNames[] = {"Cubic",        "Hexagonal",  "Tetragonal",
                                     "Orthorhombic", "Monoclinic", "Rhombohedral/Trigoanl",
                                     "Triclinic"};

// The lattice a crystal system shows: a fixed text, or (nullptr) the value
// the dialog loaded; and which values can be edited. Rhombohedral copies
// beta into alpha and gamma afterwards.
struct CrystalRule {
    const char* text[6];
    bool editable[6];
};
// Rows follow the order of kCrystalNames, so the combo index selects a row. Unlisted editable
// flags are false, so Cubic fixes all six values. Hexagonal, for example, shows a=b=1, the loaded
// c as the only editable value, and angles 90, 90, 120.
const CrystalRule kCrystalRules[] = {
    {{"1", "1", "1", "90", "90", "90"}, {}},
    {{"1", "1", nullptr, "90", "90", "120"}, {false, false, true}},
    {{"1", "1", nullptr, "90", "90", "90"}, {false, false, true}},
    {{nullptr, nullptr, nullptr, "90", "90", "90"}, {true, true, true}},
    {{nullptr, nullptr, nullptr, "90", nullptr, "90"}, {true, true, true, false, true, false}},
    {{"1", "1", "1", "90", nullptr, "90"}, {false, false, false, false, true, false}},
    {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, {true, true, true, true, true, true}},
};
// Index of the rhombohedral row, where alpha and gamma follow beta.
constexpr int kRhombohedral = 5;

const char* const kLatticeNames[] = {"a", "b", "c", "alpha", "beta", "gamma"};
// Greek letters for the angle labels, as the original "Symbol" font showed
// them.
const char* const kLatticeLabels[] = {"a", "b", "c", "\u03b1", "\u03b2", "\u03b3"};

} // namespace

OdfSetupBase::OdfSetupBase(const char* objectName, const char* helpFile, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle("ODF Calculation Setup");
    auto* layout = new QVBoxLayout(this);

    auto* crystalBox = new QGroupBox("Crystal", this);
    auto* crystalGrid = new QGridLayout(crystalBox);
    crystalGrid->addWidget(new QLabel("Crystal system", crystalBox), 0, 0);
    crystal_ = new QComboBox(crystalBox);
    crystal_->setObjectName("crystalSystemCombo");
    for (const char* name : kCrystalNames)
        crystal_->addItem(name);
    crystalGrid->addWidget(crystal_, 0, 1, 1, 3);
    // Each lattice value fills a three-column grid of label and edit pairs, with a, b, c on row 1
    // and the angles on row 2. Beta (i = 4), for example, has its label in column 2 and its edit
    // in column 3.
    for (int i = 0; i < 6; ++i) {
        // loadedLattice_ keeps the profile values, which ApplyCrystalRule restores into every
        // field the rule leaves open.
        loadedLattice_[i] =
            TwoDecimals(QString::fromStdString(platform::ReadProfile(kCrystalPar[i])));
        auto* label = new QLabel(QString::fromUtf8(kLatticeLabels[i]), crystalBox);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lattice_[i] = NamedEdit(crystalBox, kLatticeNames[i], loadedLattice_[i]);
        lattice_[i]->setMaximumWidth(80);
        crystalGrid->addWidget(label, 1 + i / 3, (i % 3) * 2 + 0);
        crystalGrid->addWidget(lattice_[i], 1 + i / 3, (i % 3) * 2 + 1);
    }
    layout->addWidget(crystalBox);

    auto* pfBox = new QGroupBox("Pole Figures", this);
    pfArea_ = new QVBoxLayout(pfBox);
    layout->addWidget(pfBox);

    auto* optionsBox = new QGroupBox("Calculation", this);
    auto* options = new QGridLayout(optionsBox);
    options->addWidget(new QLabel("Save as", optionsBox), 0, 0);
    output_ = NamedEdit(optionsBox, "odfFile",
                        QString::fromStdString(platform::ReadProfile(kODFFileName)));
    output_->setMinimumWidth(320);
    options->addWidget(output_, 0, 1, 1, 2);
    QPushButton* browse = BrowseButton(optionsBox, "odfFile");
    options->addWidget(browse, 0, 3);
    normalise_ = new QCheckBox("Normalizing pole figures before ODF calculation", optionsBox);
    normalise_->setObjectName("normaliseCheck");
    sampleSym_ = new QCheckBox("With Orthogonal sample symmetry", optionsBox);
    sampleSym_->setObjectName("sampleSymCheck");
    fiber_ = new QCheckBox("Assuming fiber texture", optionsBox);
    fiber_->setObjectName("fiberCheck");
    options->addWidget(normalise_, 1, 0, 1, 4);
    options->addWidget(sampleSym_, 2, 0, 1, 4);
    options->addWidget(fiber_, 3, 0, 1, 4);
    options->addWidget(new QLabel("Resolution (degree)", optionsBox), 4, 0);
    resolution_ = NamedEdit(optionsBox, "resolution",
                            QString::fromStdString(platform::ReadProfile(kResolution)));
    resolution_->setMaximumWidth(80);
    options->addWidget(resolution_, 4, 1);
    options->addWidget(new QLabel("Engine", optionsBox), 5, 0);
    engine_ = new QComboBox(optionsBox);
    engine_->setObjectName("engineCombo");
    engine_->addItems({"Automatic (classic at 5 degrees)", "Classic 5 degree engine",
                       "Arbitrary resolution engine"});
    options->addWidget(engine_, 5, 1, 1, 2);
    zeroRuns_ = new QCheckBox("Runs of zeros in the pole figures are unmeasured", optionsBox);
    zeroRuns_->setObjectName("zeroRunsCheck");
    options->addWidget(zeroRuns_, 6, 0, 1, 4);
    layout->addWidget(optionsBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    QPushButton* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("helpButton");
    layout->addWidget(buttons);

    // These checks are set before the fiber rule is connected below, so a stored fiber-on,
    // symmetry-off pair is shown as stored.
    normalise_->setChecked(platform::ReadProfile(kNormalise) != 0);
    sampleSym_->setChecked(platform::ReadProfile(kSampleSym) != 0);
    fiber_->setChecked(platform::ReadProfile(kFiberForcing) != 0);
    // Stored numbers outside the combo ranges are clamped: the engine to 0..2 and the pole figure
    // count to 1..6, while a crystal type outside 0..6 falls back to Cubic.
    engine_->setCurrentIndex(std::clamp(platform::ReadProfile(kODFEngine), 0, 2));
    zeroRuns_->setChecked(platform::ReadProfile(kUnmeasuredZeros) != 0);

    count_ = std::clamp(platform::ReadProfile(kNumberOfPF), 1, 6);
    // All six pole figure slots are read, not just count_, so slots beyond the count keep their
    // files and hkl and are written back by Accept.
    for (int i = 0; i < 6; ++i) {
        files_[i] = QString::fromStdString(platform::ReadProfile(kPFName[i]));
        for (int j = 0; j < 3; ++j)
            hkl_[i][j] = platform::ReadProfile(HklEntry(i, j));
    }

    const int crystal = platform::ReadProfile(kCrystalType);
    crystal_->setCurrentIndex(crystal >= 0 && crystal < 7 ? crystal : 0);
    // Applied once directly because the connection below only reacts to later index changes.
    ApplyCrystalRule();

    connect(crystal_, &QComboBox::currentIndexChanged, this, &OdfSetupBase::ApplyCrystalRule);
    // Keeps alpha and gamma equal to beta while the rhombohedral system is selected.
    connect(lattice_[4], &QLineEdit::textChanged, this, [this](const QString& beta) {
        if (crystal_->currentIndex() == kRhombohedral) {
            lattice_[3]->setText(beta);
            lattice_[5]->setText(beta);
        }
    });
    // Fiber texture forces orthogonal sample symmetry on, while clearing fiber leaves the symmetry
    // box as it is.
    connect(fiber_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            sampleSym_->setChecked(true);
    });
    connect(browse, &QPushButton::clicked, this, &OdfSetupBase::BrowseOutput);
    connect(buttons, &QDialogButtonBox::accepted, this, &OdfSetupBase::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // helpFile is captured as a pointer, so the string it points to must outlive the dialog.
    connect(help, &QPushButton::clicked, this, [this, helpFile] { ShowHelp(this, helpFile); });
}

int OdfSetupBase::CrystalType() const {
    return crystal_->currentIndex();
}

std::array<double, 6> OdfSetupBase::Lattice() const {
    std::array<double, 6> values;
    for (int i = 0; i < 6; ++i)
        values[i] = EditDouble(lattice_[i]);
    return values;
}

// Switching systems replaces every field, so values typed into open fields are lost and the loaded
// profile values come back. Fixed fields are made both read-only and disabled.
void OdfSetupBase::ApplyCrystalRule() {
    const int crystal = crystal_->currentIndex();
    if (crystal < 0 || crystal > 6)
        return;
    const CrystalRule& rule = kCrystalRules[crystal];
    for (int i = 0; i < 6; ++i) {
        lattice_[i]->setText(rule.text[i] ? QString(rule.text[i]) : loadedLattice_[i]);
        lattice_[i]->setReadOnly(!rule.editable[i]);
        lattice_[i]->setEnabled(rule.editable[i]);
    }
    // Alpha and gamma were just set from their own loaded values, so they are made equal to beta
    // here.
    if (crystal == kRhombohedral) {
        lattice_[3]->setText(lattice_[4]->text());
        lattice_[5]->setText(lattice_[4]->text());
    }
}

void OdfSetupBase::BrowseOutput() {
    // The default suffix HODF is added when the chosen name has none.
    QFileDialog dialog(this, "Save As", output_->text(), FileFilter(dataformats::FileFamily::ODF));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("HODF");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        output_->setText(AdjustOutputName(dialog.selectedFiles().front()));
}

void OdfSetupBase::Accept() {
    StoreShownPoleFigure();
    // Only the first count_ pole figures take part in the checks and in the request.
    std::vector<calcjobs::PoleFigureInput> inputs;
    for (int i = 0; i < count_; ++i)
        inputs.push_back(
            {files_[i].toStdString(), double(hkl_[i][0]), double(hkl_[i][1]), double(hkl_[i][2])});
    const std::string output = output_->text().toStdString();
    const double res = EditDouble(resolution_);
    // Checks run in order and the first refusal wins: the general setup check, then the classic
    // engine's resolution limit, then the fixed name lengths of the description record.
    std::string refused = calcjobs::ValidateODFSetup(inputs, output, res);
    const auto engine = static_cast<calcjobs::ODFEngine>(engine_->currentIndex());
    if (refused.empty() && engine == calcjobs::ODFEngine::kClassic &&
        !calcjobs::ClassicEngineFits(res))
        refused = calcjobs::kClassicEngineResolutionText;
    // Names that do not fit the ODF description record would be cut short
    // in the file's header and in the job.
    for (const auto& input : inputs)
        if (refused.empty() && input.file.size() >= sizeof request_.info.pfNames[0])
            refused = "Pole figure file name too long: " + input.file;
    if (refused.empty() && output.size() >= sizeof request_.info.path)
        refused = "The ODF file name is too long";
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }

    // The profile is written only after every check has passed, so a refused setup leaves the
    // stored settings as they were.
    const std::array<double, 6> lattice = Lattice();
    platform::WriteProfile(kCrystalType, CrystalType());
    for (int i = 0; i < 6; ++i)
        platform::WriteProfile(kCrystalPar[i], QString::asprintf("%.2f", lattice[i]).toStdString());
    platform::WriteProfile(kNumberOfPF, count_);
    for (int i = 0; i < 6; ++i) {
        platform::WriteProfile(kPFName[i], files_[i].toStdString());
        for (int j = 0; j < 3; ++j)
            platform::WriteProfile(HklEntry(i, j), hkl_[i][j]);
    }
    platform::WriteProfile(kODFFileName, output);
    platform::WriteProfile(kNormalise, normalise_->isChecked() ? 1 : 0);
    platform::WriteProfile(kResolution, QString::asprintf("%.2f", res).toStdString());
    platform::WriteProfile(kSampleSym, sampleSym_->isChecked() ? 1 : 0);
    platform::WriteProfile(kFiberForcing, fiber_->isChecked() ? 1 : 0);
    platform::WriteProfile(kODFEngine, engine_->currentIndex());
    platform::WriteProfile(kUnmeasuredZeros, zeroRuns_->isChecked() ? 1 : 0);

    RawHODFInfo& info = request_.info;
    // Resetting the record zeroes the name slots and hkl beyond count_, so nothing from an earlier
    // request remains.
    info = RawHODFInfo{};
    info.nPF = count_;
    for (int i = 0; i < count_; ++i) {
        // snprintf cannot overflow the slot, and the length check above already refused names that
        // would be cut.
        std::snprintf(info.pfNames[i], sizeof info.pfNames[i], "%s", inputs[i].file.c_str());
        info.hkl[i][0] = inputs[i].h;
        info.hkl[i][1] = inputs[i].k;
        info.hkl[i][2] = inputs[i].l;
    }
    info.crystalType = CrystalType();
    for (int i = 0; i < 6; ++i)
        info.lattice[i] = lattice[i];
    info.normalized = normalise_->isChecked() ? 1 : 0;
    info.fibreAverage = fiber_->isChecked() ? 1 : 0;
    info.sampleSymmetry = sampleSym_->isChecked() ? 1 : 0;
    info.resolution = res;
    std::snprintf(info.path, sizeof info.path, "%s", output.c_str());
    // Called after every field is filled, so it sees the complete record.
    calcjobs::ApplyODFCommandSettings(&info);
    request_.engine = engine;
    request_.unmeasured = zeroRuns_->isChecked() ? calcjobs::UnmeasuredRule::kZeroRuns
                                                 : calcjobs::UnmeasuredRule::kNone;
    // Reached only when nothing was refused; a refusal returned earlier with the dialog still
    // open.
    accept();
}

// Returns the profile key for one hkl component under section ODFCalculation with default 0; pole
// figure 2, index 1 gives "HKL21". poleFigure must be 0..5 and index 0..2, because the key table
// is indexed without checks.
ProfileInt HklEntry(int poleFigure, int index) {
    // The keys live as long as the program: ProfileEntry keeps pointers.
    static const auto keys = [] {
        std::array<std::array<std::string, 3>, 6> k;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 3; ++j)
                k[i][j] = "HKL" + std::to_string(i) + std::to_string(j);
        return k;
    }();
    return {"ODFCalculation", keys[poleFigure][index].c_str(), 0};
}

} // namespace quelta
