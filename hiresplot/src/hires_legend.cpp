// The built-in contour legend of the high-resolution displays.
#include <algorithm>
#include <cstdio>

#include "hires_common.h"
#include "hiresplot/hires_legend.h"
#include "plotkit/display_common.h"

namespace hiresplot {

// Returns the display name of a legend place; any place outside 0 to kLegendPlaceCount - 1 gives
// an empty string instead of reading past the table.
const char* LegendPlaceName(int place) {
    static const char* const names[kLegendPlaceCount] = {
        "Top right",   "Top center",  "Top left", "Bottom right", "Bottom center", "Bottom left",
        "Left bottom", "Left center", "Left top", "Right bottom", "Right center",  "Right top"};
    return place >= 0 && place < kLegendPlaceCount ? names[place] : "";
}

// Ten default contour colours, one per level slot; callers copy them by size, so the table must
// keep exactly ten entries.
const COLORREF* DefaultHiresColours() {
    static const COLORREF table[10] = {RGB(0, 0, 255),     RGB(121, 121, 255), RGB(0, 255, 255),
                                       RGB(121, 121, 255), RGB(0, 255, 0),     RGB(178, 178, 178),
                                       RGB(51, 204, 204),  RGB(51, 204, 51),   RGB(255, 153, 0),
                                       RGB(255, 121, 121)};
    return table;
}

namespace {

// Pixel sizes of a legend, worked out by Measure before anything is drawn so that Place and
// DrawLegend use the same box.
struct Layout {
    int pad = 0;
    int rowHeight = 0;
    int textWidth = 0;    // widest level text
    int captionWidth = 0; // widest caption
    // One entry is a sample line, a pad, then the widest level text.
    int entryWidth = 0;
    int count = 0;
    bool row = false; // entries side by side
    int width = 0;
    int height = 0;
};

// The six top and bottom places lay the entries out side by side; the six left and right places
// stack them.
bool IsRowPlace(int place) {
    return place >= kLegendTopRight && place <= kLegendBottomLeft;
}

// The legend shows the last count level slots, indices 10 - count to 9; with count 3, for example,
// slots 7, 8 and 9 are measured.
Layout Measure(CDC* dc, const LegendStyle& style) {
    Layout l;
    l.count = plotkit::CheckedLevelCount(style.count);
    l.row = IsRowPlace(style.place);
    const int h = style.fontHeight;
    // Half the font height, at least 1 pixel, so a 12-pixel font gives a 6-pixel pad.
    l.pad = std::max(1, h / 2);
    l.rowHeight = plotkit::MeasureText(dc, style.face, h, "0").cy;
    for (int k = 10 - l.count; k <= 9; ++k)
        l.textWidth = std::max(
            l.textWidth, plotkit::MeasureText(dc, style.face, h, Fmt("%.2f", style.levels[k])).cx);
    for (const auto& c : style.captions)
        l.captionWidth = std::max(l.captionWidth, plotkit::MeasureText(dc, style.face, h, c).cx);
    l.entryWidth = style.lineLength + l.pad + l.textWidth;
    const int captions = static_cast<int>(style.captions.size());
    if (l.row) {
        // Entries in a row are one font height apart, which DrawLegend repeats when it steps x;
        // with 5 entries of width e and a 12-pixel font this is 5e + 48, and with no entries it is
        // 0.
        const int entries = l.count > 0 ? l.count * l.entryWidth + (l.count - 1) * h : 0;
        l.width = 2 * l.pad + std::max(l.captionWidth, entries);
        // Captions take one row each, and the entry row only counts when there is at least one
        // entry.
        l.height = 2 * l.pad + (captions + (l.count > 0 ? 1 : 0)) * l.rowHeight;
    } else {
        l.width = 2 * l.pad + std::max(l.captionWidth, l.entryWidth);
        l.height = 2 * l.pad + (captions + l.count) * l.rowHeight;
    }
    return l;
}

// Screen y grows downward, so the top places sit gap pixels above the figure's top edge and the
// bottom places gap pixels below its bottom edge.
RECT Place(const LegendStyle& style, const Layout& l, const RECT& f) {
    const int w = l.width, h = l.height, g = style.gap;
    // These starting values are the right-top spot, which the default case also uses for any
    // unlisted place.
    int x = f.right + g, y = f.top;
    switch (style.place) {
    case kLegendTopRight:
        x = f.right - w, y = f.top - g - h;
        break;
    case kLegendTopCenter:
        x = (f.left + f.right - w) / 2, y = f.top - g - h;
        break;
    case kLegendTopLeft:
        x = f.left, y = f.top - g - h;
        break;
    case kLegendBottomRight:
        x = f.right - w, y = f.bottom + g;
        break;
    case kLegendBottomCenter:
        x = (f.left + f.right - w) / 2, y = f.bottom + g;
        break;
    case kLegendBottomLeft:
        x = f.left, y = f.bottom + g;
        break;
    case kLegendLeftBottom:
        x = f.left - g - w, y = f.bottom - h;
        break;
    case kLegendLeftCenter:
        x = f.left - g - w, y = (f.top + f.bottom - h) / 2;
        break;
    case kLegendLeftTop:
        x = f.left - g - w, y = f.top;
        break;
    case kLegendRightBottom:
        x = f.right + g, y = f.bottom - h;
        break;
    case kLegendRightCenter:
        x = f.right + g, y = (f.top + f.bottom - h) / 2;
        break;
    // Any place not named above ends up here.
    default: // kLegendRightTop
        x = f.right + g, y = f.top;
        break;
    }
    return RECT{x, y, x + w, y + h};
}

} // namespace

RECT LegendRect(CDC* dc, const LegendStyle& style, const RECT& figure) {
    return Place(style, Measure(dc, style), figure);
}

// Draws captions first, then the entries under them, then the optional frame, and returns the same
// rectangle LegendRect would give so the caller can add it to its own bounds.
RECT DrawLegend(CDC* dc, const LegendStyle& style, const RECT& figure) {
    using namespace plotkit;
    const Layout l = Measure(dc, style);
    const RECT r = Place(style, l, figure);
    // Transparent text keeps the figure visible behind the legend; the old mode is put back at the
    // end.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    int y = r.top + l.pad;
    for (const auto& caption : style.captions) {
        DrawTextAt(dc, style.face, style.fontHeight, r.left + l.pad, y, caption);
        y += l.rowHeight;
    }
    int x = r.left + l.pad;
    // The same level slots that Measure sized, so the drawn entries fit the measured box.
    for (int k = 10 - l.count; k <= 9; ++k) {
        const int midY = y + l.rowHeight / 2;
        {
            // Black only in black-and-white mode, as the contours themselves.
            ScopedPen pen(dc, style.lineWidth, style.blackWhite ? COLORREF(0) : style.colours[k]);
            dc->MoveTo(x, midY);
            dc->LineTo(x + style.lineLength, midY);
        }
        DrawTextAt(dc, style.face, style.fontHeight, x + style.lineLength + l.pad, y,
                   Fmt("%.2f", style.levels[k]));
        // Row mode steps right by entry width plus one font height, matching the spacing in
        // Measure; column mode steps down one row.
        if (l.row)
            x += l.entryWidth + style.fontHeight;
        else
            y += l.rowHeight;
    }
    if (style.frame) {
        // Pen colour 0 is black; the frame is at least 1 pixel wide even when frameWidth is 0 or
        // less.
        ScopedPen pen(dc, std::max(1, style.frameWidth), 0);
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.top);
        dc->LineTo(r.right, r.bottom);
        dc->LineTo(r.left, r.bottom);
        dc->LineTo(r.left, r.top);
    }
    dc->SetBkMode(oldMode);
    return r;
}

} // namespace hiresplot
