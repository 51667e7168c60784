// Orientation tools: misorientation of two grains, Miller indices <->
// Euler angles, and the symmetric equivalents of an orientation.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

#include "auxdialogs/tool_dialogs.h"
#include "auxdialogs/tool_widgets.h"
#include "orimath/misorientation.h"
#include "orimath/orientation.h"
#include "orimath/symmetry.h"
#include "platform/message_sink.h"

namespace auxdialogs {
namespace {

// Creates a push button with an objectName, used by every dialog in this file.
QPushButton* Button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Results can be selected and copied by mouse but not edited.
QLabel* ResultLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// "(h k l)[u v w]" of an orientation, small integer indices.
QString MillerText(const double hkluvw[6]) {
    // The first three values become the integer plane indices and the last three the integer
    // direction indices.
    int hkl[3], uvw[3];
    GetNiceVector(hkluvw, hkl);
    GetNiceVector(hkluvw + 3, uvw);
    return QString("(%1 %2 %3)[%4 %5 %6]")
        .arg(hkl[0])
        .arg(hkl[1])
        .arg(hkl[2])
        .arg(uvw[0])
        .arg(uvw[1])
        .arg(uvw[2]);
}

// Fixed 8-character columns with two decimals keep the rows of ShowEquivalents aligned under its
// header.
QString EulerText(const double e[3]) {
    return QString::asprintf("%8.2f %8.2f %8.2f", e[0], e[1], e[2]);
}

// Right-aligned row with an optional action button before Close. Close calls QDialog::close, which
// deletes these WA_DeleteOnClose dialogs.
void CloseButtonRow(QDialog* dialog, QVBoxLayout* layout, QPushButton* action) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    if (action)
        row->addWidget(action);
    auto* close = Button(dialog, "Close", "closeButton");
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    row->addWidget(close);
    layout->addLayout(row);
}

} // namespace

// ---- misorientation -------------------------------------------------------

CMisOriAxis::CMisOriAxis(QWidget* parent) : QDialog(parent) {
    // Crystal box, two rows of grain angles, and three selectable result labels; Calculate sits
    // beside Close.
    setObjectName("misOriAxisDialog");
    setWindowTitle("Calculate Mis-Orientation between two grains");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    crystal_ = new CrystalLatticeBox(this);
    layout->addWidget(crystal_);
    grain1_ = new EulerEdits(this, "grain1", "Grain 1:");
    grain2_ = new EulerEdits(this, "grain2", "Grain 2:");
    layout->addWidget(grain1_);
    layout->addWidget(grain2_);
    auto* results = new QGridLayout;
    angle_ = ResultLabel(this, "angleLabel");
    axis_ = ResultLabel(this, "axisLabel");
    csl_ = ResultLabel(this, "cslLabel");
    results->addWidget(new QLabel("Angle:", this), 0, 0);
    results->addWidget(angle_, 0, 1);
    results->addWidget(new QLabel("Axis:", this), 1, 0);
    results->addWidget(axis_, 1, 1);
    results->addWidget(new QLabel("CSL:", this), 2, 0);
    results->addWidget(csl_, 2, 1);
    layout->addLayout(results);
    auto* calculate = Button(this, "Calculate", "calculateButton");
    calculate->setDefault(true);
    connect(calculate, &QPushButton::clicked, this, &CMisOriAxis::OnCalculate);
    CloseButtonRow(this, layout, calculate);
}

// Uses the lattice with the crystal system's constraints applied. On failure, a message is shown
// and the earlier results stay.
void CMisOriAxis::OnCalculate() {
    const int type = crystal_->CrystalType();
    const auto lattice = crystal_->Lattice();
    const auto e1 = grain1_->Angles(), e2 = grain2_->Angles();
    double angle = 0, axis[3] = {0, 0, 1};
    if (!GetMisOriAxis_AllCrystalSym(e1.data(), e2.data(), type, lattice.data(), &angle, axis)) {
        platform::ShowMessage("Can not calculate the misorientation (check the lattice)");
        return;
    }
    angle_->setText(QString::asprintf("%.2f degrees", angle));
    QString axisText =
        QString::asprintf("%.4f, %.4f, %.4f (Cartesian crystal frame)", axis[0], axis[1], axis[2]);
    // Only for cubic crystals is the Cartesian crystal frame also the lattice frame, so only then
    // is the axis also given as integer indices.
    if (type == orimath::kCubic) {
        int uvw[3];
        GetNiceVector(axis, uvw);
        axisText += QString("  ≈ <%1 %2 %3>").arg(uvw[0]).arg(uvw[1]).arg(uvw[2]);
    }
    axis_->setText(axisText);
    if (type == orimath::kCubic) {
        double cubicAngle = 0;
        // names holds 51 entries filled by InitCubicCSLName and is indexed by the sigma that
        // GetMisOri leaves. kNotCSL reads as no CSL class.
        int sigma = orimath::kCubicCSLCount - 1;
        GetMisOri(e1.data(), e2.data(), &cubicAngle, &sigma);
        std::string names[51];
        InitCubicCSLName(names);
        csl_->setText(
            sigma == orimath::kNotCSL
                ? QString("Not CSL")
                : QString("Σ%1 (Brandon criterion)").arg(QString::fromStdString(names[sigma])));
    } else {
        csl_->setText("CSL classes are tabulated for cubic crystals only");
    }
}

