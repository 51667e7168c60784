#pragma once
// The 3-D ODF display: an ODF file shown as a box in Euler space (phi1 to
// the right, Phi into the depth, phi2 upwards) holding its phi2 sections as
// stacked coloured planes, with the contour levels and colours of the 2-D
// displays; cells below the first level stay transparent so the texture
// components stand out. The user turns the box with the mouse and saves the
// picture as BMP or JPEG. Drawn with QPainter (works offscreen and under
// Xvfb).
#include <QDialog>
#include <QImage>
#include <array>

#include "orimath/grid.h"

class QLabel;
class QLineEdit;
class QSpinBox;

class C3DDisDlg2 : public QDialog {
    Q_OBJECT
  public:
    // Created hidden by the viewer; shown from its menu entry. Not deleted
    // on close (the viewer keeps it).
    explicit C3DDisDlg2(QWidget* parent);

    // Loads an ODF file of any readable layout and sets the ranges to its
    // region; false (message shown, old ODF kept) when it does not read.
    bool LoadODF(const QString& path);
    // Euler ranges in degrees (clamped to the file's region).
    void SetRange(const std::array<double, 6>& range);
    std::array<double, 6> Range() const;
    void SetView(double yaw, double pitch);
    // The picture of the box at the given size.
    QImage Render(QSize size) const;
    // Saves Render() of the view's size as BMP or JPEG (by extension).
    bool SavePicture(const QString& path);
    // The contour levels in use: (max - 1) i / 10 + 1 for i = 0..9.
    const std::array<double, 10>& Levels() const { return levels_; }
    int SectionsShown() const;

  private:
    class View;
    void ReadRange();

    QLineEdit* odfFile_;
    QLineEdit* from_[3];
    QLineEdit* to_[3];
    QSpinBox* sections_;
    QLabel* status_;
    View* view_;
    orimath::Grid3<double> odf_;
    double res_ = 5;
    std::array<double, 6> range_{0, 90, 0, 90, 0, 90};
    std::array<double, 10> levels_{};
    double yaw_ = -35, pitch_ = 25;
};

namespace eulerbox {
// Creates the dialog with the main frame as parent and shows it.
QDialog* OpenODF3DView(QWidget* parent);
} // namespace eulerbox
