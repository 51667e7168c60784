// Pole positions: the sample-symmetric blocks, the distinct poles of
// ideal orientations, the largest table and the equivalents cross-check.
#include "volfrac/pole_positions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using volfrac::PolePosition;

struct SampleSymRow {
    PolePosition pole;
    PolePosition expected[4];
};

TEST(PolePositionsTest, SampleSymmetricBlocks) {
    const SampleSymRow rows[] = {
        {{30, 20}, {{30, 20}, {30, 200}, {30, 340}, {30, 160}}},
        {{60, 300}, {{60, 300}, {60, 120}, {60, 60}, {60, 240}}},
        {{90, 0}, {{90, 0}, {90, 180}, {90, 360}, {90, 180}}},
        {{45, 200}, {{45, 200}, {45, 20}, {45, 160}, {45, 340}}},
    };
    for (const SampleSymRow& r : rows) {
        std::vector<PolePosition> p{r.pole};
        volfrac::AddSampleSymmetricPoles(&p);
        ASSERT_EQ(p.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(p[k][0], r.expected[k][0]) << r.pole[1] << " block " << k;
            EXPECT_DOUBLE_EQ(p[k][1], r.expected[k][1]) << r.pole[1] << " block " << k;
        }
    }
    // Blocks, not interleaving: two poles give the two originals first.
    std::vector<PolePosition> two{{30, 20}, {50, 100}};
    volfrac::AddSampleSymmetricPoles(&two);
    ASSERT_EQ(two.size(), 8u);
    EXPECT_DOUBLE_EQ(two[1][1], 100);
    EXPECT_DOUBLE_EQ(two[2][1], 200);
    EXPECT_DOUBLE_EQ(two[3][1], 280);
}

bool Holds(const std::vector<PolePosition>& list, double alpha, double beta) {
    for (const PolePosition& p : list) {
        const double db = std::fmod(std::fabs(p[1] - beta), 360.0);
        const bool sameBeta = std::min(db, 360 - db) < 0.05 || alpha < 0.05;
        if (std::fabs(p[0] - alpha) < 0.05 && sameBeta)
            return true;
        // A rim pole is its own antipode.
        if (std::fabs(alpha - 90) < 0.05 && std::fabs(p[0] - 90) < 0.05 &&
            std::fabs(std::min(db, 360 - db) - 180) < 0.05)
            return true;
    }
    return false;
}

TEST(PolePositionsTest, CubeAndGossPoles) {
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    const double cube[3] = {0, 0, 0}, goss[3] = {0, 45, 0};
    const double h100[3] = {1, 0, 0}, h110[3] = {1, 1, 0};
    std::vector<PolePosition> p;
    ASSERT_TRUE(volfrac::CalculatePolePositions(0, lattice, cube, h100, false, &p));
    EXPECT_EQ(p.size(), 3u);
    EXPECT_TRUE(Holds(p, 0, 0));
    EXPECT_TRUE(Holds(p, 90, 0));
    EXPECT_TRUE(Holds(p, 90, 90));
    // Goss {110}: (011) || ND at the centre, (01-1) on the rim at TD, and
    // the four others at 60 degrees from the centre.
    ASSERT_TRUE(volfrac::CalculatePolePositions(0, lattice, goss, h110, false, &p));
    EXPECT_EQ(p.size(), 6u);
    EXPECT_TRUE(Holds(p, 0, 0));
    EXPECT_TRUE(Holds(p, 90, 90));
}

// The largest table: a general {123} pole of a cubic crystal has 24
// distinct poles, 96 with the sample-symmetric blocks; the equivalents with
// sample symmetry are 24 x 4, one pole each. Every equivalent pole lies on a
// position of the direct calculation.
TEST(PolePositionsTest, LargestCaseFitsAndAgrees) {
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    const double euler[3] = {17, 33, 51}, hkl[3] = {1, 2, 3};
    std::vector<PolePosition> direct, equivalents;
    ASSERT_TRUE(volfrac::CalculatePolePositions(0, lattice, euler, hkl, true, &direct));
    EXPECT_EQ(direct.size(), 96u);
    EXPECT_LE(int(direct.size()), volfrac::kMaxPolePositions);
    ASSERT_TRUE(volfrac::CalculateEquivalentPoles(0, lattice, euler, hkl, true, &equivalents));
    EXPECT_EQ(equivalents.size(), 96u);
    for (const PolePosition& q : equivalents)
        EXPECT_TRUE(Holds(direct, q[0], q[1])) << q[0] << " " << q[1];
    for (const PolePosition& q : direct) {
        EXPECT_GE(q[1], 0.0);
        EXPECT_LE(q[1], 360.0);
        EXPECT_GE(q[0], 0.0);
        EXPECT_LE(q[0], 90.0 + 1e-9);
    }
}

TEST(PolePositionsTest, BadInputEmptiesTheList) {
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    const double euler[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, h[3] = {1, 0, 0};
    std::vector<PolePosition> p{{1, 2}};
    EXPECT_FALSE(volfrac::CalculatePolePositions(0, lattice, euler, zero, false, &p));
    EXPECT_TRUE(p.empty());
    p = {{1, 2}};
    EXPECT_FALSE(volfrac::CalculatePolePositions(9, lattice, euler, h, false, &p));
    EXPECT_TRUE(p.empty());
}

} // namespace
