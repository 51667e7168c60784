// The microstructure generator window.
#include "polymosaic/mosaic_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

#include "imageexport/image_export.h"
#include "imageexport_dialogs/save_image_dialog.h"
#include "platform/message_sink.h"
#include "volfrac/volfrac.h"

namespace {

// Boundary colours by type: twin (Sigma 3), other CSL, low angle (Sigma 1),
// random.
const QColor kTwin(220, 0, 0), kCsl(0, 90, 255), kLowAngle(0, 170, 0), kRandom(0, 0, 0);

// Labels are matched exactly. Any other "S" label, such as "S5", gets the CSL colour.
QColor BoundaryColour(const std::string& label) {
    if (label == "S3")
        return kTwin;
    if (label == "S1")
        return kLowAngle;
    if (label == "Ran.")
        return kRandom;
    return kCsl;
}

} // namespace

// Each paint rebuilds the owner's image for the selected colour mode, then scales it to the widget
// keeping the aspect ratio, centred on a grey background.
class CPolyMosaic::MapView : public QWidget {
  public:
    explicit MapView(CPolyMosaic* owner) : QWidget(owner), owner_(owner) {
        setObjectName("mapView");
        setMinimumSize(320, 320);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(230, 230, 230));
        const QImage image = owner_->MapImage(owner_->colourMode_->currentIndex());
        // Before the first successful Generate there is no image, so only the background is shown.
        if (image.isNull())
            return;
        const QSize s = image.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s),
                    image);
    }

  private:
    CPolyMosaic* owner_;
};

// Draws the owner's equivalent-diameter histogram in 10 classes, with each bar's height scaled to
// the tallest class.
class CPolyMosaic::SizeChart : public QWidget {
  public:
    explicit SizeChart(CPolyMosaic* owner) : QWidget(owner), owner_(owner) {
        setObjectName("sizeChart");
        setMinimumSize(220, 160);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 2, width(), 16), Qt::AlignCenter, "Grain size distribution");
        double classWidth = 0;
        const std::vector<int> h = owner_->SizeHistogram(10, &classWidth);
        if (h.empty())
            return;
        const int top = 22, bottom = height() - 30, left = 30, right = width() - 10;
        // The floor of 1 keeps the bar scale defined when every class is empty.
        const int most = std::max(1, *std::max_element(h.begin(), h.end()));
        p.drawLine(left, bottom, right, bottom);
        p.drawLine(left, top, left, bottom);
        const double bw = double(right - left) / h.size();
        for (size_t k = 0; k < h.size(); ++k) {
            const int bh = int((bottom - top) * double(h[k]) / most);
            p.fillRect(QRectF(left + k * bw + 1, bottom - bh, bw - 2, bh), QColor(70, 120, 200));
        }
        p.drawText(QRect(0, top - 6, left - 4, 14), Qt::AlignRight, QString::number(most));
        p.drawText(QRect(0, bottom - 6, left - 4, 14), Qt::AlignRight, "0");
        // The right-hand axis label is classWidth times the class count, which is the largest
        // diameter.
        p.drawText(QRect(left, bottom + 2, right - left, 14), Qt::AlignRight,
                   QString::number(classWidth * h.size(), 'f', 1));
        p.drawText(QRect(left, bottom + 14, right - left, 14), Qt::AlignCenter,
                   "equivalent diameter (units)");
    }

  private:
    CPolyMosaic* owner_;
};

