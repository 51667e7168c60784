/*
 * Turns a histogram of cubic orientations into an ODF on a 5 degree grid.
 * SimpleVolHist_SymIntenHist runs first: it copies the counts, clears hist, and adds each cell's
 * count at its centre to the cells of all equivalents inside the open box, weighted by its Phi
 * band, rewriting hist as [phi1][Phi][phi2]. ODH2ODF then hands that hist to ODH2ODFWithCorners,
 * which averages cells onto grid points, averages trilinear interpolation over the equivalents,
 * fills gaps along Phi, equalises edges and corners, normalises, and returns a new
 * [phi2][Phi][phi1] tree. The two calls must come in that order on the same hist.
 */
#include "oxidekin/oxidekin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orimath/arrays.h"
#include "orimath/symmetry.h"

namespace oxidekin {
namespace {

// kPoints is kCells + 1: a grid point lies on each cell boundary, including 0 and 90.
constexpr int kCells = 18;
constexpr int kPoints = 19;
constexpr double kStep = 0.08726646261111111; // 5 degrees in radians
constexpr double k85 = 1.4835298643888888;    // 85 degrees in radians
const double kCubicLattice[6] = {1, 1, 1, 90, 90, 90};

// Each of the eight 0/-1 combinations appears once, so a grid point averages the 2 x 2 x 2 cells
// that meet at it.
const CornerOffset kEightCorners[8] = {{0, 0, 0},  {0, 0, -1},  {0, -1, 0},  {0, -1, -1},
                                       {-1, 0, 0}, {-1, 0, -1}, {-1, -1, 0}, {-1, -1, -1}};

// Open interval: an angle of exactly 90 would give cell index 18, one past the last cell, and
// angles on the faces are left out.
bool Inside(double a) {
    return a > 0.0 && a < 90.0;
}

// Trilinear interpolation of the corner grid at an orientation inside the box.
double Interpolate(double*** c, double phi1, double Phi, double phi2) {
    // The min clamps the cell to 17, so at 90 degrees p = 17 and f = (90 - 85) * 0.2 = 1, reading
    // grid point 18; 12.5 degrees gives p = 2, f = 0.5.
    int p = static_cast<int>(phi1 * 0.19999998);
    int q = static_cast<int>(Phi * 0.19999998);
    int r = static_cast<int>(phi2 * 0.19999998);
    p = std::min(p, kCells - 1), q = std::min(q, kCells - 1), r = std::min(r, kCells - 1);
    const double f = (phi1 - 5.0 * p) * 0.2, e = (Phi - 5.0 * q) * 0.2, d = (phi2 - 5.0 * r) * 0.2;
    double sum = 0.0;
    // The eight weights sum to 1, so a constant grid interpolates to that constant.
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int g = 0; g < 2; ++g)
                sum += (a ? f : 1 - f) * (b ? e : 1 - e) * (g ? d : 1 - d) * c[p + a][q + b][r + g];
    return sum;
}

} // namespace

// Example: (10, 200, 30) reflects Phi to 160 with phi1 190, phi2 210; phi2 reduces to 30; phi1
// above 180 gives (10, 20, 60).
void FoldIntoCubicBox(double* phi1, double* Phi, double* phi2) {
    auto mod360 = [](double x) {
        x = std::fmod(x, 360.0);
        return x < 0 ? x + 360.0 : x;
    };
    double a = *phi1, b = mod360(*Phi), c = *phi2;
    if (b > 180.0) {
        b = 360.0 - b;
        a += 180.0;
        c += 180.0;
    }
    c = mod360(c);
    a = mod360(a);
    // Brings phi2 into (0, 90]; 0 and 90 themselves stay.
    while (c > 90.0)
        c -= 90.0;
    // Each later reflection changes phi1 or Phi and also maps phi2 to 90 - phi2.
    if (a > 180.0) {
        b = 180.0 - b;
        a -= 180.0;
        c = 90.0 - c;
    }
    if (b > 90.0) {
        b = 180.0 - b;
        c = 90.0 - c;
    }
    if (a > 90.0) {
        a = 180.0 - a;
        c = 90.0 - c;
    }
    *phi1 = a, *Phi = b, *phi2 = c;
}

