// The high-resolution inverse pole figure in its three forms: the complete
// hemisphere (as a pole figure), the cubic standard triangle with its
// great-circle edge, and the sector of the other crystal systems, all at the
// grid's own resolution.
#include "hiresplot/hipf_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataformats/inversepf.h"
#include "hires_common.h"
#include "orimath/constants.h"
#include "orimath/orientation.h"
#include "orimath/projection.h"
#include "orimath/ranges.h"
#include "orimath_draw/contour_map.h"
#include "plotkit/cubic_triangle.h"
#include "plotkit/display_common.h"
#include "plotkit/format_dialog_registry.h"
#include "plotkit/grid_contours.h"
#include "plotkit/ipf_sector.h"
#include "plotkit/ipf_structure.h"

using namespace hiresplot;
using namespace plotkit;

namespace {
using orimath::kDegToRad;
// Used only by the triangle hit test, where the curved edge is a circle of radius kSqrt2 * R_.
constexpr double kSqrt2 = 1.4142135623730951;
// Indexed by crystalType 0..6; the constructor passes the name to IPFLattice and uses "Cubic" for
// any type outside that range.
const char* const kCrystalNames[7] = {"Cubic",      "Hexagonal",    "Tetragonal", "Orthorhombic",
                                      "Monoclinic", "Rhombohedral", "Triclinic"};

// Bracketed integer triple that GetNiceVector gives for v, used for the three direction captions
// of the complete form.
std::string DirectionText(const double v[3]) {
    int n[3];
    GetNiceVector(v, n);
    return Fmt("[%d %d %d]", n[0], n[1], n[2]);
}
} // namespace

// The record is zeroed first, so every field not set below (levels, minimum, maximum and the rest)
// starts at zero, and a null directions leaves all three directions zero. The row and column
// counts follow from the resolution, so the record names its grid even before SetData. Form 1
// draws the triangle or sector unless the crystal is triclinic (see DrawnForm).
CHIPFDisplay::CHIPFDisplay(double resolution, int crystalType, int angle1, int angle2,
                           const double directions[3][3]) {
    std::memset(&info_, 0, sizeof(info_));
    info_.resolution = resolution;
    info_.crystalType = crystalType;
    info_.angle1 = angle1;
    info_.angle2 = angle2;
    if (directions)
        std::memcpy(info_.directions, directions, sizeof(info_.directions));
    Get_AB_Range_In_Full_PF_Space(&info_.rows, &info_.cols, resolution);
    info_.form = 1;
    info_.triangleSize = 60.0;
    info_.radius = 70.0;
    info_.showLabels = 1;
    info_.fontSize = 12;
    CopyText(info_.fontName, "Arial");
    info_.count = 5;
    info_.contourWidth = 0.5;
    std::memcpy(info_.colours, DefaultHiresColours(), sizeof(info_.colours));
    info_.showBorder = 1;
    info_.borderWidth = 0.3;
    info_.showAxes = 1;
    info_.axisWidth = 0.3;
    IPFLattice(crystalType >= 0 && crystalType <= 6 ? kCrystalNames[crystalType] : "Cubic",
               info_.lattice);
    SetLegendDefaults(info_);
    info_.startX = 40;
    info_.startY = 40;
    info_.selected = 1;
}

// Angles are rounded to the nearest whole degree. The file's lattice replaces the constructor's
// default only when its first three lengths are all positive.
CHIPFDisplay* CHIPFDisplay::FromFileInfo(const IPFFileInfo& f) {
    auto* d = new CHIPFDisplay(f.resolution, f.crystalType, static_cast<int>(std::lround(f.angle1)),
                               static_cast<int>(std::lround(f.angle2)), f.directions);
    if (f.lattice[0] > 0 && f.lattice[1] > 0 && f.lattice[2] > 0)
        d->SetLattice(f.lattice);
    return d;
}

void CHIPFDisplay::SetLattice(const double lattice[6]) {
    std::memcpy(info_.lattice, lattice, sizeof(info_.lattice));
}

