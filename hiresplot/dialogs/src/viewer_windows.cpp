/*
 * Hosts windows that each show one 2-D plot computed from a caller-owned list of ODF grids: a pole
 * figure, an inverse pole figure or a single ODF section. Hires2DViewer lays out a read-only
 * caption, a drawing canvas, a status line and a row of buttons, and keeps the index of the
 * current ODF. Each subclass adds its buttons, computes its plot in Refresh and keeps the result
 * in display_. Refresh ends with Redraw, which shifts the display clear of the canvas margin and
 * then repaints. Mouse moves ask the display for a readout, and the context menu opens the
 * display's option pages.
 */
#include "hiresplot_dialogs/viewer_windows.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dataformats/inversepf.h"
#include "dataformats/polefigure.h"
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "imageexport_dialogs/save_image_dialog.h"
#include "odfengine/hodf.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"
#include "platform_qt/qt_dc.h"
#include "plotkit/display_common.h"

namespace hiresplot {

namespace {
// Canvas margin in pixels: the display is drawn with its origin here, and Fit shifts it so its
// drawn rect does not reach left of or above this point.
constexpr int kOrigin = 10;
}

// The client area: the display object drawn at (10, 10), scale 1, and the
// readout as the mouse moves.
class ViewerCanvas : public QWidget {
  public:
    // Mouse tracking delivers moves with no button pressed, so the readout follows the cursor; the
    // white palette with auto-fill supplies the background that paintEvent never draws.
    explicit ViewerCanvas(Hires2DViewer* owner) : QWidget(owner), owner_(owner) {
        setObjectName("canvas");
        setMouseTracking(true);
        setMinimumSize(480, 400);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

    // Pixels per drawing unit for the screen: a figure keeps its size in
    // millimetres (5 at 96 dots per inch; scale 1 would draw a 40 mm pole
    // figure 57 pixels wide).
    int Scale() const {
        // The max keeps at least one pixel per unit; at 120 dpi the factor is 120 × 1.397 / 25.4 ≈
        // 6.6, which rounds to 7.
        return std::max(1, static_cast<int>(std::lround(logicalDpiX() * (279.4 / 200.0) / 25.4)));
    }

    // Moves the object so that everything it draws (labels, legend) lies
    // right of and below (10, 10).
    void Fit() {
        CDisplayStructure* d = owner_->Display();
        if (!d)
            return;
        // Draws once into a 1×1 scratch image only so the display computes its rect at this scale;
        // nothing visible is painted.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        CQtDC dc(&painter);
        const int s = Scale();
        d->Draw(&dc, {kOrigin, kOrigin}, s, nullptr);
        const RECT r = d->GetRect();
        const CPoint start = d->GetStartPos();
        // Shifts are in drawing units, so the pixel overhang is divided by the scale and rounded
        // up: with r.left = -3 and s = 5, dx = (13 + 4) / 5 = 3, which moves the left edge 15
        // pixels to 12.
        const int dx = r.left < kOrigin ? (kOrigin - r.left + s - 1) / s : 0;
        const int dy = r.top < kOrigin ? (kOrigin - r.top + s - 1) / s : 0;
        // Nothing moves when the drawing already clears the margin, and the start position is only
        // ever moved right or down.
        if (dx || dy)
            d->SetStartPos({start.x + dx, start.y + dy});
    }

    // Uses the same origin and scale that Fit measured with, into any painter, so the screen and
    // the image from Picture match.
    void Render(QPainter& painter) {
        CDisplayStructure* d = owner_->Display();
        if (!d)
            return;
        CQtDC dc(&painter);
        d->Draw(&dc, {kOrigin, kOrigin}, Scale(), nullptr);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Render(painter);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // An empty readout clears the status line when the display has nothing to report at the
        // cursor.
        owner_->status_->setText(owner_->ReadoutAt(event->position().toPoint()));
    }

  private:
    Hires2DViewer* owner_;
};

// Stores the caller's pointers without copying the ODFs; the count is read through count_ at each
// use, and info is copied only when one is given.
Hires2DViewer::Hires2DViewer(double**** odfs, int* count, const std::string* names,
                             const std::string& title, const RawHODFInfo* info, QWidget* parent)
    : QWidget(parent), odfs_(odfs), count_(count), names_(names) {
    // The window deletes itself when closed, so any pointer kept to it dangles after close.
    setAttribute(Qt::WA_DeleteOnClose);
    if (info)
        info_ = *info;
    setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLineEdit;
    caption_->setObjectName("captionEdit");
    caption_->setReadOnly(true);
    layout->addWidget(caption_);
    canvas_ = new ViewerCanvas(this);
    // Stretch factor 1 gives the canvas all extra height, while the caption, status and buttons
    // keep their natural size.
    layout->addWidget(canvas_, 1);
    status_ = new QLabel;
    status_->setObjectName("statusLabel");
    layout->addWidget(status_);
    buttons_ = new QWidget;
    // The row layout is owned by buttons_; AddButton reaches it through buttons_->layout().
    new QHBoxLayout(buttons_);
    buttons_->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buttons_);
    // The caption starts with the first ODF's name when at least one ODF is listed.
    if (names_ && count_ && *count_ > 0)
        SetCaption(QString::fromStdString(names_[0]));
}

Hires2DViewer::~Hires2DViewer() = default;

// Returns the ODF at current_, clamped into [0, *count_ - 1] in case the count shrank, or nullptr
// when there is no list or count or the count is not positive.
double*** Hires2DViewer::Odf() const {
    if (!odfs_ || !count_ || *count_ <= 0)
        return nullptr;
    return odfs_[std::clamp(current_, 0, *count_ - 1)];
}

void Hires2DViewer::SetCaption(const QString& text) {
    caption_->setText(text);
}

QString Hires2DViewer::Caption() const {
    return caption_->text();
}

QPushButton* Hires2DViewer::AddButton(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    buttons_->layout()->addWidget(b);
    return b;
}

// Fit must run before update so that the next paint uses the shifted start position.
void Hires2DViewer::Redraw() {
    canvas_->Fit();
    canvas_->update();
}

QString Hires2DViewer::StatusText(const std::string out[2]) const {
    return QString::fromStdString("Position = " + out[0] + "; Intensity = " + out[1]);
}

// Returns an empty string when there is no display or the display reports no value at this point;
// otherwise StatusText formats the two parts.
QString Hires2DViewer::ReadoutAt(QPoint pos) {
    CDisplayStructure* d = Display();
    if (!d)
        return {};
    std::string out[2];
    // The object was drawn in canvas pixels, so the cursor is given as it is.
    if (!d->ReadValuePos({pos.x(), pos.y()}, out))
        return {};
    return StatusText(out);
}

// Renders the canvas contents off screen, on white, at the canvas's current size; Save Image uses
// this.
QImage Hires2DViewer::Picture() {
    QImage image(canvas_->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    canvas_->Render(painter);
    return image;
}

// With one ODF or none nothing happens; otherwise the index wraps (with 3 ODFs, 2 goes to 0).
// Refresh runs before the caption is set, so the ODF name replaces any caption Refresh wrote.
void Hires2DViewer::NextOdf() {
    if (!count_ || *count_ <= 1)
        return;
    current_ = (current_ + 1) % *count_;
    Refresh();
    if (names_)
        SetCaption(QString::fromStdString(names_[current_]));
}

// Without a display no menu is offered; each entry opens one option page of the display through
// ShowPage.
void Hires2DViewer::contextMenuEvent(QContextMenuEvent* event) {
    if (!Display())
        return;
    QMenu menu("Options", this);
    menu.setObjectName("optionsMenu");
    menu.addAction("Plot Options ...", this, [this] { ShowPage(HiresPage::Plot); });
    menu.addAction("Contour Level Options ...", this,
                   [this] { ShowPage(HiresPage::ContourLevels); });
    menu.addAction("Contour Description Options ...", this,
                   [this] { ShowPage(HiresPage::Legend); });
    menu.addAction("File Info ...", this, [this] { ShowPage(HiresPage::Info); });
    menu.exec(event->globalPos());
}

namespace {

// A small modal dialog of number edits; false when cancelled.
bool AskNumbers(QWidget* parent, const QString& title, const QString& objectName,
                const QStringList& labels, std::vector<double>& values) {
    // values must hold at least one entry per label. Each edit starts from its value and is named
    // from its label, so "H" gives "hEdit". On cancel values are left untouched; on OK any text
    // that does not parse becomes 0.
    QDialog d(parent);
    d.setWindowTitle(title);
    d.setObjectName(objectName);
    auto* form = new QFormLayout(&d);
    std::vector<QLineEdit*> edits;
    for (int i = 0; i < labels.size(); ++i) {
        auto* e = new QLineEdit(QString::number(values[static_cast<std::size_t>(i)]));
        e->setObjectName(labels[i].toLower() + "Edit");
        form->addRow(labels[i], e);
        edits.push_back(e);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return false;
    for (std::size_t i = 0; i < edits.size(); ++i)
        values[i] = edits[i]->text().toDouble();
    return true;
}

// Wires the four buttons every viewer shares. w is the connection context, so the lambdas are
// dropped when the viewer is destroyed. Save Image hands over Picture as a callback rather than a
// ready image.
void ConnectCommon(Hires2DViewer* w, QPushButton* refresh, QPushButton* next, QPushButton* image,
                   QPushButton* close) {
    QObject::connect(refresh, &QPushButton::clicked, w, [w] { w->Refresh(); });
    QObject::connect(next, &QPushButton::clicked, w, [w] { w->NextOdf(); });
    QObject::connect(image, &QPushButton::clicked, w,
                     [w] { SaveImageFileDialog(w, [w] { return w->Picture(); }); });
    QObject::connect(close, &QPushButton::clicked, w, [w] { w->close(); });
}

} // namespace

// ---------------------------------------------------------------- pole figure

CPF_2DViewer::CPF_2DViewer(double**** odfs, int* count, const std::string* names,
                           const std::string& title, const RawHODFInfo* info, const int hkl[3],
                           int create, QWidget* parent)
    : Hires2DViewer(odfs, count, names, title, info, parent) {
    // A null hkl keeps the member's default indices; the Set HKL dialog edits copies, and hkl_
    // changes only through SetIndices after OK. The first plot is computed before showing, and a
    // nonzero create leaves showing to the caller.
    setObjectName("poleFigureViewer");
    if (hkl)
        hkl_[0] = hkl[0], hkl_[1] = hkl[1], hkl_[2] = hkl[2];
    auto* refresh = AddButton("refreshButton", "Refresh");
    auto* next = AddButton("nextOdfButton", "Next ODF");
    auto* setHkl = AddButton("setHklButton", "Set HKL");
    auto* save = AddButton("saveFileButton", "Save File");
    auto* image = AddButton("saveImageButton", "Save Image");
    auto* close = AddButton("closeButton", "Close");
    ConnectCommon(this, refresh, next, image, close);
    connect(setHkl, &QPushButton::clicked, this, [this] {
        std::vector<double> v{hkl_[0], hkl_[1], hkl_[2]};
        if (AskNumbers(this, "Set Pole Figure (HKL) Indecis", "setHklDialog", {"H", "K", "L"}, v))
            SetIndices(v[0], v[1], v[2]);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, "Save File", {}, "Pole Figure Files(*.HPF)|*.HPF");
        if (!path.isEmpty())
            SaveFile(path.toStdString());
    });
    Refresh();
    if (create == 0)
        show();
}

// Computes the pole figure for hkl_ from the current ODF with a fresh engine whose progress
// callback is ignored. Any failure (no ODF, setup, grid allocation or calculation) returns false
// and leaves pf_ and the display as they were.
bool CPF_2DViewer::Refresh() {
    double*** odf = Odf();
    if (!odf)
        return false;
    HODF engine;
    engine.SetCallBack([](std::string, int) {});
    if (!engine.IniPolFigCal(info_.crystalType, info_.lattice, hkl_, info_.resolution,
                             info_.sampleSymmetry, info_.fibreAverage))
        return false;
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, info_.resolution);
    auto grid = orimath::TryGrid<double>(orimath::Extent2{nA, nB});
    if (!grid || !engine.GetPolFig(grid->Tree(), odf))
        return false;
    pf_ = std::move(*grid);
    // Each index is rounded in the label: (1, 1, 0.6) gives "(1 1 1)".
    const std::string name =
        QString::asprintf("(%.0f %.0f %.0f)", hkl_[0], hkl_[1], hkl_[2]).toStdString();
    // The first refresh creates the display with the label; later ones replace only its index
    // text, so the reader's formatting is kept.
    if (!display_) {
        display_ = std::make_unique<CHPFDisplay>(name.c_str());
        display_->SetSelection(0);
        display_->SetStartPos({0, 0});
    } else {
        plotkit::CopyText(display_->InfoRef().indexText, name);
    }
    display_->SetData(info_.resolution, pf_.Tree());
    SetCaption(QString::fromStdString(name));
    Redraw();
    return true;
}

// All-zero indices are refused with a message. Otherwise hkl_ takes the new values, and keeps them
// even if the following Refresh fails.
bool CPF_2DViewer::SetIndices(double h, double k, double l) {
    if (h == 0 && k == 0 && l == 0) {
        platform::ShowMessage("H, K, and L can not be all zero.");
        return false;
    }
    hkl_[0] = h, hkl_[1] = k, hkl_[2] = l;
    return Refresh();
}

// Returns 0 without writing when no pole figure has been computed; otherwise it returns
// SaveHPFFile's result for the last computed grid.
int CPF_2DViewer::SaveFile(const std::string& path) {
    if (pf_.empty())
        return 0;
    PFFileInfo info = DescribePoleFigure(path, info_.crystalType, hkl_, info_.lattice,
                                         info_.resolution, "recalculated");
    return SaveHPFFile(path.c_str(), &info, pf_.alphaCount(), pf_.betaCount(), pf_.Tree());
}

// Redraws only when the page dialog reports acceptance.
void CPF_2DViewer::ShowPage(HiresPage page) {
    if (display_ && HPFPageDialog(*display_, page))
        Redraw();
}

// ------------------------------------------------------- inverse pole figure

CIPF_2DViewer::CIPF_2DViewer(double**** odfs, int* count, const std::string* names,
                             const std::string& title, const RawHODFInfo* info, const int hkl[3],
                             int create, QWidget* parent)
    : Hires2DViewer(odfs, count, names, title, info, parent) {
    (void)hkl;
    // The hkl argument is ignored. The axes line ends up below the button row because it is added
    // to the layout after the base constructor built that row. Set HKL asks for the two direction
    // angles a and b, which take effect through SetDirection.
    setObjectName("inversePoleFigureViewer");
    auto* refresh = AddButton("refreshButton", "Refresh");
    auto* next = AddButton("nextOdfButton", "Next ODF");
    auto* setHkl = AddButton("setHklButton", "Set HKL");
    auto* save = AddButton("saveFileButton", "Save File");
    auto* image = AddButton("saveImageButton", "Save Image");
    auto* close = AddButton("closeButton", "Close");
    ConnectCommon(this, refresh, next, image, close);
    axesLabel_ = new QLabel;
    axesLabel_->setObjectName("axesLabel");
    layout()->addWidget(axesLabel_);
    connect(setHkl, &QPushButton::clicked, this, [this] {
        std::vector<double> v{a_, b_};
        if (AskNumbers(this, "Set Indices", "setIndicesDialog", {"a", "b"}, v))
            SetDirection(v[0], v[1]);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, "Save File", {}, "Inverse Pole Figure Files(*.HIPF)|*.HIPF");
        if (!path.isEmpty())
            SaveFile(path.toStdString());
    });
    Refresh();
    if (create == 0)
        show();
}

