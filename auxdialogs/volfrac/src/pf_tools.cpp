// Turned pole figures and pole figures of orientation samples.
#include "volfrac/pf_tools.h"

#include <cmath>

#include "orimath/constants.h"
#include "orimath/orientation.h"
#include "orimath/ranges.h"

namespace volfrac {
namespace {

using orimath::kDegToRad;

// Starts from the identity and writes a 2x2 block into the other two axes, turning
// counter-clockwise about the given axis; axis 2 at 90 degrees maps x to y.
void Rotation(int axis, double degrees, double r[3][3]) {
    const double c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = i == j ? 1.0 : 0.0;
    r[a][a] = c;
    r[a][b] = -s;
    r[b][a] = s;
    r[b][b] = c;
}

// (alpha, beta) in degrees of a unit vector, folded onto the upper
// hemisphere.
void ToAngles(double v[3], double* alpha, double* beta) {
    // A vector below the equator is replaced by its antipode; std::min keeps rounding above 1 out
    // of acos.
    if (v[2] < 0)
        v[0] = -v[0], v[1] = -v[1], v[2] = -v[2];
    *alpha = std::acos(std::min(1.0, v[2])) / kDegToRad;
    double b = std::atan2(v[1], v[0]) / kDegToRad;
    if (b < 0)
        b += 360.0;
    *beta = b;
}

double Sample(const orimath::Grid2<double>& g, double res, double alpha, double beta) {
    const int nA = g.alphaCount(), nB = g.betaCount();
    double fa = alpha / res, fb = beta / res;
    // Indices are clamped to nA - 2 and nB - 2 so that ia + 1 and ib + 1 stay in range, and t is
    // clamped to 0..1. At alpha 90 the index is nA - 2 with ta = 1, which reads the last row; beta
    // near 360 reads the last column, which repeats beta 0.
    int ia = std::min(nA - 2, std::max(0, int(std::floor(fa))));
    int ib = std::min(nB - 2, std::max(0, int(std::floor(fb))));
    const double ta = std::min(1.0, std::max(0.0, fa - ia));
    const double tb = std::min(1.0, std::max(0.0, fb - ib));
    return (1 - ta) * ((1 - tb) * g[ia][ib] + tb * g[ia][ib + 1]) +
           ta * ((1 - tb) * g[ia + 1][ib] + tb * g[ia + 1][ib + 1]);
}

} // namespace

orimath::Grid2<double> RotatePoleFigure(const orimath::Grid2<double>& in, double res, double rotRD,
                                        double rotTD, double rotND) {
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    // Grids whose shape does not match res, or that have fewer than two alpha rows, give the empty
    // grid.
    if (nA < 2 || in.alphaCount() != nA || in.betaCount() != nB)
        return {};
    double rx[3][3], ry[3][3], rz[3][3], t[3][3], r[3][3];
    Rotation(0, rotRD, rx);
    Rotation(1, rotTD, ry);
    Rotation(2, rotND, rz);
    MulMatrix(ry, rx, t);
    MulMatrix(rz, t, r); // R = Rz * Ry * Rx: RD turn first
    orimath::Grid2<double> out({.alpha = nA, .beta = nB}, 0.0);
    for (int i = 0; i < nA; ++i)
        for (int j = 0; j < nB; ++j) {
            const double a = i * res * kDegToRad, b = j * res * kDegToRad;
            const double d[3] = {std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a)};
            // The value at d is the one that stood at R^T d.
            double s[3];
            // Indexing r by column forms R^T d without building the transpose.
            for (int k = 0; k < 3; ++k)
                s[k] = r[0][k] * d[0] + r[1][k] * d[1] + r[2][k] * d[2];
            double alpha, beta;
            ToAngles(s, &alpha, &beta);
            out[i][j] = Sample(in, res, alpha, beta);
        }
    return out;
}

orimath::Grid2<double> SamplePoleFigure(const std::vector<std::array<double, 3>>& orientations,
                                        const double hkl[3], int crystalType,
                                        const double lattice[6], double res) {
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    double normal[3], poles[24][3];
    int count = 0;
    if (nA < 2 || !GetPlaneNormal(hkl, crystalType, lattice, normal) ||
        !GetSymmetricPoles(normal, crystalType, lattice, poles, &count) || count <= 0)
        return {};
    // The last grid column repeats beta 0, so counts keep only the distinct columns.
    const int columns = nB - 1; // beta 360 is beta 0
    std::vector<double> counts(size_t(nA) * columns, 0.0);
    double total = 0;
    for (const auto& e : orientations) {
        double g[3][3];
        Gmatrix(e.data(), g);
        for (int p = 0; p < count; ++p) {
            // Sample frame: g^T h.
            double v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = g[0][k] * poles[p][0] + g[1][k] * poles[p][1] + g[2][k] * poles[p][2];
            double alpha, beta;
            ToAngles(v, &alpha, &beta);
            // Alpha is rounded to the nearest row and kept within the last row.
            const int ia = std::min(nA - 1, int(std::lround(alpha / res)));
            // Beta near 360 rounds to the value columns, and the modulo folds it onto column 0.
            const int ib = int(std::lround(beta / res)) % columns;
            counts[size_t(ia) * columns + ib] += 1;
            total += 1;
        }
    }
    orimath::Grid2<double> out({.alpha = nA, .beta = nB}, 0.0);
    // When no pole was counted the grid stays all zeros rather than dividing by zero.
    if (total <= 0)
        return out;
    const double step = res * kDegToRad;
    for (int i = 0; i < nA; ++i) {
        const double lo = std::max(0.0, (i - 0.5) * res) * kDegToRad;
        const double hi = std::min(90.0, (i + 0.5) * res) * kDegToRad;
        // At 5 degrees, row 1 spans 2.5 to 7.5 degrees; row 0 and the last row get half bands
        // because lo and hi are clamped to 0 and 90.
        const double band = std::cos(lo) - std::cos(hi); // ring area / (2 pi)
        if (i == 0) {
            double ring = 0;
            for (int j = 0; j < columns; ++j)
                ring += counts[j];
            // The upper hemisphere has area 2 pi, so band is the centre cap's share of it; the
            // value is the count share of the cap divided by its area share.
            const double v = ring / total / band;
            for (int j = 0; j < nB; ++j)
                out[0][j] = v;
            continue;
        }
        // A cell covers band times step steradians, which is this share of the hemisphere's 2 pi.
        const double cellShare = band * step / (2 * orimath::kPi);
        for (int j = 0; j < columns; ++j)
            out[i][j] = counts[size_t(i) * columns + j] / total / cellShare;
        // The repeated beta-360 column copies column 0 so the grid closes on itself.
        out[i][nB - 1] = out[i][0];
    }
    return out;
}

} // namespace volfrac
