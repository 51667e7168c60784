#pragma once
// Synthetic grain microstructures: Voronoi grains whose orientations are
// drawn from an ODF (or uniformly), their boundaries with misorientation
// and CSL class, inverse pole figure colours and the grain map file.
// Plain C++ (the generator window and quelta-cli use it).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orimath/grid.h"

namespace msgen {

struct Boundary {
    int grain1 = 0, grain2 = 0; // grain numbers, grain1 < grain2
    int length = 0;             // unit-cell edges shared by the two grains
    double angle = 0;           // misorientation angle, degrees
    std::string label;          // cubic CSL class ("S3", "S13a", ...) or "Ran."
};

struct Microstructure {
    int W = 0, H = 0;
    orimath::Grid2<int16_t> map;                // [x][y]: W runs of H grain numbers
    std::vector<std::array<int16_t, 3>> grains; // Euler angles, whole degrees
    std::vector<Boundary> boundaries;
    int crystalType = 0;
    std::array<double, 6> lattice{1, 1, 1, 90, 90, 90};
};

struct Params {
    int W = 256, H = 256; // map size in units
    int grains = 60;      // 1 .. 180
    uint32_t seed = 1;    // the same seed gives the same map
    int crystalType = 0;
    std::array<double, 6> lattice{1, 1, 1, 90, 90, 90};
    // Misorientation-angle distribution of a GBCD (entry i: weight of i
    // degrees, any scale, as read by LoadGBCDAngles). When set, the drawn
    // orientations are exchanged between grains so that the boundary-length
    // weighted angle histogram of neighbours approaches it; the set of
    // orientations (and so the ODF) stays the same. Empty: no exchange.
    std::vector<double> gbcdAngles;
    int gbcdPasses = 60; // exchange passes; each tries one swap per grain
};

// Makes the map. odf (odf[i2][i][i1] with the counts and res) may be null
// for uniformly random orientations; with an ODF its crystal system should
// be the one in params. Returns "" or the reason it failed.
std::string Generate(const Params& params, double*** odf, int nPhi1, int nPhi, int nPhi2,
                     double res, Microstructure* out);

// Reads the angle distribution of a GBCD file into *angles (181 entries);
// *crystalType (if given) receives the file's crystal system. Returns "" or
// the reason it failed.
std::string LoadGBCDAngles(const std::string& path, std::vector<double>* angles,
                           int* crystalType = nullptr);

// Width of the angle groups compared with the GBCD, degrees.
inline constexpr int kGBCDGroupDeg = 5;

// L1 distance (0..2) between the map's boundary-length weighted
// misorientation-angle histogram and the distribution angles, both summed
// into kGBCDGroupDeg-degree groups and normalised to 1. 2 when either is
// empty.
double AngleHistogramDistance(const Microstructure& ms, const std::vector<double>& angles);

// Inverse pole figure colour (RGB 0..255) of the sample normal ND in the
// crystal frame. Cubic: the standard triangle 001 red, 101 green, 111 blue.
// Other systems: ND's tilt from the c axis and its azimuth give hue and
// brightness (red along c, then round the hue circle with the azimuth
// folded into the crystal's rotation period).
std::array<uint8_t, 3> IPFColour(const double euler[3], int crystalType,
                                 const std::array<double, 6>& lattice);

// Areas of the grains in unit cells (index = grain number).
std::vector<int> GrainAreas(const Microstructure& ms);

// Writes the grain map file; unitNm is the size of one map unit (the
// boundary width) in nanometres. Boundary values are the shared lengths.
bool SaveGrainMap(const std::string& path, const Microstructure& ms, double unitNm = 1000);

} // namespace msgen
