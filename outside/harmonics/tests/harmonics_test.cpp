// Symmetrised harmonics: the number of cubic functions per degree, their
// invariance under every crystal and sample symmetry operation, their
// normalisation, and the generated table file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "harmonics/harmonics.h"
#include "orimath/symmetry.h"

using namespace harmonics;
using std::numbers::pi;

TEST(Harmonics, CubicFunctionCountsPerDegree) {
    const int expected[] = {1, 1, 1, 1, 2, 1, 2, 2, 2, 2, 3, 2, 3, 3, 3};
    for (int l = 4; l <= 32; l += 2) {
        EXPECT_EQ(Degree(l).cubicCount(), expected[(l - 4) / 2]) << "l = " << l;
        EXPECT_EQ(CubicCount(l), expected[(l - 4) / 2]);
        EXPECT_EQ(SampleCount(l), l / 2 + 1);
    }
    EXPECT_EQ(Degree(2).cubicCount(), 0);
    EXPECT_NEAR(Degree(4).Cubic(1)[0], std::sqrt(7.0 / 12.0), 1e-12);
}

// Every equivalent of an orientation under the 24 cube rotations and the
// orthorhombic sample axes has the same values (to the library's truncated
// angle constants).
TEST(Harmonics, InvariantUnderCrystalAndSampleSymmetry) {
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    const double orientations[][3] = {{17, 33, 61}, {142, 71, 8}, {300, 124, 222}};
    for (int l : {4, 12, 24}) {
        const Degree degree(l);
        for (const auto& o : orientations) {
            double euler[3] = {o[0], o[1], o[2]};
            double eq[96][3];
            int count = 0;
            ASSERT_EQ(GetSO(euler, eq, &count, 0, lattice, 1), 1);
            ASSERT_EQ(count, 96);
            std::vector<double> ref, other;
            degree.Evaluate(eq[0][0], eq[0][1], eq[0][2], &ref);
            double largest = 0;
            for (double v : ref)
                largest = std::max(largest, std::fabs(v));
            EXPECT_GT(largest, 0.05);
            for (int e = 1; e < count; e += 7) {
                degree.Evaluate(eq[e][0], eq[e][1], eq[e][2], &other);
                for (size_t q = 0; q < ref.size(); ++q)
                    ASSERT_NEAR(other[q], ref[q], 1e-7) << "l " << l << " function " << q;
            }
        }
    }
}

// Mean over orientation space of T T' is delta / (2l + 1); the mean over the
// 90 degree box equals it. Gauss-Legendre in cos(Phi), midpoints in phi1, phi2.
TEST(Harmonics, OrthogonalWithMeanSquareOneOver2lPlus1) {
    for (int l : {4, 6, 12}) {
        const Degree degree(l);
        const int n = degree.cubicCount() * degree.sampleCount();
        std::vector<double> gram(n * n, 0.0), values;
        const int nPhi = 48, nAz = 24;
        // Gauss-Legendre nodes on [0, 1] by Newton iteration.
        std::vector<double> t(nPhi), w(nPhi);
        for (int i = 0; i < nPhi; ++i) {
            double x = std::cos(pi * (i + 0.75) / (nPhi + 0.5)), dp = 0;
            for (int it = 0; it < 100; ++it) {
                double p0 = 1, p1 = x;
                for (int k = 2; k <= nPhi; ++k) {
                    const double p2 = ((2.0 * k - 1) * x * p1 - (k - 1.0) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = nPhi * (x * p1 - p0) / (x * x - 1);
                x -= p1 / dp;
            }
            t[i] = 0.5 * (x + 1);
            w[i] = 1.0 / ((1 - x * x) * dp * dp); // weights of [-1, 1] halved
        }
        for (int i = 0; i < nPhi; ++i) {
            const std::vector<double> rx = degree.RotationX(std::acos(t[i]));
            for (int a = 0; a < nAz; ++a)
                for (int b = 0; b < nAz; ++b) {
                    const double phi1 = (a + 0.5) * pi / 2 / nAz, phi2 = (b + 0.5) * pi / 2 / nAz;
                    degree.EvaluateRotated(rx, phi1, phi2, &values);
                    for (int p = 0; p < n; ++p)
                        for (int q = 0; q < n; ++q)
                            gram[p * n + q] += w[i] * values[p] * values[q] / (nAz * nAz);
                }
        }
        for (int p = 0; p < n; ++p)
            for (int q = 0; q < n; ++q)
                EXPECT_NEAR(gram[p * n + q], p == q ? 1.0 / (2 * l + 1) : 0.0, 2e-6)
                    << "l " << l << " (" << p << ", " << q << ")";
    }
}

// The table built with the programs holds every function of every degree to
// 32 and agrees with a direct evaluation; a damaged file is refused.
TEST(Harmonics, GeneratedTableFile) {
    Table table;
    ASSERT_TRUE(ReadTable(QUELTA_TLMN_PATH, &table));
    EXPECT_EQ(table.lmax, 32);
    EXPECT_EQ(table.functions.size(), 335u);
    const Table::Function* t411 = table.Find(4, 1, 1);
    ASSERT_NE(t411, nullptr);
    EXPECT_NEAR(t411->values[0], std::sqrt(7.0 / 12.0), 1e-6);
    const int points[][3] = {{3, 7, 11}, {18, 9, 1}, {0, 18, 18}};
    for (int l : {8, 24}) {
        const Degree degree(l);
        std::vector<double> values;
        for (const auto& p : points) {
            degree.Evaluate(5.0 * p[0], 5.0 * p[1], 5.0 * p[2], &values);
            for (int mu = 1; mu <= degree.cubicCount(); ++mu)
                for (int nu = 1; nu <= degree.sampleCount(); ++nu) {
                    const Table::Function* f = table.Find(l, mu, nu);
                    ASSERT_NE(f, nullptr);
                    EXPECT_NEAR(f->values[(p[2] * 19 + p[1]) * 19 + p[0]],
                                values[(mu - 1) * degree.sampleCount() + nu - 1], 1e-6);
                }
        }
    }

    const std::string cut = std::string(QUELTA_TEST_BINARY_DIR) + "/tlmn_cut.bin";
    std::FILE* in = std::fopen(QUELTA_TLMN_PATH, "rb");
    std::FILE* out = std::fopen(cut.c_str(), "wb");
    ASSERT_TRUE(in && out);
    char buffer[4096];
    for (int i = 0; i < 100; ++i)
        std::fwrite(buffer, 1, std::fread(buffer, 1, sizeof buffer, in), out);
    std::fclose(in);
    std::fclose(out);
    Table damaged;
    EXPECT_FALSE(ReadTable(cut, &damaged));
    EXPECT_FALSE(ReadTable(cut + ".missing", &damaged));
    std::remove(cut.c_str());
}
