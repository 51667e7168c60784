// The GBCD job: physics of uncorrelated grain pairs against closed forms,
// results independent of the thread count, and the refused inputs.
//
// Closed forms used: for orientations uniform in SO(3) the rotation angle w
// has the cumulative distribution (w - sin w)/pi. While the ball of angle w
// around the identity lies inside the fundamental zone (cubic: w <= 45
// degrees, where tan(w/2) = sqrt(2) - 1; hexagonal: w <= 30 degrees), the
// smallest misorientation over N proper operators has N (w - sin w)/pi.
// The Brandon Sigma-3 class is a ball of 15/sqrt(3) degrees around each of
// the 4 x 24 equivalent twin rotations: 96 (w - sin w)/pi with w = 8.66
// degrees, 1.76 %.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "../jobs/src/gbcd_sampling.h"
#include "calcjobs/gbcd_job.h"
#include "dataformats/file_layouts.h"
#include "dataformats/gbcd.h"
#include "dataformats/odf.h"
#include "odfengine/model_odf.h"
#include "orimath/grid.h"
#include "orimath/misorientation.h"
#include "orimath/orientation.h"
#include "orimath/ranges.h"
#include "test_files.h"

namespace calcjobs {
namespace {

const double kCubicLattice[6] = {1, 1, 1, 90, 90, 90};
const double kHexLattice[6] = {1, 1, 1.633, 90, 90, 120};

double Cdf(double degrees, int operators) {
    const double w = degrees * std::numbers::pi / 180;
    return operators * (w - std::sin(w)) / std::numbers::pi;
}

// Writes a model ODF (HODF, 5 degrees) of the components over a background.
std::string ModelOdf(const calctest::ScratchDir& dir, const std::string& name, int type,
                     int sampleSym, const std::vector<odfengine::ModelComponent>& components,
                     double background) {
    const double* lattice = type == 1 ? kHexLattice : kCubicLattice;
    int n1, n, n2;
    GetEulerRangeInODFSpace(&n1, &n, &n2, type, 5.0, sampleSym);
    orimath::Grid3<double> grid(orimath::Extent3{.phi1 = n1, .Phi = n, .phi2 = n2});
    if (components.empty()) {
        for (int a = 0; a < n2; ++a)
            for (int b = 0; b < n; ++b)
                for (int c = 0; c < n1; ++c)
                    grid[a][b][c] = background;
    } else {
        EXPECT_EQ(odfengine::MakeModelODF(grid.Tree(), type, lattice, 5.0, sampleSym, components,
                                          background),
                  1);
    }
    RawHODFInfo info{};
    info.crystalType = type;
    std::copy(lattice, lattice + 6, info.lattice);
    info.resolution = 5;
    info.sampleSymmetry = sampleSym;
    const std::string path = dir.Path(name + ".HODF");
    EXPECT_EQ(Save_ODF_File(path.c_str(), grid.Tree(), &info, n1, n, n2), 1);
    return path;
}

struct JobRun {
    JobResult result;
    GBCDSummary summary;
};

JobRun RunJob(const GBCDJobParams& p, int threads = 2) {
    JobContext context;
    context.threads = threads;
    JobRun r;
    r.result = GBCDJob(p, context, &r.summary);
    return r;
}

double Below(const GBCDSummary& s, int degrees) {
    double sum = 0;
    for (int k = 0; k < degrees; ++k)
        sum += s.angle[k];
    return sum;
}

int LargestBin(const GBCDSummary& s) {
    int top = 0;
    for (int k = 0; k < 180; ++k)
        if (s.angle[k] > 0)
            top = k;
    return top;
}

// Four standard errors of a fraction p estimated from n pairs.
double Tolerance(double p, int n) {
    return 4 * std::sqrt(p * (1 - p) / n);
}

class GBCDJobTest : public ::testing::Test {
  protected:
    calctest::ScratchDir dir{"gbcd_job"};
};

// Uniform cubic ODFs stored with and without sample symmetry give the
// random (Mackenzie) distribution; without the sample operators the
// sample-symmetric box gave about 2.7 % under 15 degrees.
TEST_F(GBCDJobTest, UniformCubicGivesTheRandomDistribution) {
    constexpr int kPairs = 100000;
    for (int sampleSym : {0, 1}) {
        SCOPED_TRACE(sampleSym ? "stored with sample symmetry" : "full phi1 range");
        GBCDJobParams p;
        p.odfFile = ModelOdf(dir, "uniform" + std::to_string(sampleSym), 0, sampleSym, {}, 1.0);
        p.outputFile = dir.Path("uniform.TGB");
        p.pairs = kPairs;
        p.csl = true;
        p.seed = 7 + sampleSym;
        const JobRun r = RunJob(p);
        ASSERT_TRUE(r.result.ok()) << r.result.message;
        EXPECT_LE(LargestBin(r.summary), 62); // 62.8 degrees at most
        // 5 degree groups up to 45 degrees against the closed form.
        for (int a = 0; a < 45; a += 5) {
            const double expected = Cdf(a + 5, 24) - Cdf(a, 24);
            EXPECT_NEAR(Below(r.summary, a + 5) - Below(r.summary, a), expected,
                        Tolerance(expected, kPairs))
                << a << " to " << a + 5 << " degrees";
        }
        EXPECT_NEAR(r.summary.csl[0], 0.0228, Tolerance(0.0228, kPairs)); // Sigma 1: below 15
        EXPECT_NEAR(r.summary.csl[1], 0.0176, Tolerance(0.0176, kPairs)); // Sigma 3
        double total = 0;
        for (double v : r.summary.csl)
            total += v;
        EXPECT_NEAR(total, 1.0, 1e-12);
    }
}

TEST_F(GBCDJobTest, UniformHexagonalReachesItsLargestAngle) {
    constexpr int kPairs = 100000;
    GBCDJobParams p;
    p.odfFile = ModelOdf(dir, "hex", 1, 0, {}, 1.0);
    p.outputFile = dir.Path("hex.TGB");
    p.pairs = kPairs;
    p.csl = true; // ignored for a hexagonal ODF
    const JobRun r = RunJob(p);
    ASSERT_TRUE(r.result.ok()) << r.result.message;
    EXPECT_FALSE(r.summary.cslCounted);
    // 93.8 degrees at most; the last degrees are a thin corner of the zone.
    EXPECT_LE(LargestBin(r.summary), 93);
    EXPECT_GE(LargestBin(r.summary), 91);
    EXPECT_NEAR(Below(r.summary, 15), Cdf(15, 12), Tolerance(Cdf(15, 12), kPairs));
    EXPECT_NEAR(Below(r.summary, 30), Cdf(30, 12), Tolerance(Cdf(30, 12), kPairs));
    // The file says no CSL table and reads back.
    GBCDFileInfo info;
    double angle[kGBCDAngleCount], csl[kCSLClassCount];
    ASSERT_EQ(Open_GBCD_File(p.outputFile.c_str(), &info, 0, angle, csl), 1);
    EXPECT_EQ(info.cslCalculated, 0);
    EXPECT_EQ(info.grainPairs, kPairs);
}

// A sharp component gives mostly low-angle boundaries; a component and its
// twin give the Sigma-3 peak far above the random 1.76 %.
TEST_F(GBCDJobTest, SharpAndTwinnedTextures) {
    odfengine::ModelComponent cube;
    odfengine::GetStandardComponent("Cube", 8, 1, &cube);
    GBCDJobParams p;
    p.odfFile = ModelOdf(dir, "cube", 0, 0, {cube}, 0.0);
    p.outputFile = dir.Path("cube.TGB");
    p.pairs = 5000;
    p.csl = true;
    JobRun r = RunJob(p);
    ASSERT_TRUE(r.result.ok()) << r.result.message;
    EXPECT_GT(Below(r.summary, 15), 0.9);
    EXPECT_GT(r.summary.csl[0], 0.9);

    // The twin of Cube: 60 degrees about <111>, as Euler angles.
    odfengine::ModelComponent twin = cube;
    twin.phi1 = 63.4349488;
    twin.Phi = 48.1896851;
    twin.phi2 = 333.4349488;
    const double e0[3] = {0, 0, 0}, e1[3] = {twin.phi1, twin.Phi, twin.phi2};
    double angle = 0;
    int index = 49;
    GetMisOri(e0, e1, &angle, &index);
    ASSERT_EQ(index, 1) << "the model twin is not a Sigma-3 twin";
    p.odfFile = ModelOdf(dir, "twin", 0, 0, {cube, twin}, 0.0);
    r = RunJob(p);
    ASSERT_TRUE(r.result.ok()) << r.result.message;
    EXPECT_GT(r.summary.csl[1], 0.1);
}

// The file for a seed is the same for any thread count; another seed
// gives another file.
TEST_F(GBCDJobTest, FileDependsOnTheSeedOnly) {
    const std::string odf = calctest::Sample("rolling_model.HODF");
    for (GBCDMode mode : {GBCDMode::kPairs, GBCDMode::kFibre, GBCDMode::kODFSpace}) {
        GBCDJobParams p;
        p.mode = mode;
        p.odfFile = odf;
        p.pairs = 3 * kGBCDPairsPerBlock + 17;
        p.csl = true;
        p.hkl[0] = 1, p.hkl[1] = 1, p.hkl[2] = 0;
        p.seed = 42;
        std::vector<std::string> texts;
        for (int threads : {1, 3}) {
            p.outputFile = dir.Path("seed" + std::to_string(threads) + ".out");
            ASSERT_TRUE(RunJob(p, threads).result.ok());
            texts.push_back(calctest::ReadText(p.outputFile));
        }
        EXPECT_EQ(texts[0], texts[1]) << "mode " << static_cast<int>(mode);
        p.seed = 43;
        p.outputFile = dir.Path("seed43.out");
        ASSERT_TRUE(RunJob(p, 2).result.ok());
        EXPECT_NE(calctest::ReadText(p.outputFile), texts[0]);
    }
}

// In ODF space a uniform ODF gives every cell the random fraction on
// average: boundaries under 15 degrees, and Sigma-3 in CSL mode.
TEST_F(GBCDJobTest, ODFSpaceOfAUniformODF) {
    GBCDJobParams p;
    p.mode = GBCDMode::kODFSpace;
    p.odfFile = ModelOdf(dir, "uniform_ss", 0, 1, {}, 1.0);
    p.outputFile = dir.Path("space.HODF");
    p.partners = 20;
    for (bool csl : {false, true}) {
        p.cslMode = csl;
        p.angleFrom = 0;
        p.angleTo = 14;
        p.cslIndex = CSLListTableIndex(1); // "3"
        int kinds = 0;
        JobContext context;
        context.launchViewer = [&](int kind, const std::string&) { kinds = kind; };
        ASSERT_TRUE(GBCDJob(p, context).ok());
        EXPECT_EQ(kinds, kResultGBCDInODF);
        auto data = dataformats::ReadAnyFile(p.outputFile);
        ASSERT_TRUE(data);
        const orimath::Grid3<double>& g = data->grid3;
        ASSERT_EQ(g.phi1Count(), 19);
        double sum = 0;
        long cells = 0;
        for (int a = 0; a < g.phi2Count(); ++a)
            for (int b = 0; b < g.PhiCount(); ++b)
                for (int c = 0; c < g.phi1Count(); ++c, ++cells)
                    sum += g[a][b][c];
        const double expected = csl ? 1.76 : 2.28;
        const long draws = cells * p.partners;
        EXPECT_NEAR(sum / cells, expected, 100 * Tolerance(expected / 100, draws)) << csl;
    }
}

TEST_F(GBCDJobTest, RefusedInputsAndFailures) {
    const std::string odf = calctest::Sample("rolling_model.HODF");
    struct Case {
        const char* name;
        void (*change)(GBCDJobParams*);
        JobStatus status;
    };
    const Case cases[] = {
        {"no pairs", [](GBCDJobParams* p) { p->pairs = 0; }, JobStatus::kInvalidInput},
        {"no output", [](GBCDJobParams* p) { p->outputFile.clear(); }, JobStatus::kInvalidInput},
        {"range to 180",
         [](GBCDJobParams* p) {
             p->mode = GBCDMode::kODFSpace;
             p->angleTo = 180;
         },
         JobStatus::kInvalidInput},
        {"range reversed",
         [](GBCDJobParams* p) {
             p->mode = GBCDMode::kODFSpace;
             p->angleFrom = 30;
             p->angleTo = 20;
         },
         JobStatus::kInvalidInput},
        {"fibre tolerance 0",
         [](GBCDJobParams* p) {
             p->mode = GBCDMode::kFibre;
             p->tolerance = 0;
         },
         JobStatus::kInvalidInput},
        {"fibre 000",
         [](GBCDJobParams* p) {
             p->mode = GBCDMode::kFibre;
             p->hkl[0] = p->hkl[1] = p->hkl[2] = 0;
         },
         JobStatus::kInvalidInput},
        {"missing ODF", [](GBCDJobParams* p) { p->odfFile += ".missing"; }, JobStatus::kOpenFailed},
    };
    for (const Case& c : cases) {
        GBCDJobParams p;
        p.odfFile = odf;
        p.outputFile = dir.Path("refused.TGB");
        c.change(&p);
        bool handed = false;
        JobContext context;
        context.launchViewer = [&](int, const std::string&) { handed = true; };
        const JobResult r = GBCDJob(p, context);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.message;
        EXPECT_FALSE(r.message.empty()) << c.name;
        EXPECT_FALSE(handed) << c.name;
        EXPECT_FALSE(calctest::Exists(dir.Path("refused.TGB"))) << c.name;
    }
}

// An ODF that is zero near the fibre fails with a message after a bounded
// number of draws instead of running for ever.
TEST_F(GBCDJobTest, FibreTheODFNeverReachesFails) {
    int n1, n, n2;
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5.0, 0);
    orimath::Grid3<double> grid(orimath::Extent3{.phi1 = n1, .Phi = n, .phi2 = n2});
    // Only orientations with Phi below 12.5 degrees: a {100} pole within
    // 12.5 degrees of ND, every {111} pole at least 42 degrees away.
    for (int a = 0; a < n2; ++a)
        for (int b = 0; b <= 2; ++b)
            for (int c = 0; c < n1; ++c)
                grid[a][b][c] = 1;
    RawHODFInfo info{};
    std::copy(kCubicLattice, kCubicLattice + 6, info.lattice);
    info.resolution = 5;
    const std::string odf = dir.Path("nearcube.HODF");
    ASSERT_EQ(Save_ODF_File(odf.c_str(), grid.Tree(), &info, n1, n, n2), 1);
    GBCDJobParams p;
    p.mode = GBCDMode::kFibre;
    p.odfFile = odf;
    p.outputFile = dir.Path("never.TGB");
    p.pairs = 1;
    p.tolerance = 5;
    p.maxDraws = 100000; // every draw is near cube and fails the {111} test
    const JobResult r = RunJob(p, 1).result;
    EXPECT_EQ(r.status, JobStatus::kEngineFailed);
    EXPECT_NE(r.message.find("fiber"), std::string::npos) << r.message;
    EXPECT_FALSE(calctest::Exists(p.outputFile));
    // The {100} fibre of the same ODF is found.
    p.hkl[0] = 1, p.hkl[1] = 0, p.hkl[2] = 0;
    p.tolerance = 15;
    p.pairs = 100;
    EXPECT_TRUE(RunJob(p, 1).result.ok());
}

// One pair fills one bin with 1; progress comes at most about four times a
// second and ends at 100; a cancelled job writes nothing.
TEST_F(GBCDJobTest, ProgressOnePairAndCancel) {
    GBCDJobParams p;
    p.odfFile = calctest::Sample("rolling_model.HODF");
    p.outputFile = dir.Path("one.TGB");
    p.pairs = 1;
    JobRun r = RunJob(p);
    ASSERT_TRUE(r.result.ok());
    double sum = 0;
    for (double v : r.summary.angle)
        sum += v;
    EXPECT_EQ(sum, 1.0);

    p.pairs = 100000;
    int reports = 0, lastPosition = -1;
    JobContext context;
    context.threads = 2;
    context.progress = [&](const std::string&, int position) {
        if (position >= 0) {
            ++reports;
            lastPosition = position;
        }
    };
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(GBCDJob(p, context).ok());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(lastPosition, 100);
    EXPECT_LE(reports, 4 * seconds + 3);

    context.cancel.Cancel();
    p.outputFile = dir.Path("cancelled.TGB");
    EXPECT_EQ(GBCDJob(p, context).status, JobStatus::kCancelled);
    EXPECT_FALSE(calctest::Exists(p.outputFile));
}

TEST(GBCDCslList, ItemsMapToTheirTableEntries) {
    const char* items[kCSLListCount] = {"1", "3", "5", "9", "11"};
    for (int k = 0; k < kCSLListCount; ++k)
        EXPECT_STREQ(orimath::GetCubicCSLEntry(CSLListTableIndex(k))->name, items[k]);
    EXPECT_EQ(CSLListTableIndex(5), -1);
    EXPECT_EQ(CSLTableIndexByName("13a"), 6);
    EXPECT_EQ(CSLTableIndexByName("Sigma9"), 4);
    EXPECT_EQ(CSLTableIndexByName("4"), -1);
}

// The Euler forms of the sample operators are g * S for the three
// two-fold rotations about ND, RD and TD.
TEST(GBCDSampleOperators, EulerFormsAreRightProducts) {
    const double signs[4][3] = {{1, 1, 1}, {-1, -1, 1}, {1, -1, -1}, {-1, 1, -1}};
    const double e[3] = {23, 37, 71};
    double g[3][3];
    Gmatrix(e, g);
    for (int op = 0; op < 4; ++op) {
        double t[3] = {e[0], e[1], e[2]}, gt[3][3];
        gbcd::OdfSampler::ApplySampleOperator(op, t);
        Gmatrix(t, gt);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(gt[i][j], g[i][j] * signs[op][j], 1e-9) << op;
    }
}

} // namespace
} // namespace calcjobs
