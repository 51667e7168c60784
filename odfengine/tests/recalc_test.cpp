// Pole figures and inverse pole figures of an ODF; orientation conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine_common.h"
#include "orimath/ranges.h"
#include "parallel.h"
#include "test_support.h"

using namespace enginetest;

namespace {

// Tests that a uniform ODF recalculates to uniform pole and inverse pole figures, and that the
// engine's tiled, cached inverse pole figure equals a plain reference binning bit for bit at one
// and three threads. Further tests cover the failure texts, the double entry of equator poles, the
// rounding of pole cells, and conversions between Euler angles, Miller indices and symmetric
// equivalents. Each test builds its own HODF, initialises it with an Ini call, and only then calls
// the matching Get call.
const double kHexLattice[6] = {1, 1, 1.63, 90, 90, 120};
const double kOrthoLattice[6] = {1, 1.2, 1.5, 90, 90, 90};

// One run of the uniform-ODF tests: the type code and lattice given to the Ini call, the sample
// symmetry flag, the grid step in degrees and the plane indices used for the pole figure.
struct SymCase {
    int type;
    const double* lattice;
    int sampleSym;
    double res;
    double hkl[3];
};

// Each lattice appears with both sample symmetry values and both steps, 5 and 10 degrees, so every
// shown type runs on two grid sizes.
const SymCase kSymCases[] = {
    {0, kCubicLattice, 0, 5.0, {1, 0, 0}},  {0, kCubicLattice, 1, 10.0, {1, 1, 1}},
    {1, kHexLattice, 0, 10.0, {0, 0, 2}},   {1, kHexLattice, 1, 5.0, {1, 0, 1}},
    {3, kOrthoLattice, 0, 10.0, {1, 1, 0}}, {3, kOrthoLattice, 1, 5.0, {1, 1, 1}},
    {6, kCubicLattice, 0, 10.0, {1, 2, 3}},
};

// Counts cells equal to 1 and cells that are neither 0 nor 1.
void CountOnes(double** g, int nA, int nB, int* ones, int* others) {
    *ones = *others = 0;
    // A cell within 1e-9 of 1 counts as one, an exact 0 counts as neither, and any other value
    // counts as other, so a uniform result may only hold ones and untouched zero cells.
    for (int a = 0; a < nA; ++a)
        for (int b = 0; b < nB; ++b) {
            if (std::fabs(g[a][b] - 1.0) < 1e-9)
                ++*ones;
            else if (g[a][b] != 0.0)
                ++*others;
        }
}

} // namespace

// A constant ODF of 1 must give pole figure cells that are only 1 or 0, with ones in more than
// half of the nAlpha*nBeta cells (integer division).
TEST(Recalculation, UniformOdfGivesUniformPoleFigures) {
    for (const SymCase& c : kSymCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " sampleSym " +
                     std::to_string(c.sampleSym));
        HODF e;
        ASSERT_EQ(e.IniPolFigCal(c.type, c.lattice, c.hkl, c.res, c.sampleSym, 0), 1);
        Grid3<double> odf(Extent3{.phi1 = e.nPhi1, .Phi = e.nPhi, .phi2 = e.nPhi2});
        odf.Fill(1.0);
        Grid2<double> pf(Extent2{.alpha = e.nAlpha, .beta = e.nBeta});
        ASSERT_EQ(e.GetPolFig(pf.Tree(), odf.Tree()), 1);
        int ones, others;
        CountOnes(pf.Tree(), e.nAlpha, e.nBeta, &ones, &others);
        EXPECT_EQ(others, 0);
        EXPECT_GT(ones, e.nAlpha * e.nBeta / 2);
    }
}