// ---- Miller <-> Euler -----------------------------------------------------

CMillerEuler::CMillerEuler(QWidget* parent) : QDialog(parent) {
    // Miller edits start at (0 0 1)[1 0 0], a perpendicular pair, so "Miller --> Euler" works on a
    // fresh dialog.
    setObjectName("millerEulerDialog");
    setWindowTitle("Miller <--> Euler");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    crystal_ = new CrystalLatticeBox(this);
    layout->addWidget(crystal_);
    euler_ = new EulerEdits(this, "euler", "Euler angles:");
    layout->addWidget(euler_);
    auto* millerRow = new QHBoxLayout;
    static const char* names[6] = {"hEdit", "kEdit", "lEdit", "uEdit", "vEdit", "wEdit"};
    millerRow->addWidget(new QLabel("(h k l)", this));
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            millerRow->addWidget(new QLabel("[u v w]", this));
        // Edits 2 and 3 (l and u) start at 1 and the rest at 0.
        miller_[i] = new QLineEdit(i == 2 || i == 3 ? "1" : "0", this);
        miller_[i]->setObjectName(names[i]);
        miller_[i]->setMaximumWidth(50);
        millerRow->addWidget(miller_[i]);
    }
    layout->addLayout(millerRow);
    auto* buttons = new QHBoxLayout;
    auto* toMiller = Button(this, "Euler --> Miller", "eulerToMillerButton");
    auto* toEuler = Button(this, "Miller --> Euler", "millerToEulerButton");
    buttons->addWidget(toMiller);
    buttons->addWidget(toEuler);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel("Equivalent orientations (crystal symmetry):", this));
    equivalents_ = new QPlainTextEdit(this);
    equivalents_->setObjectName("equivalentsText");
    equivalents_->setReadOnly(true);
    equivalents_->setMinimumSize(380, 200);
    layout->addWidget(equivalents_);
    connect(toMiller, &QPushButton::clicked, this, &CMillerEuler::OnEulerToMiller);
    connect(toEuler, &QPushButton::clicked, this, &CMillerEuler::OnMillerToEuler);
    CloseButtonRow(this, layout, nullptr);
}

// The indices are rounded to integers before being written to the edits, so a later "Miller -->
// Euler" starts from the rounded indices, not from the exact angles.
void CMillerEuler::OnEulerToMiller() {
    const auto e = euler_->Angles();
    const auto lattice = crystal_->Lattice();
    double hkluvw[6];
    if (!Euler2Miller(e.data(), crystal_->CrystalType(), lattice.data(), hkluvw)) {
        platform::ShowMessage("Can not calculate the Miller indices (check the lattice)");
        return;
    }
    int hkl[3], uvw[3];
    GetNiceVector(hkluvw, hkl);
    GetNiceVector(hkluvw + 3, uvw);
    for (int i = 0; i < 3; ++i) {
        miller_[i]->setText(QString::number(hkl[i]));
        miller_[3 + i]->setText(QString::number(uvw[i]));
    }
    ShowEquivalents(e);
}

// Edits that do not hold a number read as 0, which can make a vector zero and trigger the message
// below.
void CMillerEuler::OnMillerToEuler() {
    double hkluvw[6];
    for (int i = 0; i < 6; ++i)
        hkluvw[i] = EditValue(miller_[i]);
    const auto lattice = crystal_->Lattice();
    double e[3];
    if (!Miller2Euller(hkluvw, e, crystal_->CrystalType(), lattice.data())) {
        platform::ShowMessage("(hkl) and [uvw] must be non-zero and perpendicular "
                              "(h*u + k*v + l*w = 0)");
        return;
    }
    euler_->SetAngles({e[0], e[1], e[2]});
    ShowEquivalents({e[0], e[1], e[2]});
}

