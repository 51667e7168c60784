#pragma once
// Where the poles {hkl} of one orientation fall on a pole figure, as
// (alpha, beta) pairs in degrees: alpha the tilt from the centre (0..90),
// beta the azimuth (0..360, counter-clockwise from the top of the figure).
// Plain C++; the pole position dialog and quelta-cli share it.
#include <array>
#include <vector>

namespace volfrac {

using PolePosition = std::array<double, 2>; // alpha, beta

// Capacity of a pole table. The largest case is a cubic {hkl} of 24
// distinct poles with the four sample-symmetric blocks (96 positions); the
// equivalents variant with sample symmetry gives one pole for each of the
// 24 x 4 equivalents (96). A table of 4 x 96 leaves room for the four
// blocks added on top of the equivalents as well.
inline constexpr int kMaxPolePositions = 4 * 96;

// Adds to the positions the three sample-symmetric blocks (alpha, beta+180),
// (alpha, 360-beta), (alpha, 180-beta), in that order after the original
// block, and brings every beta back into 0..360.
void AddSampleSymmetricPoles(std::vector<PolePosition>* positions);

// Positions of the symmetrically distinct poles {hkl} of the orientation
// (Get_Ori_Pos_On_PF); with sampleSym the four sample-symmetric blocks are
// added. Returns false (positions emptied) when the poles cannot be formed.
bool CalculatePolePositions(int crystalType, const double lattice[6], const double euler[3],
                            const double hkl[3], bool sampleSym,
                            std::vector<PolePosition>* positions);

// The single pole (hkl) of every symmetrically equivalent description of the
// orientation (GetSO over the crystal operators, and the sample operators
// when sampleSym is set; Get_Ori_Pos_On_PF2 for each). These fall on the
// positions of CalculatePolePositions, each as often as equivalents map onto
// it, so the two give an independent check of each other. Returns false
// when the equivalents or a pole cannot be formed.
bool CalculateEquivalentPoles(int crystalType, const double lattice[6], const double euler[3],
                              const double hkl[3], bool sampleSym,
                              std::vector<PolePosition>* positions);

} // namespace volfrac
