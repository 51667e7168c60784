// The three forms of the inverse pole figure: the complete hemisphere (as a
// pole figure), the cubic standard triangle [001]-[101]-[111] with its
// great-circle edge, and the sector of the other crystal systems.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "orimath/constants.h"
#include "orimath/projection.h"
#include "plotkit/cubic_triangle.h"
#include "plotkit/display_common.h"
#include "plotkit/grid_contours.h"
#include "plotkit/ipf_sector.h"
#include "plotkit/ipf_structure.h"

using namespace plotkit;

namespace {
using orimath::kDegToRad;
constexpr double kSqrt2 = 1.4142135623730951;

} // namespace

void CIPFStructure::Draw(CDC* dc, CPoint origin, int s, const COLORREF colours[10]) {
    // The palette is kept in colours_, and each form builds its contour style from it.
    std::memcpy(colours_, colours, sizeof(colours_));
    CheckRecord(info_);
    // The figure's top-left in device pixels, which each form reads as its anchor.
    origin_ = {origin.x + info_.startX * s, origin.y + info_.startY * s};
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Each form sets rect_, and the selection marks below then grow it.
    switch (DrawnForm()) {
    case Form::Complete:
        DrawComplete(dc, s);
        break;
    case Form::Triangle:
        DrawTriangle(dc, s);
        break;
    case Form::Sector:
        DrawSector(dc, s);
        break;
    }
    dc->SetBkMode(oldMode);
    if (info_.selected && !dc->IsPrinting())
        DrawSelectionMarks(dc, rect_);
}

void CIPFStructure::DrawComplete(CDC* dc, int s) {
    const int r = MmToPixels(s, info_.radius);
    // A square of side 2r from origin_; its midpoint is the circle's centre.
    const int left = origin_.x, top = origin_.y, right = left + 2 * r, bottom = top + 2 * r;
    square_ = RECT{left, top, right, bottom};
    R_ = (right - left) / 2;
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    centre_ = {midX, midY};
    const int R = R_;
    ContourStyle style{info_.levels, info_.count, colours_, MmToPixels(s, info_.contourWidth),
                       bBlackWhite};
    // Passes rows 0 to 18 and columns 0 to 72; the sector form narrows the same column range by
    // azimuth.
    DrawStereoContours(dc, &data_[0][0], 0, 18, 0, 72, style, R, left, top);
    if (info_.showAxes)
        DrawCrossAxes(dc, MmToPixels(s, info_.axisWidth), left, top, right, bottom);
    if (info_.showBorder)
        DrawCircleBorder(dc, MmToPixels(s, info_.borderWidth), left, right, midY);
    rect_ = square_;
    if (info_.showLabels) {
        const std::string face = TextOf(info_.fontName);
        const int fh = FontPixels(info_.fontSize, s);
        // A 3 mm gap between the circle and its labels.
        const int g = MmToPixels(s, 3);
        ScopedFont font(dc, face, fh);
        // Azimuth 0 (the crystal x axis) is at the top, 90 (y) to the left.
        CSize x = dc->GetTextExtent("X");
        dc->TextOut(midX - x.cx / 2, top - x.cy - g, "X");
        CSize y = dc->GetTextExtent("Y");
        dc->TextOut(left - y.cx - g, midY - y.cy / 2, "Y");
        // Three left-aligned lines below the circle name the directions at X, at Y and at the
        // centre.
        const std::string lines[3] = {"X = " + TextOf(info_.xAxis), "Y = " + TextOf(info_.yAxis),
                                      "Center =  " + TextOf(info_.centre)};
        int ty = bottom + g;
        int widest = 0;
        for (const auto& line : lines) {
            CSize ext = dc->GetTextExtent(line);
            dc->TextOut(left, ty, line);
            ty += ext.cy;
            widest = std::max(widest, ext.cx);
        }
        // The covered area grows by the gap and font size: up for X, left for Y (allowing 2 fh of
        // width), down to the last line and right to the widest line.
        rect_.top -= g + fh;
        rect_.left -= g + 2 * fh;
        rect_.bottom = ty;
        rect_.right = std::max<int>(rect_.right, left + widest);
    }
}

