/*
 * Two non-modal tool windows keep a remembered screen place and show the readout texts that the
 * page view emits. ToolWindow writes its position under its profile section each time it is
 * hidden, and RestorePlace reads it back and clamps it onto the primary screen. The densitometer
 * splits a position text into a plain position and an (hkl)[uvw] part. The crystal window parses
 * the same text into a lattice and an orientation and hands them to CrystalView. CrystalView
 * builds a crystal-to-sample rotation, draws the unit cell as shaded faces in perspective and
 * turns the point of view as the mouse drags.
 */
#include "tool_windows.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform_profile/profile.h"

namespace lumeno {

// Example: "P_(110)[001]Crystal=…" is first cut to "P_(110)[001]", then split at the first "_"
// into position "P" and hklUvw "(110)[001]". Without "_", the whole cut text is the position and
// hklUvw stays empty.
DensitometerTexts SplitDensitometerText(const QString& position) {
    QString text = position;
    const int crystal = text.indexOf("Crystal=");
    if (crystal >= 0)
        text = text.left(crystal);
    DensitometerTexts out;
    const int underscore = text.indexOf('_');
    if (underscore >= 0) {
        out.hklUvw = text.mid(underscore + 1);
        out.position = text.left(underscore);
    } else {
        out.position = text;
    }
    return out;
}

// Example: "Crystal=1 3.6 3.6 3.6 90 90 90_(1 1 0)[0 0 1]". The head before the first "_" gives
// crystal 1 and six lattice numbers. In the tail, brackets, parentheses and commas become spaces,
// so sscanf reads plane (1 1 0) and direction (0 0 1). A head short of 7 numbers or a tail short
// of 6 gives nullopt.
std::optional<CrystalReadout> ParseCrystalReadout(const QString& position) {
    const int at = position.indexOf("Crystal=");
    if (at < 0)
        return std::nullopt;
    // 8 is the length of "Crystal=", so rest starts at the crystal number.
    const QString rest = position.mid(at + 8);
    const int underscore = rest.indexOf('_');
    if (underscore < 0)
        return std::nullopt;
    CrystalReadout r;
    const QByteArray head = rest.left(underscore).toLatin1();
    float l[6];
    if (std::sscanf(head.constData(), "%d %f %f %f %f %f %f", &r.crystal, &l[0], &l[1], &l[2],
                    &l[3], &l[4], &l[5]) != 7)
        return std::nullopt;
    QString tail = rest.mid(underscore + 1);
    tail.replace(QRegularExpression("[\\[\\](),]"), " ");
    float v[6];
    const QByteArray t = tail.toLatin1();
    if (std::sscanf(t.constData(), "%f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) !=
        6)
        return std::nullopt;
    for (int k = 0; k < 6; ++k)
        r.lattice[k] = l[k];
    for (int k = 0; k < 3; ++k) {
        r.plane[k] = v[k];
        r.direction[k] = v[k + 3];
    }
    // A zero or negative lattice length (or angle) cannot be drawn and
    // would be divided by.
    for (double x : r.lattice)
        if (!(x > 0) || !std::isfinite(x))
            return std::nullopt;
    // A plane or direction of all zeros gives SetCrystal no axis to build the sample frame from,
    // so it is rejected.
    const auto zero = [](const std::array<double, 3>& a) {
        return a[0] == 0 && a[1] == 0 && a[2] == 0;
    };
    if (zero(r.plane) || zero(r.direction))
        return std::nullopt;
    return r;
}

// QRect's right() and bottom() are inclusive, so right() + 1 is the first pixel past the area. The
// window is pushed left or up only far enough to end at the edge, and the later max with left and
// top wins when the window is larger than the screen. Example: saved x 1800, width 300, screen
// 0..1919 gives x = 1620.
QPoint PlaceOnScreen(QPoint saved, QSize size, const QRect& screen) {
    int x = saved.x();
    int y = saved.y();
    if (x + size.width() > screen.right() + 1)
        x = screen.right() + 1 - size.width();
    if (y + size.height() > screen.bottom() + 1)
        y = screen.bottom() + 1 - size.height();
    return {std::max(x, screen.left()), std::max(y, screen.top())};
}

// Qt::Tool with setModal(false) gives a small window kept above its parent that leaves the page
// usable while it is open.
ToolWindow::ToolWindow(const char* section, QWidget* parent)
    : QDialog(parent, Qt::Tool), section_(section) {
    setModal(false);
}

// Falls back to a 1920×1080 area when there is no primary screen. adjustSize runs first so the
// size used for clamping reflects the laid-out contents, and the size hint is taken when it is
// larger than the frame.
void ToolWindow::RestorePlace() {
    const QPoint saved(GetProfileInt(section_, "Left", 200), GetProfileInt(section_, "Top", 150));
    QRect screen(0, 0, 1920, 1080);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    adjustSize();
    move(PlaceOnScreen(saved, frameGeometry().size().expandedTo(sizeHint()), screen));
}

// Called from hideEvent, so the position is stored each time the window is hidden and the next
// RestorePlace finds it.
void ToolWindow::SavePlace() {
    WriteProfileInt(section_, "Left", pos().x());
    WriteProfileInt(section_, "Top", pos().y());
}

void ToolWindow::hideEvent(QHideEvent* event) {
    SavePlace();
    QDialog::hideEvent(event);
}

void ToolWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
}

DensitometerWindow::DensitometerWindow(QWidget* parent) : ToolWindow("DensitoMeter", parent) {
    setObjectName("densitometer145");
    setWindowTitle("Densitometer");
    auto* grid = new QGridLayout(this);
    position_ = new QLabel(this);
    position_->setObjectName("text1092");
    value_ = new QLabel(this);
    value_->setObjectName("text1091");
    hkl_ = new QLabel(this);
    hkl_->setObjectName("text1287");
    for (QLabel* l : {position_, value_, hkl_}) {
        l->setMinimumWidth(220);
        l->setFrameShape(QFrame::StyledPanel);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    grid->addWidget(new QLabel("Position:", this), 0, 0);
    grid->addWidget(position_, 0, 1);
    grid->addWidget(new QLabel("Value:", this), 1, 0);
    grid->addWidget(value_, 1, 1);
    grid->addWidget(new QLabel("Exact value of (hkl)[uvw]", this), 2, 0);
    grid->addWidget(hkl_, 2, 1);
}

// The (hkl)[uvw] label changes only when the position text contains "_" or yields an hkl part;
// otherwise the last one stays shown, while position and value are always replaced.
void DensitometerWindow::ShowReadout(const QString& position, const QString& value) {
    const DensitometerTexts t = SplitDensitometerText(position);
    if (!t.hklUvw.isEmpty() || position.contains('_'))
        hkl_->setText(t.hklUvw);
    position_->setText(t.position);
    value_->setText(value);
}

// The starting turn tilts the view 20 degrees about x and 25 about y, so the default cubic cell
// shows three faces rather than one square.
CrystalView::CrystalView(QWidget* parent) : QWidget(parent) {
    setObjectName("crystalView");
    setMinimumSize(280, 280);
    turn_.rotate(-20, 1, 0, 0);
    turn_.rotate(25, 0, 1, 0);
}

// Dividing by the longest of a, b, c makes that edge 1 whatever the units; for example 3, 4, 5
// become 0.6, 0.8, 1. RD loses its component along ND before normalising, so RD, TD and ND stay
// orthonormal even when [uvw] does not lie exactly in (hkl). The rows RD, TD, ND form the
// crystal-to-sample matrix.
void CrystalView::SetCrystal(const CrystalReadout& c) {
    const double largest = std::max({c.lattice[0], c.lattice[1], c.lattice[2]});
    for (int k = 0; k < 3; ++k) {
        edges_[k] = c.lattice[k] / largest;
        angles_[k] = c.lattice[k + 3];
    }
    // Sample frame rows: RD along [uvw], ND along (hkl), TD = ND x RD.
    QVector3D nd(c.plane[0], c.plane[1], c.plane[2]);
    QVector3D rd(c.direction[0], c.direction[1], c.direction[2]);
    nd.normalize();
    rd = (rd - QVector3D::dotProduct(rd, nd) * nd).normalized();
    QVector3D td = QVector3D::crossProduct(nd, rd);
    orientation_ = QMatrix4x4(rd.x(), rd.y(), rd.z(), 0, td.x(), td.y(), td.z(), 0, nd.x(), nd.y(),
                              nd.z(), 0, 0, 0, 0, 1);
    caption_ = QString("(%1 %2 %3)[%4 %5 %6]")
                   .arg(c.plane[0])
                   .arg(c.plane[1])
                   .arg(c.plane[2])
                   .arg(c.direction[0])
                   .arg(c.direction[1])
                   .arg(c.direction[2]);
    update();
}

void CrystalView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(250, 250, 250));
    // Cell edge vectors from the lattice (a along x, b in the x-y plane).
    const double d2r = M_PI / 180.0;
    const double ca = std::cos(angles_[0] * d2r), cb = std::cos(angles_[1] * d2r),
                 cg = std::cos(angles_[2] * d2r), sg = std::sin(angles_[2] * d2r);
    const QVector3D a(edges_[0], 0, 0);
    const QVector3D b(edges_[1] * cg, edges_[1] * sg, 0);
    const double cx = cb;
    // c's components follow from its angles to a and b; cz is clamped at zero so that inconsistent
    // angles flatten the cell instead of giving NaN. Example: all angles 90 give ca = cb = cg = 0
    // and sg = 1, so c = (0, 0, edge c).
    const double cy = sg != 0 ? (ca - cb * cg) / sg : 0;
    const double cz = std::sqrt(std::max(0.0, 1 - cx * cx - cy * cy));
    const QVector3D c(edges_[2] * cx, edges_[2] * cy, edges_[2] * cz);
    const QVector3D centre = (a + b + c) / 2;
    QVector3D corners[8];
    // Bits 0, 1 and 2 of k choose whether a, b and c are added, giving the eight corners;
    // subtracting the centre puts the cell's middle at the origin so it turns about itself.
    for (int k = 0; k < 8; ++k)
        corners[k] = (k & 1 ? a : QVector3D()) + (k & 2 ? b : QVector3D()) +
                     (k & 4 ? c : QVector3D()) - centre;
    const QMatrix4x4 m = turn_ * orientation_;
    const double size = std::min(width(), height()) * 0.42;
    QPointF pts[8];
    double depth[8];
    for (int k = 0; k < 8; ++k) {
        const QVector3D v = m.map(corners[k]);
        // Larger z shrinks a point towards the centre, so positive z is away from the viewer. The
        // projection uses 42% of the widget's smaller side, and y is flipped because screen y
        // grows downward.
        const double persp = 1.0 / (1.0 + 0.25 * v.z());
        pts[k] =
            QPointF(width() / 2.0 + v.x() * size * persp, height() / 2.0 - v.y() * size * persp);
        depth[k] = v.z();
    }
    // Faces drawn back to front, shaded by how much they face the viewer.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    const QColor colours[3] = {QColor(70, 130, 200), QColor(220, 120, 60), QColor(90, 170, 90)};
    int order[6] = {0, 1, 2, 3, 4, 5};
    auto faceDepth = [&](int f) {
        double s = 0;
        for (int k : faces[f])
            s += depth[k];
        return s;
    };
    // Faces with the larger summed corner depth are farther away and are drawn first, so nearer
    // faces cover them; alpha 150 keeps the hidden edges visible. Opposite faces are neighbours in
    // the list and share a colour through f / 2.
    std::sort(order, order + 6, [&](int x, int y) { return faceDepth(x) > faceDepth(y); });
    for (int f : order) {
        QPolygonF poly;
        for (int k : faces[f])
            poly << pts[k];
        QColor col = colours[f / 2];
        col.setAlpha(150);
        p.setBrush(col);
        p.setPen(QPen(Qt::black, 1.2));
        p.drawPolygon(poly);
    }
    // Sample axes in the corner.
    p.setPen(Qt::black);
    p.drawText(8, height() - 8, caption_.isEmpty() ? QString("(001)[100]") : caption_);
}

void CrystalView::mousePressEvent(QMouseEvent* event) {
    last_ = event->position().toPoint();
}

void CrystalView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint d = event->position().toPoint() - last_;
    last_ = event->position().toPoint();
    QMatrix4x4 r;
    r.rotate(d.x() * 0.6f, 0, 1, 0);
    r.rotate(d.y() * 0.6f, 1, 0, 0);
    // Each pixel of drag turns 0.6 degrees. Multiplying the new rotation on the left applies it
    // after the current turn, so the cell turns about the screen's axes, not its own.
    turn_ = r * turn_;
    update();
}

CrystalWindow::CrystalWindow(QWidget* parent) : ToolWindow("Crystal3D", parent) {
    setObjectName("crystalOrientation295");
    setWindowTitle("Crystal Orientation Display");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("  Drag crystal to change your point of view", this));
    view_ = new CrystalView(this);
    layout->addWidget(view_, 1);
}

// The value text is not used, and a position text that does not parse leaves the last crystal on
// show.
void CrystalWindow::ShowReadout(const QString& position, const QString&) {
    if (auto c = ParseCrystalReadout(position))
        view_->SetCrystal(*c);
}

} // namespace lumeno
