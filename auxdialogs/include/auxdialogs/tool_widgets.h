#pragma once
// Pieces the tool dialogs share: the crystal system and lattice boxes, a
// row of three angle edits, and a pole figure drawn in stereographic
// projection.
#include <QWidget>
#include <array>

#include "orimath/grid.h"

class QComboBox;
class QLineEdit;

namespace auxdialogs {

// Reads an edit as the dialogs of the suite do (atof: text that is not a
// number reads as 0).
double EditValue(const QLineEdit* edit);
void SetEditValue(QLineEdit* edit, double value, int decimals = 2);

// Crystal system combo box (codes 0..6 in the order of their names) and the
// six lattice edits. Changing the system fixes the constrained values and
// disables their edits (AdjustCryParBox): cubic 1 1 1 90 90 90; hexagonal
// and tetragonal a = b = 1 with c as c/a, hexagonal gamma 120; trigonal
// a = b = c = 1, beta and gamma follow alpha. objectNames: prefix +
// "CrystalCombo", prefix + "LatticeA" ... "LatticeGamma".
class CrystalLatticeBox : public QWidget {
    Q_OBJECT
  public:
    explicit CrystalLatticeBox(QWidget* parent, const QString& prefix = {});
    int CrystalType() const;
    void SetCrystalType(int type);
    // a, b, c, alpha, beta, gamma with the system's constraints applied.
    std::array<double, 6> Lattice() const;
    void AdjustCryParBox(int type);

  signals:
    void changed();

  private:
    QComboBox* combo_;
    QLineEdit* edits_[6];
};

// Three edits for phi1, Phi, phi2 (objectNames prefix + "Phi1Edit",
// "PhiEdit", "Phi2Edit"), labelled with the Greek letters.
class EulerEdits : public QWidget {
    Q_OBJECT
  public:
    EulerEdits(QWidget* parent, const QString& prefix, const QString& title = {});
    std::array<double, 3> Angles() const;
    void SetAngles(const std::array<double, 3>& angles);
    QLineEdit* Edit(int i) const { return edits_[i]; }

  private:
    QLineEdit* edits_[3];
};

// A pole figure grid painted as a stereographic map: a colour per grid
// point (blue for 0 through green to red at the maximum), the circle and
// its diameters; beta 0 (RD) at the top, beta growing counter-clockwise.
// An empty grid paints the empty circle.
class PoleFigureView : public QWidget {
    Q_OBJECT
  public:
    explicit PoleFigureView(QWidget* parent);
    void SetGrid(const orimath::Grid2<double>& grid, double res, double maxValue = 0);
    const orimath::Grid2<double>& Grid() const { return grid_; }
    QSize sizeHint() const override { return {220, 220}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    orimath::Grid2<double> grid_;
    double res_ = 5;
    double max_ = 1;
};

// Colour of a value v of a scale up to max (blue, cyan, green, yellow, red).
QColor ScaleColour(double v, double max);

} // namespace auxdialogs
