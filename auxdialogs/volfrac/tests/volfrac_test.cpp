// Volume fractions: uniform ODFs integrate to 1 over every crystal system,
// a model texture gives back its component shares, boxes and thresholds
// select the cells they name, and grids without cells are refused.
#include "volfrac/volfrac.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "odfengine/model_odf.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"

namespace {

struct Odf {
    RawHODFInfo info{};
    orimath::Grid3<double> grid;
    int n1 = 0, n = 0, n2 = 0;
};

Odf UniformOdf(int crystalType, double res, int sampleSym, double value = 1.0) {
    Odf odf;
    odf.info.crystalType = crystalType;
    const double lattice[6] = {1,  1,  crystalType == 1 ? 1.6 : 1,
                               90, 90, crystalType == 1 ? 120.0 : 90.0};
    std::copy(lattice, lattice + 6, odf.info.lattice);
    odf.info.resolution = res;
    odf.info.sampleSymmetry = sampleSym;
    GetEulerRangeInODFSpace(&odf.n1, &odf.n, &odf.n2, crystalType, res, sampleSym);
    odf.grid = orimath::Grid3<double>({.phi1 = odf.n1, .Phi = odf.n, .phi2 = odf.n2}, value);
    return odf;
}

struct UniformCase {
    int crystalType;
    double res;
    int sampleSym;
};

class UniformOdfTest : public ::testing::TestWithParam<UniformCase> {};

// A tolerance wider than any misorientation selects every cell, and the
// fraction of a uniform density over its whole region is 1 whatever the
// region's shape.
TEST_P(UniformOdfTest, WholeRegionGivesOne) {
    const UniformCase c = GetParam();
    Odf odf = UniformOdf(c.crystalType, c.res, c.sampleSym);
    const double cube[3] = {0, 0, 0};
    EXPECT_NEAR(volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2, cube,
                                           200.0, c.sampleSym),
                1.0, 1e-6);
    const double hkl[3] = {1, 0, 0};
    EXPECT_NEAR(
        volfrac::CalculateFiberVol(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2, hkl, 180.0),
        1.0, 1e-6);
    EXPECT_NEAR(volfrac::BoxVolumeFraction(odf.grid.Tree(), odf.n1, odf.n, odf.n2, c.res, {}), 1.0,
                1e-6);
}

INSTANTIATE_TEST_SUITE_P(CrystalSystems, UniformOdfTest,
                         ::testing::Values(UniformCase{0, 5, 0}, UniformCase{0, 5, 1},
                                           UniformCase{0, 2.5, 1}, UniformCase{1, 5, 1},
                                           UniformCase{2, 10, 0}, UniformCase{3, 10, 1},
                                           UniformCase{4, 10, 0}, UniformCase{5, 10, 1},
                                           UniformCase{6, 10, 0}));

// Cube and Goss of equal half-width and no background: their shares are the
// ratio of their weights (each lies once in the reduced region, both on
// grid points, 45 degrees apart), so a 20 degree neighbourhood of each gives
// the weight share back; the fibre {100} || ND holds Cube but not Goss.
TEST(ModelOdfTest, ComponentSharesComeBack) {
    for (int sampleSym : {0, 1}) {
        SCOPED_TRACE(sampleSym);
        Odf odf = UniformOdf(0, 5, sampleSym, 0.0);
        odfengine::ModelComponent cube, goss;
        ASSERT_TRUE(odfengine::GetStandardComponent("Cube", 8, 1, &cube));
        ASSERT_TRUE(odfengine::GetStandardComponent("Goss", 8, 3, &goss));
        ASSERT_TRUE(odfengine::MakeModelODF(odf.grid.Tree(), 0, odf.info.lattice, 5, sampleSym,
                                            {cube, goss}, 0.0));
        const double cubeAngles[3] = {0, 0, 0}, gossAngles[3] = {0, 45, 0};
        const double hkl100[3] = {1, 0, 0}, hkl110[3] = {1, 1, 0};
        auto ideal = [&](const double* angles) {
            return volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2,
                                              angles, 20.0, 1);
        };
        auto fibre = [&](const double* hkl) {
            return volfrac::CalculateFiberVol(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2,
                                              hkl, 15.0);
        };
        EXPECT_NEAR(ideal(cubeAngles), 0.25, 0.02);
        EXPECT_NEAR(ideal(gossAngles), 0.75, 0.02);
        EXPECT_NEAR(fibre(hkl100), 0.25, 0.02);
        EXPECT_NEAR(fibre(hkl110), 0.75, 0.02);
        // The whole region still holds everything.
        EXPECT_NEAR(volfrac::BoxVolumeFraction(odf.grid.Tree(), odf.n1, odf.n, odf.n2, 5, {}), 1.0,
                    0.02);
    }
}