// The grid size is taken from the current resolution, so ipf must hold exactly that many rows of
// that many columns.
int CHIPFDisplay::SetData(double** ipf) {
    int rows = 0, cols = 0;
    Get_AB_Range_In_Full_PF_Space(&rows, &cols, info_.resolution);
    return SetData(ipf, rows, cols);
}

// Refused with 0, leaving the held data untouched, when ipf is null, the resolution is not finite
// or lies outside 0.1..45 degrees, the size differs from the resolution's grid, or the grid cannot
// be allocated. The rows are copied, so the caller keeps ownership of ipf.
int CHIPFDisplay::SetData(const double* const* ipf, int rows, int cols) {
    const double res = info_.resolution;
    if (!ipf || !std::isfinite(res) || res < 0.1 || res > 45.0)
        return 0;
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    if (rows != nA || cols != nB)
        return 0;
    auto grid = orimath::TryGrid<double>(orimath::Extent2{rows, cols});
    if (!grid)
        return 0;
    for (int i = 0; i < rows; ++i)
        std::memcpy((*grid)[i], ipf[i], sizeof(double) * static_cast<std::size_t>(cols));
    data_ = std::move(*grid);
    info_.rows = rows;
    info_.cols = cols;
    // Minimum, maximum and default levels are recomputed from the new values, replacing any levels
    // set earlier.
    ValueRange(data_.data(), data_.size(), info_.minimum, info_.maximum);
    SetDefaultLevels(info_.levels, info_.maximum);
    return 1;
}

// The check runs on a copy that CheckRecord may amend, so info_ stays unchanged on any refusal.
// While data is held, the record's grid and resolution must match it exactly. Without data, any
// valid grid is accepted.
int CHIPFDisplay::SetInfo(const HIPFInfo& info, std::string* why) {
    HIPFInfo copy = info;
    if (!CheckRecord(copy, why))
        return 0;
    if (!data_.empty() && (copy.rows != data_.alphaCount() || copy.cols != data_.betaCount() ||
                           copy.resolution != info_.resolution)) {
        if (why)
            *why = Fmt("HIPFInfo: grid %d x %d at %g degrees does not match the data held "
                       "(%d x %d at %g degrees)",
                       copy.rows, copy.cols, copy.resolution, data_.alphaCount(), data_.betaCount(),
                       info_.resolution);
        return 0;
    }
    info_ = copy;
    return 1;
}

void CHIPFDisplay::GetContourInfo(double levels[10], int& count, double& lineWidth) {
    GetContourFields(info_, levels, count, lineWidth);
}

void CHIPFDisplay::SetContourInfo(double levels[10], int& count, double& lineWidth) {
    SetContourFields(info_, levels, count, lineWidth);
}

// Form 0 or a triclinic crystal (type 6) gives the complete hemisphere, a cubic crystal gives the
// triangle, and any other type gives a sector. For example, hexagonal (1) with form 1 draws a
// sector.
CHIPFDisplay::Form CHIPFDisplay::DrawnForm() const {
    if (info_.form == 0 || info_.crystalType == 6)
        return Form::Complete;
    return info_.crystalType == 0 ? Form::Triangle : Form::Sector;
}

// centre_ starts as the scaled start position, and each form then replaces it with its own
// projection centre. R_, corners_ and rect_ are set here too, so Inside, ReadValuePos and IsIn all
// reflect the last Draw. The palette argument is ignored in favour of the record's colours.
void CHIPFDisplay::Draw(CDC* dc, CPoint origin, int s, const COLORREF colours[10]) {
    (void)colours;
    centre_ = {origin.x + info_.startX * s, origin.y + info_.startY * s};
    const int oldMode = dc->SetBkMode(TRANSPARENT);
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
    // Cleared first so that a hidden legend leaves an empty legend rectangle. When shown, the
    // legend is placed against rect_ and rect_ grows to include it.
    legend_ = RECT{};
    if (info_.showLegend) {
        LegendStyle style = LegendOf(info_, s, bBlackWhite);
        style.captions = {Fmt("Max = %.1f", info_.maximum)};
        legend_ = DrawLegend(dc, style, rect_);
        Unite(rect_, legend_);
    }
    // Selection marks appear only on screen, never in print.
    if (info_.selected && !dc->IsPrinting())
        DrawSelectionMarks(dc, rect_);
}