// Child widgets are parented to the dialog. Because of WA_DeleteOnClose, closing the dialog
// deletes it and all of them.
CPolyMosaic::CPolyMosaic(QWidget* parent) : QDialog(parent) {
    setObjectName("polyMosaicWindow");
    setWindowTitle("Microstructure Generator");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    odfFile_ = new QLineEdit(this);
    odfFile_->setObjectName("odfFileEdit");
    odfFile_->setPlaceholderText("empty: uniformly random orientations");
    auto* browse = new QPushButton(">>", this);
    browse->setObjectName("browseButton");
    fileRow->addWidget(new QLabel("ODF:", this));
    fileRow->addWidget(odfFile_, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    auto* gbcdRow = new QHBoxLayout;
    gbcdFile_ = new QLineEdit(this);
    gbcdFile_->setObjectName("gbcdFileEdit");
    gbcdFile_->setPlaceholderText("empty: neighbours keep the drawn orientations");
    auto* browseGbcd = new QPushButton(">>", this);
    browseGbcd->setObjectName("browseGbcdButton");
    gbcdRow->addWidget(new QLabel("GBCD:", this));
    gbcdRow->addWidget(gbcdFile_, 1);
    gbcdRow->addWidget(browseGbcd);
    layout->addLayout(gbcdRow);
    auto* settings = new QHBoxLayout;
    // Each spin box is created with its range and start value and added to the settings row after
    // its label.
    auto spin = [this, settings](const char* name, const QString& label, int lo, int hi, int v) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setValue(v);
        settings->addWidget(new QLabel(label, this));
        settings->addWidget(s);
        return s;
    };
    // The grain count is capped at 180 by kMaxMSGrainsForUi. Width and height stay within 8..2048,
    // inside the 2..8192 that msgen::Generate accepts.
    grains_ = spin("grainsSpin", "Grains:", 1, kMaxMSGrainsForUi(), 60);
    width_ = spin("widthSpin", "Width:", 8, 2048, 256);
    height_ = spin("heightSpin", "Height:", 8, 2048, 256);
    // The seed range 1..2^30 converts to uint32_t without change.
    seed_ = spin("seedSpin", "Seed:", 1, 1 << 30, 1);
    auto* generate = new QPushButton("Generate", this);
    generate->setObjectName("generateButton");
    generate->setDefault(true);
    settings->addWidget(generate);
    layout->addLayout(settings);
    auto* colourRow = new QHBoxLayout;
    colourMode_ = new QComboBox(this);
    colourMode_->setObjectName("colourModeCombo");
    colourMode_->addItems({"Inverse pole figure colour (ND)", "Boundary type"});
    colourRow->addWidget(new QLabel("Colour by:", this));
    colourRow->addWidget(colourMode_);
    colourRow->addStretch();
    layout->addLayout(colourRow);
    auto* views = new QHBoxLayout;
    view_ = new MapView(this);
    chart_ = new SizeChart(this);
    views->addWidget(view_, 2);
    views->addWidget(chart_, 1);
    layout->addLayout(views, 1);
    status_ = new QLabel(this);
    status_->setObjectName("statusLabel");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    auto* saveImage = new QPushButton("Save Image...", this);
    saveImage->setObjectName("saveImageButton");
    auto* saveMap = new QPushButton("Save Grain Map...", this);
    saveMap->setObjectName("saveGrainMapButton");
    auto* print = new QPushButton("Print...", this);
    print->setObjectName("printButton");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("closeButton");
    buttons->addWidget(saveImage);
    buttons->addWidget(saveMap);
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getOpenFileName(
            this, "ODF File", odfFile_->text(),
            "ODF files (*.HODF *.TODF *.SEDF *.TTO *.FGT *.txt *.odf);;All files (*)");
        if (!name.isEmpty())
            odfFile_->setText(name);
    });
    connect(browseGbcd, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, "GBCD File", gbcdFile_->text(),
                                                          "GBCD files (*.TGB);;All files (*)");
        if (!name.isEmpty())
            gbcdFile_->setText(name);
    });
    connect(generate, &QPushButton::clicked, this, &CPolyMosaic::Generate);
    // Only the map depends on the colour mode, so only the view is repainted.
    connect(colourMode_, &QComboBox::currentIndexChanged, view_, qOverload<>(&QWidget::update));
    connect(saveImage, &QPushButton::clicked, this, [this] {
        // Image saving is offered only after a map exists.
        if (!ms_.grains.empty())
            SaveImageFileDialog(this, [this] { return MapImage(colourMode_->currentIndex()); });
    });
    connect(saveMap, &QPushButton::clicked, this, [this] {
        if (ms_.grains.empty())
            return;
        const QString name = QFileDialog::getSaveFileName(this, "Save Grain Map", {},
                                                          "Grain map (*.gbm);;All files (*)");
        if (!name.isEmpty())
            SaveGrainMapFile(name);
    });
    connect(print, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            Print(&printer);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(720, 560);
}

