// Orientation averages of a cubic crystal's fourth-order elastic tensors.
//
// A cubic tensor in crystal axes is
//   T_ijkl = t1122 d_ij d_kl + t1212 (d_ik d_jl + d_il d_jk) + A F_ijkl,
//   A = t1111 - t1122 - 2 t1212,  F_ijkl = sum over the cube axes a of a_i a_j a_k a_l.
// Only F depends on the orientation. Its average is fully symmetric, so it
// is fixed by its quartic form Q(s) = <sum_a (a.s)^4>, which is 3/5 plus a
// multiple beta of the texture average of the normalised cubic harmonic of
// degree 4 at s. By the addition theorem that average is
// sum_nu C4^1nu Y4^nu(s) / 9, with Y4^nu the orthonormal (mean square 1 over
// the sphere) sample harmonics cos(n psi) P4^n, n = 0, 2, 4.
#include "stiffcalc/stiffcalc.h"

#include <cmath>

namespace stiffcalc {
namespace {

// Coefficients of the even quartic monomials x^4, y^4, z^4, x^2y^2, x^2z^2,
// y^2z^2 (the only ones an orthorhombic average has).
struct Quartic {
    double c[6] = {};
};

// Cube-harmonic weights: K4 = sqrt(7/12) Y4^0 + sqrt(5/12) Y4^4, and
// x^4 + y^4 + z^4 - 3/5 = beta K4 on the unit sphere.
const double kK40 = std::sqrt(7.0 / 12.0);
const double kK44 = std::sqrt(5.0 / 12.0);
const double kBeta = 0.4 / (3.0 * kK40);
// Normalisation of the sample harmonics as homogeneous quartics.
const double kY0 = 3.0 / 8.0;                         // 3 (35z^4 - 30z^2r^2 + 3r^4) / 8
const double kY2 = 7.5 * std::sqrt(0.05);             // (x^2 - y^2)(7z^2 - r^2)
const double kY4 = 105.0 * std::sqrt(18.0 / 40320.0); // x^4 - 6x^2y^2 + y^4

Quartic AveragedAxisForm(const double c4[3]) {
    const double r4[6] = {1, 1, 1, 2, 2, 2};
    const double y0[6] = {3, 3, 8, 6, -24, -24};
    const double y2[6] = {-1, 1, 0, 0, 6, -6};
    const double y4[6] = {1, 1, 0, -6, 0, 0};
    Quartic q;
    for (int i = 0; i < 6; ++i)
        q.c[i] = 0.6 * r4[i] +
                 kBeta / 9.0 * (c4[0] * kY0 * y0[i] + c4[1] * kY2 * y2[i] + c4[2] * kY4 * y4[i]);
    return q;
}

// Component ijkl (0-based) of the fully symmetric tensor of a quartic form.
double SymmetricComponent(const Quartic& q, int i, int j, int k, int l) {
    int count[3] = {0, 0, 0};
    ++count[i], ++count[j], ++count[k], ++count[l];
    for (int a = 0; a < 3; ++a)
        if (count[a] == 4)
            return q.c[a];
    if (count[0] % 2 || count[1] % 2 || count[2] % 2)
        return 0.0;
    if (count[0] == 2 && count[1] == 2)
        return q.c[3] / 6.0;
    if (count[0] == 2 && count[2] == 2)
        return q.c[4] / 6.0;
    return q.c[5] / 6.0;
}

constexpr int kPair[6][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};

Mandel FromAxisForm(double t1111, double t1122, double t1212, const Quartic& axes) {
    const double A = t1111 - t1122 - 2.0 * t1212;
    auto delta = [](int a, int b) { return a == b ? 1.0 : 0.0; };
    Mandel out;
    for (int I = 0; I < 6; ++I)
        for (int J = 0; J < 6; ++J) {
            const int i = kPair[I][0], j = kPair[I][1], k = kPair[J][0], l = kPair[J][1];
            const double t = t1122 * delta(i, j) * delta(k, l) +
                             t1212 * (delta(i, k) * delta(j, l) + delta(i, l) * delta(j, k)) +
                             A * SymmetricComponent(axes, i, j, k, l);
            const double w = (I < 3 ? 1.0 : std::sqrt(2.0)) * (J < 3 ? 1.0 : std::sqrt(2.0));
            out.m[I][J] = w * t;
        }
    return out;
}

bool PositiveDefinite(const Mandel& a) {
    double l[6][6] = {};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = a.m[i][j];
            for (int k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            if (i == j) {
                if (!(s > 0.0))
                    return false;
                l[i][i] = std::sqrt(s);
            } else {
                l[i][j] = s / l[j][j];
            }
        }
    return true;
}

bool AllFinite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

void NineComponents(const Mandel& a, double out[9]) {
    for (int n = 0; n < kStiffcalcComponents; ++n) {
        const int ijkl = kStiffcalcIjkl[n];
        out[n] = Component(a, ijkl / 1000, ijkl / 100 % 10, ijkl / 10 % 10, ijkl % 10);
    }
}

} // namespace

Mandel CubicTensor(double t1111, double t1122, double t1212) {
    Quartic axes;
    axes.c[0] = axes.c[1] = axes.c[2] = 1.0;
    return FromAxisForm(t1111, t1122, t1212, axes);
}

Mandel TextureAverage(double t1111, double t1122, double t1212, const double c4[3]) {
    return FromAxisForm(t1111, t1122, t1212, AveragedAxisForm(c4));
}

bool Invert(const Mandel& a, Mandel* inverse) {
    if (!PositiveDefinite(a))
        return false;
    double w[6][12];
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            w[i][j] = a.m[i][j];
            w[i][j + 6] = i == j ? 1.0 : 0.0;
        }
    for (int c = 0; c < 6; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 6; ++r)
            if (std::fabs(w[r][c]) > std::fabs(w[pivot][c]))
                pivot = r;
        if (w[pivot][c] == 0.0)
            return false;
        if (pivot != c)
            for (int j = 0; j < 12; ++j)
                std::swap(w[c][j], w[pivot][j]);
        const double p = w[c][c];
        for (int j = 0; j < 12; ++j)
            w[c][j] /= p;
        for (int r = 0; r < 6; ++r)
            if (r != c && w[r][c] != 0.0) {
                const double f = w[r][c];
                for (int j = 0; j < 12; ++j)
                    w[r][j] -= f * w[c][j];
            }
    }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            inverse->m[i][j] = w[i][j + 6];
    return true;
}

