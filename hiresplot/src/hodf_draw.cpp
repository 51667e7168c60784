// Layout and drawing of the high-resolution ODF section table: cells of
// W x H pixels laid out P per row with margins for axis names, ticks and
// section titles, a key cell with the directions and names of the section
// axes, and the built-in legend.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "hires_common.h"
#include "hiresplot/hodf_display.h"
#include "orimath/orientation.h"
#include "orimath_draw/contour_map.h"
#include "plotkit/display_common.h"
#include "plotkit/odf_key.h"

using namespace hiresplot;
using namespace plotkit;

namespace {
// Greek names (Symbol face) and subscripts of the across, down and section
// angles of a section code.
struct AxisNames {
    const char* hGreek;
    const char* hSub;
    const char* vGreek;
    const char* vSub;
    const char* sGreek;
    const char* sSub;
};
// The across, down and section names for each code, matching the rows and columns SectionShape
// gives, for example phi1 across and phi2 down for Phi sections.
AxisNames NamesOf(int code) {
    switch (code) {
    case kSectionPhi:
        return {"j", "1", "j", "2", "F", ""};
    case kSectionPhi1:
        return {"j", "2", "F", "", "j", "1"};
    default:
        return {"j", "1", "F", "", "j", "2"};
    }
}
// Builds the text pieces of an axis name, with an optional trailing text in its own face; with a
// subscript the Greek piece is forced to face, and without one the Greek letter is a single piece.
std::vector<TextPiece> Name(const char* greek, const char* sub, int fh, const std::string& face,
                            const std::string& rest = {}, const std::string& restFace = "Arial") {
    if (sub[0] != '\0') {
        auto p = GreekWithSubscript(greek, sub, fh, rest, restFace);
        p[0].face = face;
        return p;
    }
    std::vector<TextPiece> p{{greek, face, fh, 0}};
    if (!rest.empty())
        p.push_back({rest, restFace, fh, 0});
    return p;
}
// An angle as a whole number when it is one.
std::string Angle(double degrees) {
    // Within 1e-9 of a whole number prints as an integer, so 35.0 shows as "35" and 2.5 as "2.50".
    if (std::fabs(degrees - std::round(degrees)) < 1e-9)
        return Fmt("%d", static_cast<int>(std::lround(degrees)));
    return Fmt("%.2f", degrees);
}
} // namespace

