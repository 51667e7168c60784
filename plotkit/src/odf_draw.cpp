// Layout and drawing of the ODF section table: cells of W x H pixels laid out
// P per row with margins for axis names, ticks and section titles, and a key
// cell showing the directions and names of the section axes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plotkit/display_common.h"
#include "plotkit/grid_contours.h"
#include "plotkit/odf_key.h"
#include "plotkit/odf_structure.h"

using namespace plotkit;

namespace {
// Formats one int with a printf pattern into a fixed buffer. snprintf truncates longer output
// instead of overrunning the buffer.
std::string Fmt(const char* f, int v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}
std::string Fmt(const char* f, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}
} // namespace

// Lays out the grid of cells: P per row, each with a left margin Lm_, title space G_ above it and
// decoration space below it. It draws each shown section and then the key in the last cell.
// Finally it stores the outer rectangle in rect_. W_, H_, T_, Lm_, G_, sections_ and cells_ are
// filled here before DrawSection, DrawSectionDecor and DrawKey read them.
void CODFStructure::Draw(CDC* dc, CPoint origin, int s, const COLORREF colours[10]) {
    std::memcpy(colours_, colours, sizeof(colours_));
    // A NaN also fails this test, since every comparison with NaN is false. Out-of-range key flags
    // reset the key's font settings too, not just the flag.
    if (!(info_.showKey >= 0.0 && info_.showKey <= 1.0)) {
        info_.showKey = 1.0;
        CopyText(info_.keyFont, "Arial");
        info_.keyFontSize = 12;
    }
    // Runs before any division below. After it, hTo > hFrom, vTo > vFrom and sectionsPerRow is at
    // least 1.
    CheckRecord(info_);
    const int hRange = info_.hTo - info_.hFrom;
    const int vRange = info_.vTo - info_.vFrom;
    W_ = MmToPixels(s, info_.sectionWidth);
    // Keeps the angular aspect ratio: the height is the width scaled by vRange/hRange. For
    // example, hFrom 0, hTo 18, vFrom 0 and vTo 9 give a cell half as tall as it is wide.
    H_ = static_cast<int>(vRange * s * info_.sectionWidth * kMmToUnits / hRange + 0.5);

    auto fh = [s](int points) { return FontPixels(points, s); };
    const int tickBlockLen = MmToPixels(s, info_.tickLength * 2);
    const int upperName = fh(info_.hNameFontSize) + MmToPixels(s, info_.hNameDistance);
    const int upperTick = fh(info_.hTickFontSize) + tickBlockLen;
    // Space for the horizontal axis's name and tick labels. When both are shown it takes the
    // larger of the two, since they share the band.
    T_ = info_.hNameOn && info_.hTicksOn ? std::max(upperName, upperTick)
         : info_.hNameOn                 ? upperName
         : info_.hTicksOn                ? upperTick
                                         : 0;
    // The left margin fits twice the font height, plus either the name distance or the doubled
    // tick length.
    const int leftName = MmToPixels(s, info_.vNameDistance) + 2 * fh(info_.vNameFontSize);
    const int leftTick = tickBlockLen + 2 * fh(info_.vTickFontSize);
    Lm_ = info_.vNameOn && info_.vTicksOn ? std::max(leftName, leftTick)
          : info_.vNameOn                 ? leftName
          : info_.vTicksOn                ? leftTick
                                          : 0;
    G_ = info_.titleOn ? MmToPixels(s, info_.titleSpace) : 0;

    sections_.clear();
    // Each of the 73 sections is indexed in 5-degree steps (titles print section * 5). sections_
    // stays in ascending order, and DrawKey relies on that for its first and last values.
    for (int k = 0; k < 73; ++k)
        if (info_.sectionShown[k])
            sections_.push_back(k);
    // A value of 0.5 or more rounds to 1 and shows the key, which takes one extra cell after the
    // sections.
    const bool key = static_cast<int>(info_.showKey + 0.5) == 1;
    const int n = static_cast<int>(sections_.size()) + (key ? 1 : 0);

    // Row pitch: title space, cell height, the bottom band and 5 mm extra when any horizontal axis
    // decoration is on.
    const int V = T_ + G_ + H_ + ((info_.hTicksOn || info_.hNameOn) ? MmToPixels(s, 5) : 0);
    int P = info_.sectionsPerRow;
    const int x0 = origin.x + info_.startX * s;
    const int y0 = origin.y + info_.startY * s;
    cells_.clear();
    for (int k = 0; k < n; ++k) {
        const int col = k % P, row = k / P;
        // Every column repeats its own left margin, so each cell has room for its vertical ticks.
        // For example, with Lm_ 30 and W_ 100, column 2 starts at x0 + 30 + 260.
        cells_.push_back({x0 + Lm_ + col * (Lm_ + W_), y0 + row * V + G_});
    }

    // Transparent text background keeps labels from blanking the contours under them. The old mode
    // is restored after drawing.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (std::size_t k = 0; k < sections_.size(); ++k) {
        DrawSection(dc, sections_[k], cells_[k], s);
        DrawSectionDecor(dc, sections_[k], cells_[k], s);
    }
    // cells_.back() is the cell after the last section, because n counted the key.
    if (key)
        DrawKey(dc, cells_.back(), s);
    dc->SetBkMode(oldMode);

    // Narrows sectionsPerRow to the number of cells and writes it back to info_. The cells already
    // placed do not move, since with P > n they all lie in row 0.
    if (n > 0 && P > n) {
        P = n;
        info_.sectionsPerRow = P;
    }
    // Ceiling division; for example, n = 7 and P = 3 give 3 rows.
    const int rows = (n + P - 1) / P;
    rect_ = RECT{x0 - 8, y0 - 8, x0 + P * (W_ + Lm_) + 8, y0 + rows * (H_ + G_ + T_) + 8};
    // Selection marks appear only on screen, never in print.
    if (info_.selected && !dc->IsPrinting())
        DrawSelectionMarks(dc, rect_);
}

