// The 3-D ODF display: phi2 sections stacked in an Euler-space box.
#include "eulerbox/odf_3d_view.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imageexport/image_export.h"
#include "imageexport_dialogs/save_image_dialog.h"
#include "orimath/constants.h"
#include "orimath/symmetry.h"
#include "platform/message_sink.h"
#include "volfrac/volfrac.h"

namespace {

// The level colours of the 2-D contour displays, lowest level first.
const QColor kLevelColours[10] = {
    QColor(0, 0, 255),   QColor(121, 121, 255), QColor(0, 255, 255),  QColor(121, 121, 255),
    QColor(0, 255, 0),   QColor(178, 178, 178), QColor(51, 204, 204), QColor(51, 204, 51),
    QColor(255, 153, 0), QColor(255, 121, 121)};

// Parses the leading number of the edit's text with atof, so empty or non-numeric text reads as 0
// and trailing characters are ignored.
double Value(const QLineEdit* e) {
    return std::atof(e->text().toLatin1().constData());
}

// One coloured ODF cell on a section plane, already projected to screen points; depth is the mean
// view-space depth of its four corners, used only to order drawing.
struct Quad {
    QPointF p[4];
    double depth;
    QColor colour;
};

} // namespace

// The drawing area: each repaint asks the owner to Render an image of the widget's current size,
// and a left-button drag turns the box through the owner's SetView.
class C3DDisDlg2::View : public QWidget {
  public:
    explicit View(C3DDisDlg2* owner) : QWidget(owner), owner_(owner) {
        setObjectName("boxView");
        setMinimumSize(420, 380);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, owner_->Render(size()));
    }
    // Records the press point so the first move's delta is measured from where the drag began
    // rather than from an older position.
    void mousePressEvent(QMouseEvent* e) override { last_ = e->position(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const QPointF d = e->position() - last_;
        last_ = e->position();
        // Half a degree per pixel: a 20-pixel drag to the right adds 10° of yaw; SetView clamps
        // the pitch and repaints.
        owner_->SetView(owner_->yaw_ + d.x() * 0.5, owner_->pitch_ + d.y() * 0.5);
    }

  private:
    C3DDisDlg2* owner_;
    QPointF last_;
};

// Builds three rows (file, ranges and section spacing, status and buttons) around the view, then
// wires the buttons; each widget gets an object name so it can be found by name.
C3DDisDlg2::C3DDisDlg2(QWidget* parent) : QDialog(parent) {
    setObjectName("odf3DDialog");
    setWindowTitle("3D ODF");
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    odfFile_ = new QLineEdit(this);
    odfFile_->setObjectName("odfFileEdit");
    auto* browse = new QPushButton(">>", this);
    browse->setObjectName("browseButton");
    auto* load = new QPushButton("Load", this);
    load->setObjectName("loadButton");
    fileRow->addWidget(new QLabel("ODF file:", this));
    fileRow->addWidget(odfFile_, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(load);
    layout->addLayout(fileRow);
    auto* rangeRow = new QHBoxLayout;
    // ASCII names form the object names, while the Greek letters are only the visible label text.
    static const char* names[3] = {"phi1", "Phi", "phi2"};
    static const char* labels[3] = {"φ1", "Φ", "φ2"};
    for (int i = 0; i < 3; ++i) {
        from_[i] = new QLineEdit("0", this);
        from_[i]->setObjectName(QString(names[i]) + "FromEdit");
        to_[i] = new QLineEdit("90", this);
        to_[i]->setObjectName(QString(names[i]) + "ToEdit");
        from_[i]->setMaximumWidth(50);
        to_[i]->setMaximumWidth(50);
        rangeRow->addWidget(new QLabel(labels[i], this));
        rangeRow->addWidget(from_[i]);
        rangeRow->addWidget(new QLabel("-", this));
        rangeRow->addWidget(to_[i]);
    }
    sections_ = new QSpinBox(this);
    sections_->setObjectName("sectionStepSpin");
    // Spacing in degrees between the phi2 sections drawn; Render and SectionsShown turn it into a
    // grid step using the ODF resolution.
    sections_->setRange(1, 90);
    sections_->setValue(15);
    sections_->setSuffix("° apart");
    rangeRow->addWidget(new QLabel("sections", this));
    rangeRow->addWidget(sections_);
    auto* apply = new QPushButton("Show", this);
    apply->setObjectName("showButton");
    rangeRow->addWidget(apply);
    layout->addLayout(rangeRow);
    view_ = new View(this);
    layout->addWidget(view_, 1);
    auto* bottom = new QHBoxLayout;
    status_ = new QLabel("Load an ODF; drag the box to turn it", this);
    status_->setObjectName("statusLabel");
    auto* save = new QPushButton("Save Picture...", this);
    save->setObjectName("savePictureButton");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("closeButton");
    bottom->addWidget(status_, 1);
    bottom->addWidget(save);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Picking a file in the dialog loads it at once; a cancelled dialog returns an empty name and
    // changes nothing.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getOpenFileName(
            this, "ODF File", odfFile_->text(),
            "ODF files (*.HODF *.TODF *.SEDF *.TTO *.FGT *.txt *.odf);;All files (*)");
        if (!name.isEmpty())
            LoadODF(name);
    });
    connect(load, &QPushButton::clicked, this, [this] { LoadODF(odfFile_->text()); });
    // Edits to the range fields take effect only here: ReadRange copies and clamps them into
    // range_ before the repaint.
    connect(apply, &QPushButton::clicked, this, [this] {
        ReadRange();
        view_->update();
    });
    // No ReadRange is needed because Render reads the spin box value directly on every paint.
    connect(sections_, &QSpinBox::valueChanged, view_, qOverload<>(&QWidget::update));
    // The callback renders at the view's size when the save dialog asks for the picture, so the
    // file matches what is on screen.
    connect(save, &QPushButton::clicked, this,
            [this] { SaveImageFileDialog(this, [this] { return Render(view_->size()); }); });
    // Hides rather than closes, so the dialog and its loaded ODF survive and can be shown again.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    resize(620, 560);
}