int CPolyMosaic::kMaxMSGrainsForUi() {
    return 180;
}

// On any error a message is shown and false is returned, and ms_ keeps the previous map. With an
// ODF file, the crystal type and lattice come from that file; otherwise they keep the Params
// defaults. A GBCD file must name the same crystal type as those settings.
bool CPolyMosaic::Generate() {
    msgen::Params params;
    params.W = width_->value();
    params.H = height_->value();
    params.grains = grains_->value();
    params.seed = uint32_t(seed_->value());
    volfrac::LoadedODF odf;
    const std::string path = odfFile_->text().trimmed().toStdString();
    if (!path.empty()) {
        if (std::string message = volfrac::LoadODF(path, &odf); !message.empty()) {
            platform::ShowMessage(message);
            return false;
        }
        params.crystalType = odf.info.crystalType;
        std::copy(odf.info.lattice, odf.info.lattice + 6, params.lattice.begin());
    }
    const std::string gbcdPath = gbcdFile_->text().trimmed().toStdString();
    if (!gbcdPath.empty()) {
        int gbcdCrystal = 0;
        std::string message = msgen::LoadGBCDAngles(gbcdPath, &params.gbcdAngles, &gbcdCrystal);
        if (message.empty() && gbcdCrystal != params.crystalType)
            message = "The GBCD file is for another crystal system than the map";
        if (!message.empty()) {
            platform::ShowMessage(message);
            return false;
        }
    }
    msgen::Microstructure ms;
    // Without an ODF file, Generate gets no ODF and a resolution of 5.
    const std::string message =
        path.empty() ? msgen::Generate(params, nullptr, 0, 0, 0, 5, &ms)
                     : msgen::Generate(params, odf.grid.Tree(), odf.nPhi1(), odf.nPhi(),
                                       odf.nPhi2(), odf.info.resolution, &ms);
    if (!message.empty()) {
        platform::ShowMessage(message);
        return false;
    }
    ms_ = std::move(ms);
    // The twin share is measured by boundary length, not by count. For example, 30 of 600 units
    // gives 5.0 %.
    long twin = 0, total = 0;
    for (const auto& b : ms_.boundaries) {
        total += b.length;
        if (b.label == "S3")
            twin += b.length;
    }
    status_->setText(
        QString("%1 grains, %2 boundaries; twin (Σ3) boundaries %3 % of the "
                "boundary length")
            .arg(ms_.grains.size())
            .arg(ms_.boundaries.size())
            .arg(total > 0 ? 100.0 * twin / total : 0.0, 0, 'f', 1) +
        (params.gbcdAngles.empty()
             ? QString()
             : QString("; GBCD angle distance %1")
                   .arg(msgen::AngleHistogramDistance(ms_, params.gbcdAngles), 0, 'f', 3)));
    // Both views read ms_, so both are repainted after it changes.
    view_->update();
    chart_->update();
    return true;
}