// Contours one section's grid into its cell. Grid positions are mapped linearly from the shown
// angular range onto the W_ by H_ pixels starting at cell.
void CODFStructure::DrawSection(CDC* dc, int section, CPoint cell, int s) {
    const int hFrom = info_.hFrom, vFrom = info_.vFrom;
    const double hRange = info_.hTo - hFrom, vRange = info_.vTo - vFrom;
    ContourStyle style{info_.levels, info_.count, colours_, MmToPixels(s, info_.contourWidth),
                       bBlackWhite};
    const int W = W_, H = H_;
    DrawGridContours(
        dc, &data_[section][0][0], 73, vFrom, info_.vTo, hFrom, info_.hTo, style,
        [&](const orimath::GridPos& a, const orimath::GridPos& b, CPoint& pa, CPoint& pb) {
            // For example, hFrom 0, hTo 18 and W 180 put column 9 at cell.x + 90. The value is
            // truncated toward zero.
            pa = {static_cast<int>((a.col - hFrom) * W / hRange) + cell.x,
                  static_cast<int>((a.row - vFrom) * H / vRange) + cell.y};
            pb = {static_cast<int>((b.col - hFrom) * W / hRange) + cell.x,
                  static_cast<int>((b.row - vFrom) * H / vRange) + cell.y};
            return true;
        });
}

// Draws the cell's border, the ticks below and to the left, the axis names beyond the ticks and
// the section title above. hTickBottom and vTickLeft carry the tick labels' extent to the names so
// they never overlap.
void CODFStructure::DrawSectionDecor(CDC* dc, int section, CPoint c, int s) {
    const int W = W_, H = H_;
    if (info_.showBorder) {
        ScopedPen pen(dc, MmToPixels(s, info_.borderWidth), 0);
        dc->MoveTo(c.x, c.y);
        dc->LineTo(c.x + W, c.y);
        dc->LineTo(c.x + W, c.y + H);
        dc->LineTo(c.x, c.y + H);
        dc->LineTo(c.x, c.y);
    }
    const int tickLen = MmToPixels(s, info_.tickLength);
    // With sectionAngle 1, the horizontal axis gets subscript 2 and the section angle gets
    // subscript 1. Otherwise the two swap.
    const bool phi1Sections = info_.sectionAngle == 1;
    const std::string hSub = phi1Sections ? "2" : "1";
    const std::string secSub = phi1Sections ? "1" : "2";
    int hTickBottom = c.y + H;
    if (info_.hTicksOn) {
        ScopedPen pen(dc, MmToPixels(s, info_.tickWidth), 0);
        const int fh = FontPixels(info_.hTickFontSize, s);
        const std::string face = TextOf(info_.hTickFont);
        // Converts the index range to degrees. Ticks start at `from` and advance by the step, so
        // the far end is ticked only when it falls on a step. For example, 0 to 90 in steps of 20
        // gives 0, 20, 40, 60 and 80.
        const int from = info_.hFrom * 5, to = info_.hTo * 5;
        for (int a = from; a <= to; a += info_.hTickStep) {
            const int px = c.x + static_cast<int>(double(a - from) * W / (to - from));
            dc->MoveTo(px, c.y + H);
            dc->LineTo(px, c.y + H + tickLen);
            const std::string label = Fmt("%d", a);
            CSize ext = MeasureText(dc, face, fh, label);
            DrawTextAt(dc, face, fh, px - ext.cx / 2, c.y + H + tickLen + 1, label);
            hTickBottom = std::max(hTickBottom, c.y + H + tickLen + 1 + ext.cy);
        }
    }
    int vTickLeft = c.x;
    if (info_.vTicksOn) {
        ScopedPen pen(dc, MmToPixels(s, info_.tickWidth), 0);
        const int fh = FontPixels(info_.vTickFontSize, s);
        const std::string face = TextOf(info_.vTickFont);
        const int from = info_.vFrom * 5, to = info_.vTo * 5;
        for (int a = from; a <= to; a += info_.vTickStep) {
            const int py = c.y + static_cast<int>(double(a - from) * H / (to - from));
            dc->MoveTo(c.x - tickLen, py);
            dc->LineTo(c.x, py);
            const std::string label = Fmt("%d", a);
            CSize ext = MeasureText(dc, face, fh, label);
            // The label's right edge sits 2 pixels left of the tick, and the label is centred on
            // it vertically.
            DrawTextAt(dc, face, fh, c.x - tickLen - 2 - ext.cx, py - ext.cy / 2, label);
            vTickLeft = std::min(vTickLeft, c.x - tickLen - 2 - ext.cx);
        }
    }
    if (info_.hNameOn) {
        const int fh = FontPixels(info_.hNameFontSize, s);
        // In the Symbol font "j" is φ. The subscript piece is forced to Arial so the digit is not
        // drawn as a Symbol glyph.
        auto pieces = GreekWithSubscript("j", hSub, fh, {}, TextOf(info_.hNameFont));
        pieces[0].face = TextOf(info_.hNameFont);
        pieces[1].face = "Arial";
        CSize ext = DrawPieces(dc, 0, 0, pieces, false);
        // Puts the name half a font height above the requested distance below the cell, but never
        // higher than one pixel below the lowest tick label.
        const int top =
            std::max(c.y + H + MmToPixels(s, info_.hNameDistance) - fh / 2, hTickBottom + 1);
        DrawPieces(dc, c.x + (W - ext.cx) / 2, top, pieces);
    }
    if (info_.vNameOn) {
        const int fh = FontPixels(info_.vNameFontSize, s);
        std::vector<TextPiece> pieces{{"F", TextOf(info_.vNameFont), fh, 0}};
        CSize ext = DrawPieces(dc, 0, 0, pieces, false);
        // The name's right edge is at least 2 pixels left of the leftmost tick label, which keeps
        // the two from overlapping.
        const int right =
            std::min(c.x - MmToPixels(s, info_.vNameDistance) + ext.cx / 2, vTickLeft - 2);
        DrawPieces(dc, right - ext.cx, c.y + (H - ext.cy) / 2, pieces);
    }
    if (info_.titleOn) {
        const int fh = FontPixels(info_.titleFontSize, s);
        // For example, section 9 with sectionAngle 0 gives the title φ2 = 45. It is placed in the
        // G_ band above the cell.
        auto pieces = GreekWithSubscript("j", secSub, fh, Fmt(" = %d", section * 5), "Arial");
        pieces[0].face = TextOf(info_.titleFont);
        DrawOdfSectionTitle(dc, c, W, G_, info_.titleAlign, pieces);
    }
}