double*** ODH2ODFWithCorners(double*** h, const CornerOffset corners[8]) {
    if (!h)
        return nullptr;
    double*** c = AllocMem3D(kPoints, kPoints, kPoints);
    if (!c)
        return nullptr;
    double*** w = AllocMem3D(kPoints, kPoints, kPoints);
    // c is freed so a failed second allocation leaks nothing.
    if (!w) {
        FreeMem3D(c, kPoints, kPoints, kPoints);
        return nullptr;
    }
    // Corner values: the mean of the cells around each grid point, the
    // indices beyond the box taken from their symmetric cells.
    for (int i = 0; i < kPoints; ++i)
        for (int j = 0; j < kPoints; ++j)
            for (int k = 0; k < kPoints; ++k) {
                double sum = 0.0;
                for (int n = 0; n < 8; ++n) {
                    // phi2 wraps around with period 18 cells: -1 reads cell 17 and 18 reads cell
                    // 0.
                    int t = k + corners[n].dk;
                    if (t == -1)
                        t = 17;
                    else if (t == 18)
                        t = 0;
                    int m = i + corners[n].di;
                    // Beyond the phi1 or Phi range the edge cell is read with phi2 mirrored (17 -
                    // t); when both are out of range the two mirrors cancel.
                    if (m == -1 || m == 18) {
                        m = m == -1 ? 0 : 17;
                        t = 17 - t;
                    }
                    int g = j + corners[n].dj;
                    if (g == -1 || g == 18) {
                        g = g == -1 ? 0 : 17;
                        t = 17 - t;
                    }
                    sum += h[m][g][t];
                }
                c[i][j][k] = 0.125 * sum;
            }
    // Symmetrised interpolation: the mean over the equivalents inside the
    // box (Phi above 10 degrees, where the cells are not too thin).
    std::vector<char> defined(kPoints * kPoints * kPoints, 0);
    double eq[96][3];
    for (int i = 0; i < kPoints; ++i)
        for (int j = 0; j < kPoints; ++j)
            for (int k = 0; k < kPoints; ++k) {
                double euler[3] = {5.0 * i, 5.0 * j, 5.0 * k};
                int count = 0;
                double sum = 0.0;
                int kept = 0;
                // If GetSO fails, kept stays 0 and the point is left undefined, to be filled
                // below.
                if (GetSO(euler, eq, &count, 0, kCubicLattice, 1))
                    for (int e = 0; e < count; ++e) {
                        const double p1 = eq[e][0], P = eq[e][1], p2 = eq[e][2];
                        // Stricter than Inside for Phi: equivalents at or below 10 degrees are
                        // skipped.
                        if (!Inside(p1) || !(P > 10.0 && P < 90.0) || !Inside(p2))
                            continue;
                        sum += Interpolate(c, p1, P, p2);
                        ++kept;
                    }
                w[i][j][k] = kept > 0 ? sum / kept : 0.0;
                defined[(i * kPoints + j) * kPoints + k] = kept > 0;
            }
    // A point without an equivalent inside takes the value of the nearest
    // point along Phi that has one.
    for (int i = 0; i < kPoints; ++i)
        for (int k = 0; k < kPoints; ++k)
            for (int j = 0; j < kPoints; ++j) {
                if (defined[(i * kPoints + j) * kPoints + k])
                    continue;
                // Searches outward along Phi, trying the larger Phi first at each distance; a
                // column with no defined point keeps its 0.
                for (int d = 1; d < kPoints; ++d) {
                    const int up = j + d, down = j - d;
                    if (up < kPoints && defined[(i * kPoints + up) * kPoints + k]) {
                        w[i][j][k] = w[i][up][k];
                        break;
                    }
                    if (down >= 0 && defined[(i * kPoints + down) * kPoints + k]) {
                        w[i][j][k] = w[i][down][k];
                        break;
                    }
                }
            }
    // Edge and corner averaging.
    for (int i = 1; i <= 17; ++i) {
        // For each interior phi1, the four (Phi, phi2) corners of its slice share their mean.
        const double mean = 0.25 * (w[i][0][0] + w[i][0][18] + w[i][18][0] + w[i][18][18]);
        w[i][0][0] = w[i][0][18] = w[i][18][0] = w[i][18][18] = mean;
    }
    double cornerSum = 0.0;
    for (int a : {0, 18})
        for (int b : {0, 18})
            for (int g : {0, 18})
                cornerSum += w[a][b][g];
    // All eight box corners take the mean of the eight.
    for (int a : {0, 18})
        for (int b : {0, 18})
            for (int g : {0, 18})
                w[a][b][g] = cornerSum / 8.0;
    // Normalisation to mean 1 over the box (shifted up when a value is
    // negative).
    double integral = 0.0, minimum = 1.0;
    for (int j = 0; j < kPoints; ++j) {
        double v;
        // The Phi weight of row j is the cosine difference of the band it spans, a half band at
        // each end, halved below; ai and ak halve the phi1 and phi2 edges, trapezoid fashion.
        if (j == 0)
            v = 1.0 - std::cos(kStep);
        else if (j == 18)
            v = std::cos(k85);
        else
            v = std::cos((j - 1) * kStep) - std::cos((j + 1) * kStep);
        double row = 0.0;
        for (int i = 0; i < kPoints; ++i)
            for (int k = 0; k < kPoints; ++k) {
                const double ai = (i == 0 || i == 18) ? 0.5 : 1.0;
                const double ak = (k == 0 || k == 18) ? 0.5 : 1.0;
                row += ai * ak * w[i][j][k];
                minimum = std::min(minimum, w[i][j][k]);
            }
        integral += 0.5 * v * row;
    }
    // minimum starts at 1 and is capped at 0, so only negative values shift the grid up.
    if (minimum > 0.0)
        minimum = 0.0;
    const double denominator = integral * 0.0030864197530864196 - minimum;
    // A non-positive or non-finite denominator frees both grids and returns null.
    if (!(denominator > 0.0) || !std::isfinite(denominator)) {
        FreeMem3D(c, kPoints, kPoints, kPoints);
        FreeMem3D(w, kPoints, kPoints, kPoints);
        return nullptr;
    }
    // c is reused for the result, written transposed so it is indexed [phi2][Phi][phi1].
    for (int i = 0; i < kPoints; ++i)
        for (int j = 0; j < kPoints; ++j)
            for (int k = 0; k < kPoints; ++k)
                c[k][j][i] = (w[i][j][k] - minimum) / denominator;
    FreeMem3D(w, kPoints, kPoints, kPoints);
    return c;
}

} // namespace oxidekin

