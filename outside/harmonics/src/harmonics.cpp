/*
 * Builds the symmetrised harmonics of the header and their grid table. RealHarmonics evaluates
 * orthonormal real spherical harmonics by Legendre recurrences. Degree finds the cubic-invariant
 * combinations of one degree by sampling the 3-fold-axis difference at fixed directions, taking
 * the null space of its Gram matrix and orthonormalising it in order of m. RotationX builds the
 * x-rotation matrix by quadrature, and EvaluateWith chains a z rotation by phi2, that matrix and a
 * z rotation by phi1. MakeTable computes one RotationX per Phi and reuses it over the whole (phi1,
 * phi2) grid; WriteTable and ReadTable store the result as little-endian integers, with each
 * float's bits copied unchanged.
 */
#include "harmonics/harmonics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace harmonics {
namespace {

using std::numbers::pi;

// Independent cubic harmonics of even degree 4, 6, ..., 34.
constexpr int kCubicCounts[16] = {1, 1, 1, 1, 2, 1, 2, 2, 2, 2, 3, 2, 3, 3, 3, 3};

// Gauss-Legendre nodes and weights on [-1, 1].
void GaussLegendre(int n, std::vector<double>* x, std::vector<double>* w) {
    x->assign(n, 0.0);
    w->assign(n, 0.0);
    for (int i = 0; i < n; ++i) {
        // Starting guess for the i-th root of P_n, then refined by Newton steps.
        double t = std::cos(pi * (i + 0.75) / (n + 0.5));
        double dp = 0.0;
        for (int iter = 0; iter < 100; ++iter) {
            double p0 = 1.0, p1 = t;
            // Three-term recurrence: after the loop p1 = P_n(t) and p0 = P_{n-1}(t).
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            if (n == 1)
                p0 = 1.0, p1 = t;
            // Derivative P_n'(t) = n (t P_n - P_{n-1}) / (t^2 - 1), also reused for the weight 2 /
            // ((1 - t^2) P_n'^2). Example n = 1: guess cos(pi/2) = 0, dp = 1 * (0 - 1) / (-1) = 1,
            // so node 0 and weight 2.
            dp = n * (t * p1 - p0) / (t * t - 1.0);
            const double step = p1 / dp;
            t -= step;
            if (std::fabs(step) < 1e-16)
                break;
        }
        (*x)[i] = t;
        (*w)[i] = 2.0 / ((1.0 - t * t) * dp * dp);
    }
}

// Symmetric eigen-decomposition by cyclic Jacobi rotations: a (n x n, row
// major) is destroyed, values receive the eigenvalues and vectors the
// eigenvectors as columns.
void JacobiEigen(int n, std::vector<double> a, std::vector<double>* values,
                 std::vector<double>* vectors) {
    std::vector<double>& v = *vectors;
    v.assign(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        v[i * n + i] = 1.0;
    // Stops once the squared off-diagonal sum falls below an absolute 1e-30, or after 100 sweeps.
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q)
                off += a[p * n + q] * a[p * n + q];
        if (off < 1e-30)
            break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (std::fabs(apq) < 1e-300)
                    continue;
                // t is the smaller root of t^2 + 2 theta t - 1 = 0, so |t| <= 1 and the rotation
                // angle stays within 45 degrees, which keeps the update stable.
                const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                // Column update followed by row update gives J^T A J; v accumulates J, so its
                // columns become the eigenvectors.
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
                for (int k = 0; k < n; ++k) {
                    const double vkp = v[k * n + p], vkq = v[k * n + q];
                    v[k * n + p] = c * vkp - s * vkq;
                    v[k * n + q] = s * vkp + c * vkq;
                }
            }
    }
    // Eigenvalues are the diagonal in unsorted order; values[c] belongs to column c of vectors.
    values->resize(n);
    for (int i = 0; i < n; ++i)
        (*values)[i] = a[i * n + i];
}

