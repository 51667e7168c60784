// "Calculate Elastic constants for Textured Polycrystalline materials": the
// single-crystal constants of a cubic crystal (in GPa, as the command line
// takes them) and the three fourth-order texture coefficients give the
// averaged compliances or the map of Young's modulus.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands.h"
#include "dialog_util.h"
#include "help_dialog.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "property_dialogs.h"

namespace quelta {

namespace {

// Stored values keep the "%.4f" of the profile for stiffnesses (GPa) and
// coefficients; compliances in 1/GPa are about 0.01, so they keep more
// digits rather than lose three of their four.
std::string Stored(double value, int decimals) {
    // %.*f takes its precision from decimals. For example, Stored(0.0123456, 7) gives "0.0123456",
    // while a precision of 4 would give "0.0123".
    return QString::asprintf("%.*f", decimals, value).toStdString();
}

} // namespace

// Each edit opens with the text last stored in the profile. The radio buttons are checked before
// ChooseInput() runs, so the right row starts enabled.
ElasticDialog::ElasticDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("elasticDialog");
    setWindowTitle("Calculate Elastic constants for Textured Polycrystalline materials");
    auto* layout = new QVBoxLayout(this);

    auto* crystal = new QGroupBox("Single crystal", this);
    auto* grid = new QGridLayout(crystal);
    compliance_ = new QRadioButton("Use elastic compliance", crystal);
    compliance_->setObjectName("complianceRadio");
    stiffness_ = new QRadioButton("Use elastic stiffness", crystal);
    stiffness_->setObjectName("stiffnessRadio");
    grid->addWidget(compliance_, 0, 0);
    grid->addWidget(stiffness_, 1, 0);
    // Compliances go in grid row 0 and stiffnesses in row 1. Each label sits in an odd column (1,
    // 3, 5) with its edit in the next even column (2, 4, 6), which leaves column 7 for the unit
    // label.
    const char* sNames[3] = {"S1111", "S1122", "S1212"};
    const char* cNames[3] = {"C1111", "C1122", "C1212"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(sNames[i], crystal), 0, 1 + 2 * i);
        // Lower-casing gives object names such as s1111Edit and c1212Edit.
        s_[i] = NamedEdit(crystal, QString(sNames[i]).toLower(),
                          QString::fromStdString(platform::ReadProfile(kElasticS[i])));
        grid->addWidget(s_[i], 0, 2 + 2 * i);
        grid->addWidget(new QLabel(cNames[i], crystal), 1, 1 + 2 * i);
        c_[i] = NamedEdit(crystal, QString(cNames[i]).toLower(),
                          QString::fromStdString(platform::ReadProfile(kElasticC[i])));
        grid->addWidget(c_[i], 1, 2 + 2 * i);
        s_[i]->setMinimumWidth(90);
        c_[i]->setMinimumWidth(90);
    }
    grid->addWidget(new QLabel("(1/GPa)", crystal), 0, 7);
    grid->addWidget(new QLabel("(GPa)", crystal), 1, 7);
    layout->addWidget(crystal);

    auto* texture = new QGroupBox("Texture coefficients", this);
    auto* row = new QHBoxLayout(texture);
    const char* c4Names[3] = {"C411", "C412", "C413"};
    for (int i = 0; i < 3; ++i) {
        row->addWidget(new QLabel(c4Names[i], texture));
        c4_[i] = NamedEdit(texture, QString(c4Names[i]).toLower(),
                           QString::fromStdString(platform::ReadProfile(kElasticC4[i])));
        c4_[i]->setMaximumWidth(90);
        row->addWidget(c4_[i]);
        row->addSpacing(12);
    }
    row->addStretch();
    layout->addWidget(texture);

    auto* modulus = new QPushButton(
        "&Calculate Elastic Modulus (E) as a Function of the Sample Direction", this);
    modulus->setObjectName("modulusButton");
    layout->addWidget(modulus);
    auto* get = new QPushButton(
        "&Get the Calculated Elastic Compliance for the Textured Polycrystalline Material", this);
    get->setObjectName("complianceButton");
    layout->addWidget(get);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("closeButton");
    buttons->addWidget(close);
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("helpButton");
    buttons->addWidget(help);
    layout->addLayout(buttons);

    // The group makes the two radio buttons exclusive and gives them ids 0 (compliance) and 1
    // (stiffness), the same values stored under kElasticInputType.
    auto* inputs = new QButtonGroup(this);
    inputs->addButton(compliance_, 0);
    inputs->addButton(stiffness_, 1);
    (platform::ReadProfile(kElasticInputType) == 1 ? stiffness_ : compliance_)->setChecked(true);
    // Called by hand because the initial setChecked happens before the connection below, so no
    // signal reports the starting state.
    ChooseInput();
    // idToggled fires both for the button turned off and for the one turned on. Acting only when
    // on is true runs ChooseInput once per switch.
    connect(inputs, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            ChooseInput();
    });
    connect(modulus, &QPushButton::clicked, this, &ElasticDialog::CalculateModulus);
    connect(get, &QPushButton::clicked, this, &ElasticDialog::GetCompliances);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(this, kElasticHelpFile); });

    // The default handler opens a modal ComplianceDialog and hands it this dialog's askSaveName as
    // it stands when the results arrive, so the compliance file is saved through the same prompt.
    showCompliances = [this](const calcjobs::ElasticCompliances& values) {
        ComplianceDialog display(values, this);
        display.askSaveName = askSaveName;
        display.exec();
    };
}

