// Turned pole figures and pole figures of orientation samples.
#include "volfrac/pf_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "orimath/constants.h"
#include "orimath/ranges.h"

namespace {

using orimath::kDegToRad;

// Fills a pole-figure grid with f evaluated at the unit vector of each point. Alpha is measured
// from the centre and beta around it, both in steps of res; the grid's size comes from
// Get_AB_Range_In_Full_PF_Space.
orimath::Grid2<double> Field(double res, double (*f)(double, double, double)) {
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    orimath::Grid2<double> g({.alpha = nA, .beta = nB}, 0.0);
    for (int i = 0; i < nA; ++i)
        for (int j = 0; j < nB; ++j) {
            const double a = i * res * kDegToRad, b = j * res * kDegToRad;
            g[i][j] = f(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
        }
    return g;
}

// Squares of single components: a quarter turn about a sample axis maps one of these onto another.
double Z2(double, double, double z) {
    return z * z;
}
double X2(double x, double, double) {
    return x * x;
}
double Y2(double, double y, double) {
    return y * y;
}

// z^2 turned by 90 degrees about one sample axis becomes the square of the
// axis it was turned onto; turning by 0 changes nothing.
TEST(RotatePoleFigureTest, QuarterTurnsMoveTheNormal) {
    // Each row gives the turns about RD, TD and ND and the field expected afterwards. The ND
    // turns, including the non-quarter 37, must leave z^2 unchanged.
    const double res = 5;
    const orimath::Grid2<double> z2 = Field(res, Z2);
    struct Row {
        double rd, td, nd;
        double (*expected)(double, double, double);
    } rows[] = {{0, 0, 0, Z2}, {90, 0, 0, Y2}, {0, 90, 0, X2}, {0, 0, 90, Z2}, {0, 0, 37, Z2}};
    for (const Row& r : rows) {
        const orimath::Grid2<double> out = volfrac::RotatePoleFigure(z2, res, r.rd, r.td, r.nd);
        const orimath::Grid2<double> want = Field(res, r.expected);
        ASSERT_EQ(out.extent(), want.extent());
        double worst = 0;
        for (int i = 0; i < out.alphaCount(); ++i)
            for (int j = 0; j < out.betaCount(); ++j)
                worst = std::max(worst, std::fabs(out[i][j] - want[i][j]));
        EXPECT_LT(worst, 0.02) << r.rd << " " << r.td << " " << r.nd;
    }
    // The test expects an empty result for a resolution of 2.5.
    EXPECT_TRUE(volfrac::RotatePoleFigure(z2, 2.5, 0, 0, 0).empty());
}

// Uniform orientations give about 1 everywhere away from the centre; one
// Cube orientation puts its {100} poles at the centre, RD and TD only.
TEST(SamplePoleFigureTest, UniformAndCube) {
    const double lattice[6] = {1, 1, 1, 90, 90, 90}, h100[3] = {1, 0, 0};
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::array<double, 3>> sample;
    // Phi drawn as acos(2u-1) makes cos Phi uniform, so together with uniform phi1 and phi2 the
    // sample is uniform over orientations.
    for (int k = 0; k < 20000; ++k)
        sample.push_back({360 * u(gen), std::acos(2 * u(gen) - 1) / kDegToRad, 360 * u(gen)});
    const orimath::Grid2<double> pf = volfrac::SamplePoleFigure(sample, h100, 0, lattice, 5);
    // At a resolution of 5, alpha runs 0..90 (19 rows) and beta 0..360 inclusive (73 columns).
    ASSERT_EQ(pf.alphaCount(), 19);
    ASSERT_EQ(pf.betaCount(), 73);
    // Every other ring from alpha 20 is averaged over the 72 distinct beta columns, leaving out
    // the repeated 360 and the sparse rings near the centre.
    for (int i = 4; i < 19; i += 2) {
        double mean = 0;
        for (int j = 0; j < 72; ++j)
            mean += pf[i][j] / 72;
        EXPECT_NEAR(mean, 1.0, 0.1) << "ring " << i;
    }

    const orimath::Grid2<double> cube = volfrac::SamplePoleFigure({{0, 0, 0}}, h100, 0, lattice, 5);
    // Cube {100} poles lie at the centre [0][0], on the rim at beta 0 [18][0] and on the rim at
    // beta 90 [18][18]. Alpha 45, beta 45 gets none.
    EXPECT_GT(cube[0][0], 10);
    EXPECT_GT(cube[18][0], 10);
    EXPECT_GT(cube[18][18], 10);
    EXPECT_EQ(cube[9][9], 0.0);
    const double zero[3] = {0, 0, 0};
    EXPECT_TRUE(volfrac::SamplePoleFigure(sample, zero, 0, lattice, 5).empty());
}

} // namespace