// Lists crystal-symmetry equivalents only (last GetSO argument 0) in a buffer of 96 triples. On
// failure the list is cleared without a message. Rows whose Euler2Miller fails show only the
// angles.
void CMillerEuler::ShowEquivalents(const std::array<double, 3>& euler) {
    double start[3] = {euler[0], euler[1], euler[2]};
    double out[96][3];
    int count = 0;
    const auto lattice = crystal_->Lattice();
    const int type = crystal_->CrystalType();
    if (!GetSO(start, out, &count, type, lattice.data(), 0)) {
        equivalents_->clear();
        return;
    }
    // Header spacing matches EulerText's 8-character columns.
    QString text = "   phi1      Phi     phi2    (hkl)[uvw]\n";
    for (int k = 0; k < count; ++k) {
        double hkluvw[6];
        text += EulerText(out[k]);
        if (Euler2Miller(out[k], type, lattice.data(), hkluvw))
            text += "    " + MillerText(hkluvw);
        text += "\n";
    }
    equivalents_->setPlainText(text);
}

// ---- symmetric equivalents ------------------------------------------------

CSymOri::CSymOri(QWidget* parent) : QDialog(parent) {
    // Copy sits on its own row above Calculate and Close; it copies whatever the list currently
    // shows.
    setObjectName("symOriDialog");
    setWindowTitle("Calculate Symmetrical Orientations");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    crystal_ = new CrystalLatticeBox(this);
    layout->addWidget(crystal_);
    euler_ = new EulerEdits(this, "euler", "Orientation:");
    layout->addWidget(euler_);
    sampleSym_ = new QCheckBox("With sample symmetry (orthorhombic, 4 fold)", this);
    sampleSym_->setObjectName("sampleSymCheck");
    layout->addWidget(sampleSym_);
    count_ = ResultLabel(this, "countLabel");
    layout->addWidget(count_);
    list_ = new QPlainTextEdit(this);
    list_->setObjectName("orientationsText");
    list_->setReadOnly(true);
    list_->setMinimumSize(320, 260);
    layout->addWidget(list_);
    auto* calculate = Button(this, "Calculate", "calculateButton");
    calculate->setDefault(true);
    auto* copy = Button(this, "Copy", "copyButton");
    connect(calculate, &QPushButton::clicked, this, &CSymOri::OnCalculate);
    // Copies the same text that Text() returns.
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Text()); });
    auto* row = new QHBoxLayout;
    row->addWidget(copy);
    layout->addLayout(row);
    CloseButtonRow(this, layout, calculate);
}

QString CSymOri::Text() const {
    return list_->toPlainText();
}

// The checkbox passes 1 to GetSO to add the sample symmetry. On failure, a message is shown and
// the previous list and count stay.
void CSymOri::OnCalculate() {
    auto e = euler_->Angles();
    const auto lattice = crystal_->Lattice();
    double out[96][3];
    int count = 0;
    if (!GetSO(e.data(), out, &count, crystal_->CrystalType(), lattice.data(),
               sampleSym_->isChecked() ? 1 : 0)) {
        platform::ShowMessage("Can not calculate the equivalent orientations (check the lattice)");
        return;
    }
    QString text;
    for (int k = 0; k < count; ++k)
        text += EulerText(out[k]).trimmed().replace(QRegularExpression(" +"), "\t") + "\n";
    list_->setPlainText(text);
    count_->setText(QString("%1 orientations (phi1, Phi, phi2 in degrees)").arg(count));
}

// The three Open functions create the dialog on the given parent and show it; each dialog deletes
// itself on close.
QDialog* OpenMisorientationTool(QWidget* parent) {
    auto* d = new CMisOriAxis(parent);
    d->show();
    return d;
}

QDialog* OpenMillerEulerTool(QWidget* parent) {
    auto* d = new CMillerEuler(parent);
    d->show();
    return d;
}

QDialog* OpenSymmetricOrientationsTool(QWidget* parent) {
    auto* d = new CSymOri(parent);
    d->show();
    return d;
}

} // namespace auxdialogs