bool CIPFStructure::InTriangle(double x, double y) const {
    const double x0 = corners_[0].x, y0 = corners_[0].y;
    // The same three tests as the clipping in DrawCubicTriangle, each with half a pixel of slack:
    // not below the base, not left of the [001]-[111] line, inside the circle of radius sqrt(2) R
    // about (x0 - R, y0). It reads corners_ and R_ as the last DrawTriangle set them.
    if (y > y0 + 0.5)
        return false;
    if ((x - x0) < (y0 - y) - 0.5)
        return false;
    return std::hypot(x - (x0 - R_), y - y0) <= kSqrt2 * R_ + 0.5;
}

void CIPFStructure::DrawTriangle(CDC* dc, int s) {
    const CubicTriangle t = CubicTriangleAt(origin_, MmToPixels(s, info_.triangleSize));
    corners_[0] = {t.x0, t.y0};
    corners_[1] = {t.x0 + t.L, t.y0};
    corners_[2] = {t.x0 + t.h, t.y0 - t.h};
    R_ = t.R;
    // The projection centre is the [001] corner, where alpha is zero.
    centre_ = corners_[0];
    ContourStyle style{info_.levels, info_.count, colours_, MmToPixels(s, info_.contourWidth),
                       bBlackWhite};
    // Border, labels and a 3 mm gap in pixels. The grid passed below has 73 columns per row of
    // data_, at 5 degrees each.
    const CubicTriangleDecor decor{info_.showBorder != 0,         MmToPixels(s, info_.borderWidth),
                                   info_.showLabels != 0,         TextOf(info_.fontName),
                                   FontPixels(info_.fontSize, s), MmToPixels(s, 3)};
    // Data azimuths 265..320 and alpha up to 60 degrees cover the triangle.
    rect_ = DrawCubicTriangle(dc, t, &data_[0][0], 73, 0, 12, 53, 64, 5.0, style, decor);
}

bool CIPFStructure::InSector(double x, double y, double& alpha, double& beta) const {
    // Alpha and beta of the pixel about centre_ with radius R_, as the last DrawSector set them.
    StereoPosition(x, y, centre_.x, centre_.y, R_, alpha, beta);
    if (std::hypot(x - centre_.x, y - centre_.y) > R_ + 0.5)
        return false;
    double from, to;
    IPFSector(IPFCrystalType(TextOf(info_.crystal)), from, to);
    // Within a pixel of the centre the azimuth has no meaning, so the point is taken at alpha 0 on
    // the sector's first azimuth.
    if (std::hypot(x - centre_.x, y - centre_.y) < 1.0) {
        alpha = 0;
        beta = from;
        return true;
    }
    // For a sector reaching 360 degrees, azimuth 0 counts as 360, so its closing edge is hit.
    if (to >= 360.0 && beta < 1e-9)
        beta = 360.0;
    // Inclusive bounds with a tolerance of 1e-9 degrees.
    return beta >= from - 1e-9 && beta <= to + 1e-9;
}

void CIPFStructure::DrawSector(CDC* dc, int s) {
    const std::string desc = TextOf(info_.crystal);
    const int type = IPFCrystalType(desc);
    double from, to;
    IPFSector(type, from, to);
    R_ = MmToPixels(s, info_.radius);
    // The extent is sampled every 5 degrees along the rim.
    const IPFSectorShape shape = IPFSectorAt(origin_, R_, from, to, 5.0);
    centre_ = shape.centre;
    square_ = RECT{shape.left, shape.top, shape.left + 2 * R_, shape.top + 2 * R_};

    ContourStyle style{info_.levels, info_.count, colours_, MmToPixels(s, info_.contourWidth),
                       bBlackWhite};
    // Azimuths are rounded to 5 degree column indices, and the upper one is capped at 72. Example:
    // from 0 to 120 gives columns 0 to 24.
    const int jFrom = static_cast<int>(from / 5.0 + 0.5), jTo = static_cast<int>(to / 5.0 + 0.5);
    DrawStereoContours(dc, &data_[0][0], 0, 18, jFrom, std::min(jTo, 72), style, R_, shape.left,
                       shape.top);
    // Labels sit 2 mm off the sector here, against 3 mm for the triangle.
    const CubicTriangleDecor decor{info_.showBorder != 0,         MmToPixels(s, info_.borderWidth),
                                   info_.showLabels != 0,         TextOf(info_.fontName),
                                   FontPixels(info_.fontSize, s), MmToPixels(s, 2)};
    double lattice[6];
    // Lattice parameters of the crystal, which the frame uses for the corner labels.
    IPFLattice(desc, lattice);
    rect_ = DrawIPFSectorFrame(dc, shape, decor, type, lattice);
}
