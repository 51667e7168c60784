#pragma once
// The cubic standard triangle [001]-[101]-[111] of the inverse pole figure,
// drawn the same way by the 5 degree and the high-resolution displays.
#include <string>

#include "platform/dc.h"
#include "plotkit/grid_contours.h"

namespace plotkit {

// Pixel geometry of a triangle: the [001] corner (x0, y0), the [001]-[101]
// edge L along the base, the height h of [111] above the base and the
// projection radius R.
struct CubicTriangle {
    int x0, y0, L, h, R;
};

// The triangle with base edge L whose bounding box has its top-left at
// topLeft.
CubicTriangle CubicTriangleAt(CPoint topLeft, int L);

// Border and labels, sizes in pixels.
struct CubicTriangleDecor {
    bool showBorder;
    int borderWidth;
    bool showLabels;
    std::string fontFace;
    int fontPixels;
    int gap;
};

// Draws the contours of grid (rows are alpha, columns are beta, both in
// steps of res degrees; nCols columns) over the cells i in [iBegin, iEnd),
// j in [jBegin, jEnd), clipped to the triangle, and then the border and the
// labels. A null grid draws no contours. Returns the rectangle covered.
RECT DrawCubicTriangle(CDC* dc, const CubicTriangle& t, const double* grid, int nCols, int iBegin,
                       int iEnd, int jBegin, int jEnd, double res, const ContourStyle& style,
                       const CubicTriangleDecor& decor);

} // namespace plotkit
