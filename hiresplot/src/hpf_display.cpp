/*
 * Holds one pole figure grid and draws it as a contour map inside a circle, with optional cross
 * axes, circle border, SD and TD labels, index text and legend, and reads grid values back under
 * the mouse. The constructor fills the HPFInfo record with defaults, and its grid size comes from
 * Get_AB_Range_In_Full_PF_Space at 5 degrees. SetData copies in a grid only when its size equals
 * what that function gives for the resolution, then records the minimum, the maximum and default
 * contour levels. SetInfo accepts a record only when it agrees with the grid held. Draw stores the
 * circle's square and the whole drawn area in square_ and rect_, so ReadValuePos and IsIn answer
 * for the most recent drawing.
 */
#include "hiresplot/hpf_display.h"

#include <cmath>
#include <cstring>

#include "hires_common.h"
#include "orimath/ranges.h"
#include "orimath_draw/contour_map.h"
#include "plotkit/display_common.h"
#include "plotkit/format_dialog_registry.h"
#include "plotkit/grid_contours.h"

using namespace hiresplot;

CHPFDisplay::CHPFDisplay(const char* fileName) {
    // Every field not set below starts at zero, including minimum, maximum and levels, which stay
    // zero until SetData runs.
    std::memset(&info_, 0, sizeof(info_));
    // A null name is treated as an empty string, so CopyText always receives a valid string.
    const std::string name = fileName ? fileName : "";
    plotkit::CopyText(info_.fileName, name);
    plotkit::CopyText(info_.indexText, IndexTextFromName(plotkit::TextOf(info_.fileName)));
    info_.resolution = 5.0;
    // Gives rows and cols for the default 5 degree grid, so the record describes a consistent grid
    // even while data_ is empty.
    Get_AB_Range_In_Full_PF_Space(&info_.rows, &info_.cols, info_.resolution);
    info_.radius = 40.0;
    info_.showLabels = 1;
    info_.fontSize = 12;
    plotkit::CopyText(info_.fontName, "Arial");
    info_.count = 5;
    std::memcpy(info_.colours, DefaultHiresColours(), sizeof(info_.colours));
    info_.contourWidth = 0.5;
    info_.showBorder = 1;
    info_.borderWidth = 0.3;
    info_.showAxes = 1;
    info_.axisWidth = 0.3;
    info_.showIndexText = 1;
    SetLegendDefaults(info_);
    info_.startX = 40;
    info_.startY = 40;
    info_.selected = 1;
}

void hiresplot::ClearForMagneticMap(HPFInfo& info) {
    info.showIndexText = 0;
}

int CHPFDisplay::SetData(double resolution, double** pf) {
    // The resolution must lie between 0.1 and 45 degrees inclusive. The isfinite test is needed
    // because both comparisons are false for NaN, so NaN would otherwise pass.
    if (!pf || !std::isfinite(resolution) || resolution < 0.1 || resolution > 45.0)
        return 0;
    int rows = 0, cols = 0;
    // The bare pointer array carries no size, so the row and column counts come from the
    // resolution and the checked overload copies exactly that many.
    Get_AB_Range_In_Full_PF_Space(&rows, &cols, resolution);
    return SetData(resolution, pf, rows, cols);
}

int CHPFDisplay::SetData(double resolution, const double* const* pf, int rows, int cols) {
    if (!pf || !std::isfinite(resolution) || resolution < 0.1 || resolution > 45.0)
        return 0;
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, resolution);
    // Any other shape returns 0 and leaves the current data and record untouched.
    if (rows != nA || cols != nB)
        return 0;
    // If allocation fails, the call returns 0 and the previous grid stays in place.
    auto grid = orimath::TryGrid<double>(orimath::Extent2{rows, cols});
    if (!grid)
        return 0;
    for (int i = 0; i < rows; ++i)
        std::memcpy((*grid)[i], pf[i], sizeof(double) * static_cast<std::size_t>(cols));
    // data_ is replaced only after every row has been copied, so a refusal at any earlier step
    // keeps the old display intact.
    data_ = std::move(*grid);
    info_.resolution = resolution;
    info_.rows = rows;
    info_.cols = cols;
    ValueRange(data_.data(), data_.size(), info_.minimum, info_.maximum);
    // Contour levels are rebuilt from the new maximum on every successful call, which replaces any
    // levels set earlier through SetInfo.
    plotkit::SetDefaultLevels(info_.levels, info_.maximum);
    return 1;
}

int CHPFDisplay::SetInfo(const HPFInfo& info, std::string* why) {
    HPFInfo copy = info;
    // CheckRecord works on the copy, may adjust it, and fills why when it refuses. info_ changes
    // only after both checks pass.
    if (!CheckRecord(copy, why))
        return 0;
    // The resolution is compared exactly, so 5.0 against 5.0000001 is refused.
    if (!data_.empty() && (copy.rows != data_.alphaCount() || copy.cols != data_.betaCount() ||
                           copy.resolution != info_.resolution)) {
        if (why)
            *why = Fmt("HPFInfo: grid %d x %d at %g degrees does not match the data held "
                       "(%d x %d at %g degrees)",
                       copy.rows, copy.cols, copy.resolution, data_.alphaCount(), data_.betaCount(),
                       info_.resolution);
        return 0;
    }
    info_ = copy;
    return 1;
}

