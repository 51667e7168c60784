// Layout, border and corner labels of an inverse pole figure sector.
#include "plotkit/ipf_sector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "orimath/constants.h"
#include "orimath/projection.h"
#include "plotkit/display_common.h"

namespace plotkit {

namespace {
using orimath::kDegToRad;

// Offset from the centre of the rim point of a data azimuth: azimuth 0
// points up the page, angles run counter-clockwise.
void Rim(double beta, int R, double& px, double& py) {
    // Adding 90 degrees makes azimuth 0 point up the page. For beta = 0, theta is 90 degrees, so
    // px = 0 and py = -R. The sine is negated because screen y grows downward, which keeps the
    // angles running counter-clockwise on the page.
    const double theta = (beta + 90.0) * kDegToRad;
    px = std::cos(theta) * R;
    py = -std::sin(theta) * R;
}
} // namespace

// Samples the rim from `from` to `to` in `step` increments to get the sector's extent as offsets
// from the centre. It then places the centre so that this extent starts at topLeft, and rounds the
// two rim end points to pixels.
IPFSectorShape IPFSectorAt(CPoint topLeft, int R, double from, double to, double step) {
    IPFSectorShape s{};
    s.from = from;
    s.to = to;
    s.R = R;
    // The 1e-9 slack lets `to` itself be sampled even if repeated additions of step land just
    // above it. For example, 0 to 45 in steps of 0.1 still includes 45.
    for (double b = from; b <= to + 1e-9; b += step) {
        double px, py;
        Rim(b, R, px, py);
        s.minX = std::min(s.minX, px), s.minY = std::min(s.minY, py);
        s.maxX = std::max(s.maxX, px), s.maxY = std::max(s.maxY, py);
    }
    // Shifts the centre so the floored minimum offsets land on topLeft. For example, minX = -30.4
    // floors to -31, so centre.x = topLeft.x + 31.
    s.centre = {topLeft.x - static_cast<int>(std::floor(s.minX)),
                topLeft.y - static_cast<int>(std::floor(s.minY))};
    // left and top bound the whole circle of radius R, which Arc needs as its ellipse rectangle
    // even though only the sector is drawn.
    s.left = s.centre.x - R;
    s.top = s.centre.y - R;
    double fx, fy, tx, ty;
    Rim(from, R, fx, fy);
    Rim(to, R, tx, ty);
    s.rimFrom = {s.centre.x + static_cast<int>(std::lround(fx)),
                 s.centre.y + static_cast<int>(std::lround(fy))};
    s.rimTo = {s.centre.x + static_cast<int>(std::lround(tx)),
               s.centre.y + static_cast<int>(std::lround(ty))};
    return s;
}

// Draws the arc and its two radii when the border is on. It returns the pixel rectangle the sector
// covers, widened to take in any corner labels it writes.
RECT DrawIPFSectorFrame(CDC* dc, const IPFSectorShape& s, const CubicTriangleDecor& decor,
                        int crystalType, const double lattice[6]) {
    if (decor.showBorder) {
        ScopedPen pen(dc, decor.borderWidth, 0);
        // Arc runs from rimFrom to rimTo in the device context's arc direction, counter-clockwise
        // by default. That matches the counter-clockwise azimuths of Rim. The two LineTo calls
        // then close the sector through the centre.
        dc->Arc(s.left, s.top, s.left + 2 * s.R, s.top + 2 * s.R, s.rimFrom.x, s.rimFrom.y,
                s.rimTo.x, s.rimTo.y);
        dc->MoveTo(s.rimTo);
        dc->LineTo(s.centre);
        dc->LineTo(s.rimFrom);
    }
    // Uses the same floored and ceiled sampled extents as IPFSectorAt, so without labels the
    // rectangle is the sector's own bounds.
    RECT rect{s.centre.x + static_cast<int>(std::floor(s.minX)),
              s.centre.y + static_cast<int>(std::floor(s.minY)),
              s.centre.x + static_cast<int>(std::ceil(s.maxX)),
              s.centre.y + static_cast<int>(std::ceil(s.maxY))};
    if (!decor.showLabels)
        return rect;
    const int g = decor.gap;
    ScopedFont font(dc, decor.fontFace, decor.fontPixels);
    // Returns the label text of direction (alpha, beta). A failed conversion yields an empty
    // string, which place then skips.
    auto label = [&](double alpha, double beta) {
        const double pos[2] = {alpha, beta};
        double uvw[3];
        std::string text;
        if (!IPF_From_Pos_To_Vec(pos, crystalType, lattice, uvw, &text))
            text.clear();
        return text;
    };
    // Each label sits outside its point, away from the centre.
    auto place = [&](const std::string& text, CPoint p, double dirX, double dirY) {
        if (text.empty())
            return;
        CSize e = dc->GetTextExtent(text);
        // Moves the label's centre a distance of gap plus half its size along the direction, then
        // converts back to a top-left corner. For dirX = 1, g = 4 and e.cx = 20: x = p.x + 14 - 10
        // = p.x + 4, so the text starts one gap to the right of the point.
        const int x = p.x + static_cast<int>(dirX * (g + e.cx / 2.0)) - e.cx / 2;
        const int y = p.y + static_cast<int>(dirY * (g + e.cy / 2.0)) - e.cy / 2;
        dc->TextOut(x, y, text);
        // Each drawn label grows the returned rectangle so callers get the full painted area.
        rect.left = std::min(rect.left, x);
        rect.top = std::min(rect.top, y);
        rect.right = std::max(rect.right, x + e.cx);
        rect.bottom = std::max(rect.bottom, y + e.cy);
    };
    // These are the same angle conversions Rim uses. The rim direction of each is (cos, -sin).
    const double t0 = (s.from + 90.0) * kDegToRad, t1 = (s.to + 90.0) * kDegToRad;
    const double mid = (t0 + t1) / 2;
    // The centre label (alpha 0) is pushed opposite the rim direction at the sector's mid angle,
    // so it sits away from the sector.
    place(label(0, s.from), s.centre, -std::cos(mid), std::sin(mid));
    // The rim corner labels (alpha 90) are pushed radially outward from their end points.
    place(label(90, s.from), s.rimFrom, std::cos(t0), -std::sin(t0));
    place(label(90, s.to), s.rimTo, std::cos(t1), -std::sin(t1));
    return rect;
}

} // namespace plotkit
