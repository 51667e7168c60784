#pragma once
// Drawing orientations from an ODF on its own grid with a job's seeded
// generator, and turning them by the orthorhombic sample operators.
#include <cmath>

#include "orimath/constants.h"
#include "orimath/misorientation.h"
#include "orimath/seeded_random.h"

namespace calcjobs::gbcd {

// The ODF region a grid covers: phi1 0..(n1-1) res, Phi 0..(n-1) res, phi2
// 0..(n2-1) res, with values odf[i2][iPhi][i1]. The reduced regions of the
// suite are whole fundamental regions (or whole multiples of them) of the
// crystal symmetry, so an orientation drawn uniformly in the box and
// accepted with probability f / fmax follows the ODF.
struct OdfSampler {
    double* const* const* odf = nullptr;
    int n1 = 0, n = 0, n2 = 0;
    double res = 5;
    double fmax = 0;
    double cosMax = -1;       // cos of the largest Phi
    bool sampleOps = false;   // the box covers phi1 0..90 only: turn each draw
    long maxDraws = 20000000; // per orientation

    void Prepare() { cosMax = std::cos((n - 1) * res * orimath::kDegToRad); }

    static int Cell(double angle, double res, int count) {
        const int i = static_cast<int>((res / 2 + angle) / res);
        return i < 0 ? 0 : (i >= count ? count - 1 : i);
    }

    double ValueAt(const double e[3]) const {
        return odf[Cell(e[2], res, n2)][Cell(e[1], res, n)][Cell(e[0], res, n1)];
    }

    // One proposal: u in [0, fmax), then phi1, Phi (uniform in cos Phi), phi2.
    void Propose(orimath::SeededRandom& rng, double* u, double e[3]) const {
        *u = rng.Uniform() * fmax;
        e[0] = rng.Uniform() * (n1 - 1) * res;
        double c = cosMax + (1 - cosMax) * rng.Uniform();
        c = c > 1 ? 1 : (c < -1 ? -1 : c);
        e[1] = std::acos(c) * orimath::kRadToDeg;
        e[2] = rng.Uniform() * (n2 - 1) * res;
    }

    // The sample operator choice, after an accepted draw.
    void Turn(orimath::SeededRandom& rng, double e[3]) const {
        if (sampleOps)
            ApplySampleOperator(rng.Below(4), e);
    }

    // An orientation with probability proportional to the ODF; false when
    // no draw was accepted within maxDraws.
    bool Draw(orimath::SeededRandom& rng, double e[3]) const {
        for (long k = 0; k < maxDraws; ++k) {
            double u;
            Propose(rng, &u, e);
            const double f = ValueAt(e);
            if (f > 0 && u < f) {
                Turn(rng, e);
                return true;
            }
        }
        return false;
    }

    // The same among orientations whose pole lies within the fibre's
    // tolerance of ND (CompareFiberAxis with the poles computed once). The
    // sample operators keep ND or turn it to -ND, which the fibre test does
    // not tell apart, so they are applied after the test.
    bool DrawNearFibre(orimath::SeededRandom& rng, const double hkl[3], int type,
                       const double lattice[6], double tolerance, int count, double poles[24][3],
                       double e[3]) const {
        for (long k = 0; k < maxDraws; ++k) {
            double u;
            Propose(rng, &u, e);
            const double f = ValueAt(e);
            if (f > 0 && u < f &&
                CompareFiberAxis(e, hkl, type, lattice, tolerance, 0, &count, poles)) {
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