// odf_, res_ and levels_ are assigned only after the load succeeds, so a failed read leaves the
// previous ODF displayed.
bool C3DDisDlg2::LoadODF(const QString& path) {
    volfrac::LoadedODF odf;
    if (std::string message = volfrac::LoadODF(path.toStdString(), &odf); !message.empty()) {
        platform::ShowMessage(message);
        return false;
    }
    odfFile_->setText(path);
    odf_ = std::move(odf.grid);
    res_ = odf.info.resolution;
    // Starting at 0 ignores negative values; with a maximum of 11 the levels come out as 1, 2,
    // ..., 10, and the first level is always 1.
    double max = 0;
    for (double v : odf_.values())
        max = std::max(max, v);
    for (int i = 0; i < 10; ++i)
        levels_[i] = (max - 1) * i * 0.1 + 1;
    const auto e = odf_.extent();
    // Each axis runs from 0 to (points - 1) × resolution; 19 points at 5° give 0–90°.
    SetRange({0, (e.phi1 - 1) * res_, 0, (e.Phi - 1) * res_, 0, (e.phi2 - 1) * res_});
    status_->setText(QString("%1, %2 degrees, maximum %3; drag the box to turn it")
                         .arg(QString::fromStdString(orimath::CrystalName(odf.info.crystalType)))
                         .arg(res_)
                         .arg(max, 0, 'f', 2));
    return true;
}

// Writes the values into the edits and goes through ReadRange, so the same swapping and clamping
// apply as for typed input; the edits keep the text as given while range_ holds the clamped
// values.
void C3DDisDlg2::SetRange(const std::array<double, 6>& range) {
    for (int i = 0; i < 3; ++i) {
        from_[i]->setText(QString::number(range[2 * i]));
        to_[i]->setText(QString::number(range[2 * i + 1]));
    }
    ReadRange();
    view_->update();
}

// Reversed bounds are swapped, then both ends are clamped to 0..(points - 1) × resolution; with no
// ODF loaded the upper limit is the entered upper value itself.
void C3DDisDlg2::ReadRange() {
    const auto e = odf_.extent();
    const int counts[3] = {e.phi1, e.Phi, e.phi2};
    for (int i = 0; i < 3; ++i) {
        double lo = Value(from_[i]), hi = Value(to_[i]);
        if (lo > hi)
            std::swap(lo, hi);
        const double top = counts[i] > 0 ? (counts[i] - 1) * res_ : hi;
        range_[2 * i] = std::clamp(lo, 0.0, top);
        range_[2 * i + 1] = std::clamp(hi, 0.0, top);
    }
}