// A fixed spread of directions (a small linear congruential sequence, so
// the table is the same on every build).
std::vector<std::array<double, 3>> Directions(int count) {
    std::vector<std::array<double, 3>> out;
    // Fixed seed, so Degree finds the same directions and hence the same basis on every run.
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits divided by 2^53 give a double in [0, 1).
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    while (static_cast<int>(out.size()) < count) {
        // Uniform z in [-1, 1] with a uniform azimuth is uniform on the sphere.
        const double z = 2.0 * next() - 1.0, a = 2.0 * pi * next();
        const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
        out.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    return out;
}

// Coefficient vector (size 2l + 1) of f o Rz(phi) for f with the given
// coefficients: cos' = A cos(m phi) - B sin(m phi), sin' = A sin + B cos.
void RotateZ(int l, const std::vector<double>& in, double phi, std::vector<double>* out) {
    // Uses RealHarmonics' layout: cos terms at [0..l], sin terms at [l+1..2l]; m = 0 is unchanged
    // by a z rotation.
    out->assign(2 * l + 1, 0.0);
    (*out)[0] = in[0];
    for (int m = 1; m <= l; ++m) {
        const double A = in[m], B = in[l + m];
        const double c = std::cos(m * phi), s = std::sin(m * phi);
        (*out)[m] = A * c - B * s;
        (*out)[l + m] = A * s + B * c;
    }
}

void WriteInt(std::FILE* f, int32_t v) {
    // Low byte first, independent of host byte order.
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

bool ReadInt(std::FILE* f, int32_t* v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    *v =
        static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

constexpr char kMagic[8] = {'T', 'L', 'M', 'N', 'T', 'A', 'B', '1'};
// 19^3 = 6859 values per function.
constexpr int kGridSize = kGridPoints * kGridPoints * kGridPoints;

} // namespace

int CubicCount(int l) {
    // The count table covers even degrees 4 to 34; example l = 12 gives index 4 and 2 harmonics.
    if (l < 4 || l % 2 != 0 || l > 34)
        return 0;
    return kCubicCounts[(l - 4) / 2];
}

int SampleCount(int l) {
    return l >= 0 && l % 2 == 0 ? l / 2 + 1 : 0;
}

void RealHarmonics(int lmax, const double v[3], std::vector<std::vector<double>>* out) {
    // For a unit vector t = cos(theta) and u = sin(theta); at the poles u = 0 and every m > 0 term
    // vanishes, so psi = 0 is harmless there.
    const double t = v[2];
    const double u = std::sqrt(std::max(0.0, v[0] * v[0] + v[1] * v[1]));
    const double psi = u > 0.0 ? std::atan2(v[1], v[0]) : 0.0;
    // Normalised associated Legendre functions p[l][m] (mean square of
    // p cos(m psi) over the sphere 1), by the usual stable recurrences.
    std::vector<std::vector<double>> p(lmax + 1, std::vector<double>(lmax + 1, 0.0));
    p[0][0] = 1.0;
    // Diagonal seed p[m][m] from p[m-1][m-1]; the m = 1 factor differs because m = 0 carries no
    // cos factor to average.
    for (int m = 1; m <= lmax; ++m)
        p[m][m] = (m == 1 ? std::sqrt(3.0) : std::sqrt((2.0 * m + 1.0) / (2.0 * m))) * u *
                  p[m - 1][m - 1];
    for (int m = 0; m < lmax; ++m)
        p[m + 1][m] = std::sqrt(2.0 * m + 3.0) * t * p[m][m];
    for (int m = 0; m <= lmax; ++m)
        for (int l = m + 2; l <= lmax; ++l) {
            // Recurrence upward in l at fixed m, reading the two rows below.
            const double a = std::sqrt((2.0 * l - 1.0) * (2.0 * l + 1.0) / ((l - m) * (l + m)));
            const double b = std::sqrt((2.0 * l + 1.0) * (l + m - 1.0) * (l - m - 1.0) /
                                       ((l - m) * (l + m) * (2.0 * l - 3.0)));
            p[l][m] = a * t * p[l - 1][m] - b * p[l - 2][m];
        }
    out->assign(lmax + 1, {});
    for (int l = 0; l <= lmax; ++l) {
        std::vector<double>& row = (*out)[l];
        row.assign(2 * l + 1, 0.0);
        row[0] = p[l][0];
        for (int m = 1; m <= l; ++m) {
            row[m] = p[l][m] * std::cos(m * psi);
            row[l + m] = p[l][m] * std::sin(m * psi);
        }
    }
}

Degree::Degree(int l) : l_(l) {
    // Odd degrees and l < 4 leave cubic_ empty, so cubicCount() is 0.
    if (l < 4 || l % 2 != 0)
        return;
    // Candidates: cos(m psi) P_l^m with m = 0, 4, 8, ... are invariant under
    // the 4-fold axis z and the 2-fold axis x. The cubic ones among their
    // combinations are those the 3-fold axis [111] (x, y, z) -> (y, z, x)
    // leaves unchanged: the null space of the difference sampled at more
    // directions than unknowns.
    std::vector<int> ms;
    // Example l = 4: ms = {0, 4}, k = 2, sampled at 8k + 16 = 32 directions.
    for (int m = 0; m <= l; m += 4)
        ms.push_back(m);
    const int k = static_cast<int>(ms.size());
    std::vector<double> gram(k * k, 0.0);
    std::vector<std::vector<double>> y, yr;
    for (const auto& d : Directions(8 * k + 16)) {
        // r is d under the cyclic permutation (x, y, z) -> (y, z, x).
        const double r[3] = {d[1], d[2], d[0]};
        RealHarmonics(l, d.data(), &y);
        RealHarmonics(l, r, &yr);
        std::vector<double> row(k);
        for (int i = 0; i < k; ++i)
            row[i] = y[l][ms[i]] - yr[l][ms[i]];
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                gram[i * k + j] += row[i] * row[j];
    }
    std::vector<double> values, vectors;
    double trace = 0.0;
    for (int i = 0; i < k; ++i)
        trace += gram[i * k + i];
    JacobiEigen(k, gram, &values, &vectors);
    std::vector<std::vector<double>> nullBasis;
    for (int c = 0; c < k; ++c)
        if (values[c] < 1e-10 * trace) {
            std::vector<double> b(k);
            for (int i = 0; i < k; ++i)
                b[i] = vectors[i * k + c];
            nullBasis.push_back(b);
        }
    // Canonical basis: project the candidates in order of m and
    // orthogonalise against those already taken.
    std::vector<std::vector<double>> chosen;
    for (int g = 0; g < k && chosen.size() < nullBasis.size(); ++g) {
        // w = P e_g, the projection of candidate g onto the null space; P does not depend on the
        // eigenvectors' arbitrary signs or basis, so the chosen basis is fixed by the candidates
        // alone.
        std::vector<double> w(k, 0.0);
        for (const auto& b : nullBasis)
            for (int i = 0; i < k; ++i)
                w[i] += b[g] * b[i];
        for (const auto& c : chosen) {
            double dot = 0.0;
            for (int i = 0; i < k; ++i)
                dot += c[i] * w[i];
            for (int i = 0; i < k; ++i)
                w[i] -= dot * c[i];
        }
        double norm = 0.0;
        for (double x : w)
            norm += x * x;
        norm = std::sqrt(norm);
        // A candidate already spanned by earlier choices leaves almost nothing and is skipped.
        if (norm < 1e-6)
            continue;
        for (double& x : w)
            x /= norm;
        chosen.push_back(w);
    }
    for (const auto& c : chosen) {
        std::vector<double> full(l + 1, 0.0);
        // Coefficients go to the m = 0, 4, 8 slots; every other slot stays zero.
        for (int i = 0; i < k; ++i)
            full[ms[i]] = c[i];
        cubic_.push_back(full);
    }
}

std::vector<double> Degree::RotationX(double Phi) const {
    const int l = l_, n = 2 * l + 1;
    std::vector<double> nodes, weights;
    // l + 1 Gauss nodes integrate polynomials in z of degree up to 2l + 1, and 2l + 2 equally
    // spaced psi points integrate trigonometric terms of order up to 2l, so the products of two
    // degree-l harmonics are integrated exactly.
    GaussLegendre(l + 1, &nodes, &weights);
    const int nPsi = 2 * l + 2;
    const double c = std::cos(Phi), s = std::sin(Phi);
    std::vector<double> matrix(n * n, 0.0);
    std::vector<std::vector<double>> y, yr;
    for (size_t a = 0; a < nodes.size(); ++a) {
        const double z = nodes[a], r = std::sqrt(std::max(0.0, 1.0 - z * z));
        for (int b = 0; b < nPsi; ++b) {
            const double psi = 2.0 * pi * b / nPsi;
            const double v[3] = {r * std::cos(psi), r * std::sin(psi), z};
            // rv is v rotated about x by Phi.
            const double rv[3] = {v[0], c * v[1] + s * v[2], -s * v[1] + c * v[2]};
            RealHarmonics(l, v, &y);
            RealHarmonics(l, rv, &yr);
            // Mean over the sphere: the weights sum to 2, the psi points to nPsi.
            const double w = weights[a] / (2.0 * nPsi);
            for (int j = 0; j < n; ++j) {
                const double yj = w * y[l][j];
                // Skips the terms that vanish exactly, such as the sin entries at psi = 0.
                if (yj == 0.0)
                    continue;
                for (int i = 0; i < n; ++i)
                    matrix[j * n + i] += yj * yr[l][i];
            }
        }
    }
    return matrix;
}

namespace {

// T(l, mu, nu) for all mu, nu at one orientation, from the rotation about
// x already computed for its Phi.
void EvaluateWith(int l, const std::vector<std::vector<double>>& cubic,
                  const std::vector<double>& rx, double phi1, double phi2,
                  std::vector<double>* values) {
    const int n = 2 * l + 1, nSample = l / 2 + 1;
    values->assign(cubic.size() * nSample, 0.0);
    std::vector<double> full(n, 0.0), u, v(n);
    for (size_t mu = 0; mu < cubic.size(); ++mu) {
        std::fill(full.begin(), full.end(), 0.0);
        // The cubic functions have only cos coefficients, so the sin slots stay zero.
        for (int m = 0; m <= l; ++m)
            full[m] = cubic[mu][m];
        RotateZ(l, full, phi2, &u);
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += rx[j * n + i] * u[i];
            v[j] = sum;
        }
        for (int nu = 1; nu <= nSample; ++nu) {
            // Only the even-m cos component of Y_l^nu is needed; after a z rotation by phi1 it is
            // the cos formula of RotateZ. Example nu = 1 gives m = 0, so the value is v[0] for any
            // phi1.
            const int m = 2 * (nu - 1);
            const double cosPart = v[m], sinPart = m == 0 ? 0.0 : v[l + m];
            (*values)[mu * nSample + nu - 1] =
                cosPart * std::cos(m * phi1) - sinPart * std::sin(m * phi1);
        }
    }
}

} // namespace

void Degree::Evaluate(double phi1, double Phi, double phi2, std::vector<double>* values) const {
    // Degrees to radians; RotationX is rebuilt on each call, and EvaluateRotated avoids that when
    // Phi repeats.
    const double d = pi / 180.0;
    EvaluateWith(l_, cubic_, RotationX(Phi * d), phi1 * d, phi2 * d, values);
}

void Degree::EvaluateRotated(const std::vector<double>& rotationX, double phi1, double phi2,
                             std::vector<double>* values) const {
    EvaluateWith(l_, cubic_, rotationX, phi1, phi2, values);
}

const Table::Function* Table::Find(int l, int mu, int nu) const {
    // Linear search; nullptr when the triple is absent.
    for (const Function& f : functions)
        if (f.l == l && f.mu == mu && f.nu == nu)
            return &f;
    return nullptr;
}

Table MakeTable(int lmax) {
    Table table;
    table.lmax = lmax;
    const double d = pi / 180.0;
    for (int l = 4; l <= lmax; l += 2) {
        const Degree degree(l);
        const int nCubic = degree.cubicCount(), nSample = degree.sampleCount();
        // This degree's functions start here, added mu-major in the same order as EvaluateWith's
        // output, so entry q of values belongs to functions[first + q].
        const size_t first = table.functions.size();
        for (int mu = 1; mu <= nCubic; ++mu)
            for (int nu = 1; nu <= nSample; ++nu) {
                Table::Function f;
                f.l = l, f.mu = mu, f.nu = nu;
                f.values.assign(kGridSize, 0.0f);
                table.functions.push_back(std::move(f));
            }
        std::vector<double> values;
        for (int iPhi = 0; iPhi < kGridPoints; ++iPhi) {
            // One rotation matrix per Phi serves all 361 (phi1, phi2) pairs.
            const std::vector<double> rx = degree.RotationX(5.0 * iPhi * d);
            std::vector<std::vector<double>> cubic;
            for (int mu = 1; mu <= nCubic; ++mu)
                cubic.push_back(degree.Cubic(mu));
            for (int i2 = 0; i2 < kGridPoints; ++i2)
                for (int i1 = 0; i1 < kGridPoints; ++i1) {
                    EvaluateWith(l, cubic, rx, 5.0 * i1 * d, 5.0 * i2 * d, &values);
                    // Index [i2][iPhi][i1]; example i2 = 1, iPhi = 0, i1 = 0 gives cell 361.
                    const int cell = (i2 * kGridPoints + iPhi) * kGridPoints + i1;
                    for (size_t q = 0; q < values.size(); ++q)
                        table.functions[first + q].values[cell] = static_cast<float>(values[q]);
                }
        }
    }
    return table;
}

bool WriteTable(const std::string& path, const Table& table) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(kMagic, 1, sizeof kMagic, f);
    WriteInt(f, table.lmax);
    WriteInt(f, kGridPoints);
    WriteInt(f, static_cast<int32_t>(table.functions.size()));
    for (const Table::Function& fn : table.functions) {
        WriteInt(f, fn.l);
        WriteInt(f, fn.mu);
        WriteInt(f, fn.nu);
        for (float x : fn.values) {
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            // Float bits go through WriteInt, so they are stored little-endian like the header.
            WriteInt(f, static_cast<int32_t>(bits));
        }
    }
    // ferror catches failed writes from any earlier fwrite; the result is false if either it or
    // fclose fails.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

bool ReadTable(const std::string& path, Table* table) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // Everything is read into t, so *table changes only when every check passes.
    Table t;
    bool ok = false;
    do {
        char magic[8];
        int32_t lmax = 0, points = 0, count = 0;
        if (std::fread(magic, 1, 8, f) != 8 || std::memcmp(magic, kMagic, 8) != 0)
            break;
        if (!ReadInt(f, &lmax) || !ReadInt(f, &points) || !ReadInt(f, &count))
            break;
        if (lmax < 4 || lmax > kMaxDegree || lmax % 2 != 0 || points != kGridPoints)
            break;
        int expected = 0;
        // The expected count comes from the per-degree counts, which also fix the order checked
        // below.
        for (int l = 4; l <= lmax; l += 2)
            expected += CubicCount(l) * SampleCount(l);
        if (count != expected)
            break;
        t.lmax = lmax;
        bool good = true;
        for (int l = 4; l <= lmax && good; l += 2)
            for (int mu = 1; mu <= CubicCount(l) && good; ++mu)
                for (int nu = 1; nu <= SampleCount(l) && good; ++nu) {
                    Table::Function fn;
                    int32_t fl, fmu, fnu;
                    // Each function header must match the next (l, mu, nu) in MakeTable's order.
                    if (!ReadInt(f, &fl) || !ReadInt(f, &fmu) || !ReadInt(f, &fnu) || fl != l ||
                        fmu != mu || fnu != nu) {
                        good = false;
                        break;
                    }
                    fn.l = l, fn.mu = mu, fn.nu = nu;
                    fn.values.resize(kGridSize);
                    for (float& x : fn.values) {
                        int32_t bits;
                        if (!ReadInt(f, &bits)) {
                            good = false;
                            break;
                        }
                        std::memcpy(&x, &bits, 4);
                        // A single non-finite value rejects the whole file.
                        if (!std::isfinite(x)) {
                            good = false;
                            break;
                        }
                    }
                    t.functions.push_back(std::move(fn));
                }
        ok = good;
    } while (false);
    // Reached on every path after a successful open, so the file is always closed.
    std::fclose(f);
    if (ok)
        *table = std::move(t);
    return ok;
}

} // namespace harmonics
