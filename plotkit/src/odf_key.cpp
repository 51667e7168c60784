// The ODF key's arrows and the aligned section title.
#include "plotkit/odf_key.h"

#include <algorithm>
#include <cmath>

namespace plotkit {

// Draws an L of two lines from the corner (c.x + g, c.y + g): one right to hTip and one down to
// vTip, each ending in a filled black triangle. It returns the gap, head half-width and tips so
// labels can be placed beside them.
OdfKeyArrows DrawOdfKeyArrows(CDC* dc, CPoint c, int W, int H, int s, int penWidth) {
    const int g = MmToPixels(s, 5);
    const int hh = static_cast<int>(s * 4 * 100 / 279.4 + 0.5);
    // A base of 2 × hh and a length of √3 × hh make each arrowhead equilateral.
    const int len = static_cast<int>(std::sqrt(3.0) * hh + 0.5);
    const CPoint hTip{c.x + W - 2 * g, c.y + g};
    const CPoint vTip{c.x + g, c.y + H - 2 * g};
    ScopedPen pen(dc, penWidth, 0);
    CBrush black(0);
    CBrush* oldBrush = dc->SelectObject(&black);
    dc->MoveTo(hTip);
    dc->LineTo(c.x + g, c.y + g);
    dc->LineTo(vTip);
    const CPoint right[3] = {hTip, {hTip.x - len, hTip.y - hh}, {hTip.x - len, hTip.y + hh}};
    dc->Polygon(right, 3);
    const CPoint down[3] = {vTip, {vTip.x - hh, vTip.y - len}, {vTip.x + hh, vTip.y - len}};
    dc->Polygon(down, 3);
    // The old brush is put back before the local CBrush is destroyed, so the DC never holds a
    // deleted brush.
    dc->SelectObject(oldBrush);
    return {g, hh, hTip, vTip};
}

// Aligns the title left (0), centred (1) or right (2) over the cell width. It centres the title
// vertically in the G pixels above the cell, and pins it to the top of that band when it is taller
// than G.
void DrawOdfSectionTitle(CDC* dc, CPoint c, int W, int G, int align,
                         const std::vector<TextPiece>& pieces) {
    CSize ext = DrawPieces(dc, 0, 0, pieces, false);
    int x = c.x;
    if (align == 1)
        x = c.x + (W - ext.cx) / 2;
    if (align == 2)
        x = c.x + W - ext.cx;
    const int top = c.y - G + std::max(0, (G - ext.cy) / 2);
    DrawPieces(dc, x, top, pieces);
}

} // namespace plotkit
