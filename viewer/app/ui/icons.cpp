/*
 * Draws the viewer's icons with QPainter instead of loading image files. DrawIcon renders one name
 * at five pixel sizes into transparent pixmaps and gathers them in a single QIcon, from which Qt
 * picks a size. Paint scales the painter so every drawing is written on a 32 by 32 unit grid. It
 * then draws the picture chosen by name and returns, and an unknown name leaves the pixmap
 * transparent. PoleFigure is a shared helper used by the "pf", "export" and "lumeno" pictures.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace lumeno {
namespace {

// A stereographic circle with a few contour rings: the program's picture of
// a pole figure.
void PoleFigure(QPainter& p, QRectF r, QColor ring) {
    // r is given in the 32-unit grid, and the rings are placed as fractions of r, so the picture
    // fits any rectangle. With r = (3, 3, 26, 26) the centre is (16, 16), and the first ring sits
    // at (20.68, 12.88) with radii 4.16 by 2.6. The pen ends as the ring colour and the brush as
    // NoBrush, so later drawing must set its own.
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    p.setPen(QPen(ring, 1.4));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    p.drawEllipse(QPointF(c.x() + r.width() * 0.18, c.y() - r.height() * 0.12), r.width() * 0.16,
                  r.height() * 0.1);
    p.drawEllipse(QPointF(c.x() - r.width() * 0.15, c.y() + r.height() * 0.16), r.width() * 0.1,
                  r.height() * 0.14);
}

void Paint(QPainter& p, const QString& name, int s) {
    // u = s / 32 maps the grid onto the pixmap: s = 16 gives 0.5 and s = 48 gives 1.5. Pen widths
    // and font pixel sizes scale by the same factor.
    const double u = s / 32.0;
    p.scale(u, u);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(40, 90, 200), red(210, 50, 40), green(40, 150, 60);
    // The three document icons share this branch. "new" is the else case, a sheet with a folded
    // corner.
    if (name == "new" || name == "open" || name == "save") {
        if (name == "open") {
            p.setPen(QPen(QColor(140, 100, 20), 1.5));
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(QRectF(3, 9, 26, 18));
            p.drawPolygon(
                QPolygonF({QPointF(3, 27), QPointF(8, 14), QPointF(31, 14), QPointF(27, 27)}));
        } else if (name == "save") {
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(blue);
            p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 5, 14, 9));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(9, 19, 14, 9));
        } else {
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF(
                {QPointF(7, 3), QPointF(20, 3), QPointF(26, 9), QPointF(26, 29), QPointF(7, 29)}));
            p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
        }
        return;
    }
    if (name == "odf") {
        p.setPen(QPen(Qt::black, 1.4));
        p.setBrush(Qt::white);
        // Three section panels 10 units apart at x = 2, 12 and 22, each 9 wide, so the last one
        // ends at 31.
        for (int k = 0; k < 3; ++k)
            p.drawRect(QRectF(2 + k * 10, 8, 9, 16));
        p.setPen(QPen(red, 1.3));
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(QPointF(6.5 + k * 10, 13 + k * 3), 2.5, 3.5);
        return;
    }
    if (name == "pf") {
        PoleFigure(p, QRectF(3, 3, 26, 26), red);
        return;
    }
    if (name == "ipf") {
        p.setPen(QPen(Qt::black, 1.6));
        p.setBrush(Qt::white);
        QPainterPath path;
        path.moveTo(4, 28);
        path.lineTo(28, 28);
        path.quadTo(27, 12, 18, 4);
        path.closeSubpath();
        p.drawPath(path);
        p.setPen(QPen(green, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 24), 4, 2.5);
        return;
    }
    if (name == "gbcd") {
        p.setPen(QPen(Qt::black, 1.2));
        // Bars 4 wide, 4.4 apart from x = 3, standing on y = 28. Bar k = 2, the tallest at 22, is
        // drawn red, and the last bar spans x 25 to 29.
        const int h[] = {6, 14, 22, 17, 10, 5};
        for (int k = 0; k < 6; ++k) {
            p.setBrush(k == 2 ? red : blue);
            p.drawRect(QRectF(3 + k * 4.4, 28 - h[k], 4, h[k]));
        }
        p.drawLine(QPointF(2, 28.5), QPointF(30, 28.5));
        return;
    }
    if (name == "line" || name == "magnetic") {
        p.setPen(QPen(Qt::black, 1.4));
        p.drawLine(QPointF(4, 3), QPointF(4, 28));
        p.drawLine(QPointF(4, 28), QPointF(30, 28));
        if (name == "line") {
            p.setPen(QPen(red, 2));
            QPainterPath path;
            path.moveTo(5, 24);
            path.cubicTo(11, 2, 17, 30, 29, 8);
            p.drawPath(path);
        } else {
            p.setPen(QPen(blue, 2));
            QPainterPath path;
            path.moveTo(5, 16);
            // A sine around y = 16 with amplitude 9, so y runs from 7 to 25. Over x = 5..29 the
            // phase reaches 24 * 0.52 = 12.48 radians, just under two full periods.
            for (int x = 5; x <= 29; ++x)
                path.lineTo(x, 16 - 9 * std::sin((x - 5) * 0.52));
            p.drawPath(path);
            p.setPen(QPen(red, 1.8));
            // Two short lines cross at (25, 4) to form a plus sign above the curve.
            p.drawLine(QPointF(22, 4), QPointF(28, 4));
            p.drawLine(QPointF(25, 1), QPointF(25, 7));
        }
        return;
    }
    if (name == "text") {
        QFont f("Serif");
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, "A");
        return;
    }
    if (name == "legend") {
        const QColor c[] = {blue, green, QColor(230, 170, 0), red};
        for (int k = 0; k < 4; ++k) {
            p.setPen(QPen(c[k], 2.5));
            p.drawLine(QPointF(3, 6 + k * 7), QPointF(14, 6 + k * 7));
            p.setPen(QPen(Qt::black, 1.5));
            p.drawLine(QPointF(18, 6 + k * 7), QPointF(29, 6 + k * 7));
        }
        return;
    }
    if (name == "cut") {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(10, 3), QPointF(21, 21));
        p.drawLine(QPointF(22, 3), QPointF(11, 21));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(9, 25), 4.5, 4.5);
        p.drawEllipse(QPointF(23, 25), 4.5, 4.5);
        return;
    }
    if (name == "copy" || name == "paste") {
        p.setPen(QPen(Qt::black, 1.4));
        // Paste gives the back sheet a tan fill and copy gives it a white one. The front sheet is
        // white in both.
        p.setBrush(name == "paste" ? QColor(200, 160, 90) : Qt::white);
        p.drawRect(QRectF(4, 4, 16, 20));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 10, 16, 20));
        return;
    }
    if (name == "print") {
        p.setPen(QPen(Qt::black, 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
        return;
    }
    if (name == "export") {
        p.setPen(QPen(Qt::black, 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 7, 20, 20));
        PoleFigure(p, QRectF(6, 10, 14, 14), red);
        p.setPen(QPen(green, 2.5));
        p.drawLine(QPointF(18, 14), QPointF(29, 4));
        p.drawLine(QPointF(29, 4), QPointF(22, 4));
        p.drawLine(QPointF(29, 4), QPointF(29, 11));
        return;
    }
    if (name == "about") {
        p.setPen(QPen(blue, 1.5));
        p.setBrush(QColor(220, 230, 250));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont f("Serif");
        f.setPixelSize(20);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "i");
        return;
    }
    if (name == "lumeno") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 70, 140));
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        PoleFigure(p, QRectF(5, 5, 22, 22), QColor(230, 80, 60));
        return;
    }
}

} // namespace

QIcon DrawIcon(const QString& name) {
    QIcon icon;
    // An empty name, used in Commands() for "no icon", returns a null QIcon without drawing
    // anything.
    if (name.isEmpty())
        return icon;
    // Each size gets its own pixmap, filled transparent because a new QPixmap has undefined
    // contents. A name Paint does not know still adds five transparent pixmaps.
    for (int s : {16, 24, 32, 48, 64}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        Paint(p, name, s);
        // Painting is ended before the pixmap is added, so the icon receives the finished picture.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace lumeno
