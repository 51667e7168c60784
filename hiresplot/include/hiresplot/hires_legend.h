#pragma once
// The contour legend built into the high-resolution displays: a caption and
// one line sample per contour level in use, placed on one of twelve sides of
// the figure and optionally framed. Its size follows from the font and the
// number of levels, so it is computed before anything is drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace hiresplot {

// Places, in the order the format dialogs list them. "Top ..." and
// "Bottom ..." lay the levels out in one row above or below the figure,
// "Left ..." and "Right ..." in one column beside it.
enum LegendPlace : int {
    kLegendTopRight = 0,
    kLegendTopCenter = 1,
    kLegendTopLeft = 2,
    kLegendBottomRight = 3,
    kLegendBottomCenter = 4,
    kLegendBottomLeft = 5,
    kLegendLeftBottom = 6,
    kLegendLeftCenter = 7,
    kLegendLeftTop = 8,
    kLegendRightBottom = 9,
    kLegendRightCenter = 10,
    kLegendRightTop = 11,
};
inline constexpr int kLegendPlaceCount = 12;
// "Top right", "Top center", ... in LegendPlace order.
const char* LegendPlaceName(int place);

// The ten default contour colours of the high-resolution records.
const COLORREF* DefaultHiresColours();

// What a legend shows and how, in device pixels.
struct LegendStyle {
    std::vector<std::string> captions; // lines above the entries
    const double* levels = nullptr;    // 10 entries; the last `count` are shown
    const COLORREF* colours = nullptr; // 10 entries
    int count = 0;
    int place = kLegendRightTop;
    int frame = 1;
    int frameWidth = 1; // pixels
    int lineWidth = 1;  // pixels, the contour pen
    std::string face = "Arial";
    int fontHeight = 16; // pixels
    int gap = 8;         // pixels between figure and legend
    int lineLength = 20; // pixels of each line sample
    int blackWhite = 0;
};

// Rectangle the legend takes beside the figure rectangle `figure`.
RECT LegendRect(CDC* dc, const LegendStyle& style, const RECT& figure);
// Draws it there; returns the rectangle drawn.
RECT DrawLegend(CDC* dc, const LegendStyle& style, const RECT& figure);

} // namespace hiresplot
