#pragma once
// Drawing orientations from an ODF on its own grid with a job's seeded
// generator, and turning them by the orthorhombic sample operators.
#include <algorithm>
#include <cmath>
#include <vector>

#include "orimath/constants.h"
#include "orimath/misorientation.h"
#include "orimath/seeded_random.h"

namespace calcjobs::gbcd {

// The ODF region a grid covers: phi1 0..(n1-1) res, Phi 0..(n-1) res, phi2
// 0..(n2-1) res, with values odf[i2][iPhi][i1]. The reduced regions of the
// suite are whole fundamental regions (or whole multiples of them) of the
// crystal symmetry, so orientations drawn with a density proportional to
// the ODF over this box follow the texture.
//
// The ODF is constant on each grid cell (grid point i covers the angles
// whose trunc((res/2 + angle)/res) is i, as the rejection rule of the
// library's GetOneRandOri reads it), so the density is drawn in two steps
// with exactly the same result as that rejection rule: a cell with
// probability f x (its volume, uniform in phi1, cos Phi and phi2), by
// Walker's alias method (one uniform value, two table reads), then a point
// uniform in the cell. No draw is rejected, however peaked the ODF.
struct OdfSampler {
    double* const* const* odf = nullptr;
    int n1 = 0, n = 0, n2 = 0;
    double res = 5;
    bool sampleOps = false;   // the box covers phi1 0..90 only: turn each draw
    long maxDraws = 20000000; // fibre mode: draws per orientation

    // Cell c = (i2 * n + i) * n1 + i1.
    std::vector<double> prob;
    std::vector<int> alias;
    std::vector<double> lo1, hi1, loC, hiC, lo2, hi2; // cell bounds (cos Phi for Phi)

    static void Bounds(int count, double res, std::vector<double>* lo, std::vector<double>* hi) {
        const double top = (count - 1) * res;
        lo->resize(count);
        hi->resize(count);
        for (int i = 0; i < count; ++i) {
            (*lo)[i] = std::max(0.0, (i - 0.5) * res);
            (*hi)[i] = std::min(top, (i + 0.5) * res);
        }
    }

    // Builds the tables; false when no cell has a positive value.
    bool Prepare() {
        Bounds(n1, res, &lo1, &hi1);
        Bounds(n2, res, &lo2, &hi2);
        std::vector<double> loP, hiP;
        Bounds(n, res, &loP, &hiP);
        loC.resize(n);
        hiC.resize(n);
        for (int i = 0; i < n; ++i) {
            // cos decreases with Phi: the cell spans cos(hi)..cos(lo).
            loC[i] = std::cos(hiP[i] * orimath::kDegToRad);
            hiC[i] = std::cos(loP[i] * orimath::kDegToRad);
        }
        const size_t cells = static_cast<size_t>(n1) * n * n2;
        std::vector<double> w(cells);
        double total = 0;
        for (int i2 = 0; i2 < n2; ++i2)
            for (int i = 0; i < n; ++i)
                for (int i1 = 0; i1 < n1; ++i1) {
                    const double f = odf[i2][i][i1];
                    const double v = (hi1[i1] - lo1[i1]) * (hiC[i] - loC[i]) * (hi2[i2] - lo2[i2]);
                    const double x = f > 0 && std::isfinite(f) ? f * v : 0.0;
                    w[(static_cast<size_t>(i2) * n + i) * n1 + i1] = x;
                    total += x;
                }
        if (!(total > 0) || !std::isfinite(total))
            return false;
        // Vose's construction: deterministic for a given ODF.
        prob.assign(cells, 0.0);
        alias.assign(cells, 0);
        std::vector<int> small, large;
        for (size_t c = 0; c < cells; ++c) {
            w[c] *= static_cast<double>(cells) / total;
            (w[c] < 1 ? small : large).push_back(static_cast<int>(c));
        }
        while (!small.empty() && !large.empty()) {
            const int s = small.back(), l = large.back();
            small.pop_back();
            prob[s] = w[s];
            alias[s] = l;
            w[l] = (w[l] + w[s]) - 1;
            if (w[l] < 1) {
                large.pop_back();
                small.push_back(l);
            }
        }
        for (int c : large)
            prob[c] = 1, alias[c] = c;
        for (int c : small) // left over only by rounding
            prob[c] = 1, alias[c] = c;
        return true;
    }

    // An orientation with probability proportional to the ODF.
    void DrawInBox(orimath::SeededRandom& rng, double e[3]) const {
        const double x = rng.Uniform() * static_cast<double>(prob.size());
        size_t c = static_cast<size_t>(x);
        if (c >= prob.size())
            c = prob.size() - 1;
        if (x - static_cast<double>(c) >= prob[c])
            c = static_cast<size_t>(alias[c]);
        const int i1 = static_cast<int>(c % n1);
        const int i = static_cast<int>((c / n1) % n);
        const int i2 = static_cast<int>(c / n1 / n);
        e[0] = lo1[i1] + (hi1[i1] - lo1[i1]) * rng.Uniform();
        const double cosPhi = loC[i] + (hiC[i] - loC[i]) * rng.Uniform();
        e[1] = std::acos(cosPhi > 1 ? 1 : (cosPhi < -1 ? -1 : cosPhi)) * orimath::kRadToDeg;
        e[2] = lo2[i2] + (hi2[i2] - lo2[i2]) * rng.Uniform();
    }

    // The sample operator choice, after a draw.
    void Turn(orimath::SeededRandom& rng, double e[3]) const {
        if (sampleOps)
            ApplySampleOperator(rng.Below(4), e);
    }

    void Draw(orimath::SeededRandom& rng, double e[3]) const {
        DrawInBox(rng, e);
        Turn(rng, e);
    }

    // The same among orientations whose pole lies within the fibre's
    // tolerance of ND (CompareFiberAxis with the poles computed once); false
    // when none of maxDraws draws passed. The sample operators keep ND or
    // turn it to -ND, which the fibre test does not tell apart, so they are
    // applied after the test.
    bool DrawNearFibre(orimath::SeededRandom& rng, const double hkl[3], int type,
                       const double lattice[6], double tolerance, int count, double poles[24][3],
                       double e[3]) const {
        for (long k = 0; k < maxDraws; ++k) {
            DrawInBox(rng, e);
            if (CompareFiberAxis(e, hkl, type, lattice, tolerance, 0, &count, poles)) {
                Turn(rng, e);
                return true;
            }
        }
        return false;
    }

    // The four proper rotations of orthorhombic sample symmetry (identity,
    // 180 degrees about ND, RD, TD) acting on an orientation g as g * S, in
    // Bunge angles (g = Z(phi2) X(Phi) Z(phi1)): Z(180) adds 180 to phi1;
    // X(180) gives (180 - phi1, 180 - Phi, phi2 + 180); Y(180) = Z(180) X(180).
    static void ApplySampleOperator(int op, double e[3]) {
        switch (op) {
        case 1:
            e[0] += 180;
            break;
        case 2:
            e[0] = 180 - e[0];
            e[1] = 180 - e[1];
            e[2] += 180;
            break;
        case 3:
            e[0] = -e[0];
            e[1] = 180 - e[1];
            e[2] += 180;
            break;
        default:
            break;
        }
    }
};

} // namespace calcjobs::gbcd
