// Drawing and readout of the scatter and line chart: plot area, lines with
// their marks, ticks and labels, axis titles, the legend of line names and
// the ideal orientation names along ODF lines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "hires_common.h"
#include "hiresplot/hsl_display.h"
#include "orimath/orientation.h"
#include "plotkit/display_common.h"

using namespace hiresplot;
using namespace plotkit;

namespace {

std::string Number(double v, double step) {
    // As many decimals as the step needs.
    int decimals = 0;
    while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                     std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    // Tiny values produced by repeated step addition print as 0 instead of "-0.00".
    if (std::fabs(v) < 1e-12)
        v = 0;
    return Fmt("%.*f", decimals, v);
}

// Mark types are 1 square, 2 triangle, 3 diamond, 4 diagonal cross and 5 upright cross. 0 and any
// other value draw a circle.
void DrawMark(CDC* dc, int type, CPoint p, int r, COLORREF colour) {
    CBrush brush(colour);
    CBrush* old = dc->SelectObject(&brush);
    switch (type) {
    case 1:
        // GDI Rectangle and Ellipse exclude the right and bottom edges, so +1 makes the mark 2r +
        // 1 pixels wide, centred on p.
        dc->Rectangle(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
        break;
    case 2: {
        const CPoint t[3] = {{p.x, p.y - r}, {p.x + r, p.y + r}, {p.x - r, p.y + r}};
        dc->Polygon(t, 3);
        break;
    }
    case 3: {
        const CPoint d[4] = {{p.x, p.y - r}, {p.x + r, p.y}, {p.x, p.y + r}, {p.x - r, p.y}};
        dc->Polygon(d, 4);
        break;
    }
    // LineTo does not draw its end pixel, so each stroke is carried one pixel further to stay
    // symmetric.
    case 4:
        dc->MoveTo(p.x - r, p.y - r);
        dc->LineTo(p.x + r + 1, p.y + r + 1);
        dc->MoveTo(p.x - r, p.y + r);
        dc->LineTo(p.x + r + 1, p.y - r - 1);
        break;
    case 5:
        dc->MoveTo(p.x - r, p.y);
        dc->LineTo(p.x + r + 1, p.y);
        dc->MoveTo(p.x, p.y - r);
        dc->LineTo(p.x, p.y + r + 1);
        break;
    default:
        dc->Ellipse(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
        break;
    }
    // The old brush is selected back before the local CBrush is destroyed.
    dc->SelectObject(old);
}

// Index pattern of a real direction as its small integer form, when that
// form points the same way; empty otherwise.
bool Pattern(const double v[3], int out[3]) {
    // Antiparallel forms also count, because the absolute cosine is tested. Zero vectors are
    // rejected.
    GetNiceVector(v, out);
    const double nn =
        std::sqrt(double(out[0]) * out[0] + double(out[1]) * out[1] + double(out[2]) * out[2]);
    const double vv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (nn == 0 || vv == 0)
        return false;
    const double c = (out[0] * v[0] + out[1] * v[1] + out[2] * v[2]) / (nn * vv);
    return std::fabs(c) > 0.99995;
}

bool InList(const int n[3], const char* const* list, int size, std::string& name) {
    // Signs are dropped but order is kept: (1, -1, 2) becomes "112", while (2, 1, 1) matches only
    // where "211" is listed, which is only among directions.
    const std::string digits = Fmt("%d%d%d", std::abs(n[0]), std::abs(n[1]), std::abs(n[2]));
    for (int k = 0; k < size; ++k)
        if (digits == list[k]) {
            name = list[k];
            return true;
        }
    return false;
}

} // namespace

CPoint CHSLDisplay::Pixel(double x, double y) const {
    // Maps linearly with y flipped. With xFrom 0, xTo 90 and a chart 180 pixels wide, x = 45 lands
    // 90 pixels right of chart_.left.
    const double fx = (x - info_.xFrom) / (info_.xTo - info_.xFrom);
    const double fy = (y - info_.yFrom) / (info_.yTo - info_.yFrom);
    return {chart_.left + static_cast<int>(std::lround(fx * (chart_.right - chart_.left))),
            chart_.bottom - static_cast<int>(std::lround(fy * (chart_.bottom - chart_.top)))};
}

std::vector<std::pair<double, std::string>> CHSLDisplay::SpecialLabels(int n) const {
    std::vector<std::pair<double, std::string>> out;
    // Labels are produced only for a valid line and a crystal type of 0.
    if (n < 0 || n >= LineCount() || info_.crystalType != 0)
        return out;
    const CHSL_Line& line = *lines_[static_cast<std::size_t>(n)];
    const int source = line.Control().source;
    // The free angle mirrors FreeAngle for the ODF sources. Sources of any other kind stay at -1
    // and get no labels.
    int free = -1;
    if (source == kHSLOdfPhi || source == kHSLAlphaFibre || source == kHSLEpsilonFibre ||
        source == kHSLEtaFibre)
        free = 0;
    else if (source == kHSLOdfPhi1 || source == kHSLGammaFibre || source == kHSLZetaFibre)
        free = 1;
    else if (source == kHSLOdfPhi2)
        free = 2;
    if (free < 0)
        return out;
    static const char* const planes[] = {"001", "011", "012", "110", "111", "112"};
    static const char* const directions[] = {"001", "011", "100", "110", "111", "112", "211"};
    const double c1 = line.Control().constant1Milli / 1000.0;
    const double c2 = line.Control().constant2Milli / 1000.0;
    std::string last;
    for (int i = 0; i < line.Count(); ++i) {
        const double t = line.X(i);
        double e[3];
        // The Euler triple (phi1, Phi, phi2) is rebuilt the same way AddDataset picked its cells.
        if (free == 0)
            e[0] = c1, e[1] = t, e[2] = c2;
        else if (free == 1)
            e[0] = t, e[1] = c1, e[2] = c2;
        else
            e[0] = c2, e[1] = c1, e[2] = t;
        double m[6];
        // m holds the plane in its first three entries and the direction in the last three. A
        // failed conversion skips the point but keeps the current run.
        if (!Euler2Miller(e, 0, info_.lattice, m))
            continue;
        int hkl[3], uvw[3];
        std::string p, d;
        if (Pattern(m, hkl) && Pattern(m + 3, uvw) && InList(hkl, planes, 6, p) &&
            InList(uvw, directions, 7, d)) {
            const std::string label = "{" + p + "}<" + d + ">";
            // A run of points with the same label yields one entry at its first x. A point without
            // a label ends the run, so a later return is labelled again.
            if (label != last)
                out.emplace_back(t, label);
            last = label;
        } else {
            last.clear();
        }
    }
    return out;
}

void CHSLDisplay::Draw(CDC* dc, CPoint origin, int s, const COLORREF colours[10]) {
    (void)colours;
    // The scale is kept because ReadValuePos needs it to size its hit radius.
    scale_ = s;
    // Degenerate ranges are widened in info_ itself, so the change persists after drawing.
    if (!(info_.xTo > info_.xFrom))
        info_.xTo = info_.xFrom + 1;
    if (!(info_.yTo > info_.yFrom))
        info_.yTo = info_.yFrom + 1;
    const int left = origin.x + info_.startX * s;
    const int top = origin.y + info_.startY * s;
    chart_ = RECT{left, top, left + MmToPixels(s, info_.width), top + MmToPixels(s, info_.height)};
    rect_ = chart_;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Passes each line colour through ChooseColor together with the black-and-white flag.
    auto black = [&](COLORREF c) { return ChooseColor(dc, bBlackWhite, c); };
    // The mark radius is half the mark size in pixels, and never less than 1.
    const int markR = std::max(1, MmToPixels(s, info_.markSize) / 2);

    // Lines, within the x range; segments leaving the y range are not drawn.
    for (const auto& line : lines_) {
        const HSLControl& c = line->Control();
        if (!c.visible)
            continue;
        ScopedPen pen(dc, MmToPixels(s, info_.lineWidth), black(c.colour));
        // A point following one outside the ranges starts a new segment, so no line crosses the
        // gap.
        bool previous = false;
        for (int i = 0; i < line->Count(); ++i) {
            const double x = line->X(i), y = line->Values()[i];
            const bool in = x >= info_.xFrom - 1e-9 && x <= info_.xTo + 1e-9 &&
                            y >= info_.yFrom - 1e-9 && y <= info_.yTo + 1e-9;
            const CPoint p = Pixel(x, y);
            // Line style 2 draws marks only. Style 1, checked below, draws the line without marks.
            if (in && c.lineStyle != 2) {
                if (previous)
                    dc->LineTo(p);
                else
                    dc->MoveTo(p);
            }
            previous = in;
        }
        if (info_.showMarks && c.lineStyle != 1)
            for (int i = 0; i < line->Count(); ++i) {
                const double x = line->X(i), y = line->Values()[i];
                if (x >= info_.xFrom - 1e-9 && x <= info_.xTo + 1e-9 && y >= info_.yFrom - 1e-9 &&
                    y <= info_.yTo + 1e-9)
                    DrawMark(dc, c.markType, Pixel(x, y), markR, black(c.colour));
            }
    }

    if (info_.showBorder) {
        ScopedPen pen(dc, PenPixels(s, info_.borderWidth), 0);
        dc->MoveTo(chart_.left, chart_.top);
        dc->LineTo(chart_.right, chart_.top);
        dc->LineTo(chart_.right, chart_.bottom);
        dc->LineTo(chart_.left, chart_.bottom);
        dc->LineTo(chart_.left, chart_.top);
    }
    // Ticks and labels.
    const int tick = MmToPixels(s, info_.tickLength);
    const std::string labelFace = TextOf(info_.labelFont);
    const int lh = FontPixels(info_.labelFontSize, s);
    int labelsBottom = chart_.bottom + tick;
    int labelsLeft = chart_.left - tick;
    {
        ScopedPen pen(dc, PenPixels(s, info_.tickWidth), 0);
        // The 1e-9 keeps a quotient such as 8.9999999 from losing the last tick. Both tick loops
        // stop at 1000 ticks so a tiny step cannot stall drawing.
        const int nx = static_cast<int>(std::floor((info_.xTo - info_.xFrom) / info_.xStep + 1e-9));
        for (int k = 0; k <= nx && k <= 1000; ++k) {
            const double x = info_.xFrom + k * info_.xStep;
            const CPoint p = Pixel(x, info_.yFrom);
            dc->MoveTo(p.x, chart_.bottom);
            dc->LineTo(p.x, chart_.bottom + tick);
            if (info_.showXLabels) {
                const std::string t = Number(x, info_.xStep);
                CSize e = MeasureText(dc, labelFace, lh, t);
                DrawTextAt(dc, labelFace, lh, p.x - e.cx / 2, chart_.bottom + tick + 1, t);
                // Tracks the lowest label edge so the x title can be placed beneath all labels.
                labelsBottom = std::max<int>(labelsBottom, chart_.bottom + tick + 1 + e.cy);
            }
        }
        const int ny = static_cast<int>(std::floor((info_.yTo - info_.yFrom) / info_.yStep + 1e-9));
        for (int k = 0; k <= ny && k <= 1000; ++k) {
            const double y = info_.yFrom + k * info_.yStep;
            const CPoint p = Pixel(info_.xFrom, y);
            dc->MoveTo(chart_.left - tick, p.y);
            dc->LineTo(chart_.left, p.y);
            if (info_.showYLabels) {
                const std::string t = Number(y, info_.yStep);
                CSize e = MeasureText(dc, labelFace, lh, t);
                // Y labels are right-aligned 2 pixels left of the tick and centred on it
                // vertically.
                DrawTextAt(dc, labelFace, lh, chart_.left - tick - 2 - e.cx, p.y - e.cy / 2, t);
                labelsLeft = std::min<int>(labelsLeft, chart_.left - tick - 2 - e.cx);
            }
        }
    }
    // The union takes in the tick labels so hit testing and selection marks cover them.
    Unite(rect_, RECT{labelsLeft, chart_.top, chart_.right, labelsBottom});
    const int th = FontPixels(info_.titleFontSize, s);
    if (info_.showXTitle) {
        const std::string face = TextOf(info_.xTitleFont);
        const std::string title = TextOf(info_.xTitle);
        CSize e = MeasureText(dc, face, th, title);
        const int x = (chart_.left + chart_.right - e.cx) / 2, y = labelsBottom + 2;
        DrawTextAt(dc, face, th, x, y, title);
        Unite(rect_, RECT{x, y, x + e.cx, y + e.cy});
    }
    if (info_.showYTitle) {
        const std::string face = TextOf(info_.yTitleFont);
        const std::string title = TextOf(info_.yTitle);
        CSize e = MeasureText(dc, face, th, title);
        // The y title sits above the chart, starting at the leftmost label edge.
        const int x = std::min<int>(chart_.left, labelsLeft), y = chart_.top - e.cy - 4;
        DrawTextAt(dc, face, th, x, y, title);
        Unite(rect_, RECT{x, y, x + e.cx, y + e.cy});
    }
    if (info_.showTitle) {
        const std::string face = TextOf(info_.legendFont);
        const std::string title = TextOf(info_.title);
        CSize e = MeasureText(dc, face, th, title);
        const int x = (chart_.left + chart_.right - e.cx) / 2;
        // Placed above everything drawn so far, including the y title. It uses the legend font at
        // the title size.
        const int y = rect_.top - e.cy - 2;
        DrawTextAt(dc, face, th, x, y, title);
        Unite(rect_, RECT{x, y, x + e.cx, y + e.cy});
    }
    // Ideal orientation names above the first line that lies on them.
    if (info_.showSpecialLabels) {
        // Orientation names use four fifths of the label height, and at least 1 pixel.
        const int sh = std::max(1, lh * 4 / 5);
        std::vector<std::pair<RECT, std::string>> placed;
        for (int n = 0; n < LineCount(); ++n) {
            const CHSL_Line& line = *lines_[static_cast<std::size_t>(n)];
            if (!line.Control().visible)
                continue;
            for (const auto& [x, label] : SpecialLabels(n)) {
                if (x < info_.xFrom || x > info_.xTo)
                    continue;
                // Finds the nearest point for x. With start 0 and step 5, x = 47.5 gives 9.5,
                // which lround makes 10, the point at 50.
                const int i = static_cast<int>(
                    std::lround((x - line.X(0)) / (line.Control().xStepMilli / 1000.0)));
                double y = line.Values()[std::clamp(i, 0, line.Count() - 1)];
                // The y value is clamped so a name over a clipped point still sits inside the
                // chart.
                y = std::clamp(y, info_.yFrom, info_.yTo);
                const CPoint p = Pixel(x, y);
                CSize e = MeasureText(dc, labelFace, sh, label);
                // The name goes above the mark, but never above the chart's top edge.
                int ty = std::max<int>(chart_.top + 1, p.y - markR - 2 - e.cy);
                const int tx =
                    std::clamp<int>(p.x - e.cx / 2, chart_.left + 1,
                                    std::max<int>(chart_.left + 1, chart_.right - e.cx - 1));
                // A name already written there (another line through the
                // same orientation) is not repeated; others move up a row.
                bool same = false;
                for (const auto& [r, text] : placed)
                    if (text == label && std::abs(r.left - tx) < e.cx)
                        same = true;
                if (same)
                    continue;
                auto overlaps = [&](int y) {
                    for (const auto& [r, text] : placed)
                        if (tx < r.right && r.left < tx + e.cx && y < r.bottom && r.top < y + e.cy)
                            return true;
                    return false;
                };
                // Moves up one row at a time, at most four times, stopping at the chart top. A
                // name may still overlap after that.
                for (int tries = 0; tries < 4 && overlaps(ty); ++tries)
                    ty = std::max<int>(chart_.top + 1, ty - e.cy);
                placed.push_back({RECT{tx, ty, tx + e.cx, ty + e.cy}, label});
                DrawTextAt(dc, labelFace, sh, tx, ty, label);
            }
        }
    }
    // Legend of line names.
    legend_ = RECT{};
    if (info_.showLegend && !lines_.empty()) {
        const int h = FontPixels(info_.legendFontSize, s);
        const int sample = MmToPixels(s, 8.0);
        const int pad = std::max(2, h / 2);
        // Lines read from files have legends written in Symbol letters, so they use that face.
        // Number lines use the chosen legend font.
        auto faceOf = [&](const CHSL_Line& l) {
            return l.Control().source == kHSLNumbers ? TextOf(info_.legendFont)
                                                     : std::string("Symbol");
        };
        int textW = 0, rowH = 0;
        for (const auto& l : lines_) {
            CSize e = MeasureText(dc, faceOf(*l), h, l->Legend());
            textW = std::max<int>(textW, e.cx);
            rowH = std::max<int>(rowH, e.cy);
        }
        const int w = 3 * pad + sample + textW;
        const int hgt = 2 * pad + LineCount() * rowH;
        // Place 0, and any unknown value, puts the legend 3 mm right of the chart. Place 1 puts it
        // inside the top-right corner. Place 2 puts it below everything drawn so far.
        int x = chart_.right + MmToPixels(s, 3.0), y = chart_.top;
        if (info_.legendPlace == 1)
            x = chart_.right - w - pad, y = chart_.top + pad;
        else if (info_.legendPlace == 2)
            x = chart_.left, y = rect_.bottom + MmToPixels(s, 2.0);
        legend_ = RECT{x, y, x + w, y + hgt};
        int ry = y + pad;
        for (const auto& l : lines_) {
            const HSLControl& c = l->Control();
            const int mid = ry + rowH / 2;
            {
                ScopedPen pen(dc, MmToPixels(s, info_.lineWidth), black(c.colour));
                // Each legend sample follows the same style rules as its line: no stroke for style
                // 2 and no mark for style 1.
                if (c.lineStyle != 2) {
                    dc->MoveTo(x + pad, mid);
                    dc->LineTo(x + pad + sample, mid);
                }
                if (info_.showMarks && c.lineStyle != 1)
                    DrawMark(dc, c.markType, {x + pad + sample / 2, mid}, markR, black(c.colour));
            }
            DrawTextAt(dc, faceOf(*l), h, x + 2 * pad + sample, ry, l->Legend());
            ry += rowH;
        }
        if (info_.legendFrame) {
            ScopedPen pen(dc, PenPixels(s, info_.legendFrameWidth), 0);
            dc->MoveTo(legend_.left, legend_.top);
            dc->LineTo(legend_.right, legend_.top);
            dc->LineTo(legend_.right, legend_.bottom);
            dc->LineTo(legend_.left, legend_.bottom);
            dc->LineTo(legend_.left, legend_.top);
        }
        // The legend joins rect_, so it is covered by hit testing and selection marks.
        Unite(rect_, legend_);
    }
    dc->SetBkMode(oldMode);
    if (info_.selected && !dc->IsPrinting())
        DrawSelectionMarks(dc, rect_);
}

int CHSLDisplay::ReadValuePos(CPoint pixel, std::string out[2]) {
    // The hit radius is taken from the mark size when marks are shown, and is at least 3 pixels.
    const double radius =
        info_.showMarks ? std::max(3.0, scale_ * info_.markSize * kMmToUnits) : 3.0;
    double best = radius;
    const CHSL_Line* hit = nullptr;
    int hitIndex = 0;
    for (const auto& line : lines_) {
        if (!line->Control().visible)
            continue;
        for (int i = 0; i < line->Count(); ++i) {
            const double x = line->X(i), y = line->Values()[i];
            // Points outside the axis ranges are not drawn, so they cannot be hit. Pixel uses
            // chart_ from the last Draw.
            if (x < info_.xFrom || x > info_.xTo || y < info_.yFrom || y > info_.yTo)
                continue;
            const CPoint p = Pixel(x, y);
            const double d = std::hypot(p.x - pixel.x, p.y - pixel.y);
            // Only a strictly closer point replaces the current one, so on ties the earliest line
            // and point win.
            if (d < best) {
                best = d;
                hit = line.get();
                hitIndex = i;
            }
        }
    }
    // If no visible point lies within the radius, nothing is read.
    if (!hit)
        return 0;
    out[0] = Fmt("%.1f", hit->X(hitIndex));
    out[1] = Fmt("%.2f", hit->Values()[hitIndex]);
    return 1;
}

int CHSLDisplay::IsIn(CPoint pixel, int* distance) {
    // rect_ comes from the last Draw and includes labels, titles and legend.
    return HitTestRect(rect_, pixel, distance);
}