// A new display is built on each refresh, with the angles rounded to whole degrees, so 35.4 gives
// 35. Failures return false before display_ or ipf_ change.
bool CIPF_2DViewer::Refresh() {
    double*** odf = Odf();
    if (!odf)
        return false;
    // Converts degrees to radians. The direction is a unit vector with polar angle a and azimuth
    // b: a = 90 and b = 0 give (1, 0, 0), and a = 0 gives (0, 0, 1) for any b.
    constexpr double d2r = 0.017453292522222223;
    const double dir[3] = {std::sin(a_ * d2r) * std::cos(b_ * d2r),
                           std::sin(a_ * d2r) * std::sin(b_ * d2r), std::cos(a_ * d2r)};
    HODF engine;
    engine.SetCallBack([](std::string, int) {});
    if (!engine.IniInvPolFigCal(info_.crystalType, info_.lattice, dir, info_.resolution,
                                info_.sampleSymmetry))
        return false;
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, info_.resolution);
    auto grid = orimath::TryGrid<double>(orimath::Extent2{nA, nB});
    if (!grid || !engine.GetInvPolFig(grid->Tree(), axes_, odf))
        return false;
    ipf_ = std::move(*grid);
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // old points into the current display, which lives until display_ is replaced below, so its
    // info must be copied before that move.
    const HIPFInfo* old = display_ ? &display_->InfoRef() : nullptr;
    auto next = std::make_unique<CHIPFDisplay>(info_.resolution, info_.crystalType,
                                               static_cast<int>(std::lround(a_)),
                                               static_cast<int>(std::lround(b_)), identity);
    next->SetLattice(info_.lattice);
    next->SetData(ipf_.Tree());
    if (old) {
        // Keep the reader's formatting; take the new data's statistics.
        HIPFInfo keep = *old;
        const HIPFInfo fresh = next->GetInfo();
        keep.angle1 = fresh.angle1, keep.angle2 = fresh.angle2;
        keep.maximum = fresh.maximum, keep.minimum = fresh.minimum;
        std::copy(std::begin(fresh.levels), std::end(fresh.levels), std::begin(keep.levels));
        next->SetInfo(keep);
    } else {
        next->SetSelection(0);
        next->SetStartPos({0, 0});
    }
    display_ = std::move(next);
    axesLabel_->setText(AxesText());
    Redraw();
    return true;
}