// This also checks that GetInvPolFig leaves nPhi at the ODF's count, and that for type 0 the
// returned axes form the identity matrix.
TEST(Recalculation, UniformOdfGivesUniformInversePoleFigures) {
    for (const SymCase& c : kSymCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " sampleSym " +
                     std::to_string(c.sampleSym));
        HODF e;
        const double nd[3] = {0, 0, 1};
        ASSERT_EQ(e.IniInvPolFigCal(c.type, c.lattice, nd, c.res, c.sampleSym), 1);
        const int nPhiBefore = e.nPhi;
        Grid3<double> odf(Extent3{.phi1 = e.nPhi1, .Phi = e.nPhi, .phi2 = e.nPhi2});
        odf.Fill(1.0);
        Grid2<double> ipf(Extent2{.alpha = e.nAlpha, .beta = e.nBeta});
        double axes[3][3];
        ASSERT_EQ(e.GetInvPolFig(ipf.Tree(), axes, odf.Tree()), 1);
        EXPECT_EQ(e.nPhi, nPhiBefore); // the count is the ODF's again
        int ones, others;
        CountOnes(ipf.Tree(), e.nAlpha, e.nBeta, &ones, &others);
        EXPECT_EQ(others, 0);
        EXPECT_GT(ones, e.nAlpha * e.nBeta / 2);
        if (c.type == 0) {
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(axes[r][k], r == k ? 1.0 : 0.0, 1e-12);
        }
    }
}

