// Pole positions of one orientation on a pole figure.
#include "volfrac/pole_positions.h"

#include <cmath>

#include "orimath/projection.h"
#include "orimath/symmetry.h"

namespace volfrac {

// Appends three blocks of n poles after the n originals, keeping alpha and mapping beta to
// beta+180, 360-beta and 180-beta in that order, so the list grows to 4n. For beta 300 the raw
// values are 480, 60 and -120, which the final loop folds to 120, 60 and 240. Only one fold is
// applied, which is enough while every input beta lies in 0..360. A result of exactly 360, as from
// beta 0, is kept.
void AddSampleSymmetricPoles(std::vector<PolePosition>* positions) {
    // n is taken before any append, so each loop reads only the originals and never a pole it has
    // just added.
    const size_t n = positions->size();
    positions->reserve(4 * n);
    for (size_t k = 0; k < n; ++k)
        positions->push_back({(*positions)[k][0], (*positions)[k][1] + 180.0});
    for (size_t k = 0; k < n; ++k)
        positions->push_back({(*positions)[k][0], 360.0 - (*positions)[k][1]});
    for (size_t k = 0; k < n; ++k)
        positions->push_back({(*positions)[k][0], 180.0 - (*positions)[k][1]});
    for (PolePosition& p : *positions) {
        if (p[1] < 0)
            p[1] += 360.0;
        else if (p[1] > 360)
            p[1] -= 360.0;
    }
}

bool CalculatePolePositions(int crystalType, const double lattice[6], const double euler[3],
                            const double hkl[3], bool sampleSym,
                            std::vector<PolePosition>* positions) {
    positions->clear();
    double pos[24][2];
    int count = 0;
    if (!Get_Ori_Pos_On_PF(pos, &count, euler, hkl, crystalType, lattice) || count < 0 ||
        count > 24)
        return false;
    for (int k = 0; k < count; ++k)
        positions->push_back({pos[k][0], pos[k][1]});
    if (sampleSym)
        AddSampleSymmetricPoles(positions);
    return true;
}

// Projects each equivalent orientation from GetSO, up to 96, to one pole. Unlike the direct
// version, a count of zero fails. Any failed projection clears what was already added, so callers
// never receive a partial list.
bool CalculateEquivalentPoles(int crystalType, const double lattice[6], const double euler[3],
                              const double hkl[3], bool sampleSym,
                              std::vector<PolePosition>* positions) {
    positions->clear();
    double start[3] = {euler[0], euler[1], euler[2]};
    double equivalents[96][3];
    int count = 0;
    if (!GetSO(start, equivalents, &count, crystalType, lattice, sampleSym ? 1 : 0) || count <= 0 ||
        count > 96)
        return false;
    for (int k = 0; k < count; ++k) {
        double pos[2];
        if (!Get_Ori_Pos_On_PF2(pos, equivalents[k], hkl, crystalType, lattice)) {
            positions->clear();
            return false;
        }
        positions->push_back({pos[0], pos[1]});
    }
    return true;
}

} // namespace volfrac