// The sample-symmetric companions matter for an orientation off the
// symmetric positions: Brass (35, 45, 0) alone in a file without sample
// symmetry holds one of its four companions; asking with them finds all.
TEST(ModelOdfTest, SampleSymmetricCompanionsCount) {
    Odf odf = UniformOdf(0, 5, 0, 0.0);
    odfengine::ModelComponent brass;
    ASSERT_TRUE(odfengine::GetStandardComponent("Brass", 8, 1, &brass));
    // The model spreads each component over its sample-symmetric companions.
    ASSERT_TRUE(odfengine::MakeModelODF(odf.grid.Tree(), 0, odf.info.lattice, 5, 0, {brass}, 0.0));
    const double angles[3] = {brass.phi1, brass.Phi, brass.phi2};
    const double with = volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, odf.n1, odf.n,
                                                   odf.n2, angles, 15.0, 1);
    const double without = volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, odf.n1, odf.n,
                                                      odf.n2, angles, 15.0, 0);
    EXPECT_NEAR(with, 1.0, 0.03);
    EXPECT_LT(without, 0.7 * with);
    EXPECT_GT(without, 0.1);
}

// Euler boxes and thresholds: half of the phi1 range of a cubic region
// (0..180 of 0..360) holds 36.5 of the 72 phi1 steps (the row at 180 is an
// inner row of full weight); a density of 3 there and 0 elsewhere is found
// by any threshold below 3 and by none above.
TEST(BoxVolumeFractionTest, RangesAndThreshold) {
    Odf odf = UniformOdf(0, 5, 0);
    const double half = 36.5 / 72.0;
    volfrac::BoxSelection box;
    box.phi1From = 0;
    box.phi1To = 180;
    long cells = 0;
    EXPECT_NEAR(volfrac::BoxVolumeFraction(odf.grid.Tree(), odf.n1, odf.n, odf.n2, 5, box, &cells),
                half, 1e-6);
    EXPECT_EQ(cells, 37L * odf.n * odf.n2);
    // Reversed bounds mean the same box.
    box.phi1From = 180;
    box.phi1To = 0;
    EXPECT_NEAR(volfrac::BoxVolumeFraction(odf.grid.Tree(), odf.n1, odf.n, odf.n2, 5, box), half,
                1e-6);

    for (int i2 = 0; i2 < odf.n2; ++i2)
        for (int i = 0; i < odf.n; ++i)
            for (int i1 = 0; i1 < odf.n1; ++i1)
                odf.grid.Tree()[i2][i][i1] = i1 <= 36 ? 3.0 : 0.0;
    volfrac::BoxSelection threshold;
    threshold.useRanges = false;
    threshold.useThreshold = true;
    struct Row {
        double threshold;
        double expected;
    } rows[] = {{0.0, 3 * half}, {2.5, 3 * half}, {3.0, 0.0}, {10.0, 0.0}};
    for (const Row& r : rows) {
        threshold.threshold = r.threshold;
        EXPECT_NEAR(
            volfrac::BoxVolumeFraction(odf.grid.Tree(), odf.n1, odf.n, odf.n2, 5, threshold),
            r.expected, 1e-6)
            << r.threshold;
    }
    // Both at once: the box phi1 90..360 meets the dense half in 90..180.
    threshold.useRanges = true;
    threshold.phi1From = 90;
    threshold.phi1To = 360;
    threshold.threshold = 1;
    EXPECT_NEAR(volfrac::BoxVolumeFraction(odf.grid.Tree(), odf.n1, odf.n, odf.n2, 5, threshold),
                3 * 19.0 / 72.0, 1e-6);
}