// The inverse pole figure binned the plain way: every orientation in phi1,
// Phi, phi2 order, its cell found from the arccosine and arctangent each
// time, summed per block of phi1 indices in the engine's fixed blocks.
std::vector<double> PlainInversePoleFigure(const double y[3], int type, double res, int sampleSym,
                                           double*** odf, int n1, int n, int n2, int nAlpha,
                                           int nBeta) {
    using std::numbers::pi;
    const int b360 = (int)(360.0 / res + 0.5), b180 = (int)(180.0 / res + 0.5);
    const int period = nBeta - 1;
    const size_t cells = (size_t)nAlpha * nBeta;
    const std::vector<double> vol = odfengine::PhiVolumes(b180 + 1, res, odfengine::kDegToRad);
    // The block count and the block bounds (b360+1)*blk/blocks copy the engine's clamp and
    // blockEnd formula; the floating sums match bit for bit only if each block adds the same phi1
    // indices in the same order.
    const int blocks = std::min(odfengine::kBlocks, b360 + 1);
    std::vector<double> V((size_t)blocks * cells), W((size_t)blocks * cells);
    for (int blk = 0; blk < blocks; ++blk)
        for (int k = (b360 + 1) * blk / blocks; k < (b360 + 1) * (blk + 1) / blocks; ++k)
            for (int h = 0; h <= b180; ++h)
                for (int l = 0; l <= b360; ++l) {
                    int i1 = k, iPhi = h, i2 = l;
                    // The full-space indices are reduced to the stored grid; an orientation whose
                    // reduced indices fall outside that grid adds nothing.
                    ReduceODFSpace(&i1, &iPhi, &i2, type, res, sampleSym);
                    if (i1 < 0 || i1 >= n1 || iPhi < 0 || iPhi >= n || i2 < 0 || i2 >= n2)
                        continue;
                    const double s1 = std::sin(k * res * pi / 180.0),
                                 c1 = std::cos(k * res * pi / 180.0);
                    const double s = std::sin(h * res * pi / 180.0),
                                 c = std::cos(h * res * pi / 180.0);
                    const double s2 = std::sin(l * res * pi / 180.0),
                                 c2 = std::cos(l * res * pi / 180.0);
                    // This is the same rotation matrix as the engine's. It turns the sample
                    // direction y into the crystal frame, and a direction with negative z is
                    // flipped onto the upper hemisphere.
                    const double g[3][3] = {
                        {c1 * c2 - s1 * s2 * c, s1 * c2 + c1 * s2 * c, s2 * s},
                        {-c1 * s2 - s1 * c2 * c, -s1 * s2 + c1 * c2 * c, c2 * s},
                        {s1 * s, -c1 * s, c}};
                    double v[3];
                    for (int r = 0; r < 3; ++r)
                        v[r] = g[r][0] * y[0] + g[r][1] * y[1] + g[r][2] * y[2];
                    const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                    for (double& x : v)
                        x /= norm;
                    if (v[2] < 0.0)
                        for (double& x : v)
                            x = -x;
                    const double alpha = std::acos(std::clamp(v[2], -1.0, 1.0)) * 180.0 / pi;
                    // With v[0] equal to 0, atan(v[1]*1e8) gives nearly +90 or -90 degrees,
                    // following the sign of v[1], just as the engine does.
                    double beta = v[0] == 0.0 ? std::atan(v[1] * 1e8) : std::atan(v[1] / v[0]);
                    if (v[0] < 0.0)
                        beta += pi;
                    beta *= 180.0 / pi;
                    const int a = std::min((int)(alpha / res + 0.5), nAlpha - 1);
                    int b = 0;
                    if (a != 0) {
                        // Unlike the engine's shortcut, this always takes the full modulo; both
                        // must give the same b. Example at 5 degrees, where period is 72: beta -40
                        // gives lround(-8)+72 = 64, and 64 mod 72 stays 64.
                        b = (int)std::lround(beta / res) + period;
                        b = ((b % period) + period) % period;
                    }
                    const double w = ((k == 0 || k == b360) ? 0.5 : 1.0) * vol[h] *
                                     ((l == 0 || l == b360) ? 0.5 : 1.0);
                    const double f = odf[i2][iPhi][i1];
                    // The first cell is always entered. The break stops before the second cell
                    // unless the pole is on the equator row (a == nAlpha-1), which also gets the
                    // opposite azimuth, for example b 18 and (18+36)%72 = 54.
                    for (size_t at :
                         {(size_t)a * nBeta + b, (size_t)a * nBeta + (b + period / 2) % period}) {
                        V[blk * cells + at] += f * w;
                        W[blk * cells + at] += w;
                        if (a != nAlpha - 1)
                            break;
                    }
                }
    std::vector<double> out(cells);
    // Blocks are summed in increasing order, as the engine merges them; an empty cell (weight 0)
    // or a non-finite ratio gives 0.
    for (size_t at = 0; at < cells; ++at) {
        double v = 0.0, w = 0.0;
        for (int blk = 0; blk < blocks; ++blk) {
            v += V[blk * cells + at];
            w += W[blk * cells + at];
        }
        out[at] = w > 0.0 && std::isfinite(v / w) ? v / w : 0.0;
    }
    // Every cell of the centre row takes the value of cell 0, and the last column copies the first
    // because azimuth 360 is azimuth 0.
    for (int a = 0; a < nAlpha; ++a) {
        if (a == 0)
            for (int b = 1; b <= nBeta - 2; ++b)
                out[b] = out[0];
        out[(size_t)a * nBeta + nBeta - 1] = out[(size_t)a * nBeta];
    }
    return out;
}