// Crystal type 1 gets a fixed four-index text; every other type shows X = [100], Y = [010], Center
// = [001].
QString CIPF_2DViewer::AxesText() const {
    if (info_.crystalType == 1)
        return "X = [1 0 0 0]    Y = [0 1 -1 0]    [0 0 0 1]";
    return QString::asprintf("X = [%.0f%.0f%.0f]    Y = [%.0f%.0f%.0f]    Center = [%.0f%.0f%.0f]",
                             1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
}

// The angles are stored before refreshing, so they stay set even if the refresh fails.
bool CIPF_2DViewer::SetDirection(double a, double b) {
    a_ = a, b_ = b;
    return Refresh();
}

// Returns 0 when nothing has been computed. The saved directions are the identity, the same matrix
// Refresh gives the display.
int CIPF_2DViewer::SaveFile(const std::string& path) {
    if (ipf_.empty())
        return 0;
    IPFFileInfo f;
    f.fileName = path;
    f.crystalType = info_.crystalType;
    std::copy(std::begin(info_.lattice), std::end(info_.lattice), std::begin(f.lattice));
    f.angle1 = a_, f.angle2 = b_;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            f.directions[i][j] = i == j ? 1.0 : 0.0;
    f.resolution = info_.resolution;
    return SaveHIPFFile(path.c_str(), &f, ipf_.alphaCount(), ipf_.betaCount(), ipf_.Tree());
}

// Uses the same wording as the base viewer's readout.
QString CIPF_2DViewer::StatusText(const std::string out[2]) const {
    return QString::fromStdString("Position = " + out[0] + "; Intensity = " + out[1]);
}

void CIPF_2DViewer::ShowPage(HiresPage page) {
    if (display_ && HIPFPageDialog(*display_, page))
        Redraw();
}

// ---------------------------------------------------------------- ODF section

CODF_Single_Sec_Viewer::CODF_Single_Sec_Viewer(double**** odfs, int* count,
                                               const std::string* names, const std::string& title,
                                               const RawHODFInfo* info, int initialOdf, int section,
                                               int create, QWidget* parent)
    : Hires2DViewer(odfs, count, names, title, info, parent), section_(std::max(0, section)) {
    // The starting ODF is clamped into range, and the caption is reset because the base
    // constructor named ODF 0. ConnectCommon needs a refresh button, so a hidden one outside the
    // layout fills that slot and this viewer shows none.
    setObjectName("odfViewer");
    if (count && *count > 0)
        current_ = std::clamp(initialOdf, 0, *count - 1);
    if (names && count && *count > 0)
        SetCaption(QString::fromStdString(names[current_]));
    auto* next = AddButton("nextOdfButton", "Next ODF");
    auto* nextSection = AddButton("nextSectionButton", "Next Section");
    auto* save = AddButton("saveOdfButton", "Save ODF");
    auto* image = AddButton("saveImageButton", "Save Image");
    auto* close = AddButton("closeButton", "Close");
    auto* refresh = new QPushButton(this);
    refresh->hide();
    ConnectCommon(this, refresh, next, image, close);
    connect(nextSection, &QPushButton::clicked, this, [this] { NextSection(); });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, "Save ODF", {}, "ODF Files(*.HODF)|*.HODF");
        if (!path.isEmpty())
            SaveOdf(path.toStdString());
    });
    Refresh();
    if (create == 0)
        show();
}