// Draws the key's two axis arrows, names them at their tips and lists three lines of ranges in
// degrees: horizontal axis, vertical axis and shown sections.
void CODFStructure::DrawKey(CDC* dc, CPoint c, int s) {
    const OdfKeyArrows arrows =
        DrawOdfKeyArrows(dc, c, W_, H_, s, MmToPixels(s, info_.borderWidth));
    const int g = arrows.g, hh = arrows.hh;
    const CPoint hTip = arrows.hTip, vTip = arrows.vTip;
    const bool phi1Sections = info_.sectionAngle == 1;
    const std::string hSub = phi1Sections ? "2" : "1";
    const std::string secSub = phi1Sections ? "1" : "2";
    const int fh = FontPixels(info_.keyFontSize, s);
    const std::string face = TextOf(info_.keyFont);

    // Axis names at the arrow tips.
    auto hName = GreekWithSubscript("j", hSub, fh, {}, face);
    CSize hExt = DrawPieces(dc, 0, 0, hName, false);
    DrawPieces(dc, hTip.x - hExt.cx / 2, hTip.y + hh + 2, hName);
    // Phi right of the vertical arrow's tip; the ranges of the two axes and
    // of the shown sections, in degrees, in a column right of it.
    std::vector<TextPiece> vName{{"F", "Symbol", fh, 0}};
    CSize vExt = DrawPieces(dc, 0, 0, vName, false);
    DrawPieces(dc, vTip.x + hh + 3, vTip.y - vExt.cy, vName);
    // Range lines use three quarters of the key font height, with a floor of 1 pixel for very
    // small fonts.
    const int rh = std::max(1, fh * 3 / 4);
    // With no sections shown, the section range reads 0 , 0.
    const int secFirst = sections_.empty() ? 0 : sections_.front() * 5;
    const int secLast = sections_.empty() ? 0 : sections_.back() * 5;
    const std::vector<std::vector<TextPiece>> lines = {
        GreekWithSubscript("j", hSub, rh, Fmt(" = %d , %d", info_.hFrom * 5, info_.hTo * 5), face),
        {{"F", "Symbol", rh, 0}, {Fmt(" = %d , %d", info_.vFrom * 5, info_.vTo * 5), face, rh, 0}},
        GreekWithSubscript("j", secSub, rh, Fmt(" = %d , %d", secFirst, secLast), face)};
    // The range column starts below the horizontal arrow and its name, and to the right of the Φ
    // label.
    int y = c.y + g + hh + fh + 6;
    const int x = vTip.x + hh + 3 + vExt.cx + 6;
    for (const auto& line : lines) {
        CSize ext = DrawPieces(dc, x, y, line);
        y += ext.cy + 2;
    }
}
