#pragma once
// Pieces of the ODF section figure drawn the same way by the 5 degree and
// the high-resolution displays.
#include <vector>

#include "platform/dc.h"
#include "plotkit/display_common.h"

namespace plotkit {

// Positions of the key's two arrows: the inset g from the cell's corner,
// the arrow-head half width hh and the tips of the horizontal and the
// vertical arrow.
struct OdfKeyArrows {
    int g;
    int hh;
    CPoint hTip;
    CPoint vTip;
};

// Draws the key's arrows (right and down from the corner inset of the W x H
// cell at c, with filled heads) with a black pen of penWidth pixels at the
// scale s, and returns where they went.
OdfKeyArrows DrawOdfKeyArrows(CDC* dc, CPoint c, int W, int H, int s, int penWidth);

// Draws a section title in the band of height G above the W wide cell at c:
// left, centred (align 1) or right (align 2).
void DrawOdfSectionTitle(CDC* dc, CPoint c, int W, int G, int align,
                         const std::vector<TextPiece>& pieces);

} // namespace plotkit
