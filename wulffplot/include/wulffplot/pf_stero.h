#pragma once
// "Calculate Positions of Orientations on Pole Figure": where the poles
// {hkl} of one orientation fall on a pole figure, drawn in stereographic
// projection over an optional measured pole figure, with the tilt and
// azimuth of a pole shown when the mouse is on it and all positions listed
// as text. Modeless; deletes itself when closed.
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <vector>

#include "orimath/grid.h"
#include "volfrac/pole_positions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace auxdialogs {
class CrystalLatticeBox;
class EulerEdits;
} // namespace auxdialogs

class CPFStero : public QDialog {
    Q_OBJECT
  public:
    explicit CPFStero(QWidget* parent);
    ~CPFStero() override;

    // "Calculate": the distinct poles {hkl} of the orientation, with the
    // four sample-symmetric blocks when the box is checked.
    void Calculate();
    // The second calculation ("Equivalents" button): the single pole (hkl)
    // of every symmetrically equivalent description of the orientation
    // (over the sample operators too when the box is checked), without the
    // block expansion on top. They land on the positions of Calculate, so it
    // checks them and shows how many equivalents reach each pole.
    void Calc2();
    // Opens a pole figure as the background; the one shown before stays
    // when the file does not open ("Can not open Pole Figure file").
    bool LoadPoleFigure(const QString& path);
    bool HasPoleFigure() const { return !background_.empty(); }

    const std::vector<volfrac::PolePosition>& Poles() const { return poles_; }
    // Plot rectangle in the plot widget's pixels, and the projected point of
    // a direction (alpha, beta) in degrees.
    QRect PlotRect() const;
    QPoint Project(double alpha, double beta) const;
    // What the readout shows for the cursor at a point of the plot widget;
    // empty when no pole lies within a pixel of it.
    QString ReadoutAt(QPoint p) const;
    QWidget* PlotWidget() const;

    // Contour levels over a background of maximum max: (max - 1) i / 10 + 1.
    static void ContourLevels(double max, double levels[10]);

  private:
    class Plot;
    void GetInput(int* crystal, double lattice[6], double hkl[3], double euler[3],
                  bool* sampleSym) const;
    void ShowPositions();
    void OnLoadPF();

    auxdialogs::CrystalLatticeBox* crystal_;
    auxdialogs::EulerEdits* euler_;
    QLineEdit* hkl_[3];
    QCheckBox* sampleSym_;
    QLabel* readout_;
    QPlainTextEdit* positions_;
    Plot* plot_;
    std::vector<volfrac::PolePosition> poles_;
    orimath::Grid2<double> background_;
    double backgroundRes_ = 5;
};

namespace wulffplot {
// Creates and shows the dialog with the main frame as parent.
QDialog* OpenPoleFigurePositions(QWidget* parent);
} // namespace wulffplot