double Component(const Mandel& a, int i, int j, int k, int l) {
    auto index = [](int p, int q) {
        if (p == q)
            return p - 1;
        const int s = p + q; // 1+2 = 3, 1+3 = 4, 2+3 = 5
        return s == 5 ? 3 : s == 4 ? 4 : 5;
    };
    const int I = index(i, j), J = index(k, l);
    const double w = (I < 3 ? 1.0 : std::sqrt(2.0)) * (J < 3 ? 1.0 : std::sqrt(2.0));
    return a.m[I][J] / w;
}

double Directional(const Mandel& a, const double s[3]) {
    const double r2 = std::sqrt(2.0);
    const double v[6] = {s[0] * s[0],      s[1] * s[1],      s[2] * s[2],
                         r2 * s[1] * s[2], r2 * s[0] * s[2], r2 * s[0] * s[1]};
    double sum = 0.0;
    for (int I = 0; I < 6; ++I)
        for (int J = 0; J < 6; ++J)
            sum += v[I] * a.m[I][J] * v[J];
    return sum;
}

} // namespace stiffcalc

extern "C" int ExportedFunction(const double constants[3], int inputType, const double c4[3],
                                double reuss[9], double voigt[9], double hill[9], double** young) {
    using namespace stiffcalc;
    if (!constants || !c4 || !AllFinite(constants, 3) || !AllFinite(c4, 3))
        return 0;
    if (inputType != kStiffcalcCompliance && inputType != kStiffcalcStiffness)
        return 0;
    // The crystal in both forms (its inverse is cubic again).
    const Mandel given = CubicTensor(constants[0], constants[1], constants[2]);
    Mandel other;
    if (!Invert(given, &other))
        return 0;
    const Mandel& compliance = inputType == kStiffcalcCompliance ? given : other;
    const Mandel& stiffness = inputType == kStiffcalcCompliance ? other : given;
    const double s[3] = {Component(compliance, 1, 1, 1, 1), Component(compliance, 1, 1, 2, 2),
                         Component(compliance, 1, 2, 1, 2)};
    const double c[3] = {Component(stiffness, 1, 1, 1, 1), Component(stiffness, 1, 1, 2, 2),
                         Component(stiffness, 1, 2, 1, 2)};

    const Mandel sReuss = TextureAverage(s[0], s[1], s[2], c4);
    Mandel sVoigt;
    if (!PositiveDefinite(sReuss) || !Invert(TextureAverage(c[0], c[1], c[2], c4), &sVoigt))
        return 0;
    Mandel sHill;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            sHill.m[i][j] = 0.5 * (sReuss.m[i][j] + sVoigt.m[i][j]);

    double r[9], v[9], h[9];
    NineComponents(sReuss, r);
    NineComponents(sVoigt, v);
    NineComponents(sHill, h);
    if (!AllFinite(r, 9) || !AllFinite(v, 9))
        return 0;
    for (int n = 0; n < 9; ++n) {
        if (reuss)
            reuss[n] = r[n];
        if (voigt)
            voigt[n] = v[n];
        if (hill)
            hill[n] = h[n];
    }
    if (young) {
        const double deg = 3.141592653589793 / 180.0;
        for (int i = 0; i < 19; ++i)
            for (int j = 0; j < 73; ++j) {
                const double a = 5.0 * i * deg, b = 5.0 * j * deg;
                const double dir[3] = {std::sin(a) * std::cos(b), std::sin(a) * std::sin(b),
                                       std::cos(a)};
                young[i][j] = 1.0 / Directional(sHill, dir);
            }
    }
    return 1;
}