// Shows section section_ of the current ODF along phi2. The index is clamped into [0, n2 - 1] for
// the current type, resolution and symmetry, which pulls a stale index back into range.
bool CODF_Single_Sec_Viewer::Refresh() {
    double*** odf = Odf();
    if (!odf)
        return false;
    int n1 = 0, n = 0, n2 = 0;
    GetEulerRangeInODFSpace(&n1, &n, &n2, info_.crystalType, info_.resolution,
                            info_.sampleSymmetry);
    section_ = std::clamp(section_, 0, n2 - 1);
    auto next = std::make_unique<CHODFDisplay>();
    // On failure the old display_ is kept and false is returned.
    if (!next->SetData2(odf, kSectionPhi2, n2, info_))
        return false;
    next->DisplayNewSection2(odf, section_, kSectionPhi2);
    if (display_) {
        // The reader's formatting stays; levels follow the ODF shown.
        HODFInfo keep = display_->GetInfo();
        const HODFInfo fresh = next->GetInfo();
        keep.odf = fresh.odf;
        keep.maximum = fresh.maximum, keep.minimum = fresh.minimum;
        keep.maxSection = fresh.maxSection, keep.maxAngle = fresh.maxAngle;
        std::copy(std::begin(fresh.levels), std::end(fresh.levels), std::begin(keep.levels));
        next->SetInfo(keep);
    } else {
        // On the first display there is no selection, the start is at the origin, the key is
        // hidden, the section width is 80 and ticks are on for both axes.
        HODFInfo r = next->GetInfo();
        r.selected = 0;
        r.startX = r.startY = 0;
        r.showKey = 0;
        r.sectionWidth = 80;
        r.hTicksOn = r.vTicksOn = 1;
        next->SetInfo(r);
    }
    display_ = std::move(next);
    Redraw();
    return true;
}

