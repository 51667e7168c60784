#pragma once
// Volume fractions of an ODF: the share of the orientation density lying
// near an ideal orientation, along a fibre {hkl} || ND, or in an Euler-angle
// box above an intensity threshold. Plain C++; the tool dialogs and
// quelta-cli call the same functions.
//
// ODF arrays are odf[i2][i][i1] (index order phi2, Phi, phi1) with
// nPhi2 x nPhi x nPhi1 grid points at the description's resolution; grid
// point (i1, i, i2) is the orientation (i1*res, i*res, i2*res) degrees.
//
// Every cell carries the weight a1 * a2 * w(i): w(i) = cos(lo) - cos(hi) is
// the sin(Phi)-measure of the Phi row's band (half a step at either end),
// and a1, a2 are the trapezoid halves of the first and last phi1 and phi2
// indices. The fraction is the weighted sum over the selected cells,
// divided by that of a uniform density of 1 over the region the file holds:
// over the whole region of a uniform ODF of value 1 it is exactly 1.
#include <functional>
#include <string>

#include "dataformats/odf.h"
#include "orimath/grid.h"

namespace volfrac {

// Results below zero are not fractions: the grid was refused or the
// calculation was stopped.
inline constexpr double kInvalidGrid = -1.0;
inline constexpr double kCancelled = -2.0;

// Progress in percent (0..100). Returning false stops the calculation,
// which then returns kCancelled. May be empty.
using Progress = std::function<bool(int percent)>;

// "" when the grid can carry a volume fraction; otherwise the message the
// tools show. A single section along any angle (a count of 1) leaves no cell
// width to integrate over, and a resolution that is not positive and finite
// has no cells at all.
std::string CheckGrid(int nPhi1, int nPhi, int nPhi2, double res);

// Weight of cell (i1, i, i2) as described above; res in degrees.
double CellWeight(int i1, int i, int i2, int nPhi1, int nPhi, int nPhi2, double res);

// The weighted sum S of the selected cells to a volume fraction.
double FractionFromSum(double S, int nPhi1, int nPhi, int nPhi2, double res);

// Volume fraction of the cells within tolerance degrees of the orientation
// angles (phi1, Phi, phi2) over the ODF's crystal symmetry (CompareOri with
// the description's crystal type and lattice). With withSampleSym the four
// orthorhombic sample-symmetric companions of the orientation count too.
// Progress moves after each Phi row. kInvalidGrid when CheckGrid refuses.
double CalculateIdealOri(double*** odf, const RawHODFInfo* info, int nPhi1, int nPhi, int nPhi2,
                         const double angles[3], double tolerance, int withSampleSym,
                         const Progress& progress = {});

// Volume fraction of the cells whose some symmetric pole {hkl} lies within
// tolerance degrees of ND (CompareFiberAxis). The fibre does not depend on
// phi1, so the test runs once per (phi2, Phi) pair and a matching pair
// counts its whole phi1 column. kInvalidGrid when CheckGrid refuses or the
// poles of {hkl} cannot be formed (all indices zero).
double CalculateFiberVol(double*** odf, const RawHODFInfo* info, int nPhi1, int nPhi, int nPhi2,
                         const double hkl[3], double tolerance, const Progress& progress = {});

// Selection of the arbitrary-orientation fraction: an Euler-angle box
// (degrees, inclusive; a cell is in when its grid angles lie within the
// ranges up to a hundredth of a step) and/or an intensity threshold (cells
// whose value is strictly above it). With neither, every cell counts.
struct BoxSelection {
    bool useRanges = true;
    double phi1From = 0, phi1To = 360;
    double PhiFrom = 0, PhiTo = 180;
    double phi2From = 0, phi2To = 360;
    bool useThreshold = false;
    double threshold = 1.0;
};

// Volume fraction of the selected cells, at any resolution; also reports
// how many cells were selected. kInvalidGrid when CheckGrid refuses.
double BoxVolumeFraction(double*** odf, int nPhi1, int nPhi, int nPhi2, double res,
                         const BoxSelection& selection, long* selectedCells = nullptr);

// An ODF file read for the volume-fraction tools: the description and the
// grid over the region the file holds ([phi2][Phi][phi1]).
struct LoadedODF {
    RawHODFInfo info{};
    orimath::Grid3<double> grid;
    int nPhi1() const { return grid.extent().phi1; }
    int nPhi() const { return grid.extent().Phi; }
    int nPhi2() const { return grid.extent().phi2; }
};

// Reads the description of an ODF file (any layout the file library detects,
// text lists of other tools included). Returns "" or the message to show:
// "Can not read the description of ODF file <name>" (with the reader's
// reason after a colon when it gives one).
std::string ReadODFDescription(const std::string& path, RawHODFInfo* info);

// Reads description and grid. Returns "" or the message: the description
// message above, "Can not open ODF file" (with the reason) or the grid
// refusal of CheckGrid.
std::string LoadODF(const std::string& path, LoadedODF* out);

} // namespace volfrac
