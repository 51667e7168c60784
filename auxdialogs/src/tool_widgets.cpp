// Shared pieces of the tool dialogs.
#include "auxdialogs/tool_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "orimath/constants.h"
#include "orimath/symmetry.h"

namespace auxdialogs {

// atof reads the Latin-1 text up to the first character that cannot continue a number. For
// example, "12.5x" gives 12.5, and text with no leading number gives 0.
double EditValue(const QLineEdit* edit) {
    return std::atof(edit->text().toLatin1().constData());
}

// For example, with 2 decimals the threshold is 0.005, so −0.004 is shown as "0.00" instead of
// "-0.00".
void SetEditValue(QLineEdit* edit, double value, int decimals) {
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0; // no "-0.00"
    edit->setText(QString::number(value, 'f', decimals));
}

CrystalLatticeBox::CrystalLatticeBox(QWidget* parent, const QString& prefix) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    combo_ = new QComboBox(this);
    combo_->setObjectName(prefix + "CrystalCombo");
    // A combo index equals the crystal type number, which is how CrystalType and SetCrystalType
    // map between them.
    for (int t = 0; t < orimath::kCrystalTypeCount; ++t)
        combo_->addItem(QString::fromStdString(orimath::CrystalName(t)));
    layout->addWidget(new QLabel("Crystal system:", this), 0, 0);
    layout->addWidget(combo_, 0, 1, 1, 5);
    static const char* names[6] = {"A", "B", "C", "Alpha", "Beta", "Gamma"};
    static const char* labels[6] = {"a", "b", "c", "α", "β", "γ"};
    for (int i = 0; i < 6; ++i) {
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(prefix + "Lattice" + names[i]);
        edits_[i]->setMaximumWidth(60);
        // i / 3 picks the row and i % 3 the label-and-edit pair, so a, b, c sit on row 1 and the
        // three angles on row 2.
        layout->addWidget(new QLabel(labels[i], this), 1 + i / 3, 2 * (i % 3));
        layout->addWidget(edits_[i], 1 + i / 3, 2 * (i % 3) + 1);
        // textEdited fires only for user typing, so values set by AdjustCryParBox do not emit
        // changed.
        connect(edits_[i], &QLineEdit::textEdited, this, &CrystalLatticeBox::changed);
    }
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int type) {
        AdjustCryParBox(type);
        emit changed();
    });
    // The box starts at type 0, where every edit is fixed at 1, 1, 1, 90, 90, 90.
    AdjustCryParBox(0);
}

int CrystalLatticeBox::CrystalType() const {
    return combo_->currentIndex();
}

void CrystalLatticeBox::SetCrystalType(int type) {
    combo_->setCurrentIndex(type);
}

void CrystalLatticeBox::AdjustCryParBox(int type) {
    // Which edits the user may change, and the fixed values of the others.
    const double defaults[6] = {1, 1, type == 1 ? 1.633 : 1, 90, 90, type == 1 ? 120.0 : 90.0};
    bool free[6] = {false, false, false, false, false, false};
    switch (type) {
    case 1: // hexagonal
    case 2: // tetragonal: c (as c/a)
        free[2] = true;
        break;
    case 3:
        free[0] = free[1] = free[2] = true;
        break;
    case 4:
        free[0] = free[1] = free[2] = free[4] = true;
        break;
    case 5:
        free[3] = true;
        break;
    case 6:
        for (bool& f : free)
            f = true;
        break;
    default:
        break;
    }
    for (int i = 0; i < 6; ++i) {
        if (!free[i] || edits_[i]->text().isEmpty())
            SetEditValue(edits_[i], defaults[i], i < 3 ? 3 : 2);
        edits_[i]->setEnabled(free[i]);
    }
}

std::array<double, 6> CrystalLatticeBox::Lattice() const {
    std::array<double, 6> v;
    for (int i = 0; i < 6; ++i)
        v[i] = EditValue(edits_[i]);
    const int type = CrystalType();
    // For type 5, α is copied into β and γ; for example, α = 80 gives 80, 80, 80.
    if (type == 5)
        v[4] = v[5] = v[3];
    return v;
}