std::array<double, 6> C3DDisDlg2::Range() const {
    return range_;
}

// Yaw is unbounded; pitch stops at ±89° so the view never reaches straight up or down.
void C3DDisDlg2::SetView(double yaw, double pitch) {
    yaw_ = yaw;
    pitch_ = std::clamp(pitch, -89.0, 89.0);
    view_->update();
}

// Counts the phi2 sections Render would draw, using the same step and index bounds; 15° spacing at
// 5° resolution over 0–90° gives step 3 and indices 0, 3, ..., 18, so 7 sections.
int C3DDisDlg2::SectionsShown() const {
    if (odf_.empty())
        return 0;
    const int step = std::max(1, int(std::lround(sections_->value() / res_)));
    // The 1e-9 tolerance keeps an angle that lies exactly on a grid point from being lost to
    // rounding in the division.
    const int first = int(std::ceil(range_[4] / res_ - 1e-9));
    const int last = int(std::floor(range_[5] / res_ + 1e-9));
    int n = 0;
    for (int i2 = first; i2 <= last; i2 += step)
        ++n;
    return n;
}

// Draws the box edges and axis labels, and if an ODF is loaded, the coloured cells, dotted section
// outlines and level legend.
QImage C3DDisDlg2::Render(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Box coordinates scaled to a unit cube: x = phi1, y = phi2 (up),
    // z = Phi (depth), each over its range.
    const double span[3] = {std::max(res_, range_[1] - range_[0]),
                            std::max(res_, range_[3] - range_[2]),
                            std::max(res_, range_[5] - range_[4])};
    const double longest = std::max({span[0], span[1], span[2]});
    // The longest range gets unit length, so the box keeps the proportions of the ranges: phi1
    // 0–90, Phi 0–45, phi2 0–90 gives a box half as deep as it is wide.
    const double sx = span[0] / longest, sz = span[1] / longest, sy = span[2] / longest;
    const double cy = std::cos(yaw_ * orimath::kDegToRad),
                 syw = std::sin(yaw_ * orimath::kDegToRad);
    const double cp = std::cos(pitch_ * orimath::kDegToRad),
                 sp = std::sin(pitch_ * orimath::kDegToRad);
    // The box fills about 0.42 of the smaller image side on each side of the centre, which is
    // shifted 10 pixels down.
    const double scale = std::min(size.width(), size.height()) * 0.42;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0 + 10);
    // (u, v, w) in [0, 1]: fractions of the phi1, phi2 and Phi ranges.
    auto project = [&](double u, double v, double w, double* depth) {
        const double x = (u - 0.5) * sx, y = (v - 0.5) * sy, z = (w - 0.5) * sz;
        const double x1 = cy * x + syw * z, z1 = -syw * x + cy * z;
        const double y2 = cp * y - sp * z1, z2 = sp * y + cp * z1;
        if (depth)
            *depth = z2;
        return QPointF(centre.x() + scale * x1, centre.y() - scale * y2);
    };
    // Box edges.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // The two loops give the four edges parallel to each axis, twelve in all.
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            p.drawLine(project(0, a, b, nullptr), project(1, a, b, nullptr));
            p.drawLine(project(a, 0, b, nullptr), project(a, 1, b, nullptr));
            p.drawLine(project(a, b, 0, nullptr), project(a, b, 1, nullptr));
        }
    p.setPen(Qt::black);
    // Labels sit just beyond the axis ends and show each range's upper value.
    p.drawText(project(1.05, 0, 0, nullptr), QString("φ1 %1").arg(range_[1]));
    p.drawText(project(0, 0, 1.08, nullptr), QString("Φ %1").arg(range_[3]));
    p.drawText(project(-0.02, 1.04, 0, nullptr), QString("φ2 %1").arg(range_[5]));
    p.drawText(project(-0.05, -0.05, 0, nullptr), "0");
    if (odf_.empty())
        return image;
    const auto e = odf_.extent();
    const int step = std::max(1, int(std::lround(sections_->value() / res_)));
    const int i1a = int(std::ceil(range_[0] / res_ - 1e-9)),
              i1b = int(std::floor(range_[1] / res_ + 1e-9));
    const int ia = int(std::ceil(range_[2] / res_ - 1e-9)),
              ib = int(std::floor(range_[3] / res_ + 1e-9));
    const int i2a = int(std::ceil(range_[4] / res_ - 1e-9)),
              i2b = int(std::floor(range_[5] / res_ + 1e-9));
    std::vector<Quad> quads;
    // Steps through the phi2 indices inside the range and below the grid's point count, step
    // points at a time.
    for (int i2 = i2a; i2 <= i2b && i2 < e.phi2; i2 += step) {
        // Height of the section as a fraction of the phi2 range: index 3 at 5° over 0–90° gives 15
        // / 90 ≈ 0.167.
        const double v = (i2 * res_ - range_[4]) / span[2];
        // A faint frame for each section plane.
        for (int i = ia; i <= ib && i < e.Phi; ++i)
            for (int i1 = i1a; i1 <= i1b && i1 < e.phi1; ++i1) {
                // The grid is indexed phi2, then Phi, then phi1.
                const double f = odf_[i2][i][i1];
                int level = -1;
                // Finds the highest level the value reaches; a value below the first level keeps
                // -1, and the cell is skipped and stays transparent.
                for (int k = 0; k < 10; ++k)
                    if (f >= levels_[k])
                        level = k;
                // Levels that do not rise (a maximum of 1 or less) mean the whole ODF is left
                // undrawn.
                if (level < 0 || levels_[9] <= levels_[0])
                    continue;
                // A cell extends half a step on each side of its grid point, clipped to the range:
                // at 5° point 0 covers 0 to 2.5°.
                const double u0 = std::max(0.0, (i1 - 0.5) * res_ - range_[0]) / span[0];
                const double u1 = std::min(span[0], (i1 + 0.5) * res_ - range_[0]) / span[0];
                const double w0 = std::max(0.0, (i - 0.5) * res_ - range_[2]) / span[1];
                const double w1 = std::min(span[1], (i + 0.5) * res_ - range_[2]) / span[1];
                Quad q;
                double d0, d1, d2, d3;
                q.p[0] = project(u0, v, w0, &d0);
                q.p[1] = project(u1, v, w0, &d1);
                q.p[2] = project(u1, v, w1, &d2);
                q.p[3] = project(u0, v, w1, &d3);
                q.depth = (d0 + d1 + d2 + d3) / 4;
                q.colour = kLevelColours[level];
                // Opacity rises with the level, from 110 at the lowest to 236 at the highest, so
                // strong components cover weaker ones.
                q.colour.setAlpha(110 + 14 * level);
                quads.push_back(q);
            }
    }
    // Far quads first, near ones over them.
    std::sort(quads.begin(), quads.end(),
              [](const Quad& a, const Quad& b) { return a.depth < b.depth; });
    p.setPen(Qt::NoPen);
    for (const Quad& q : quads) {
        p.setBrush(q.colour);
        p.drawPolygon(q.p, 4);
    }
    // Section outlines and labels.
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // Outlines the full range rectangle at each drawn section height, including sections with no
    // coloured cells.
    for (int i2 = i2a; i2 <= i2b && i2 < e.phi2; i2 += step) {
        const double v = (i2 * res_ - range_[4]) / span[2];
        const QPointF c[4] = {project(0, v, 0, nullptr), project(1, v, 0, nullptr),
                              project(1, v, 1, nullptr), project(0, v, 1, nullptr)};
        p.drawPolygon(c, 4);
    }
    // Legend of the levels.
    for (int k = 0; k < 10; ++k) {
        p.fillRect(QRectF(8, 8 + 16 * k, 14, 12), kLevelColours[k]);
        p.setPen(Qt::black);
        p.drawText(QPointF(26, 18 + 16 * k), QString::number(levels_[k], 'f', 2));
    }
    return image;
}

// Renders at the view's current size; when the export reports no error text, a generic message is
// shown instead.
bool C3DDisDlg2::SavePicture(const QString& path) {
    std::string error;
    const QSize size = view_->size();
    if (!SaveImageFile(
            path.toStdString(), [this, size] { return Render(size); }, 72, &error)) {
        platform::ShowMessage(error.empty() ? "Error in writing" : error);
        return false;
    }
    return true;
}

namespace eulerbox {
// The dialog is parented to the given widget and shown immediately; the caller gets the pointer
// back.
QDialog* OpenODF3DView(QWidget* parent) {
    auto* d = new C3DDisDlg2(parent);
    d->show();
    return d;
}
} // namespace eulerbox