// Advances and wraps: with n2 = 19, section 18 goes to 0. A zero count resets the section to 0.
void CODF_Single_Sec_Viewer::NextSection() {
    int n1 = 0, n = 0, n2 = 0;
    GetEulerRangeInODFSpace(&n1, &n, &n2, info_.crystalType, info_.resolution,
                            info_.sampleSymmetry);
    section_ = n2 > 0 ? (section_ + 1) % n2 : 0;
    Refresh();
}

// Saves the whole current ODF with its full Euler ranges, or returns 0 without writing when there
// is no ODF.
int CODF_Single_Sec_Viewer::SaveOdf(const std::string& path) {
    double*** odf = Odf();
    if (!odf)
        return 0;
    int n1 = 0, n = 0, n2 = 0;
    GetEulerRangeInODFSpace(&n1, &n, &n2, info_.crystalType, info_.resolution,
                            info_.sampleSymmetry);
    RawHODFInfo info = info_;
    return Save_ODF_File(path.c_str(), odf, &info, n1, n, n2);
}

// ODF readouts name an orientation rather than a position.
QString CODF_Single_Sec_Viewer::StatusText(const std::string out[2]) const {
    return QString::fromStdString("Orientation = " + out[0] + ";   Intensity = " + out[1]);
}

void CODF_Single_Sec_Viewer::ShowPage(HiresPage page) {
    if (!display_)
        return;
    if (HODFPageDialog(*display_, page))
        Redraw();
}

} // namespace hiresplot