// Works out cell sizes and margins, places one cell per section plus a key cell, draws them and
// the legend, and keeps the cells and bounds for hit tests and value reading; the colours argument
// is not used, info_.colours is.
void CHODFDisplay::Draw(CDC* dc, CPoint origin, int s, const COLORREF colours[10]) {
    (void)colours;
    // Ranges that do not fit the sections held (a record set before the
    // sections arrived) draw the whole section.
    if (!sections_.empty() &&
        !(0 <= info_.hFrom && info_.hFrom < info_.hTo && info_.hTo < info_.cols &&
          0 <= info_.vFrom && info_.vFrom < info_.vTo && info_.vTo < info_.rows)) {
        info_.hFrom = 0, info_.hTo = info_.cols - 1;
        info_.vFrom = 0, info_.vTo = info_.rows - 1;
    }
    // Ranges are index counts, at least 1, so an inverted or equal range cannot divide by zero
    // below.
    const int hRange = std::max(1, info_.hTo - info_.hFrom);
    const int vRange = std::max(1, info_.vTo - info_.vFrom);
    W_ = MmToPixels(s, info_.sectionWidth);
    // The cell height keeps the ratio of the two angle ranges to the cell width; with hRange 18
    // and vRange 9 the cell is half as tall as it is wide, rounded to the nearest pixel.
    H_ = static_cast<int>(vRange * s * info_.sectionWidth * kMmToUnits / hRange + 0.5);
    auto fh = [s](int points) { return FontPixels(points, s); };
    const int tickBlock = MmToPixels(s, info_.tickLength * 2);
    const int upperName = fh(info_.hNameFontSize) + MmToPixels(s, info_.hNameDistance);
    const int upperTick = fh(info_.hTickFontSize) + tickBlock;
    // The horizontal names and ticks go under each section; their block
    // counts in the row pitch.
    T_ = info_.hNameOn && info_.hTicksOn ? std::max(upperName, upperTick)
         : info_.hNameOn                 ? upperName
         : info_.hTicksOn                ? upperTick
                                         : 0;
    // The vertical name and tick margin allows two font heights beside the distance or tick block.
    const int leftName = MmToPixels(s, info_.vNameDistance) + 2 * fh(info_.vNameFontSize);
    const int leftTick = tickBlock + 2 * fh(info_.vTickFontSize);
    Lm_ = info_.vNameOn && info_.vTicksOn ? std::max(leftName, leftTick)
          : info_.vNameOn                 ? leftName
          : info_.vTicksOn                ? leftTick
                                          : 0;
    G_ = info_.titleOn ? MmToPixels(s, info_.titleSpace) : 0;

    const bool key = info_.showKey != 0;
    // The key, when shown, takes one cell after the last section.
    const int n = static_cast<int>(sections_.size()) + (key ? 1 : 0);
    // Row pitch covers the title gap, the cell and the block under it, plus 5 mm when horizontal
    // names or ticks are shown.
    const int V = T_ + G_ + H_ + ((info_.hTicksOn || info_.hNameOn) ? MmToPixels(s, 5) : 0);
    int P = std::max(1, info_.sectionsPerRow);
    // No more cells per row than there are cells, so the table and its bounds do not run wider
    // than needed.
    if (n > 0 && P > n)
        P = n;
    const int x0 = origin.x + info_.startX * s;
    const int y0 = origin.y + info_.startY * s;
    cells_.clear();
    // Cell k sits in column k % P and row k / P, so with P = 5 cell 7 is in column 2 of row 1,
    // each cell indented by the left margin and pushed down by the title gap.
    for (int k = 0; k < n; ++k)
        cells_.push_back({x0 + Lm_ + (k % P) * (Lm_ + W_), y0 + (k / P) * V + G_});

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    int widths[10];
    // All ten contour levels are drawn with the same line width.
    std::fill(std::begin(widths), std::end(widths), MmToPixels(s, info_.contourWidth));
    for (std::size_t k = 0; k < sections_.size(); ++k) {
        const CPoint c = cells_[k];
        DrawContourMap(dc, c.x, c.y, c.x + W_, c.y + H_, sections_[k].values.Tree(),
                       info_.resolution, info_.hFrom, hRange + 1, info_.vFrom, vRange + 1,
                       CheckedLevelCount(info_.count), info_.colours, widths, info_.levels,
                       bBlackWhite, 1, 0);
        DrawSectionDecor(dc, sections_[k], c, s);
    }
    if (key)
        DrawKey(dc, cells_.back(), s);
    dc->SetBkMode(oldMode);

    // Rows rounded up, so 7 cells at 5 per row give 2 rows; the bounds get 8 pixels of margin on
    // each side.
    const int rows = n > 0 ? (n + P - 1) / P : 0;
    rect_ = RECT{x0 - 8, y0 - 8, x0 + P * (W_ + Lm_) + 8, y0 + rows * V + 8};
    legend_ = RECT{};
    if (info_.showLegend) {
        LegendStyle style = LegendOf(info_, s, bBlackWhite);
        style.captions = {
            Fmt("Max = %.1f", info_.maximum),
            std::fabs(info_.maxAngle - std::round(info_.maxAngle)) < 1e-9
                ? Fmt("ODF Max. at %d section", static_cast<int>(std::lround(info_.maxAngle)))
                : Fmt("ODF Max. at %.2f section", info_.maxAngle)};
        // The legend is placed around the table's bounds, then added to them so that IsIn also
        // finds clicks on it.
        legend_ = DrawLegend(dc, style, rect_);
        Unite(rect_, legend_);
    }
    // Selection marks are only for the screen, never for printing.
    if (info_.selected && !dc->IsPrinting())
        DrawSelectionMarks(dc, rect_);
}

