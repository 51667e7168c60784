// Pole positions of an orientation on a stereographic pole figure.
#include "wulffplot/pf_stero.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "auxdialogs/tool_widgets.h"
#include "dataformats/polefigure.h"
#include "orimath_draw/contour_map.h"
#include "platform/message_sink.h"
#include "platform_qt/qt_dc.h"

namespace {

// The degree factors of the projection as the drawing code has always used
// them (truncated values; positions must not move by a pixel).
constexpr double kDeg = 0.017453292522222223;
constexpr double kHalfDeg = 0.008726646261111111;
constexpr int kPlotSize = 360; // plot rectangle, pixels
constexpr int kMargin = 14;    // room for rim markers round the circle

// One colour per contour level, in the order ContourLevels returns the levels.
const COLORREF kLevelColours[10] = {RGB(0, 0, 255),     RGB(121, 121, 255), RGB(0, 255, 255),
                                    RGB(121, 121, 255), RGB(0, 255, 0),     RGB(178, 178, 178),
                                    RGB(51, 204, 204),  RGB(51, 204, 51),   RGB(255, 153, 0),
                                    RGB(255, 121, 121)};

// A pole whose tilt rounds to 90 lies on the rim, so it is drawn and hit-tested a second time at
// the opposite rim point, beta + 180. Example: 89.6 counts as on the rim, 89.4 does not.
bool OnRim(double alpha) {
    return std::lround(alpha) == 90;
}

} // namespace

class CPFStero::Plot : public QWidget {
  public:
    explicit Plot(CPFStero* owner) : QWidget(owner), owner_(owner) {
        setObjectName("plotWidget");
        setFixedSize(kPlotSize + 2 * kMargin, kPlotSize + 2 * kMargin);
        setMouseTracking(true);
    }

  protected:
    // The contour background is drawn only once a pole figure has loaded, over a grey plot square;
    // the grid's largest value sets the ten levels. The circle and the two centre lines are drawn
    // without antialiasing, and the poles go on top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QRect r = owner_->PlotRect();
        if (owner_->HasPoleFigure()) {
            p.fillRect(r, QColor(192, 192, 192));
            const orimath::Grid2<double>& g = owner_->background_;
            double max = 0;
            for (double v : g.values())
                max = std::max(max, v);
            double levels[10];
            ContourLevels(max, levels);
            int widths[10];
            std::fill(widths, widths + 10, 1);
            orimath::Grid2<double> copy = g; // the drawing call takes a mutable tree
            CQtDC dc(&p);
            DrawContourMap(&dc, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(),
                           copy.Tree(), owner_->backgroundRes_, 0, g.betaCount(), 0, g.alphaCount(),
                           10, kLevelColours, widths, levels, 0, 0, 0);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.left(), r.top(), r.width(), r.height());
        const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
        p.drawLine(r.left(), cy, r.left() + r.width(), cy);
        p.drawLine(cx, r.top(), cx, r.top() + r.height());
        // Poles: a red filled square of 7 pixels with a darker edge.
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(255, 0, 0));
        for (const auto& pole : owner_->poles_) {
            const QPoint at = owner_->Project(pole[0], pole[1]);
            p.drawRect(at.x() - 3, at.y() - 3, 6, 6);
            if (OnRim(pole[0])) {
                const QPoint opposite = owner_->Project(pole[0], pole[1] + 180);
                p.drawRect(opposite.x() - 3, opposite.y() - 3, 6, 6);
            }
        }
    }
    // The label is replaced only while the cursor is on a pole, so the last hit stays shown after
    // the mouse moves off it.
    void mouseMoveEvent(QMouseEvent* e) override {
        const QString text = owner_->ReadoutAt(e->position().toPoint());
        if (!text.isEmpty())
            owner_->readout_->setText(text);
    }

  private:
    CPFStero* owner_;
};

