#pragma once
// The tool windows of the viewer: the densitometer (145) and the crystal
// orientation window (295). Both live for the whole run, are shown and
// hidden from the Tools menu, remember their place in the profile and show
// the readout under the mouse.
#include <QDialog>
#include <QMatrix4x4>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;

namespace lumeno {

// What the crystal window reads from a position text "... Crystal=c a b c
// alpha beta gamma_(h k l)[u v w]".
struct CrystalReadout {
    int crystal = 0;
    std::array<double, 6> lattice{};
    std::array<double, 3> plane{};     // (hkl)
    std::array<double, 3> direction{}; // [uvw]
};
// nullopt when the text does not carry both parts, or when a lattice length
// is not positive (the window divides by the lattice).
std::optional<CrystalReadout> ParseCrystalReadout(const QString& position);

// The densitometer's split of a position text: everything from "Crystal="
// on is cut off; a part after "_" is the (hkl)[uvw] text.
struct DensitometerTexts {
    QString position;
    QString hklUvw;
};
DensitometerTexts SplitDensitometerText(const QString& position);

// Keeps a window at a saved place fully on the available screen area.
QPoint PlaceOnScreen(QPoint saved, QSize size, const QRect& screen);

class ToolWindow : public QDialog {
  public:
    ToolWindow(const char* section, QWidget* parent);
    // Places the window at the saved profile position (default 200, 150).
    void RestorePlace();
    void SavePlace();

  protected:
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    const char* section_;
};

class DensitometerWindow : public ToolWindow {
  public:
    explicit DensitometerWindow(QWidget* parent);
    void ShowReadout(const QString& position, const QString& value);

  private:
    QLabel* position_;
    QLabel* value_;
    QLabel* hkl_;
};

// The crystal drawn as its unit cell in perspective; dragging turns the
// point of view.
class CrystalView : public QWidget {
  public:
    explicit CrystalView(QWidget* parent);
    void SetCrystal(const CrystalReadout& crystal);
    const QMatrix4x4& Orientation() const { return orientation_; }
    const QMatrix4x4& ViewTurn() const { return turn_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    std::array<double, 3> edges_{1, 1, 1}; // a, b, c over the largest
    std::array<double, 3> angles_{90, 90, 90};
    QMatrix4x4 orientation_; // crystal to sample frame from (hkl)[uvw]
    QMatrix4x4 turn_;        // the user's point of view
    QPoint last_;
    QString caption_;
};

class CrystalWindow : public ToolWindow {
  public:
    explicit CrystalWindow(QWidget* parent);
    void ShowReadout(const QString& position, const QString& value);
    CrystalView* View() const { return view_; }

  private:
    CrystalView* view_;
};

} // namespace lumeno