// Draws one cell's border, tick marks and labels, axis names and title; ticks are drawn before
// names so the names can be kept clear of the tick labels.
void CHODFDisplay::DrawSectionDecor(CDC* dc, const Section& section, CPoint c, int s) {
    const int W = W_, H = H_;
    const double res = info_.resolution;
    const AxisNames names = NamesOf(info_.sectionAngle);
    if (info_.showBorder) {
        ScopedPen pen(dc, MmToPixels(s, info_.borderWidth), 0);
        dc->MoveTo(c.x, c.y);
        dc->LineTo(c.x + W, c.y);
        dc->LineTo(c.x + W, c.y + H);
        dc->LineTo(c.x, c.y + H);
        dc->LineTo(c.x, c.y);
    }
    const int tickLen = MmToPixels(s, info_.tickLength);
    int hTickBottom = c.y + H;
    if (info_.hTicksOn) {
        ScopedPen pen(dc, MmToPixels(s, info_.tickWidth), 0);
        const int fh = FontPixels(info_.hTickFontSize, s);
        const std::string face = TextOf(info_.hTickFont);
        const double from = info_.hFrom * res, to = info_.hTo * res;
        // The first tick is the first multiple of the step at or above the range start, with 1e-9
        // allowing for rounding; from 0 to 90 with step 30 the ticks fall at 0, 30, 60 and 90.
        const int first = static_cast<int>(std::ceil(from / info_.hTickStep - 1e-9));
        for (int t = first; t * info_.hTickStep <= to + 1e-9; ++t) {
            const double a = t * info_.hTickStep;
            const int px = c.x + static_cast<int>((a - from) * W / (to - from));
            dc->MoveTo(px, c.y + H);
            dc->LineTo(px, c.y + H + tickLen);
            const std::string label = Angle(a);
            CSize ext = MeasureText(dc, face, fh, label);
            DrawTextAt(dc, face, fh, px - ext.cx / 2, c.y + H + tickLen + 1, label);
            // Tracks the lowest tick label so the horizontal name is not drawn over it.
            hTickBottom = std::max(hTickBottom, c.y + H + tickLen + 1 + ext.cy);
        }
    }
    int vTickLeft = c.x;
    if (info_.vTicksOn) {
        ScopedPen pen(dc, MmToPixels(s, info_.tickWidth), 0);
        const int fh = FontPixels(info_.vTickFontSize, s);
        const std::string face = TextOf(info_.vTickFont);
        const double from = info_.vFrom * res, to = info_.vTo * res;
        const int first = static_cast<int>(std::ceil(from / info_.vTickStep - 1e-9));
        for (int t = first; t * info_.vTickStep <= to + 1e-9; ++t) {
            const double a = t * info_.vTickStep;
            // Angles map linearly down the cell height, like the horizontal ticks across the
            // width.
            const int py = c.y + static_cast<int>((a - from) * H / (to - from));
            dc->MoveTo(c.x - tickLen, py);
            dc->LineTo(c.x, py);
            const std::string label = Angle(a);
            CSize ext = MeasureText(dc, face, fh, label);
            DrawTextAt(dc, face, fh, c.x - tickLen - 2 - ext.cx, py - ext.cy / 2, label);
            // Tracks the leftmost tick label so the vertical name keeps clear of it.
            vTickLeft = std::min(vTickLeft, c.x - tickLen - 2 - ext.cx);
        }
    }
    if (info_.hNameOn) {
        const int fh = FontPixels(info_.hNameFontSize, s);
        auto pieces = Name(names.hGreek, names.hSub, fh, TextOf(info_.hNameFont));
        // This first call, with false, serves only to get the extent used for centring.
        CSize ext = DrawPieces(dc, 0, 0, pieces, false);
        // The name is centred on the name distance below the cell, but never higher than 1 pixel
        // under the tick labels.
        const int top =
            std::max(c.y + H + MmToPixels(s, info_.hNameDistance) - fh / 2, hTickBottom + 1);
        DrawPieces(dc, c.x + (W - ext.cx) / 2, top, pieces);
    }
    if (info_.vNameOn) {
        const int fh = FontPixels(info_.vNameFontSize, s);
        auto pieces = Name(names.vGreek, names.vSub, fh, TextOf(info_.vNameFont));
        CSize ext = DrawPieces(dc, 0, 0, pieces, false);
        // The name's right edge is set by the name distance, but kept at least 2 pixels left of
        // the tick labels.
        const int right =
            std::min(c.x - MmToPixels(s, info_.vNameDistance) + ext.cx / 2, vTickLeft - 2);
        DrawPieces(dc, right - ext.cx, c.y + (H - ext.cy) / 2, pieces);
    }
    if (info_.titleOn) {
        const int fh = FontPixels(info_.titleFontSize, s);
        auto pieces = Name(names.sGreek, names.sSub, fh, TextOf(info_.titleFont),
                           " = " + Angle(section.number * res));
        DrawOdfSectionTitle(dc, c, W, G_, info_.titleAlign, pieces);
    }
}

