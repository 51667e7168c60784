/*
 * Paints the toolbar icons and the program icon by hand with QPainter on transparent square
 * pixmaps of kToolbarIconSize. DrawCommand sends a command id to a helper or to inline shapes, and
 * falls back to a plain square for any other id. CommandIcon paints that once at full strength and
 * once at 30 percent opacity for the disabled state. Most shapes use fixed pixel coordinates up to
 * about 44 rather than multiples of S; only the canvas and the default letter strip follow S.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include "commands.h"

namespace quelta {

namespace {

constexpr int S = kToolbarIconSize;
const QColor kInk(40, 40, 70);
const QColor kBlue(40, 90, 190);
const QColor kRed(200, 50, 40);
const QColor kGreen(40, 140, 70);
const QColor kOrange(225, 130, 20);

// Concentric contour rings inside a projection circle: the common sign of a
// pole figure.
void DrawPoleFigure(QPainter& p, QRectF r) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    QPointF c = r.center();
    // Contours sit at plus and minus 0.35 R from the centre. With the 40 px toolbar circle, R is
    // 20, so the centres are 7 px across and 6 px down from the middle.
    const double R = r.width() / 2;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 1.5));
    p.drawEllipse(QPointF(c.x() - R * 0.35, c.y() - R * 0.3), R * 0.28, R * 0.2);
    p.drawEllipse(QPointF(c.x() + R * 0.35, c.y() + R * 0.3), R * 0.28, R * 0.2);
    p.setPen(QPen(kRed, 1.5));
    p.drawEllipse(QPointF(c.x() - R * 0.35, c.y() - R * 0.3), R * 0.12, R * 0.08);
    p.drawEllipse(QPointF(c.x() + R * 0.35, c.y() + R * 0.3), R * 0.12, R * 0.08);
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
    p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
}

// The standard stereographic triangle with a contour in its corner.
void DrawInversePoleFigure(QPainter& p) {
    QPainterPath tri;
    tri.moveTo(6, 42);
    tri.lineTo(42, 42);
    tri.quadTo(40, 22, 30, 8);
    tri.closeSubpath();
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawPath(tri);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 1.5));
    // Arc angles are in sixteenths of a degree, so 90 * 16 is a quarter turn from the 3 o'clock
    // position. Both rectangles are centred on (6, 42), the triangle's corner, giving quarter
    // circles of radius 12 and 6 there.
    p.drawArc(QRectF(-6, 30, 24, 24), 0, 90 * 16);
    p.setPen(QPen(kRed, 1.5));
    p.drawArc(QRectF(0, 36, 12, 12), 0, 90 * 16);
}

// Three stacked sections of Euler space: the ODF.
void DrawODF(QPainter& p) {
    // Drawn back to front: i = 2 first at (20, 4), and i = 0 last at (6, 18), on top and with the
    // red contour. The contour's horizontal radius, 7 - i, shrinks for the rear sections.
    for (int i = 2; i >= 0; --i) {
        QRectF r(6 + i * 7, 4 + (2 - i) * 7, 26, 26);
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(235, 240, 255));
        p.drawRect(r);
        p.setPen(QPen(i == 0 ? kRed : kBlue, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.center(), 7 - i, 5);
    }
}

// A histogram of misorientation angles.
void DrawHistogram(QPainter& p, const QColor& colour) {
    const int heights[] = {8, 16, 28, 34, 22, 12};
    p.setPen(QPen(kInk, 2));
    p.drawLine(5, 43, 44, 43);
    p.drawLine(5, 43, 5, 5);
    p.setPen(QPen(kInk, 1));
    p.setBrush(colour);
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(8 + i * 6, 43 - heights[i], 5, heights[i]));
}

void DrawLetters(QPainter& p, const QString& text, const QColor& colour, QRectF where = {}) {
    QFont f = p.font();
    f.setBold(true);
    // Text longer than two characters gets 12 px, otherwise 16 px: "lmn" is drawn at 12 and "GB"
    // at 16.
    f.setPixelSize(text.size() > 2 ? 12 : 16);
    p.setFont(f);
    p.setPen(colour);
    // A default, null rectangle means the lower strip of the icon, y 28 to 48, across its full
    // width.
    p.drawText(where.isNull() ? QRectF(0, 28, S, 20) : where, Qt::AlignCenter, text);
}

void DrawCommand(QPainter& p, int id) {
    switch (id) {
    case kCmdODF:
        DrawODF(p);
        break;
    case kCmdPoleFigure:
        DrawPoleFigure(p, QRectF(4, 4, 40, 40));
        break;
    case kCmdInversePoleFigure:
        DrawInversePoleFigure(p);
        break;
    case kCmdStoredEnergy:
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(255, 220, 120));
        p.drawPolygon(QPolygonF({QPointF(26, 4), QPointF(12, 26), QPointF(22, 26), QPointF(18, 44),
                                 QPointF(36, 18), QPointF(26, 18)}));
        break;
    case kCmdCCoefficients:
        p.setPen(QPen(kInk, 1));
        DrawLetters(p, "C", kBlue, QRectF(0, 2, 30, 30));
        DrawLetters(p, "lmn", kInk, QRectF(16, 22, 32, 20));
        break;
    case kCmdMagnetic: {
        // A horseshoe magnet.
        p.setPen(QPen(kRed, 9, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(10, 6, 28, 28), 0, 180 * 16);
        p.drawLine(QPointF(14.5, 20), QPointF(14.5, 36));
        p.drawLine(QPointF(33.5, 20), QPointF(33.5, 36));
        p.setPen(QPen(QColor(190, 190, 200), 9, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(14.5, 36), QPointF(14.5, 44));
        p.drawLine(QPointF(33.5, 36), QPointF(33.5, 44));
        break;
    }
    case kCmdElastic: {
        // A spring between two plates.
        p.setPen(QPen(kInk, 3));
        p.drawLine(8, 6, 40, 6);
        p.drawLine(8, 42, 40, 42);
        QPainterPath spring;
        spring.moveTo(24, 6);
        // The spring alternates between x = 34 for even i and x = 14 for odd i, stepping 5.5 px
        // down from y = 11 to 38.5, then returns to the centre at the lower plate.
        for (int i = 0; i < 6; ++i)
            spring.lineTo(i % 2 ? 14 : 34, 11 + i * 5.5);
        spring.lineTo(24, 42);
        p.setPen(QPen(kGreen, 2));
        p.drawPath(spring);
        break;
    }
    case kCmdGBCD:
        DrawHistogram(p, kBlue);
        break;
    case kCmdGBCDArbitrary:
        DrawHistogram(p, kOrange);
        p.setPen(QPen(kRed, 2));
        p.drawEllipse(QPointF(36, 12), 6, 6);
        p.drawLine(QPointF(36, 6), QPointF(36, 18));
        break;
    case kCmdGBCDFiber:
        DrawHistogram(p, kGreen);
        p.setPen(QPen(kRed, 2));
        p.drawLine(28, 8, 44, 8);
        p.drawLine(28, 13, 44, 13);
        break;
    case kCmdGBCDInODF:
        DrawODF(p);
        DrawLetters(p, "GB", kRed);
        break;
    case kCmdODFFromOIM: {
        // A grain map: coloured cells.
        const QColor cells[] = {kBlue, kOrange, kGreen, kRed, kOrange, kBlue, kGreen, kRed, kBlue};
        p.setPen(QPen(kInk, 1));
        for (int i = 0; i < 9; ++i) {
            p.setBrush(cells[i].lighter(130));
            p.drawRect(QRectF(6 + (i % 3) * 12, 6 + (i / 3) * 12, 12, 12));
        }
        break;
    }
    // Ids without a drawing of their own get a plain square outline.
    default:
        p.setPen(QPen(kInk, 2));
        p.drawRect(QRectF(6, 6, 36, 36));
        break;
    }
}

} // namespace

QIcon CommandIcon(int id) {
    QPixmap pixmap(S, S);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        DrawCommand(p, id);
    }
    QIcon icon(pixmap);
    // The disabled look: the same drawing, pale.
    QPixmap pale(S, S);
    pale.fill(Qt::transparent);
    {
        QPainter p(&pale);
        // Drawing the finished pixmap at 0.3 opacity gives the same picture, faded, for
        // QIcon::Disabled.
        p.setOpacity(0.3);
        p.drawPixmap(0, 0, pixmap);
    }
    icon.addPixmap(pale, QIcon::Disabled);
    return icon;
}

QIcon ProgramIcon() {
    QPixmap pixmap(S, S);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The program icon is the pole-figure drawing only, in a 44 px circle instead of the toolbar's
    // 40 px one.
    DrawPoleFigure(p, QRectF(2, 2, 44, 44));
    return QIcon(pixmap);
}

} // namespace quelta