// centre_ serves as the top-left corner of a square two radii wide. It is then moved to the
// square's middle, which Inside uses as the projection centre.
void CHIPFDisplay::DrawComplete(CDC* dc, int s) {
    const int r = MmToPixels(s, info_.radius);
    const int left = centre_.x, top = centre_.y, right = left + 2 * r, bottom = top + 2 * r;
    square_ = RECT{left, top, right, bottom};
    R_ = (right - left) / 2;
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    centre_ = {midX, midY};
    if (!data_.empty()) {
        int widths[10];
        std::fill(std::begin(widths), std::end(widths), MmToPixels(s, info_.contourWidth));
        // The contour map spans every alpha row and beta column of the grid.
        DrawContourMap(dc, left, top, right, bottom, data_.Tree(), info_.resolution, 0,
                       data_.betaCount(), 0, data_.alphaCount(), CheckedLevelCount(info_.count),
                       info_.colours, widths, info_.levels, bBlackWhite, 0, 0);
    }
    if (info_.showAxes)
        DrawCrossAxes(dc, MmToPixels(s, info_.axisWidth), left, top, right, bottom);
    if (info_.showBorder)
        DrawCircleBorder(dc, MmToPixels(s, info_.borderWidth), left, right, midY);
    rect_ = square_;
    // "X" is placed above the circle, "Y" to its left, and three direction lines below it. rect_
    // is widened by estimates from the font height at the top and left, and by the measured text
    // below and to the right.
    if (info_.showLabels) {
        const std::string face = TextOf(info_.fontName);
        const int fh = FontPixels(info_.fontSize, s);
        const int g = MmToPixels(s, 3);
        ScopedFont font(dc, face, fh);
        CSize x = dc->GetTextExtent("X");
        dc->TextOut(midX - x.cx / 2, top - x.cy - g, "X");
        CSize y = dc->GetTextExtent("Y");
        dc->TextOut(left - y.cx - g, midY - y.cy / 2, "Y");
        const std::string lines[3] = {"X = " + DirectionText(info_.directions[0]),
                                      "Y = " + DirectionText(info_.directions[1]),
                                      "Center =  " + DirectionText(info_.directions[2])};
        int ty = bottom + g;
        int widest = 0;
        for (const auto& line : lines) {
            CSize ext = dc->GetTextExtent(line);
            dc->TextOut(left, ty, line);
            ty += ext.cy;
            widest = std::max(widest, ext.cx);
        }
        rect_.top -= g + fh;
        rect_.left -= g + 2 * fh;
        rect_.bottom = ty;
        rect_.right = std::max<int>(rect_.right, left + widest);
    }
}

// Corner 0 is the base-left vertex, corner 1 lies L along the base, and corner 2 lies h right and
// h up. Corner 0 becomes the projection centre that Inside uses.
void CHIPFDisplay::DrawTriangle(CDC* dc, int s) {
    const CubicTriangle t = CubicTriangleAt(centre_, MmToPixels(s, info_.triangleSize));
    corners_[0] = {t.x0, t.y0};
    corners_[1] = {t.x0 + t.L, t.y0};
    corners_[2] = {t.x0 + t.h, t.y0 - t.h};
    R_ = t.R;
    centre_ = corners_[0];
    const double res = info_.resolution;
    ContourStyle style{info_.levels, CheckedLevelCount(info_.count), info_.colours,
                       MmToPixels(s, info_.contourWidth), bBlackWhite};
    const CubicTriangleDecor decor{info_.showBorder != 0,         MmToPixels(s, info_.borderWidth),
                                   info_.showLabels != 0,         TextOf(info_.fontName),
                                   FontPixels(info_.fontSize, s), MmToPixels(s, 3)};
    // Data azimuths 265..320 degrees and alpha up to 60 cover the triangle.
    const int jBegin = std::max(0, static_cast<int>(std::floor(265.0 / res)));
    // Column and row limits clamp into the grid. For example, at 0.5 degrees the columns run
    // 530..640 and the rows 0..120.
    const int jEnd = std::min(data_.betaCount() - 1, static_cast<int>(std::ceil(320.0 / res)));
    const int iEnd = std::min(data_.alphaCount() - 1, static_cast<int>(std::ceil(60.0 / res)));
    rect_ = DrawCubicTriangle(dc, t, data_.empty() ? nullptr : data_.data(), data_.betaCount(), 0,
                              iEnd, jBegin, jEnd, res, style, decor);
}

