// Orientation histogram to ODF: symmetrisation of counts, the corner rule,
// uniform and single-component histograms, refusals, and the folding of
// measured orientations into the 90 degree box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orimath/arrays.h"
#include "orimath/symmetry.h"
#include "oxidekin/oxidekin.h"

namespace {

constexpr double kStep = 0.08726646261111111;
const double kCubic[6] = {1, 1, 1, 90, 90, 90};

struct Histogram {
    double*** h = AllocMem3D(18, 18, 18);
    Histogram() {
        for (int c = 0; c < 18; ++c)
            for (int b = 0; b < 18; ++b)
                for (int a = 0; a < 18; ++a)
                    h[c][b][a] = 0;
    }
    ~Histogram() { FreeMem3D(h, 18, 18, 18); }
};

struct Odf {
    double*** f;
    explicit Odf(double*** odf) : f(odf) {}
    ~Odf() {
        if (f)
            FreeMem3D(f, 19, 19, 19);
    }
};

double BandWeight(int b, double total) {
    return total * (std::cos(b * kStep) - std::cos((b + 1) * kStep)) / 108;
}

// Random orientations give counts in proportion to the cell volumes.
void FillUniform(Histogram& hist, double total) {
    for (int c = 0; c < 18; ++c)
        for (int b = 0; b < 18; ++b)
            for (int a = 0; a < 18; ++a)
                hist.h[c][b][a] = total * (std::cos(b * kStep) - std::cos((b + 1) * kStep)) / 324;
}

const oxidekin::CornerOffset kListed[8] = {{0, 0, 0},   {0, 0, 0},    {-1, -1, 0}, {0, 0, -1},
                                           {-1, -1, 0}, {-1, -1, -1}, {0, 0, -1},  {-1, -1, -1}};

} // namespace

TEST(OdhToOdf, UniformHistogramGivesAUniformOdf) {
    Histogram hist;
    FillUniform(hist, 5000);
    ASSERT_EQ(SimpleVolHist_SymIntenHist(hist.h, 0, 0), 1);
    // The intensities average 1 (a cell receives the counts of the cells
    // whose centres have an equivalent in it: one to several).
    double mean = 0;
    for (int c = 0; c < 18; ++c)
        for (int b = 0; b < 18; ++b)
            for (int a = 0; a < 18; ++a)
                mean += hist.h[c][b][a] * (std::cos(b * kStep) - std::cos((b + 1) * kStep)) / 324;
    EXPECT_NEAR(mean, 1.0, 0.02);
    Odf odf(ODH2ODF(hist.h, 0, 0));
    ASSERT_NE(odf.f, nullptr);
    // The cell-to-cell spreading of the symmetrisation leaves a ripple of
    // about 10 % (up to 17 % for Phi 30 to 85 degrees, more near the Phi
    // edges); every Phi row averages 1 within a few per cent.
    double worst = 0;
    for (int j = 6; j < 18; ++j) {
        double mean = 0;
        for (int k = 1; k < 18; ++k)
            for (int i = 1; i < 18; ++i) {
                worst = std::max(worst, std::fabs(odf.f[k][j][i] - 1.0));
                mean += odf.f[k][j][i] / 289;
            }
        EXPECT_NEAR(mean, 1.0, 0.03) << j;
    }
    EXPECT_LT(worst, 0.2);
    // The listed corner offsets (four cells twice each) give the same here:
    // a uniform histogram does not tell the two rules apart.
    Odf listed(oxidekin::ODH2ODFWithCorners(hist.h, kListed));
    for (int k = 1; k < 18; ++k)
        for (int j = 3; j < 18; ++j)
            for (int i = 1; i < 18; ++i)
                ASSERT_NEAR(listed.f[k][j][i], odf.f[k][j][i], 1e-9);
}