// The engine reads the ODF in tiles and reuses the cell of a direction seen
// before: the figure must equal the plain binning bit for bit, for a sample
// axis (every phi1 gives the same direction), oblique directions and any
// thread count.
TEST(Recalculation, InversePoleFigureEqualsPlainBinning) {
    // {0,0,1} is a sample axis, where every phi1 gives the same crystal direction, so it drives
    // the engine's direction cache; the other two are oblique.
    const double directions[][3] = {{0, 0, 1}, {1, 0, 0}, {1, 2, 3}};
    // The minimum parallel work is set to 0 for this test and set back to 1000000 at its end.
    odfengine::SetMinParallelWork(0);
    for (int sampleSym : {0, 1})
        for (const auto& y : directions) {
            SCOPED_TRACE("sampleSym " + std::to_string(sampleSym) + " y " + std::to_string(y[0]) +
                         " " + std::to_string(y[1]) + " " + std::to_string(y[2]));
            const double res = 5.0;
            HODF e;
            ASSERT_EQ(e.IniInvPolFigCal(0, kCubicLattice, y, res, sampleSym), 1);
            Grid3<double> odf(Extent3{.phi1 = e.nPhi1, .Phi = e.nPhi, .phi2 = e.nPhi2});
            ASSERT_EQ(odfengine::MakeModelODF(odf.Tree(), 0, kCubicLattice, res, sampleSym,
                                              odfengine::DefaultRollingTexture(), 0.3),
                      1);
            const std::vector<double> plain = PlainInversePoleFigure(
                y, 0, res, sampleSym, odf.Tree(), e.nPhi1, e.nPhi, e.nPhi2, e.nAlpha, e.nBeta);
            // The reference is computed once, and the engine must match it at both thread counts.
            for (int threads : {1, 3}) {
                EngineRunOptions options;
                options.threads = threads;
                e.SetRunOptions(options);
                Grid2<double> ipf(Extent2{.alpha = e.nAlpha, .beta = e.nBeta});
                double axes[3][3];
                ASSERT_EQ(e.GetInvPolFig(ipf.Tree(), axes, odf.Tree()), 1);
                // Comparing vectors with EXPECT_EQ demands exact equality of every double, so this
                // checks bit-for-bit agreement.
                EXPECT_EQ(ipf.values(), plain) << threads << " threads";
            }
        }
    odfengine::SetMinParallelWork(1000000);
}

