#pragma once
// Inverse pole figure accumulation shared by both engines: the sample
// direction y is turned into the crystal frame for every grid orientation of
// the whole Euler space (phi1, phi2 0..360, Phi 0..180 in steps of res), and
// the ODF values are binned by the direction's position on the upper
// hemisphere, with trapezoid half weights at the ends of phi1 and phi2 and
// the cos-weighted Phi volumes.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "engine_common.h"
#include "parallel.h"

namespace odfengine {

// value(k, h, l) returns the ODF value of grid orientation (k, h, l) (phi1,
// Phi, phi2 indices) and false when the orientation has no value. y must be
// non-zero. Writes ipf[nAlpha][nBeta]; progress per phi1 step through cb.
template <class Value>
void InversePoleFigure(const double y[3], double res, int nAlpha, int nBeta, Value&& value,
                       const ProgressCallback& cb, double** ipf) {
    using std::numbers::pi;
    const int b360 = (int)(360.0 / res + 0.5);
    const int b180 = (int)(180.0 / res + 0.5);
    const int phiCount = b180 + 1;
    const std::vector<double> vol = PhiVolumes(phiCount, res, kDegToRad);
    const int period = nBeta - 1;
    const size_t cells = (size_t)nAlpha * nBeta;

    std::vector<double> sn(b360 + 1), cs(b360 + 1);
    for (int k = 0; k <= b360; ++k) {
        sn[k] = std::sin(k * res * pi / 180.0);
        cs[k] = std::cos(k * res * pi / 180.0);
    }
    // One accumulator per block of phi1 indices: a block always sums the
    // same indices in increasing order, whatever the thread count.
    std::vector<double> accV((size_t)kBlocks * cells, 0.0);
    std::vector<double> accW((size_t)kBlocks * cells, 0.0);

    // The ODF values of up to kTile consecutive phi1 indices, read per
    // thread in one sweep before they are binned: neighbouring phi1 values
    // share cache lines, so the sweep fetches each line once instead of once
    // per phi1 index. The binning order stays phi1, Phi, phi2. A tile holds
    // at most a block and about 16 MB (at least 4 phi1 indices).
    const int n2 = b360 + 1;
    const int blocks = std::clamp(kBlocks, 1, n2); // as RunBlocks cuts them
    const size_t perPhi1 = (size_t)phiCount * n2;
    const int kTile = (int)std::clamp<size_t>((16u << 20) / (perPhi1 * 9), 4,
                                              (size_t)(n2 + blocks - 1) / blocks + 1);
    const size_t tileCells = (size_t)kTile * perPhi1;
    const int team = Threads();
    std::vector<double> tileF((size_t)team * tileCells);
    std::vector<uint8_t> tileOk((size_t)team * tileCells);
    std::vector<int> tileBegin(team, -1), tileEnd(team, -1);
    // Per thread and (Phi, phi2): the last direction binned there (NaN: none
    // yet) and its alpha and beta index.
    std::vector<double> cacheV((size_t)team * 3 * perPhi1,
                               std::numeric_limits<double>::quiet_NaN());
    std::vector<int> cacheA((size_t)team * 2 * perPhi1, 0);

    auto phi1Slice = [&](int block, int k) {
        double* V = &accV[(size_t)block * cells];
        double* W = &accW[(size_t)block * cells];
        const int th = omp_get_thread_num();
        double* tf = &tileF[(size_t)th * tileCells];
        uint8_t* tok = &tileOk[(size_t)th * tileCells];
        if (k < tileBegin[th] || k >= tileEnd[th]) {
            const int blockEnd = (int)((long long)n2 * (block + 1) / blocks);
            const int k1 = std::min(k + kTile, blockEnd);
            for (int h = 0; h < phiCount; ++h)
                for (int l = 0; l <= b360; ++l)
                    for (int kk = k; kk < k1; ++kk) {
                        const size_t at = ((size_t)(kk - k) * phiCount + h) * n2 + l;
                        double f = 0.0;
                        tok[at] = value(kk, h, l, &f) ? 1 : 0;
                        tf[at] = f;
                    }
            tileBegin[th] = k;
            tileEnd[th] = k1;
        }
        double* cx = &cacheV[(size_t)th * 3 * perPhi1];
        double* cy = cx + perPhi1;
        double* cz = cy + perPhi1;
        int* ca = &cacheA[(size_t)th * 2 * perPhi1];
        int* cb = ca + perPhi1;
        const double* kf = tf + (size_t)(k - tileBegin[th]) * phiCount * n2;
        const uint8_t* kok = tok + (size_t)(k - tileBegin[th]) * phiCount * n2;
        const double s1 = sn[k], c1 = cs[k];
        const double wk = (k == 0 || k == b360) ? 0.5 : 1.0;
        for (int h = 0; h < phiCount; ++h) {
            const double s = sn[h], c = cs[h];
            const double wh = wk * vol[h];
            for (int l = 0; l <= b360; ++l) {
                if (!kok[(size_t)h * n2 + l])
                    continue;
                const double f = kf[(size_t)h * n2 + l];
                const double s2 = sn[l], c2 = cs[l];
                const double g[3][3] = {{c1 * c2 - s1 * s2 * c, s1 * c2 + c1 * s2 * c, s2 * s},
                                        {-c1 * s2 - s1 * c2 * c, -s1 * s2 + c1 * c2 * c, c2 * s},
                                        {s1 * s, -c1 * s, c}};
                double v[3];
                for (int r = 0; r < 3; ++r)
                    v[r] = g[r][0] * y[0] + g[r][1] * y[1] + g[r][2] * y[2];
                const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                for (double& x : v)
                    x /= n;
                if (v[2] < 0.0)
                    for (double& x : v)
                        x = -x;
                // The cell of a direction depends on its components only:
                // the last direction seen at this (Phi, phi2) and its cell
                // are kept, and an equal direction (for a sample axis such as
                // ND every phi1 gives the same) skips the trigonometry.
                const size_t key = (size_t)h * n2 + l;
                int a, b;
                if (v[0] == cx[key] && v[1] == cy[key] && v[2] == cz[key]) {
                    a = ca[key];
                    b = cb[key];
                } else {
                    const double alpha = std::acos(std::clamp(v[2], -1.0, 1.0)) * 180.0 / pi;
                    double beta = v[0] == 0.0 ? std::atan(v[1] * 1e8) : std::atan(v[1] / v[0]);
                    if (v[0] < 0.0)
                        beta += pi;
                    beta *= 180.0 / pi;
                    a = std::min((int)(alpha / res + 0.5), nAlpha - 1);
                    b = 0;
                    if (a != 0) {
                        // beta lies in [-90, 270] degrees, so b is almost always
                        // in [0, 2 period): one subtraction instead of two
                        // divisions.
                        b = (int)std::lround(beta / res) + period;
                        if (b >= period && b < 2 * period)
                            b -= period;
                        else if (b < 0 || b >= period)
                            b = ((b % period) + period) % period;
                    }
                    cx[key] = v[0];
                    cy[key] = v[1];
                    cz[key] = v[2];
                    ca[key] = a;
                    cb[key] = b;
                }
                const double w = wh * ((l == 0 || l == b360) ? 0.5 : 1.0);
                const double fv = f * w;
                const size_t at = (size_t)a * nBeta + b;
                V[at] += fv;
                W[at] += w;
                if (a == nAlpha - 1) {
                    const size_t opp = (size_t)a * nBeta + (b + period / 2) % period;
                    V[opp] += fv;
                    W[opp] += w;
                }
            }
        }
    };
    RunBlocks(b360 + 1, kBlocks, 30LL * (b360 + 1) * (b360 + 1) * phiCount, phi1Slice,
              [&](int k) { Send(cb, "", Percent(k + 1, b360)); });

    std::vector<double> sumV(cells, 0.0), sumW(cells, 0.0);
    for (int p = 0; p < kBlocks; ++p)
        for (size_t c = 0; c < cells; ++c) {
            sumV[c] += accV[(size_t)p * cells + c];
            sumW[c] += accW[(size_t)p * cells + c];
        }
    for (int a = 0; a < nAlpha; ++a) {
        for (int b = 0; b < nBeta; ++b) {
            const size_t c = (size_t)a * nBeta + b;
            const double v = sumW[c] > 0.0 ? sumV[c] / sumW[c] : 0.0;
            ipf[a][b] = std::isfinite(v) ? v : 0.0;
        }
        if (a == 0)
            for (int b = 1; b <= nBeta - 2; ++b)
                ipf[0][b] = ipf[0][0];
        ipf[a][nBeta - 1] = ipf[a][0];
    }
}

} // namespace odfengine