// One count spreads into the cells of its equivalents inside the box, each
// divided by its own band weight. Around the cell the eight grid points
// share its intensity about evenly with the eight distinct corners (largest
// over smallest 1.8); the listed offsets, which use four cells twice and
// leave out the other four, make them lopsided (5.7).
TEST(OdhToOdf, SingleComponentAndTheCornerRule) {
    Histogram hist;
    const int a = 8, b = 8, c = 8;
    hist.h[c][b][a] = 10;
    ASSERT_EQ(SimpleVolHist_SymIntenHist(hist.h, 0, 0), 1);
    double euler[3] = {5 * a + 2.5, 5 * b + 2.5, 5 * c + 2.5};
    double eq[96][3];
    int count = 0;
    ASSERT_EQ(GetSO(euler, eq, &count, 0, kCubic, 1), 1);
    int inside = 0;
    for (int e = 0; e < count; ++e) {
        if (!(eq[e][0] > 0 && eq[e][0] < 90 && eq[e][1] > 0 && eq[e][1] < 90 && eq[e][2] > 0 &&
              eq[e][2] < 90))
            continue;
        ++inside;
        const int p = int(eq[e][0] * 0.2), q = int(eq[e][1] * 0.2), r = int(eq[e][2] * 0.2);
        EXPECT_NEAR(hist.h[p][q][r], 10 / BandWeight(q, 10), 1e-9);
    }
    int nonZero = 0;
    for (int i = 0; i < 18 * 18 * 18; ++i)
        nonZero += hist.h[i / 324][i / 18 % 18][i % 18] != 0;
    EXPECT_EQ(inside, 3);
    EXPECT_EQ(nonZero, 3);

    auto spread = [&](double*** f) {
        double lo = 1e300, hi = 0;
        for (int di = 0; di < 2; ++di)
            for (int dj = 0; dj < 2; ++dj)
                for (int dk = 0; dk < 2; ++dk) {
                    const double v = f[c + dk][b + dj][a + di];
                    lo = std::min(lo, v), hi = std::max(hi, v);
                }
        return hi / lo;
    };
    Odf eight(ODH2ODF(hist.h, 0, 0));
    Odf listed(oxidekin::ODH2ODFWithCorners(hist.h, kListed));
    ASSERT_TRUE(eight.f && listed.f);
    EXPECT_LT(spread(eight.f), 2.2);
    EXPECT_GT(spread(listed.f), 4.0);
}

TEST(OdhToOdf, ModesAndRefusals) {
    // Mode 1 keeps the count in its own cell: [c][b][a] to [a][b][c] over the
    // band weight.
    Histogram one;
    one.h[2][5][7] = 4;
    ASSERT_EQ(SimpleVolHist_SymIntenHist(one.h, 1, 0), 1);
    EXPECT_NEAR(one.h[7][5][2], 4 / BandWeight(5, 4), 1e-12);
    EXPECT_EQ(one.h[2][5][7], 0);

    // Mode 4 is not offered; other ODH2ODF modes return nothing.
    Histogram four;
    four.h[1][1][1] = 3;
    EXPECT_EQ(SimpleVolHist_SymIntenHist(four.h, 4, 7), 0);
    EXPECT_EQ(four.h[1][1][1], 3);
    EXPECT_EQ(ODH2ODF(four.h, 2, 0), nullptr);
    EXPECT_EQ(ODH2ODF(four.h, 4, 0), nullptr);

    // No counts: refused rather than a NaN ODF.
    Histogram empty;
    EXPECT_EQ(SimpleVolHist_SymIntenHist(empty.h, 0, 0), 0);
    EXPECT_EQ(ODH2ODF(empty.h, 0, 0), nullptr);
}

// Folding lands in the box on one of the symmetric equivalents.
TEST(OdhToOdf, FoldingIntoTheBoxKeepsTheOrientation) {
    std::srand(7);
    for (int n = 0; n < 500; ++n) {
        double e[3] = {std::rand() % 36000 / 100.0,
                       std::acos(1 - 2 * (std::rand() % 10000) / 1e4) * 57.29577951308232,
                       std::rand() % 36000 / 100.0};
        double f[3] = {e[0], e[1], e[2]};
        oxidekin::FoldIntoCubicBox(&f[0], &f[1], &f[2]);
        for (double x : f)
            ASSERT_TRUE(x >= 0 && x <= 90) << e[0] << " " << e[1] << " " << e[2];
        double eq[96][3];
        int count = 0;
        ASSERT_EQ(GetSO(e, eq, &count, 0, kCubic, 1), 1);
        double best = 1e9;
        for (int k = 0; k < count; ++k) {
            double d = 0;
            for (int i = 0; i < 3; ++i) {
                double diff = std::fmod(std::fabs(eq[k][i] - f[i]), 360.0);
                d = std::max(d, std::min(diff, 360 - diff));
            }
            best = std::min(best, d);
        }
        ASSERT_LT(best, 0.01) << e[0] << " " << e[1] << " " << e[2];
    }
}