// Only the row that matches the chosen input stays editable. The other row keeps its text, but
// ReadParams ignores it.
void ElasticDialog::ChooseInput() {
    const bool stiffness = stiffness_->isChecked();
    for (int i = 0; i < 3; ++i) {
        s_[i]->setEnabled(!stiffness);
        c_[i]->setEnabled(stiffness);
    }
}

// Reads only the active row of constants. It then writes the input type, that row and the three
// coefficients back to the profile before any check, so refused values are still offered at the
// next opening.
calcjobs::ElasticParams ElasticDialog::ReadParams() {
    calcjobs::ElasticParams params;
    params.stiffness = stiffness_->isChecked();
    for (int i = 0; i < 3; ++i) {
        params.constants[i] = EditDouble(params.stiffness ? c_[i] : s_[i]);
        params.c4[i] = EditDouble(c4_[i]);
    }
    platform::WriteProfile(kElasticInputType, params.stiffness ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        // Compliances keep seven decimals and stiffnesses four. The profile entries of the
        // inactive row are left as they were.
        if (params.stiffness)
            platform::WriteProfile(kElasticC[i], Stored(params.constants[i], 4));
        else
            platform::WriteProfile(kElasticS[i], Stored(params.constants[i], 7));
        platform::WriteProfile(kElasticC4[i], Stored(params.c4[i], 4));
    }
    return params;
}

void ElasticDialog::GetCompliances() {
    calcjobs::ElasticCompliances values;
    // A non-empty string from ComputeCompliances is the refusal message. It is shown as it is, and
    // no display opens.
    const std::string refused = calcjobs::ComputeCompliances(ReadParams(), &values);
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    showCompliances(values);
}

void ElasticDialog::CalculateModulus() {
    const calcjobs::ElasticParams params = ReadParams();
    calcjobs::ElasticCompliances values;
    // Checks the input through ComputeCompliances first, so refused input never brings up a file
    // prompt.
    const std::string refused = calcjobs::ComputeCompliances(params, &values);
    if (!refused.empty()) {
        Tell(QString::fromStdString(refused));
        return;
    }
    const QString name = askSaveName(
        this, QString(),
        {ShownFilter("YOUNG's modulus file (*.HPF)", "*.HPF"), ShownFilter("All files (*.*)", "*")},
        "HPF");
    // youngModulus may be unset, and then choosing a file does nothing. The callback receives the
    // crystal parameters and the file name.
    if (!name.isEmpty() && youngModulus)
        youngModulus(params, name);
}

} // namespace quelta
