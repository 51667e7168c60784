#pragma once
// Orientation histogram (ODH) to ODF for cubic crystals with orthorhombic
// sample symmetry: counts of measured orientations in the 18 x 18 x 18
// cells of 5 degrees over the 90 x 90 x 90 degree box become an ODF on the
// 19 x 19 x 19 grid points of the box, in multiples of a random
// distribution.
//
// Histogram and result are pointer trees of AllocMem3D; the caller frees
// the result of ODH2ODF with FreeMem3D(19, 19, 19).
#ifdef _WIN32
#define OXIDEKIN_EXPORT __declspec(dllexport)
#else
#define OXIDEKIN_EXPORT __attribute__((visibility("default")))
#endif

// Symmetrises the counts of hist (given as [phi2][Phi][phi1]) and turns
// them into intensities, rewriting hist in place as [phi1][Phi][phi2]. Mode
// 0 adds every count to the cells of all its equivalents inside the box
// (cubic crystal, orthorhombic sample), each divided by the share of
// orientation space its Phi band holds; another mode keeps every count in
// its own cell. A uniform histogram becomes 1 everywhere. Returns 1, or 0
// (hist unchanged) when the scratch array can not be allocated, when the
// histogram holds no counts (nothing to normalise by), or for mode 4, a
// conversion this library does not offer.
extern "C" OXIDEKIN_EXPORT int SimpleVolHist_SymIntenHist(double*** hist, int mode, int extra);

// Interpolates the intensities left by SimpleVolHist_SymIntenHist onto the
// 19 x 19 x 19 grid points (result indexed [phi2][Phi][phi1]) and
// normalises them to mean 1. Only mode 0 is offered: any other mode returns
// null and allocates nothing. Null also when an allocation fails or the
// histogram holds no intensity (the mean would be 0).
extern "C" OXIDEKIN_EXPORT double*** ODH2ODF(double*** hist, int mode, int ignored);

namespace oxidekin {

// The eight histogram cells whose mean is the value at a grid point: the
// offsets {0, -1} in each index.
struct CornerOffset {
    int di, dj, dk;
};
// ODH2ODF mode 0 with a given list of eight offsets (the tests compare the
// corner rules; ODH2ODF uses the eight distinct corners).
OXIDEKIN_EXPORT double*** ODH2ODFWithCorners(double*** hist, const CornerOffset corners[8]);

// Folds an orientation (degrees) into the 90 x 90 x 90 degree box by the
// symmetry of a cubic crystal with orthorhombic sample symmetry (the
// folding of ReduceODFSpace2 in whole angles, here on doubles).
OXIDEKIN_EXPORT void FoldIntoCubicBox(double* phi1, double* Phi, double* phi2);

} // namespace oxidekin
