#pragma once
// Pole figure grids made or changed by the tool dialogs: a figure turned
// about the sample axes, and the figure of a finite sample of orientations.
// Grids are [alpha][beta] with GridCount(90, res) x GridCount(360, res)
// points (alpha from the centre, beta from RD towards TD, the last column
// repeating beta 0). Plain C++.
#include <array>
#include <vector>

#include "orimath/grid.h"

namespace volfrac {

// The figure turned as a rigid body: first by rotRD degrees about RD, then
// rotTD about TD, then rotND about ND (right-handed). A pole at d moves to
// R d; values between grid points are interpolated bilinearly in (alpha,
// beta), and directions that fall below the equator are read from their
// antipodes (a pole figure is centrosymmetric). Empty when the input grid
// does not have the shape of res.
orimath::Grid2<double> RotatePoleFigure(const orimath::Grid2<double>& in, double res, double rotRD,
                                        double rotTD, double rotND);

// Pole figure {hkl} of a set of orientations (Euler angles in degrees):
// every symmetric pole of every orientation is counted in the grid cell
// nearest to it, and the counts become multiples of a random distribution
// (count share / solid-angle share of the cell on the upper hemisphere).
// The centre cell covers all azimuths, so its value is written to the whole
// first row. Empty for an invalid crystal, lattice, hkl or res.
orimath::Grid2<double> SamplePoleFigure(const std::vector<std::array<double, 3>>& orientations,
                                        const double hkl[3], int crystalType,
                                        const double lattice[6], double res);

} // namespace volfrac