// WA_DeleteOnClose means the Close button destroys the dialog. The reflection starts as (1 0 0),
// and Calculate is the default button, so Enter runs it.
CPFStero::CPFStero(QWidget* parent) : QDialog(parent) {
    setObjectName("pfSteroDialog");
    setWindowTitle("Calculate Positions of Orientations on Pole Figure");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    crystal_ = new auxdialogs::CrystalLatticeBox(this);
    left->addWidget(crystal_);
    auto* hklRow = new QHBoxLayout;
    hklRow->addWidget(new QLabel("Reflection (h k l):", this));
    static const char* names[3] = {"hEdit", "kEdit", "lEdit"};
    for (int i = 0; i < 3; ++i) {
        hkl_[i] = new QLineEdit(i == 0 ? "1" : "0", this);
        hkl_[i]->setObjectName(names[i]);
        hkl_[i]->setMaximumWidth(50);
        hklRow->addWidget(hkl_[i]);
    }
    hklRow->addStretch();
    left->addLayout(hklRow);
    euler_ = new auxdialogs::EulerEdits(this, "", "Orientation:");
    left->addWidget(euler_);
    sampleSym_ = new QCheckBox("Including Sample Symmetrical Orientations (4 Fold)", this);
    sampleSym_->setObjectName("sampleSymCheck");
    left->addWidget(sampleSym_);
    auto* buttons = new QHBoxLayout;
    auto* calculate = new QPushButton("Calculate", this);
    calculate->setObjectName("calculateButton");
    calculate->setDefault(true);
    auto* calc2 = new QPushButton("Equivalents", this);
    calc2->setObjectName("calc2Button");
    calc2->setToolTip("The pole (hkl) of every symmetrically equivalent description of the "
                      "orientation");
    auto* load = new QPushButton("Load PF", this);
    load->setObjectName("loadPFButton");
    buttons->addWidget(calculate);
    buttons->addWidget(calc2);
    buttons->addWidget(load);
    left->addLayout(buttons);
    left->addWidget(new QLabel("Positions (alpha, beta):", this));
    positions_ = new QPlainTextEdit(this);
    positions_->setObjectName("positionsText");
    positions_->setReadOnly(true);
    left->addWidget(positions_, 1);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("closeButton");
    left->addWidget(close, 0, Qt::AlignRight);
    top->addLayout(left);

    auto* right = new QVBoxLayout;
    plot_ = new Plot(this);
    right->addWidget(plot_);
    readout_ = new QLabel(this);
    readout_->setObjectName("readoutLabel");
    readout_->setAlignment(Qt::AlignCenter);
    right->addWidget(readout_);
    right->addStretch();
    top->addLayout(right);

    connect(calculate, &QPushButton::clicked, this, &CPFStero::Calculate);
    connect(calc2, &QPushButton::clicked, this, &CPFStero::Calc2);
    connect(load, &QPushButton::clicked, this, &CPFStero::OnLoadPF);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

CPFStero::~CPFStero() = default;

// The levels run evenly from 1 up to nine tenths of the way to max. Example: max 11 gives 1, 2, …,
// 10; max 1 gives ten levels of 1.
void CPFStero::ContourLevels(double max, double levels[10]) {
    for (int i = 0; i < 10; ++i)
        levels[i] = (max - 1) * i * 0.1 + 1;
}

QRect CPFStero::PlotRect() const {
    return QRect(kMargin, kMargin, kPlotSize, kPlotSize);
}

QWidget* CPFStero::PlotWidget() const {
    return plot_;
}

// Stereographic projection: the distance from the centre is R·tan(alpha/2), and beta + 90 makes
// beta 0 point straight up, with beta 90 to the left. Example: alpha 90, beta 0 gives (14 + 180,
// 14 + 0) = (194, 14), the top of the rim; alpha 0 gives the centre, (194, 194).
QPoint CPFStero::Project(double alpha, double beta) const {
    const QRect r = PlotRect();
    const double R = r.width() / 2.0;
    const double t = std::tan(alpha * kHalfDeg);
    const double a = (beta + 90) * kDeg;
    return QPoint(r.left() + int(std::lround(R + std::cos(a) * R * t)),
                  r.top() + int(std::lround(R - std::sin(a) * R * t)));
}

// A pole counts as hit when both coordinates are within 1 pixel of the cursor, and the first pole
// in the list wins. Beta shows as 0 when alpha rounds to 0, because the centre has no azimuth. For
// the mirrored rim point, beta + 180 is reduced by 360 once when above 360; for example, a pole at
// beta 270 reads 90 there.
QString CPFStero::ReadoutAt(QPoint p) const {
    auto near = [p](QPoint q) {
        return std::abs(q.x() - p.x()) < 2 && std::abs(q.y() - p.y()) < 2;
    };
    for (const auto& pole : poles_) {
        const long alpha = std::lround(pole[0]);
        if (near(Project(pole[0], pole[1])))
            return QString::asprintf("(%ld, %ld)", alpha, alpha == 0 ? 0L : std::lround(pole[1]));
        if (OnRim(pole[0]) && near(Project(pole[0], pole[1] + 180))) {
            double beta = pole[1] + 180;
            if (beta > 360)
                beta -= 360;
            return QString::asprintf("(%ld, %ld)", alpha, std::lround(beta));
        }
    }
    return {};
}

// Every value is read from the widgets at call time, so each calculation uses what is typed now.
void CPFStero::GetInput(int* crystal, double lattice[6], double hkl[3], double euler[3],
                        bool* sampleSym) const {
    *crystal = crystal_->CrystalType();
    const auto l = crystal_->Lattice();
    std::copy(l.begin(), l.end(), lattice);
    for (int i = 0; i < 3; ++i)
        hkl[i] = auxdialogs::EditValue(hkl_[i]);
    const auto e = euler_->Angles();
    std::copy(e.begin(), e.end(), euler);
    *sampleSym = sampleSym_->isChecked();
}

// poles_ is overwritten, then ShowPositions refreshes both the list and the plot.
void CPFStero::Calculate() {
    int crystal;
    double lattice[6], hkl[3], euler[3];
    bool sampleSym;
    GetInput(&crystal, lattice, hkl, euler, &sampleSym);
    // A failure leaves the list empty.
    volfrac::CalculatePolePositions(crystal, lattice, euler, hkl, sampleSym, &poles_);
    ShowPositions();
}

void CPFStero::Calc2() {
    int crystal;
    double lattice[6], hkl[3], euler[3];
    bool sampleSym;
    GetInput(&crystal, lattice, hkl, euler, &sampleSym);
    volfrac::CalculateEquivalentPoles(crystal, lattice, euler, hkl, sampleSym, &poles_);
    ShowPositions();
}

// Each pole becomes a line of alpha and beta with two decimals. The repaint covers the plot square
// plus 10 pixels, enough for the squares centred on rim points, which reach 3 pixels beyond the
// circle.
void CPFStero::ShowPositions() {
    QString text;
    for (const auto& p : poles_)
        text += QString::asprintf("%7.2f %7.2f\n", p[0], p[1]);
    positions_->setPlainText(text);
    plot_->update(PlotRect().adjusted(-10, -10, 10, 10));
}

bool CPFStero::LoadPoleFigure(const QString& path) {
    // Open into a new grid first: the shown one is replaced only when the
    // new file has been read.
    const std::string name = path.toStdString();
    // A negative type marks a file the reader does not recognise, and Open_PF_File is then not
    // called.
    const int type = Get_PF_File_Type(name);
    PFFileInfo info;
    int nA = 0, nB = 0;
    double** tree = type < 0 ? nullptr : Open_PF_File(name.c_str(), &info, type, &nA, &nB);
    if (!tree) {
        platform::ShowMessage("Can not open Pole Figure file");
        plot_->update();
        return false;
    }
    // The rows become the background with nA alpha and nB beta steps; the file's own resolution
    // replaces the current one, which starts at 5, for the contour drawing.
    background_ = orimath::AdoptTree(tree, {.alpha = nA, .beta = nB});
    backgroundRes_ = info.resolution;
    plot_->update();
    return true;
}

void CPFStero::OnLoadPF() {
    const QString name = QFileDialog::getOpenFileName(
        this, "Load PF", {}, "Pole Figure (*.pol *.TPF *.HPF *.ASC *.INP);;All files (*)");
    // An empty name means the file dialog was cancelled.
    if (!name.isEmpty())
        LoadPoleFigure(name);
}

namespace wulffplot {
// The dialog deletes itself when it is closed, so the returned pointer is valid only while it is
// open.
QDialog* OpenPoleFigurePositions(QWidget* parent) {
    auto* d = new CPFStero(parent);
    d->show();
    return d;
}
} // namespace wulffplot