// IniInvPolFigCal accepts the lattice with a 200 degree angle and also the zero direction (it
// returns 1); the failures, and their texts, come only from GetInvPolFig.
TEST(Recalculation, InversePoleFigureFailures) {
    Transcript tr;
    HODF e;
    e.SetCallBack(tr.Callback());
    const double bad[6] = {1, 1, 1, 90, 90, 200};
    const double nd[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    ASSERT_EQ(e.IniInvPolFigCal(0, bad, nd, 10.0, 0), 1);
    Grid3<double> odf(Extent3{.phi1 = e.nPhi1, .Phi = e.nPhi, .phi2 = e.nPhi2});
    Grid2<double> ipf(Extent2{.alpha = e.nAlpha, .beta = e.nBeta});
    double axes[3][3];
    EXPECT_EQ(e.GetInvPolFig(ipf.Tree(), axes, odf.Tree()), 0);
    EXPECT_TRUE(tr.Has("Such crystal does not exist"));
    ASSERT_EQ(e.IniInvPolFigCal(0, kCubicLattice, zero, 10.0, 0), 1);
    EXPECT_EQ(e.GetInvPolFig(ipf.Tree(), axes, odf.Tree()), 0);
    EXPECT_TRUE(tr.Has("Invalid data"));
}

// A single orientation (0, 90, 0): its {100} poles lie on the equator at
// beta 0 and 270 and at the centre. Equator cells are entered twice, at the
// pole's azimuth and the opposite one.
TEST(Recalculation, EquatorPolesCountAtBothAzimuths) {
    // At 5 degrees index 18 is 90 degrees. The ODF is indexed [phi2][Phi][phi1], so the single
    // nonzero cell is phi2 0, Phi 90, phi1 0.
    HODF e;
    const double h[3] = {1, 0, 0};
    ASSERT_EQ(e.IniPolFigCal(0, kCubicLattice, h, 5.0, 0, 0), 1);
    Grid3<double> odf(Extent3{.phi1 = e.nPhi1, .Phi = e.nPhi, .phi2 = e.nPhi2});
    odf[0][18][0] = 100.0;
    Grid2<double> pf(Extent2{.alpha = e.nAlpha, .beta = e.nBeta});
    ASSERT_EQ(e.GetPolFig(pf.Tree(), odf.Tree()), 1);
    // Beta columns 18 and 54 are 90 and 270 degrees, columns 0 and 36 are 0 and 180, and column 72
    // copies column 0; row 0 is the centre.
    EXPECT_GT(pf[18][54], 0.0);
    EXPECT_DOUBLE_EQ(pf[18][54], pf[18][18]);
    EXPECT_GT(pf[18][0], 0.0);
    EXPECT_DOUBLE_EQ(pf[18][0], pf[18][36]);
    EXPECT_DOUBLE_EQ(pf[18][72], pf[18][0]);
    EXPECT_GT(pf[0][0], 0.0);
}

// PoleCell takes radians, so each case is converted with deg first.
TEST(Recalculation, PoleCellRounding) {
    const double deg = std::numbers::pi / 180;
    struct Case {
        double alpha, beta, res;
        int a, b;
    } cases[] = {
        {1.5, 40, 2.0, 0, 0},  // at 2 degrees a pole below one step is the centre
        {2.5, 40, 2.0, 1, 20}, //
        {1.5, 40, 2.5, 1, 16}, // elsewhere it rounds to the nearest ring
        {88, 90, 5.0, 18, 18}, // 88 degrees is the equator row at 5 degrees
        {30, -40, 5.0, 6, 64}, // negative azimuths wrap round
        {30, 359, 5.0, 6, 0},
    };
    for (const Case& c : cases) {
        int nA, nB, a, b;
        Get_AB_Range_In_Full_PF_Space(&nA, &nB, c.res);
        odfengine::PoleCell(c.alpha * deg, c.beta * deg, c.res, nA, nB, &a, &b);
        EXPECT_EQ(a, c.a) << c.alpha << " " << c.res;
        EXPECT_EQ(b, c.b) << c.alpha << " " << c.beta;
    }
}

TEST(OrientationTools, EulerMillerAndEquivalents) {
    HODF e;
    Transcript tr;
    e.SetCallBack(tr.Callback());
    e.IniEulerMiller(0, kCubicLattice);
    double euler[3];
    // For the rejected six, 1*1+1*1+0*0 = 2; for the cube and goss inputs the same sum is 0.
    const int invalid[6] = {1, 1, 0, 1, 1, 0};
    EXPECT_EQ(e.GetEuler(invalid, euler), 0);
    EXPECT_TRUE(tr.Has("Invalid data"));
    const int cube[6] = {0, 0, 1, 1, 0, 0};
    ASSERT_EQ(e.GetEuler(cube, euler), 1);
    for (double v : euler)
        EXPECT_NEAR(std::fmod(v + 360.0, 360.0), 0.0, 1e-6);
    const int goss[6] = {1, 1, 0, 0, 0, 1};
    ASSERT_EQ(e.GetEuler(goss, euler), 1);
    double miller[6];
    // Converting the goss Euler angles back must give equal first and second indices and a zero
    // third index, checked up to scale.
    ASSERT_EQ(e.GetMiller(euler, miller), 1);
    EXPECT_NEAR(miller[0] / miller[1], 1.0, 1e-9);
    EXPECT_NEAR(miller[2], 0.0, 1e-9);

    e.IniSO(0, kCubicLattice);
    double eq[96][3];
    int count = 0;
    const double input[3] = {10, 20, 30};
    // Mode 0 must give 24 equivalents and mode 1 gives 96, and the first equivalent is the input
    // itself.
    ASSERT_EQ(e.GetSO(input, eq, &count, 0), 1);
    EXPECT_EQ(count, 24);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(eq[0][k], input[k], 1e-9);
    ASSERT_EQ(e.GetSO(input, eq, &count, 1), 1);
    EXPECT_EQ(count, 96);

    // After setup with the 200 degree lattice, GetEuler and GetMiller each fail with their own
    // text.
    const double bad[6] = {1, 1, 1, 90, 90, 200};
    e.IniEulerMiller(0, bad);
    EXPECT_EQ(e.GetEuler(cube, euler), 0);
    EXPECT_TRUE(tr.Has("Such crystal does not exist"));
    EXPECT_EQ(e.GetMiller(input, miller), 0);
    EXPECT_TRUE(tr.Has("Conversion from Euler angles to Miller indices failed"));
}
