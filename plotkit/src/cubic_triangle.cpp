// Contours clipped to the cubic standard triangle, its great-circle border
// and its corner labels.
#include "plotkit/cubic_triangle.h"

#include <algorithm>
#include <cmath>

#include "orimath/constants.h"
#include "plotkit/display_common.h"

namespace plotkit {

namespace {
using orimath::kDegToRad;
constexpr double kSqrt2 = 1.4142135623730951;

// Clips the segment a-b to {f0 + t * df <= 0}; false when nothing is left.
bool ClipLinear(double f0, double df, double& t0, double& t1) {
    // The segment is a + t * (b - a) for t in [t0, t1]; when f does not change along it, the sign
    // of f0 keeps or drops the whole segment.
    if (df == 0.0)
        return f0 <= 0.0;
    // Where f crosses zero. With df > 0, f rises, so later t are outside and t1 is lowered;
    // otherwise t0 is raised. Example: f0 = -2, df = 4 gives t = 0.5 and keeps [0, 0.5].
    const double t = -f0 / df;
    if (df > 0)
        t1 = std::min(t1, t);
    else
        t0 = std::max(t0, t);
    return t0 <= t1;
}
// Clips to the disc of radius r about (cx, cy).
bool ClipDisc(double ax, double ay, double dx, double dy, double cx, double cy, double r,
              double& t0, double& t1) {
    // Solves |e + t d|^2 <= r^2, with e the start relative to the centre; the quadratic a t^2 + b
    // t + c <= 0 holds between its roots, which narrow [t0, t1].
    const double ex = ax - cx, ey = ay - cy;
    const double a = dx * dx + dy * dy;
    const double b = 2 * (ex * dx + ey * dy);
    const double c = ex * ex + ey * ey - r * r;
    // A zero-length segment is inside exactly when its start is.
    if (a == 0.0)
        return c <= 0.0;
    const double disc = b * b - 4 * a * c;
    // No real roots: the segment's line misses the circle.
    if (disc < 0)
        return false;
    const double sq = std::sqrt(disc);
    t0 = std::max(t0, (-b - sq) / (2 * a));
    t1 = std::min(t1, (-b + sq) / (2 * a));
    return t0 <= t1;
}
} // namespace

CubicTriangle CubicTriangleAt(CPoint topLeft, int L) {
    // Example L = 100: h = int(141.42 * 0.6248 + 0.5) = 88, and [001] sits h below topLeft, so the
    // box's top is at [111]'s height.
    const int h = static_cast<int>(kSqrt2 * L * 0.62481892805408 + 0.5);
    // Rounds twice the product and halves it by integer division; L = 100 gives 483 / 2 = 241.
    const int R = static_cast<int>(2 * L * 2.4142926122646062 + 0.5) / 2;
    return {topLeft.x, topLeft.y + h, L, h, R};
}

RECT DrawCubicTriangle(CDC* dc, const CubicTriangle& t, const double* grid, int nCols, int iBegin,
                       int iEnd, int jBegin, int jEnd, double res, const ContourStyle& style,
                       const CubicTriangleDecor& decor) {
    const int x0 = t.x0, y0 = t.y0, L = t.L, h = t.h, R = t.R;
    // [111] lies as far right of [001] as it stands above it, on the 45 degree line from [001].
    const CPoint c001{x0, y0}, c101{x0 + L, y0}, c111{x0 + h, y0 - h};
    // The great circle through [101] and [111] projects to the circle about
    // (x0 - R, y0) of radius sqrt(2) R.
    const double cx = x0 - R, cy = y0, cr = kSqrt2 * R;
    // Maps a grid point to a pixel. The column gives the azimuth, counted from 90 degrees, and the
    // row gives alpha at radius R tan(alpha / 2); y is flipped so that up is up. Example res 5,
    // column 53, row 12: theta 355 degrees, rho about 0.577 R.
    auto map = [&](const orimath::GridPos& g, double& x, double& y) {
        const double theta = (res * g.col + 90.0) * kDegToRad;
        const double rho = std::tan(0.5 * res * g.row * kDegToRad) * R;
        x = std::cos(theta) * rho + x0;
        y = y0 - std::sin(theta) * rho;
    };
    if (grid) {
        DrawGridContours(
            dc, grid, nCols, iBegin, iEnd, jBegin, jEnd, style,
            [&](const orimath::GridPos& a, const orimath::GridPos& b, CPoint& pa, CPoint& pb) {
                double ax, ay, bx, by;
                map(a, ax, ay);
                map(b, bx, by);
                const double dx = bx - ax, dy = by - ay;
                // Three clips narrow the segment in turn: on or above the base, right of the
                // [001]-[111] line, inside the great circle. An empty interval drops the segment.
                double t0 = 0, t1 = 1;
                if (!ClipLinear(ay - y0, dy, t0, t1))
                    return false;
                if (!ClipLinear((y0 - ay) - (ax - x0), -dy - dx, t0, t1))
                    return false;
                if (!ClipDisc(ax, ay, dx, dy, cx, cy, cr, t0, t1))
                    return false;
                // Rounds half up to whole pixels.
                auto px = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
                pa = {px(ax + t0 * dx), px(ay + t0 * dy)};
                pb = {px(ax + t1 * dx), px(ay + t1 * dy)};
                return true;
            });
    }
    if (decor.showBorder) {
        // The circle's arc from [101] to [111], then the two straight edges meeting at [001].
        ScopedPen pen(dc, decor.borderWidth, 0);
        const int rr = static_cast<int>(cr + 0.5);
        dc->Arc(static_cast<int>(cx) - rr, y0 - rr, static_cast<int>(cx) + rr, y0 + rr, c101.x,
                c101.y, c111.x, c111.y);
        dc->MoveTo(c111);
        dc->LineTo(c001);
        dc->LineTo(c101);
    }
    // Without labels, the covered area is just the triangle's box.
    if (!decor.showLabels)
        return RECT{x0, y0 - h, x0 + L, y0};
    const int fh = decor.fontPixels;
    const int g = decor.gap;
    ScopedFont font(dc, decor.fontFace, fh);
    CSize e = dc->GetTextExtent("[001]");
    dc->TextOut(x0 - e.cx / 2, y0 + g / 2, "[001]");
    e = dc->GetTextExtent("[101]");
    dc->TextOut(x0 + L - e.cx / 2, y0 + g / 2, "[101]");
    e = dc->GetTextExtent("[111]");
    dc->TextOut(x0 + h - e.cx / 2, y0 - h - g / 2 - e.cy, "[111]");
    // A margin of 2 fh on each side and fh + g above and below takes in the labels.
    return RECT{x0 - 2 * fh, y0 - h - fh - g, x0 + L + 2 * fh, y0 + fh + g};
}

} // namespace plotkit