// R_ is the radius in pixels, and IPFSector gives the beta range from..to of this crystal type.
// The sector shape supplies the projection centre and the top-left corner of its enclosing square.
void CHIPFDisplay::DrawSector(CDC* dc, int s) {
    const int type = info_.crystalType;
    double from, to;
    IPFSector(type, from, to);
    R_ = MmToPixels(s, info_.radius);
    const int R = R_;
    const IPFSectorShape shape = IPFSectorAt(centre_, R, from, to, 1.0);
    centre_ = shape.centre;
    const int left = shape.left, top = shape.top;
    square_ = RECT{left, top, left + 2 * R, top + 2 * R};
    const double res = info_.resolution;
    if (!data_.empty()) {
        ContourStyle style{info_.levels, CheckedLevelCount(info_.count), info_.colours,
                           MmToPixels(s, info_.contourWidth), bBlackWhite};
        // The sector's beta limits are rounded to the nearest column, and the upper one is clamped
        // to the grid.
        const int jFrom = static_cast<int>(from / res + 0.5);
        const int jTo = std::min(static_cast<int>(to / res + 0.5), data_.betaCount() - 1);
        DrawGridContours(
            dc, data_.data(), data_.betaCount(), 0, data_.alphaCount() - 1, jFrom, jTo, style,
            [&](const orimath::GridPos& a, const orimath::GridPos& b, CPoint& pa, CPoint& pb) {
                auto point = [&](const orimath::GridPos& g) {
                    // Beta is turned by 90 degrees, so beta 0 points up. The radius is
                    // stereographic, tan(alpha/2) * R, so alpha 90 lands on the rim at R. Screen y
                    // is R minus the sine term because pixel y grows downward.
                    const double theta = (res * g.col + 90.0) * kDegToRad;
                    const double rho = std::tan(0.5 * res * g.row * kDegToRad) * R;
                    return CPoint{static_cast<int>(std::cos(theta) * rho + R + 0.5) + left,
                                  static_cast<int>(R - std::sin(theta) * rho + 0.5) + top};
                };
                pa = point(a);
                pb = point(b);
                return true;
            });
    }
    const CubicTriangleDecor decor{info_.showBorder != 0,         MmToPixels(s, info_.borderWidth),
                                   info_.showLabels != 0,         TextOf(info_.fontName),
                                   FontPixels(info_.fontSize, s), MmToPixels(s, 2)};
    rect_ = DrawIPFSectorFrame(dc, shape, decor, type, info_.lattice);
}