extern "C" int SimpleVolHist_SymIntenHist(double*** hist, int mode, int /*extra*/) {
    using namespace oxidekin;
    // Refused before hist is read or changed.
    if (!hist || mode == 4)
        return 0;
    double total = 0.0;
    for (int c = 0; c < kCells; ++c)
        for (int b = 0; b < kCells; ++b)
            for (int a = 0; a < kCells; ++a)
                total += hist[c][b][a];
    // No counts: there is nothing to turn into intensities (and dividing by
    // the band weights would make every cell NaN).
    if (!(total > 0.0) || !std::isfinite(total))
        return 0;
    double*** scratch = AllocMem3D(kCells, kCells, kCells);
    if (!scratch)
        return 0;
    // Each count is copied and its cell zeroed, so redistributed counts add up from 0 and never
    // read a cell already rewritten; input is [phi2][Phi][phi1].
    for (int c = 0; c < kCells; ++c)
        for (int b = 0; b < kCells; ++b)
            for (int a = 0; a < kCells; ++a) {
                scratch[c][b][a] = hist[c][b][a];
                hist[c][b][a] = 0.0;
            }
    double band[kCells];
    for (int b = 0; b < kCells; ++b)
        band[b] = total * (std::cos(b * kStep) - std::cos((b + 1) * kStep)) * 0.009259259259259259;
    double eq[96][3];
    for (int c = 0; c < kCells; ++c)
        for (int b = 0; b < kCells; ++b)
            for (int a = 0; a < kCells; ++a) {
                const double value = scratch[c][b][a];
                if (value == 0.0)
                    continue;
                // The cell centre in degrees, phi1 from a and phi2 from c.
                double euler[3] = {5.0 * a + 2.5, 5.0 * b + 2.5, 5.0 * c + 2.5};
                // In a mode other than 0, the cell's centre is its only equivalent.
                int count = 1;
                if (mode == 0) {
                    if (!GetSO(euler, eq, &count, 0, kCubicLattice, 1))
                        continue;
                } else {
                    eq[0][0] = euler[0], eq[0][1] = euler[1], eq[0][2] = euler[2];
                }
                for (int e = 0; e < count; ++e) {
                    const double p1 = eq[e][0], P = eq[e][1], p2 = eq[e][2];
                    if (!Inside(p1) || !Inside(P) || !Inside(p2))
                        continue;
                    // Inside keeps every index in 0..17; the target is written [phi1][Phi][phi2].
                    const int bandOf = static_cast<int>(P * 0.2);
                    hist[static_cast<int>(p1 * 0.2)][bandOf][static_cast<int>(p2 * 0.2)] +=
                        value / band[bandOf];
                }
            }
    FreeMem3D(scratch, kCells, kCells, kCells);
    return 1;
}

extern "C" double*** ODH2ODF(double*** hist, int mode, int /*ignored*/) {
    // Only mode 0 is offered; other modes allocate nothing.
    if (mode != 0)
        return nullptr;
    return oxidekin::ODH2ODFWithCorners(hist, oxidekin::kEightCorners);
}
