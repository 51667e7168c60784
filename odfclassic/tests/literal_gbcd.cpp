/*
 * Computes the grain boundary statistics the slow, direct way. LiteralGetGBCD takes the ODF
 * maximum, seeds the process-wide generator, draws both grains of each pair with Pranodf,
 * classifies the pair with LiteralPair and divides the histograms by nPairs. Because every draw
 * comes from the one shared generator, the histograms depend on the exact order of MsvcRand calls
 * after MsvcSrand.
 */
#include "literal_gbcd.h"

#include <algorithm>
#include <cmath>

#include "orimath/orimath.h"
#include "platform/msvc_rand.h"
#include "reference_misorientation.h"

namespace odfclassic_literal {
namespace {

constexpr double kInv = 1.0 / 32767.0;

// Rejection sampling: a is drawn before the three angles, and the draw is kept when fmax*a/32767
// <= f, so acceptance is proportional to the ODF value. It returns false after 20 million
// rejections. Cubic draws keep phi2 and Phi within 0..90 degrees.
bool Pranodf(int type, const double odf[73][37][73], double fmax, double e[3]) {
    for (long k = 0; k < 20000000; ++k) {
        const int a = platform::MsvcRand();
        double phi1, Phi, phi2;
        if (type == 0) {
            phi1 = platform::MsvcRand() * 360.0 * kInv;
            Phi = std::acos(platform::MsvcRand() * kInv) * 57.29577950560105;
            phi2 = platform::MsvcRand() * 90.0 * kInv;
        } else {
            phi1 = platform::MsvcRand() * 360.0 * kInv;
            const double c = std::clamp((2.0 * platform::MsvcRand() - 32767.0) * kInv, -1.0, 1.0);
            Phi = std::min(std::acos(c) * 57.29577950560105, 180.0);
            phi2 = platform::MsvcRand() * 360.0 * kInv;
        }
        // Each angle is rounded to the nearest 5 degree node, e.g. phi2 = 87.6 gives int(90.1/5) =
        // 18.
        const double f = odf[int((phi2 + 2.5) / 5)][int((Phi + 2.5) / 5)][int((phi1 + 2.5) / 5)];
        if (f > 0 && fmax * a * kInv <= f) {
            e[0] = phi1, e[1] = Phi, e[2] = phi2;
            return true;
        }
    }
    return false;
}

} // namespace

void LiteralPair(int crystalType, const double lattice[6], int withCSL, const double o1[3],
                 const double o2[3], double* angle, int* sigma) {
    if (crystalType == 0) {
        orimath_reference::CubicResult r;
        orimath_reference::CubicMisorientation(o1, o2, withCSL ? 49 : -1, &r);
        *angle = r.angleDeg;
        *sigma = r.index;
        return;
    }
    double e1[3] = {o1[0], o1[1], o1[2]}, e2[3] = {o2[0], o2[1], o2[2]};
    // Each description gets at most 24 equivalents.
    double q1[24][3], q2[24][3];
    int n1 = 0, n2 = 0;
    GetSO(e1, q1, &n1, crystalType, lattice, 0);
    GetSO(e2, q2, &n2, crystalType, lattice, 0);
    double best = 360;
    for (int i = 0; i < n1; ++i)
        for (int j = 0; j < n2; ++j) {
            double a[3][3], b[3][3];
            Gmatrix(q1[i], a);
            Gmatrix(q2[j], b);
            double t = 0;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    t += a[r][k] * b[r][k];
            // The trace of a·b equals 1 + 2cos w, so c is the cosine of the rotation between these
            // two equivalents. The clamp keeps acos defined when rounding pushes c past ±1.
            const double c = std::clamp((t - 1) / 2, -1.0, 1.0);
            best = std::min(best, std::acos(c) * 57.29577950560105);
        }
    *angle = best;
    *sigma = 50;
}

int LiteralGetGBCD(int crystalType, const double lattice[6], int nPairs, int withCSL, uint32_t seed,
                   const double odf[73][37][73], double angle[180], double sigma[51]) {
    const bool cubic = crystalType == 0;
    double fmax = 0;
    // For cubic crystals only nodes 0..18 of phi2 and Phi, which cover 0..90 degrees, are scanned,
    // matching the range Pranodf draws.
    for (int i2 = 0; i2 < (cubic ? 19 : 73); ++i2)
        for (int i = 0; i < (cubic ? 19 : 37); ++i)
            for (int i1 = 0; i1 < 73; ++i1)
                fmax = std::max(fmax, odf[i2][i][i1]);
    if (!(fmax > 0))
        return 0;
    platform::MsvcSrand(seed);
    std::fill(angle, angle + 180, 0.0);
    std::fill(sigma, sigma + 51, 0.0);
    for (int i = 0; i < nPairs; ++i) {
        double o1[3], o2[3], a = 0;
        int s = 50;
        if (!Pranodf(crystalType, odf, fmax, o1) || !Pranodf(crystalType, odf, fmax, o2))
            return 0;
        LiteralPair(crystalType, lattice, withCSL, o1, o2, &a, &s);
        // Cubic angles are rounded (44.6 goes to bin 45) and others truncated (44.6 goes to bin
        // 44). Clamping puts 180 in bin 179.
        angle[std::clamp(int(cubic ? a + 0.5 : a), 0, 179)] += 1;
        sigma[s] += 1;
    }
    for (int k = 0; k < 180; ++k)
        angle[k] /= nPairs;
    for (int k = 0; k < 51; ++k)
        sigma[k] = cubic && withCSL ? sigma[k] / nPairs : 0.0;
    return 1;
}

} // namespace odfclassic_literal