// False before the first Draw, since R_ is still 0. alpha and beta are filled by StereoPosition
// relative to the current centre_ even when the point is rejected.
bool CHIPFDisplay::Inside(double x, double y, double& alpha, double& beta) const {
    if (R_ <= 0)
        return false;
    const double r = std::hypot(x - centre_.x, y - centre_.y);
    StereoPosition(x, y, centre_.x, centre_.y, R_, alpha, beta);
    switch (DrawnForm()) {
    case Form::Complete:
        return r <= R_;
    case Form::Triangle: {
        const double x0 = corners_[0].x, y0 = corners_[0].y;
        // The triangle test rejects points below the base or left of the 45 degree diagonal from
        // corner 0. The curved edge is then a circle of radius kSqrt2 * R_ centred R_ to the left
        // of corner 0, with half-pixel tolerance.
        if (y > y0 + 0.5 || (x - x0) < (y0 - y) - 0.5)
            return false;
        return std::hypot(x - (x0 - R_), y - y0) <= kSqrt2 * R_ + 0.5;
    }
    case Form::Sector: {
        if (r > R_ + 0.5)
            return false;
        double from, to;
        IPFSector(info_.crystalType, from, to);
        // At the centre the azimuth is undefined, so the point is taken as alpha 0 at the sector's
        // first beta.
        if (r < 1.0) {
            alpha = 0, beta = from;
            return true;
        }
        // A sector reaching 360 degrees counts azimuth 0 as 360, so points on its closing edge
        // fall inside.
        if (to >= 360.0 && beta < 1e-9)
            beta = 360.0;
        return beta >= from - 1e-9 && beta <= to + 1e-9;
    }
    }
    return false;
}

// Picks the nearest grid node, clamped into the grid. For example, at 0.5 degrees alpha 10.2 gives
// row int(20.4 + 0.5) = 20. The caller must ensure data is held.
double CHIPFDisplay::ValueAt(double alpha, double beta) const {
    const double res = info_.resolution;
    const int i = std::clamp(static_cast<int>(alpha / res + 0.5), 0, data_.alphaCount() - 1);
    const int j = std::clamp(static_cast<int>(beta / res + 0.5), 0, data_.betaCount() - 1);
    return data_[i][j];
}

// out[0] is the crystal direction and out[1] the value to three decimals. A failed conversion
// still yields the value and returns 1.
int CHIPFDisplay::ReadValuePos(CPoint pixel, std::string out[2]) {
    double alpha = 0, beta = 0;
    if (data_.empty() || !Inside(pixel.x, pixel.y, alpha, beta))
        return 0;
    const double pos[2] = {alpha, beta};
    double uvw[3];
    if (!IPF_From_Pos_To_Vec(pos, info_.crystalType, info_.lattice, uvw, nullptr)) {
        out[0] = "Invalid axis vectors";
    } else {
        // Scaling makes the largest component magnitude 1; an all-zero vector keeps a divisor of
        // 1.
        double big = std::max({std::fabs(uvw[0]), std::fabs(uvw[1]), std::fabs(uvw[2])});
        if (big <= 0)
            big = 1;
        const double v[3] = {uvw[0] / big, uvw[1] / big, uvw[2] / big};
        int n[3];
        GetNiceVector(v, n);
        // Whole indices when they point the same way (within half a degree).
        const double nn =
            std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
        const double vv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const double cosine = nn > 0 ? (n[0] * v[0] + n[1] * v[1] + n[2] * v[2]) / (nn * vv) : 0;
        const bool small = std::abs(n[0]) <= 12 && std::abs(n[1]) <= 12 && std::abs(n[2]) <= 12;
        // Whole indices are shown only when each is at most 12 and they lie within half a degree
        // of v. For example, v = (1, 0.5, 0) with n = (2, 1, 0) gives cosine 1, so "[2, 1, 0]" is
        // shown.
        if (small && cosine > std::cos(0.5 * kDegToRad))
            out[0] = Fmt("[%d, %d, %d]", n[0], n[1], n[2]);
        else
            out[0] = Fmt("[%.2f, %.2f, %.2f]", v[0], v[1], v[2]);
    }
    out[1] = Fmt("%.3f", ValueAt(alpha, beta));
    return 1;
}

// Hit testing uses the bounds from the last Draw, legend included.
int CHIPFDisplay::IsIn(CPoint pixel, int* distance) {
    return HitTestRect(rect_, pixel, distance);
}

int CHIPFDisplay::OnFormat() {
    return OpenFormatDialog(*this);
}