EulerEdits::EulerEdits(QWidget* parent, const QString& prefix, const QString& title)
    : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    // A title takes column 0 and shifts the angle columns right by one.
    if (!title.isEmpty())
        layout->addWidget(new QLabel(title, this), 0, column++);
    static const char* names[3] = {"Phi1Edit", "PhiEdit", "Phi2Edit"};
    static const char* labels[3] = {"φ1", "Φ", "φ2"};
    for (int i = 0; i < 3; ++i) {
        edits_[i] = new QLineEdit("0", this);
        edits_[i]->setObjectName(prefix + names[i]);
        edits_[i]->setMaximumWidth(70);
        layout->addWidget(new QLabel(labels[i], this), 0, column++);
        layout->addWidget(edits_[i], 0, column++);
    }
}

std::array<double, 3> EulerEdits::Angles() const {
    return {EditValue(edits_[0]), EditValue(edits_[1]), EditValue(edits_[2])};
}

void EulerEdits::SetAngles(const std::array<double, 3>& angles) {
    for (int i = 0; i < 3; ++i)
        SetEditValue(edits_[i], angles[i]);
}

QColor ScaleColour(double v, double max) {
    // A maximum that is not above zero (zero, negative or NaN) gives plain blue.
    if (!(max > 0))
        return QColor(0, 0, 255);
    // Worked example: a value of half the maximum gives hue 120/360, which is green.
    const double t = std::clamp(v / max, 0.0, 1.0);
    // Hue from blue (240) to red (0).
    return QColor::fromHsvF(float((1.0 - t) * 240.0 / 360.0), 0.9f, 1.0f);
}

PoleFigureView::PoleFigureView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 160);
}

void PoleFigureView::SetGrid(const orimath::Grid2<double>& grid, double res, double maxValue) {
    grid_ = grid;
    res_ = res;
    max_ = maxValue;
    // Without a positive shared maximum, the view scales to its own grid's maximum.
    if (!(max_ > 0)) {
        max_ = 0;
        for (double v : grid_.values())
            max_ = std::max(max_, v);
    }
    update();
}

void PoleFigureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A margin of 12 pixels keeps the outline inside the widget.
    const int d = std::min(width(), height()) - 12;
    const double R = d / 2.0;
    const QPointF c(width() / 2.0, height() / 2.0);
    if (!grid_.empty()) {
        // One disc per grid point, sized to the local grid spacing.
        for (int i = 0; i < grid_.alphaCount(); ++i) {
            // The radius is R·tan(α/2), so α = 90 lands on the rim; with R = 74, α = 45 lands at
            // about 30.7.
            const double r = R * std::tan(i * res_ * orimath::kDegToRad / 2);
            const double dr =
                R * std::tan(std::min(90.0, (i + 0.5) * res_) * orimath::kDegToRad / 2) - r + 1;
            for (int j = 0; j + 1 < grid_.betaCount(); ++j) {
                // Adding π/2 puts β = 0 at the top, where RD is labelled, with β increasing
                // counter-clockwise.
                const double b = j * res_ * orimath::kDegToRad + orimath::kPi / 2;
                const QPointF at(c.x() + r * std::cos(b), c.y() - r * std::sin(b));
                // A little larger than the spacing, so neighbouring discs close up.
                const double size =
                    1.3 * std::max(2.0, std::max(dr, r * res_ * orimath::kDegToRad));
                p.setPen(Qt::NoPen);
                p.setBrush(ScaleColour(grid_[i][j], max_));
                p.drawEllipse(at, size / 2 + 0.5, size / 2 + 0.5);
                // The centre ring is a single point, so it is drawn once.
                if (i == 0)
                    break;
            }
        }
    }
    // The outline and cross are drawn after the data so they stay visible on top of it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawEllipse(c, R, R);
    p.drawLine(QPointF(c.x() - R, c.y()), QPointF(c.x() + R, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - R), QPointF(c.x(), c.y() + R));
    p.setPen(Qt::black);
    p.drawText(QPointF(c.x() + 3, c.y() - R + 12), "RD");
    p.drawText(QPointF(c.x() - R + 2, c.y() - 3), "TD");
}

} // namespace auxdialogs
