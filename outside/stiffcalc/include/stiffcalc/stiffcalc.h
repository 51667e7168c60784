#pragma once
// Texture-averaged elastic constants of a cubic polycrystal.
//
// The single-crystal constants are the three independent tensor components
// of a cubic crystal in its own axes, either compliances S1111, S1122,
// S1212 or stiffnesses C1111, C1122, C1212 (tensor components, not Voigt
// matrix entries: S1212 = S44/4, C1212 = C44). The texture enters through
// the three fourth-order coefficients C4^11, C4^12, C4^13 of the ODF's
// expansion in symmetrised harmonics (cubic crystal, orthorhombic sample;
// the same functions and normalisation as the coefficient table, so a
// random texture has 0, 0, 0). Only l = 4 matters: the averaged tensors are
// fourth-order moments of the orientation.
//
// Results are compliances in the reciprocal unit of the input (1/GPa for
// constants in GPa; a given compliance keeps its unit), for the nine
// components 1111, 2222, 3333, 1122, 1133, 2233, 1212, 1313, 2323 of the
// sample frame (1 = RD, 2 = TD, 3 = ND):
//   Reuss: the average of the crystal compliance (uniform stress);
//   Voigt: the inverse of the average of the crystal stiffness (uniform strain);
//   Hill:  the mean of the two.

#ifdef _WIN32
#define STIFFCALC_EXPORT __declspec(dllexport)
#else
#define STIFFCALC_EXPORT __attribute__((visibility("default")))
#endif

// Order of the nine components in every result array.
inline constexpr int kStiffcalcComponents = 9;
inline constexpr int kStiffcalcIjkl[kStiffcalcComponents] = {1111, 2222, 3333, 1122, 1133,
                                                             2233, 1212, 1313, 2323};

// Input type: 0 compliance, 1 stiffness (the dialog's radio order).
inline constexpr int kStiffcalcCompliance = 0;
inline constexpr int kStiffcalcStiffness = 1;

// constants: the three single-crystal components of inputType; c4: C4^11,
// C4^12, C4^13. reuss, voigt, hill receive nine values each (any may be
// null). young, when not null, is a caller-owned double[19][73] pole figure
// grid (alpha 0..90 from ND, beta 0..360 from RD, 5 degree steps) that
// receives Young's modulus 1 / (s s S s s) of the Hill compliance for each
// sample direction s, in the unit of the input stiffness (GPa for GPa).
// Returns 1 on success, 0 when an input is not finite, the input type is
// unknown, or the crystal (or an averaged tensor) is not positive definite;
// nothing is written on failure.
extern "C" STIFFCALC_EXPORT int ExportedFunction(const double constants[3], int inputType,
                                                 const double c4[3], double reuss[9],
                                                 double voigt[9], double hill[9], double** young);

namespace stiffcalc {

// A symmetric fourth-order tensor of the kind above, as the 6 x 6 matrix in
// Mandel notation (shear rows scaled by sqrt 2, so that inversion of the
// matrix is inversion of the tensor).
struct Mandel {
    double m[6][6] = {};
};

// The cubic crystal tensor of three components (1111, 1122, 1212) in
// crystal axes.
Mandel CubicTensor(double t1111, double t1122, double t1212);
// Its orientation average over a texture with the coefficients c4.
Mandel TextureAverage(double t1111, double t1122, double t1212, const double c4[3]);
// Inverse; false when the matrix is singular or not positive definite.
bool Invert(const Mandel& a, Mandel* inverse);
// Tensor component ijkl (indices 1..3).
double Component(const Mandel& a, int i, int j, int k, int l);
// s_i s_j s_k s_l a_ijkl for a unit direction s.
double Directional(const Mandel& a, const double s[3]);

} // namespace stiffcalc
