// The classic library's grain boundary statistics against the literal
// method (every equivalent built), and against closed forms for uniform
// ODFs: the rotation angle of uniform rotations has the cumulative
// distribution (w - sin w)/pi, times the 24 cubic operators while the
// angle ball stays inside the cubic zone (w <= 45 degrees); the Brandon
// Sigma-3 ball of 15/sqrt(3) degrees around the 96 twin equivalents holds
// 1.76 % of the pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "literal_gbcd.h"
#include "odfclassic/codflib.h"
#include "orimath/seeded_random.h"

namespace {

using odfclassic::GBCDSampling;
using Odf = double[73][37][73];
struct OdfBox {
    Odf v = {};
};

const double kCubic[6] = {1, 1, 1, 90, 90, 90};
const double kHex[6] = {1, 1, 1.633, 90, 90, 120};

std::unique_ptr<OdfBox> UniformOdf() {
    auto odf = std::make_unique<OdfBox>();
    for (auto& a : odf->v)
        for (auto& b : a)
            for (double& v : b)
                v = 1.0;
    return odf;
}

// A textured ODF: a Gaussian-like bump around Goss and a weak background.
std::unique_ptr<OdfBox> TexturedOdf() {
    auto odf = std::make_unique<OdfBox>();
    for (int i2 = 0; i2 < 73; ++i2)
        for (int i = 0; i < 37; ++i)
            for (int i1 = 0; i1 < 73; ++i1) {
                const double d2 = std::pow(i1 * 5.0 - 0, 2) + std::pow(i * 5.0 - 45, 2) +
                                  std::pow(std::min(i2 * 5.0, 90 - i2 * 5.0), 2);
                odf->v[i2][i][i1] = 0.2 + 20 * std::exp(-d2 / 200);
            }
    return odf;
}

struct Result {
    int ok = 0;
    double angle[180] = {};
    double sigma[51] = {};
};

Result RunGBCD(int type, const double lattice[6], int pairs, int csl, const Odf& odf,
               GBCDSampling sampling, std::vector<std::string>* messages = nullptr) {
    odfclassic::CODFlib lib;
    if (messages)
        lib.SetCallBack([messages](std::string text, int code) {
            if (code < 0)
                messages->push_back(text);
        });
    EXPECT_EQ(lib.IniGBCD(type, lattice, pairs, csl), 1);
    lib.SetGBCDSampling(sampling);
    Result r;
    r.ok = lib.GetGBCD(r.angle, r.sigma, odf);
    return r;
}

GBCDSampling Classic(uint64_t seed) {
    GBCDSampling s;
    s.order = GBCDSampling::Order::kClassic;
    s.useSeed = true;
    s.seed = seed;
    return s;
}

GBCDSampling Blocked(uint64_t seed, int threads) {
    GBCDSampling s;
    s.order = GBCDSampling::Order::kBlocked;
    s.seed = seed;
    s.threads = threads;
    return s;
}

// The library's classification of one pair.
struct PairProbe : odfclassic::CODFlib {
    using CODFlib::PPair;
};

// The fast path and the oracle agree pair by pair, cubic and hexagonal.
TEST(ClassicGBCD, FastPairsAgreeWithTheLiteralOracle) {
    struct Row {
        int type;
        const double* lattice;
    };
    for (Row row : {Row{0, kCubic}, Row{1, kHex}}) {
        orimath::SeededRandom rng(5, row.type);
        PairProbe lib;
        ASSERT_EQ(lib.IniGBCD(row.type, row.lattice, 1, 1), 1);
        for (int i = 0; i < 300; ++i) {
            double o1[3] = {rng.Uniform() * 360, std::acos(1 - 2 * rng.Uniform()) * 57.29578,
                            rng.Uniform() * 360};
            double o2[3] = {rng.Uniform() * 360, std::acos(1 - 2 * rng.Uniform()) * 57.29578,
                            rng.Uniform() * 360};
            if (i % 3 == 0) {
                // A near-twin partner, so the CSL classes are exercised.
                o2[0] = o1[0] + 63.43 + rng.Uniform();
                o2[1] = 48.19;
                o2[2] = 333.43;
                o1[1] = 0;
                o1[2] = 0;
            }
            double fast = 0, slow = 0;
            int fastSigma = 0, slowSigma = 0;
            lib.PPair(o1, o2, &fast, &fastSigma);
            odfclassic_literal::LiteralPair(row.type, row.lattice, 1, o1, o2, &slow, &slowSigma);
            // GetSO moves angles 0.001 degree off multiples of 90 before it
            // builds equivalents; the literal method does so for both grains.
            EXPECT_NEAR(fast, slow, row.type == 0 ? 1e-6 : 0.01) << row.type << " pair " << i;
            EXPECT_EQ(fastSigma, slowSigma) << row.type << " pair " << i;
        }
    }
}

// With one thread and the classic order, the library draws exactly the
// literal method's orientations: the whole histograms are equal.
TEST(ClassicGBCD, ClassicOrderReproducesTheLiteralMethod) {
    const auto odf = TexturedOdf();
    for (int type : {0, 1}) {
        const double* lattice = type == 0 ? kCubic : kHex;
        const Result fast = RunGBCD(type, lattice, 400, 1, odf->v, Classic(12345));
        Result slow;
        slow.ok = odfclassic_literal::LiteralGetGBCD(type, lattice, 400, 1, 12345, odf->v,
                                                     slow.angle, slow.sigma);
        ASSERT_EQ(fast.ok, 1);
        ASSERT_EQ(slow.ok, 1);
        for (int k = 0; k < 180; ++k)
            EXPECT_DOUBLE_EQ(fast.angle[k], slow.angle[k]) << type << " bin " << k;
        for (int k = 0; k < 51; ++k)
            EXPECT_DOUBLE_EQ(fast.sigma[k], slow.sigma[k]) << type << " class " << k;
    }
}

TEST(ClassicGBCD, BlockedOrderDoesNotDependOnThreads) {
    const auto odf = TexturedOdf();
    const int pairs = 2 * GBCDSampling::kPairsPerBlock + 5;
    const Result one = RunGBCD(0, kCubic, pairs, 1, odf->v, Blocked(9, 1));
    const Result three = RunGBCD(0, kCubic, pairs, 1, odf->v, Blocked(9, 3));
    for (int k = 0; k < 180; ++k)
        ASSERT_EQ(one.angle[k], three.angle[k]) << k;
    for (int k = 0; k < 51; ++k)
        ASSERT_EQ(one.sigma[k], three.sigma[k]) << k;
}

// Uniform ODFs: the cubic random distribution (rounded bins, largest 63)
// and the hexagonal one (truncated bins, largest 93).
TEST(ClassicGBCD, UniformODFsGiveTheRandomDistributions) {
    const auto odf = UniformOdf();
    constexpr int kPairs = 100000;
    auto cdf = [](double deg, int ops) {
        const double w = deg * std::numbers::pi / 180;
        return ops * (w - std::sin(w)) / std::numbers::pi;
    };
    auto tol = [](double p) { return 4 * std::sqrt(p * (1 - p) / kPairs); };
    const Result cubic = RunGBCD(0, kCubic, kPairs, 1, odf->v, Blocked(3, 2));
    ASSERT_EQ(cubic.ok, 1);
    double below = 0, sum = 0, sigmaSum = 0;
    int top = 0;
    for (int k = 0; k < 180; ++k) {
        if (k < 30) // rounded bins 0..29 hold angles below 29.5 degrees
            below += cubic.angle[k];
        if (cubic.angle[k] > 0)
            top = k;
        sum += cubic.angle[k];
    }
    for (double v : cubic.sigma)
        sigmaSum += v;
    EXPECT_LE(top, 63);
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(sigmaSum, 1.0, 1e-12);
    EXPECT_NEAR(below, cdf(29.5, 24), tol(cdf(29.5, 24)));
    EXPECT_NEAR(cubic.sigma[0], 0.0228, tol(0.0228));
    EXPECT_NEAR(cubic.sigma[1], 0.0176, tol(0.0176));

    const Result hex = RunGBCD(1, kHex, kPairs, 1, odf->v, Blocked(3, 2));
    ASSERT_EQ(hex.ok, 1);
    double hexBelow = 0;
    top = 0;
    for (int k = 0; k < 180; ++k) {
        if (k < 20)
            hexBelow += hex.angle[k];
        if (hex.angle[k] > 0)
            top = k;
    }
    EXPECT_LE(top, 93);
    EXPECT_GE(top, 91);
    EXPECT_NEAR(hexBelow, cdf(20, 12), tol(cdf(20, 12)));
    for (double v : hex.sigma)
        EXPECT_EQ(v, 0.0); // no CSL classes for hexagonal crystals
}

// One pair counts 1.0 in one bin; the refused settings and an empty ODF
// return 0 with a reason; without a callback the run is silent.
TEST(ClassicGBCD, EdgeCases) {
    const auto odf = UniformOdf();
    const Result one = RunGBCD(0, kCubic, 1, 0, odf->v, Classic(1));
    ASSERT_EQ(one.ok, 1);
    double sum = 0;
    for (double v : one.angle) {
        EXPECT_TRUE(v == 0.0 || v == 1.0);
        sum += v;
    }
    EXPECT_EQ(sum, 1.0);

    odfclassic::CODFlib lib;
    EXPECT_EQ(lib.IniGBCD(0, kCubic, 0, 1), 0);
    EXPECT_EQ(lib.IniGBCD(9, kCubic, 10, 1), 0);
    double a[180], s[51];
    EXPECT_EQ(lib.GetGBCD(a, s, odf->v), 0); // never initialised

    auto empty = std::make_unique<OdfBox>();
    std::vector<std::string> messages;
    const Result none = RunGBCD(0, kCubic, 10, 1, empty->v, Classic(1), &messages);
    EXPECT_EQ(none.ok, 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "The ODF has no positive value");
}

} // namespace