QImage CPolyMosaic::MapImage(int colourMode) const {
    // An empty image tells callers that nothing has been generated yet.
    if (ms_.grains.empty())
        return {};
    QImage image(ms_.W, ms_.H, QImage::Format_RGB32);
    std::vector<QRgb> grainColour(ms_.grains.size());
    for (size_t g = 0; g < ms_.grains.size(); ++g) {
        const double e[3] = {double(ms_.grains[g][0]), double(ms_.grains[g][1]),
                             double(ms_.grains[g][2])};
        const auto c = msgen::IPFColour(e, ms_.crystalType, ms_.lattice);
        // Mode 0 paints grains in their IPF colour. Mode 1 starts from light grey and then colours
        // the boundary cells.
        grainColour[g] = colourMode == 0 ? qRgb(c[0], c[1], c[2]) : qRgb(235, 235, 235);
    }
    for (int x = 0; x < ms_.W; ++x)
        for (int y = 0; y < ms_.H; ++y)
            image.setPixel(x, y, grainColour[size_t(ms_.map[x][y])]);
    if (colourMode == 1) {
        // Boundary cells take the colour of their boundary's type.
        std::map<std::pair<int, int>, QRgb> type;
        for (const auto& b : ms_.boundaries)
            type[{b.grain1, b.grain2}] = BoundaryColour(b.label).rgb();
        for (int x = 0; x < ms_.W; ++x)
            for (int y = 0; y < ms_.H; ++y) {
                const int g = ms_.map[x][y];
                const int nx[2] = {x + 1, x}, ny[2] = {y, y + 1};
                // Only the right and lower neighbours are checked, and the first one from another
                // grain decides the colour. Each boundary is therefore drawn one cell wide, on its
                // left or upper side.
                for (int k = 0; k < 2; ++k) {
                    if (nx[k] >= ms_.W || ny[k] >= ms_.H)
                        continue;
                    const int h = ms_.map[nx[k]][ny[k]];
                    if (h != g) {
                        image.setPixel(x, y, type[{std::min(g, h), std::max(g, h)}]);
                        break;
                    }
                }
            }
    }
    return image;
}

std::vector<int> CPolyMosaic::SizeHistogram(int classes, double* classWidth) const {
    if (ms_.grains.empty() || classes < 1)
        return {};
    std::vector<double> diameters;
    for (int area : msgen::GrainAreas(ms_))
        if (area > 0)
            diameters.push_back(std::sqrt(4.0 * area / 3.14159265358979));
    const double largest = *std::max_element(diameters.begin(), diameters.end());
    const double w = largest / classes;
    std::vector<int> counts(size_t(classes), 0);
    for (double d : diameters)
        ++counts[std::min(size_t(classes - 1), size_t(d / w))];
    if (classWidth)
        *classWidth = w;
    return counts;
}

bool CPolyMosaic::SaveImage(const QString& path) {
    std::string error;
    if (!SaveImageFile(
            path.toStdString(), [this] { return MapImage(colourMode_->currentIndex()); }, 72,
            &error)) {
        // A generic message is shown when the exporter gives no error text.
        platform::ShowMessage(error.empty() ? "Error in writing" : error);
        return false;
    }
    return true;
}

bool CPolyMosaic::SaveGrainMapFile(const QString& path) {
    if (!msgen::SaveGrainMap(path.toStdString(), ms_)) {
        platform::ShowMessage("Error in writing");
        return false;
    }
    return true;
}

void CPolyMosaic::Print(QPrinter* printer) {
    QPainter p(printer);
    const QRect page = p.viewport();
    const QImage image = MapImage(colourMode_->currentIndex());
    // The image is fitted into the page width and two thirds of the page height, with the status
    // text printed 20 units below it.
    const QSize s = image.size().scaled(page.width(), page.height() * 2 / 3, Qt::KeepAspectRatio);
    p.drawImage(QRect(page.topLeft(), s), image);
    p.drawText(QRect(page.left(), page.top() + s.height() + 20, page.width(), 200),
               Qt::TextWordWrap, status_->text());
}

namespace polymosaic {
// The dialog is shown non-modally and deletes itself on close, so the returned pointer must not be
// used after that.
QDialog* OpenMicrostructureGenerator(QWidget* parent) {
    auto* d = new CPolyMosaic(parent);
    d->show();
    return d;
}
} // namespace polymosaic
