#pragma once
// The microstructure generator window: a synthetic grain map whose grain
// orientations are drawn from an ODF (or uniformly), shown coloured by the
// inverse pole figure colour of ND or by boundary type, with the grain
// size distribution beside it; printed, saved as an image (BMP/JPEG) and
// as a grain map file. Modeless; deletes itself when closed.
#include <QDialog>
#include <QImage>

#include "msgen/microstructure.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;

class CPolyMosaic : public QDialog {
    Q_OBJECT
  public:
    explicit CPolyMosaic(QWidget* parent);

    // Generates with the dialog's settings; false (message shown) on failure.
    bool Generate();
    const msgen::Microstructure& Map() const { return ms_; }
    // The map picture: 0 inverse pole figure colours, 1 boundary types.
    QImage MapImage(int colourMode) const;
    // Grain size distribution: counts of grains per class of equivalent
    // circle diameter (units), classes of equal width up to the largest.
    std::vector<int> SizeHistogram(int classes, double* classWidth) const;
    bool SaveImage(const QString& path);
    bool SaveGrainMapFile(const QString& path);
    void Print(QPrinter* printer);

  private:
    static int kMaxMSGrainsForUi();
    class MapView;
    class SizeChart;
    QLineEdit* odfFile_;
    QLineEdit* gbcdFile_;
    QSpinBox* grains_;
    QSpinBox* width_;
    QSpinBox* height_;
    QSpinBox* seed_;
    QComboBox* colourMode_;
    QLabel* status_;
    MapView* view_;
    SizeChart* chart_;
    msgen::Microstructure ms_;
};

namespace polymosaic {
// Creates and shows the window with the main frame as parent.
QDialog* OpenMicrostructureGenerator(QWidget* parent);
} // namespace polymosaic
