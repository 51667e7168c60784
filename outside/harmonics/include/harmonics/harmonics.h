#pragma once
// Symmetrised generalised spherical harmonics of a cubic crystal with
// orthorhombic sample symmetry, and the table file "tlmn.bin" that holds
// their values on the 5 degree grid of the 90 x 90 x 90 degree box.
//
// The function T(l, mu, nu) of the orientation g is the matrix element
//   T(g) = < K_l^mu o g , Y_l^nu >,  (K o g)(s) = K(g s),
// with < a, b > the mean of a b over the unit sphere, K_l^mu the
// orthonormal cubic harmonics of degree l (invariant under the 24 cube
// rotations) and Y_l^nu = cos(n psi) P_l^n(cos theta), n = 2 (nu - 1), the
// orthonormal harmonics invariant under the 2-fold axes RD, TD, ND. g is
// the Bunge matrix of (phi1, Phi, phi2), taking sample to crystal
// coordinates. With the orientation measure normalised to 1 these are
// orthogonal with mean square 1/(2l + 1), so an ODF f has the expansion
// f = sum C(l, mu, nu) T(l, mu, nu) with C = (2l + 1) * integral of f T dg.
//
// The cubic harmonics are fixed one by one in the order of increasing m:
// mu = 1 is the projection of cos(0 psi) P_l^0 onto the cubic ones, mu = 2
// the next projection of cos(4 psi) P_l^4 orthogonal to it, and so on, each
// with a positive overlap with its generator. So T(4, 1, 1) at the identity
// is sqrt(7/12).
#include <cstdint>
#include <string>
#include <vector>

namespace harmonics {

inline constexpr int kMaxDegree = 32;
inline constexpr int kGridPoints = 19; // 0, 5, ..., 90 degrees in each angle

// Number of independent cubic harmonics of degree l (0 for odd l and l = 2).
int CubicCount(int l);
// Number of orthorhombic sample harmonics of even degree l: l/2 + 1.
int SampleCount(int l);

// Orthonormal real spherical harmonics up to degree lmax at the unit vector
// v: out[l][0..l] the cos(m psi) P_l^m functions, out[l][l+1..2l] the
// sin(m psi) ones (m = 1..l). Mean square over the sphere 1.
void RealHarmonics(int lmax, const double v[3], std::vector<std::vector<double>>* out);

// The symmetrised functions of one degree, ready to evaluate.
class Degree {
  public:
    explicit Degree(int l);
    int l() const { return l_; }
    int cubicCount() const { return static_cast<int>(cubic_.size()); }
    int sampleCount() const { return l_ / 2 + 1; }
    // Coefficients of K_l^mu (mu from 1) over cos(m psi) P_l^m, m = 0..l.
    const std::vector<double>& Cubic(int mu) const { return cubic_[mu - 1]; }
    // Fills values[(mu-1) * sampleCount() + (nu-1)] with T(l, mu, nu) at
    // (phi1, Phi, phi2) in degrees.
    void Evaluate(double phi1, double Phi, double phi2, std::vector<double>* values) const;
    // The rotation about the x axis by Phi (radians) acting on the real
    // harmonics of degree l: matrix[j * (2l+1) + i] = < Y_i o Rx(Phi), Y_j >.
    std::vector<double> RotationX(double Phi) const;
    // Evaluate with the rotation of its Phi already made (angles in radians).
    void EvaluateRotated(const std::vector<double>& rotationX, double phi1, double phi2,
                         std::vector<double>* values) const;

  private:
    int l_;
    std::vector<std::vector<double>> cubic_;
};

// The table: for every even l from 4 to lmax, mu = 1..CubicCount(l) and
// nu = 1..SampleCount(l), the values T(l, mu, nu)(5 i1, 5 iPhi, 5 i2) at
// index [i2][iPhi][i1] (the order of an ODF array).
struct Table {
    int lmax = 0;
    struct Function {
        int l = 0, mu = 0, nu = 0;
        std::vector<float> values; // 19 * 19 * 19
    };
    std::vector<Function> functions;
    const Function* Find(int l, int mu, int nu) const;
};

// Computes the table up to lmax (even, 4..32).
Table MakeTable(int lmax);

// File layout (little-endian): the 8 bytes "TLMNTAB1", int32 lmax, int32
// grid points per angle (19), int32 function count, then per function
// int32 l, mu, nu and 19^3 float32 values.
bool WriteTable(const std::string& path, const Table& table);
// Reads and checks a table file (magic, sizes, the function list against
// the counts of each degree, finite values); false when any check fails.
bool ReadTable(const std::string& path, Table* table);

} // namespace harmonics