void CHPFDisplay::Draw(CDC* dc, CPoint origin, int s, const COLORREF colours[10]) {
    using namespace plotkit;
    (void)colours;
    // r is the circle radius in pixels. The square has side 2r and is placed startX and startY
    // units times s from the origin.
    const int r = MmToPixels(s, info_.radius);
    const int left = origin.x + info_.startX * s;
    const int top = origin.y + info_.startY * s;
    const int right = left + 2 * r, bottom = top + 2 * r;
    square_ = RECT{left, top, right, bottom};
    const int midY = (top + bottom) / 2;
    const int count = CheckedLevelCount(info_.count);

    if (!data_.empty()) {
        int widths[10];
        for (int& w : widths)
            w = MmToPixels(s, info_.contourWidth);
        // The contour map spans the full index ranges of the grid, beta across and alpha down,
        // using the record's colours and levels.
        DrawContourMap(dc, left, top, right, bottom, data_.Tree(), info_.resolution, 0,
                       data_.betaCount(), 0, data_.alphaCount(), count, info_.colours, widths,
                       info_.levels, bBlackWhite, 0, 0);
    }
    if (info_.showAxes)
        DrawCrossAxes(dc, MmToPixels(s, info_.axisWidth), left, top, right, bottom);
    if (info_.showBorder)
        DrawCircleBorder(dc, MmToPixels(s, info_.borderWidth), left, right, midY);

    const std::string face = TextOf(info_.fontName);
    const int fh = FontPixels(info_.fontSize, s);
    // g is the gap between the square and its labels, scaled with s and rounded to the nearest
    // pixel.
    const int g = static_cast<int>(s * 600.0 / 279.4 + 0.5);
    // A transparent background keeps text from blanking the contours. The previous mode is
    // restored after the text has been drawn.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (info_.showLabels) {
        ScopedFont font(dc, face, fh);
        CSize sd = dc->GetTextExtent("SD");
        // SD is centred above the square, and TD is placed to its left and centred vertically.
        dc->TextOut((right - sd.cx + left) / 2, top - sd.cy - g, "SD");
        CSize td = dc->GetTextExtent("TD");
        dc->TextOut(left - td.cx - g, (bottom - td.cy + top) / 2, "TD");
    }
    if (info_.showIndexText) {
        ScopedFont font(dc, face, fh);
        const std::string index = TextOf(info_.indexText);
        CSize ext = dc->GetTextExtent(index);
        // The index text sits inside the square at its lower-left corner.
        dc->TextOut(left, bottom - ext.cy, index);
    }
    dc->SetBkMode(oldMode);

    // When labels are shown, rect_ is enlarged upward and leftward by estimates based on the font
    // height rather than by the measured text.
    rect_ = square_;
    if (info_.showLabels) {
        rect_.top -= g + fh;
        rect_.left -= g + 2 * fh;
    }
    // The legend rectangle is cleared so it stays empty whenever no legend is drawn.
    legend_ = RECT{};
    if (info_.showLegend) {
        LegendStyle style = LegendOf(info_, s, bBlackWhite);
        style.captions = {Fmt("Max = %.1f", info_.maximum)};
        legend_ = DrawLegend(dc, style, rect_);
        Unite(rect_, legend_);
    }
    // Selection marks appear only on screen, never on printed output.
    if (info_.selected && !dc->IsPrinting())
        DrawSelectionMarks(dc, rect_);
}

int CHPFDisplay::ReadValuePos(CPoint pixel, std::string out[2]) {
    // square_ comes from the last Draw. Before any Draw its width is zero, and the call returns 0.
    const int diameter = square_.right - square_.left;
    if (data_.empty() || diameter <= 0)
        return 0;
    const double cx = (square_.left + square_.right) * 0.5;
    const double cy = (square_.top + square_.bottom) * 0.5;
    const double r = std::hypot(pixel.x - cx, pixel.y - cy);
    // A pixel outside the drawn circle reads nothing.
    if (r > diameter * 0.5)
        return 0;
    // A pixel within one pixel of the centre is answered directly with the grid's first point,
    // without calling StereoPosition.
    if (r < 1.0) {
        out[0] = "(0, 0)";
        out[1] = Fmt("%.3f", data_[0][0]);
        return 1;
    }
    double alpha = 0, beta = 0;
    // Converts the pixel to alpha and beta in degrees, using the circle centre and radius in
    // pixels.
    plotkit::StereoPosition(pixel.x, pixel.y, cx, cy, diameter / 2, alpha, beta);
    const int A = static_cast<int>(alpha + 0.5);
    const int B = static_cast<int>(beta + 0.5);
    out[0] = Fmt("(%d, %d)", A, B);
    // Nearest grid point at the display's resolution.
    int i = static_cast<int>(alpha / info_.resolution + 0.5);
    int j = static_cast<int>(beta / info_.resolution + 0.5);
    // Only the upper end is clamped. For example, at a 5 degree resolution, alpha 12.4 gives 2.48
    // + 0.5, which truncates to i = 2, the 10 degree row.
    i = std::min(i, data_.alphaCount() - 1);
    j = std::min(j, data_.betaCount() - 1);
    out[1] = Fmt("%.3f", data_[i][j]);
    return 1;
}

int CHPFDisplay::IsIn(CPoint pixel, int* distance) {
    // rect_ comes from the last Draw, so a display never drawn hits against an empty rectangle.
    return plotkit::HitTestRect(rect_, pixel, distance);
}

int CHPFDisplay::OnFormat() {
    return plotkit::OpenFormatDialog(*this);
}