// A single section along any angle has no cell width: refused with a
// message, never divided by zero; a zero {hkl} has no poles.
TEST(VolumeFractionErrorsTest, RefusedInputs) {
    Odf odf = UniformOdf(0, 5, 1);
    const double angles[3] = {0, 0, 0}, hkl[3] = {1, 1, 1}, zero[3] = {0, 0, 0};
    struct Row {
        int n1, n, n2;
    } rows[] = {{1, 19, 19}, {19, 1, 19}, {19, 19, 1}};
    for (const Row& r : rows) {
        EXPECT_FALSE(volfrac::CheckGrid(r.n1, r.n, r.n2, 5).empty());
        EXPECT_EQ(
            volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, r.n1, r.n, r.n2, angles, 15, 1),
            volfrac::kInvalidGrid);
        EXPECT_EQ(volfrac::CalculateFiberVol(odf.grid.Tree(), &odf.info, r.n1, r.n, r.n2, hkl, 15),
                  volfrac::kInvalidGrid);
        EXPECT_EQ(volfrac::BoxVolumeFraction(odf.grid.Tree(), r.n1, r.n, r.n2, 5, {}),
                  volfrac::kInvalidGrid);
    }
    EXPECT_FALSE(volfrac::CheckGrid(19, 19, 19, 0.0).empty());
    EXPECT_EQ(
        volfrac::CalculateFiberVol(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2, zero, 15),
        volfrac::kInvalidGrid);
}

// The progress runs to 100 and a false answer stops the calculation.
TEST(VolumeFractionProgressTest, ReachesHundredAndCancels) {
    Odf odf = UniformOdf(0, 5, 1);
    const double angles[3] = {0, 0, 0}, hkl[3] = {1, 1, 1};
    int last = -1;
    bool monotone = true;
    auto track = [&](int p) {
        monotone = monotone && p >= last;
        last = p;
        return true;
    };
    volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2, angles, 15, 1,
                               track);
    EXPECT_EQ(last, 100);
    EXPECT_TRUE(monotone);
    last = -1;
    volfrac::CalculateFiberVol(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2, hkl, 15, track);
    EXPECT_EQ(last, 100);
    EXPECT_TRUE(monotone);

    int calls = 0;
    auto stopAtFive = [&](int) { return ++calls < 5; };
    EXPECT_EQ(volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2, angles,
                                         15, 1, stopAtFive),
              volfrac::kCancelled);
    EXPECT_EQ(calls, 5);
}

// Reading: a written HODF comes back with its grid; a missing file and a
// file of no ODF layout say that the description could not be read.
TEST(LoadODFTest, ReadsAndReportsFailures) {
    const std::filesystem::path dir =
        std::filesystem::path(QUELTA_TEST_BINARY_DIR) / "volfrac_load_test";
    std::filesystem::create_directories(dir);
    Odf odf = UniformOdf(0, 5, 1, 1.0);
    const std::string good = (dir / "uniform.HODF").string();
    ASSERT_EQ(Save_ODF_File(good.c_str(), odf.grid.Tree(), &odf.info, odf.n1, odf.n, odf.n2), 1);
    volfrac::LoadedODF loaded;
    ASSERT_EQ(volfrac::LoadODF(good, &loaded), "");
    EXPECT_EQ(loaded.nPhi1(), odf.n1);
    EXPECT_EQ(loaded.nPhi2(), odf.n2);
    EXPECT_NEAR(volfrac::BoxVolumeFraction(loaded.grid.Tree(), loaded.nPhi1(), loaded.nPhi(),
                                           loaded.nPhi2(), loaded.info.resolution, {}),
                1.0, 1e-6);

    const std::string junk = (dir / "junk.HODF").string();
    std::ofstream(junk) << "nothing an ODF reader takes\n";
    for (const std::string& path : {junk, (dir / "missing.HODF").string()}) {
        volfrac::LoadedODF none;
        const std::string message = volfrac::LoadODF(path, &none);
        EXPECT_EQ(message.rfind("Can not read the description of ODF file", 0), 0u) << message;
    }
}

} // namespace