// Draws the key cell: the axis arrows, the across and down names at their tips, and three lines
// giving the shown across, down and section ranges in degrees.
void CHODFDisplay::DrawKey(CDC* dc, CPoint c, int s) {
    const OdfKeyArrows arrows =
        DrawOdfKeyArrows(dc, c, W_, H_, s, MmToPixels(s, info_.borderWidth));
    const int g = arrows.g, hh = arrows.hh;
    const CPoint hTip = arrows.hTip, vTip = arrows.vTip;
    const AxisNames names = NamesOf(info_.sectionAngle);
    const double res = info_.resolution;
    const int fh = FontPixels(info_.keyFontSize, s);
    const std::string face = TextOf(info_.keyFont);
    auto hName = Name(names.hGreek, names.hSub, fh, "Symbol", {}, face);
    CSize hExt = DrawPieces(dc, 0, 0, hName, false);
    DrawPieces(dc, hTip.x - hExt.cx / 2, hTip.y + hh + 2, hName);
    auto vName = Name(names.vGreek, names.vSub, fh, "Symbol", {}, face);
    CSize vExt = DrawPieces(dc, 0, 0, vName, false);
    DrawPieces(dc, vTip.x + hh + 3, vTip.y - vExt.cy, vName);
    // Range lines use three quarters of the key font height, at least 1 pixel.
    const int rh = std::max(1, fh * 3 / 4);
    // The first and last held sections, which holds because sections are kept in ascending order.
    const double secFirst = sections_.empty() ? 0 : sections_.front().number * res;
    const double secLast = sections_.empty() ? 0 : sections_.back().number * res;
    const std::vector<std::vector<TextPiece>> lines = {
        Name(names.hGreek, names.hSub, rh, "Symbol",
             " = " + Angle(info_.hFrom * res) + " , " + Angle(info_.hTo * res), face),
        Name(names.vGreek, names.vSub, rh, "Symbol",
             " = " + Angle(info_.vFrom * res) + " , " + Angle(info_.vTo * res), face),
        Name(names.sGreek, names.sSub, rh, "Symbol",
             " = " + Angle(secFirst) + " , " + Angle(secLast), face)};
    int y = c.y + g + hh + fh + 6;
    const int x = vTip.x + hh + 3 + vExt.cx + 6;
    for (const auto& line : lines) {
        CSize ext = DrawPieces(dc, x, y, line);
        y += ext.cy + 2;
    }
}

// Gives the Euler angles with Miller indices, and the value, at a pixel inside a section cell;
// returns 1 for the first cell that holds the pixel and 0 when none does.
int CHODFDisplay::ReadValuePos(CPoint pixel, std::string out[2]) {
    const double res = info_.resolution;
    for (std::size_t k = 0; k < sections_.size() && k < cells_.size(); ++k) {
        const CPoint c = cells_[k];
        // Cells take pixels after the left or top edge up to and including the right or bottom
        // edge.
        if (!(c.x < pixel.x && pixel.x <= c.x + W_ && c.y < pixel.y && pixel.y <= c.y + H_))
            continue;
        // The pixel maps linearly onto the shown index range; with hFrom 0, hTo 18 and W_ 180, a
        // pixel 90 in gives index 9, which at 5 degrees is 45.
        const double hIndex = info_.hFrom + (info_.hTo - info_.hFrom) * double(pixel.x - c.x) / W_;
        const double vIndex = info_.vFrom + (info_.vTo - info_.vFrom) * double(pixel.y - c.y) / H_;
        const double h = hIndex * res, v = vIndex * res;
        const double sec = sections_[k].number * res;
        double euler[3];
        // Puts the across, down and section angles into phi1, Phi, phi2 order for the section
        // code, the reverse of NamesOf.
        switch (info_.sectionAngle) {
        case kSectionPhi:
            euler[0] = h, euler[1] = sec, euler[2] = v;
            break;
        case kSectionPhi1:
            euler[0] = sec, euler[1] = v, euler[2] = h;
            break;
        default:
            euler[0] = h, euler[1] = v, euler[2] = sec;
            break;
        }
        double m[6] = {0, 0, 1, 1, 0, 0};
        int hkl[3] = {0, 0, 0}, uvw[3] = {0, 0, 0};
        // When the conversion fails the indices stay zero and print as (0 0 0) [0 0 0].
        if (Euler2Miller(euler, info_.odf.crystalType, info_.odf.lattice, m)) {
            GetNiceVector(m, hkl);
            GetNiceVector(m + 3, uvw);
        }
        // Angles print without decimals only when the resolution is a whole number.
        const bool whole = std::fabs(res - std::round(res)) < 1e-9;
        out[0] = whole ? Fmt("%.0f, %.0f, %.0f,  (%d %d %d) [%d %d %d]", euler[0], euler[1],
                             euler[2], hkl[0], hkl[1], hkl[2], uvw[0], uvw[1], uvw[2])
                       : Fmt("%.2f, %.2f, %.2f,  (%d %d %d) [%d %d %d]", euler[0], euler[1],
                             euler[2], hkl[0], hkl[1], hkl[2], uvw[0], uvw[1], uvw[2]);
        const auto& g = sections_[k].values;
        // The value is taken at the nearest grid point, clamped inside the section's columns and
        // rows.
        const int col = std::clamp(static_cast<int>(hIndex + 0.5), 0, g.betaCount() - 1);
        const int row = std::clamp(static_cast<int>(vIndex + 0.5), 0, g.alphaCount() - 1);
        out[1] = Fmt("%.2f", g[row][col]);
        return 1;
    }
    return 0;
}

// Hit test against the table bounds, which include the legend once Draw has added it.
int CHODFDisplay::IsIn(CPoint pixel, int* distance) {
    return HitTestRect(rect_, pixel, distance);
}
