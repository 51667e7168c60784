#pragma once
// The sector of an inverse pole figure of a non-cubic crystal (a slice of the
// stereographic circle between two azimuths), laid out and framed the same
// way by the 5 degree and the high-resolution displays.
#include "platform/dc.h"
#include "plotkit/cubic_triangle.h"

namespace plotkit {

// Pixel geometry of a sector of radius R between the data azimuths from and
// to (degrees): its centre, the square of the full circle, the rim points
// of both azimuths and the extent of the sector about the centre.
struct IPFSectorShape {
    double from, to;
    int R;
    CPoint centre;
    int left, top;
    CPoint rimFrom, rimTo;
    double minX, minY, maxX, maxY;
};

// The sector whose extent (sampled along its rim every `step` degrees) has
// its top-left at topLeft.
IPFSectorShape IPFSectorAt(CPoint topLeft, int R, double from, double to, double step);

// Draws the border (the arc and both radii) and the labels of the three
// corners (the directions of crystalType with the given lattice) as decor
// says. Returns the rectangle covered.
RECT DrawIPFSectorFrame(CDC* dc, const IPFSectorShape& s, const CubicTriangleDecor& decor,
                        int crystalType, const double lattice[6]);

} // namespace plotkit
