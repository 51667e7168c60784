// gbcdbench: grain boundary statistics from an ODF, timed side by side in
// one run against the literal single-thread method (every one of the 1152
// equivalent misorientations built and compared with each CSL entry, the
// classic draw order, the process-wide generator). The literal method runs
// on a reduced case and its time is scaled to the full case per pair (per
// cell in ODF space); the ratio is literal time / our time.
//
//   gbcdbench [--quick] [--threads N]     (other options of ./run bench are ignored)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "calcjobs/gbcd_job.h"
#include "dataformats/odf.h"
#include "literal_gbcd.h"
#include "odfclassic/codflib.h"
#include "odfengine/model_odf.h"
#include "orimath/grid.h"
#include "orimath/misorientation.h"
#include "orimath/ranges.h"
#include "orimath/seeded_random.h"
#include "platform/thread_choice.h"

namespace {

const double kCubic[6] = {1, 1, 1, 90, 90, 90};

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A 5 degree cubic model ODF (rolling texture, or uniform when background
// only) written as HODF; sampleSym chooses the stored region.
std::string WriteOdf(const std::string& dir, const std::string& name, int sampleSym, bool uniform) {
    int n1, n, n2;
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5.0, sampleSym);
    orimath::Grid3<double> grid(orimath::Extent3{.phi1 = n1, .Phi = n, .phi2 = n2}, 1.0);
    if (!uniform)
        odfengine::MakeModelODF(grid.Tree(), 0, kCubic, 5.0, sampleSym,
                                odfengine::DefaultRollingTexture(), 0.3);
    RawHODFInfo info{};
    std::copy(kCubic, kCubic + 6, info.lattice);
    info.resolution = 5;
    info.sampleSymmetry = sampleSym;
    const std::string path = dir + "/" + name + ".HODF";
    Save_ODF_File(path.c_str(), grid.Tree(), &info, n1, n, n2);
    return path;
}

// The same ODF on the classic full grid (cubic region phi1 0..360, Phi and
// phi2 0..90), for the literal method.
struct FullOdf {
    double v[73][37][73] = {};
};

std::unique_ptr<FullOdf> UniformFull() {
    auto odf = std::make_unique<FullOdf>();
    for (auto& a : odf->v)
        for (auto& b : a)
            for (double& x : b)
                x = 1.0;
    return odf;
}

void Row(const char* name, double literal, double ours) {
    std::printf("%-52s %10.2f %9.3f %9.1fx\n", name, literal, ours, literal / ours);
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    int threads = platform::kAutomaticThreads;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick"))
            quick = true;
        else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            threads = std::atoi(argv[++i]);
    }
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("gbcdbench." + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(dir);
    const int team =
        threads == platform::kAutomaticThreads ? platform::AutomaticThreads() : threads;
    std::printf("gbcdbench: %d usable processors, %d threads; cubic, 5 degree ODFs\n",
                platform::UsableProcessors(), team);
    std::printf("%-52s %10s %9s %10s\n", "case", "literal[s]", "ours [s]", "ratio");

    // 1. 10^6 cubic pairs with CSL classes.
    const int pairs = quick ? 200000 : 1000000;
    const int literalPairs = quick ? 500 : 2000;
    const auto uniformFull = UniformFull();
    double angle[180], sigma[51];
    const double literalReduced = Seconds([&] {
        odfclassic_literal::LiteralGetGBCD(0, kCubic, literalPairs, 1, 1, uniformFull->v, angle,
                                           sigma);
    });
    const double literalFull = literalReduced * pairs / literalPairs;

    const std::string uniform = WriteOdf(dir, "uniform", 0, true);
    const std::string rolling = WriteOdf(dir, "rolling", 1, false);
    calcjobs::JobContext context;
    context.threads = threads;
    char name[128];
    for (const auto& [label, odf] :
         {std::pair<const char*, std::string>{"uniform", uniform}, {"rolling", rolling}}) {
        calcjobs::GBCDJobParams p;
        p.odfFile = odf;
        p.outputFile = dir + "/pairs.TGB";
        p.pairs = pairs;
        p.csl = true;
        bool ok = true;
        const double t = Seconds([&] { ok = calcjobs::GBCDJob(p, context).ok(); });
        std::snprintf(name, sizeof name, "GBCD job, %d pairs + CSL, %s ODF%s", pairs, label,
                      ok ? "" : " (FAILED)");
        Row(name, literalFull, t);
    }
    {
        odfclassic::CODFlib lib;
        lib.IniGBCD(0, kCubic, pairs, 1);
        odfclassic::GBCDSampling s;
        s.order = odfclassic::GBCDSampling::Order::kBlocked;
        s.threads = threads;
        lib.SetGBCDSampling(s);
        const double t = Seconds([&] { lib.GetGBCD(angle, sigma, uniformFull->v); });
        std::snprintf(name, sizeof name, "classic library GetGBCD, %d pairs + CSL", pairs);
        Row(name, literalFull, t);
        s.order = odfclassic::GBCDSampling::Order::kClassic;
        s.useSeed = true;
        lib.SetGBCDSampling(s);
        const double t1 = Seconds([&] { lib.GetGBCD(angle, sigma, uniformFull->v); });
        std::snprintf(name, sizeof name, "  the same, classic draw order (1 thread)");
        Row(name, literalFull, t1);
    }
    std::printf("  literal method: %d pairs in %.2f s, %.1f us per pair\n", literalPairs,
                literalReduced, 1e6 * literalReduced / literalPairs);

    // 2. The distribution in ODF space of a 5 degree cubic ODF (the full
    // phi1 range: 73 x 19 x 19 cells), 10 partners per cell, angles 25..40.
    {
        int n1, n, n2;
        GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5.0, 0);
        const long cells = static_cast<long>(n1) * n * n2;
        const int partners = calcjobs::GBCDJobParams::kODFSpacePartners;
        const int literalCells = quick ? 100 : 400;
        orimath::SeededRandom rng(1, 0);
        const double literalReducedCells = Seconds([&] {
            for (int c = 0; c < literalCells; ++c) {
                const double cell[3] = {5.0 * (c % n1), 5.0 * ((c / n1) % n), 5.0 * (c / n1 / n)};
                for (int k = 0; k < partners; ++k) {
                    const double e[3] = {rng.Uniform() * 360, rng.Uniform() * 90,
                                         rng.Uniform() * 90};
                    double a = 0;
                    int s = 50;
                    odfclassic_literal::LiteralPair(0, kCubic, 0, cell, e, &a, &s);
                }
            }
        });
        const std::string full = WriteOdf(dir, "rolling_full", 0, false);
        calcjobs::GBCDJobParams p;
        p.mode = calcjobs::GBCDMode::kODFSpace;
        p.odfFile = full;
        p.outputFile = dir + "/space.HODF";
        bool ok = true;
        const double t = Seconds([&] { ok = calcjobs::GBCDJob(p, context).ok(); });
        std::snprintf(name, sizeof name, "ODF space, %ld cells x %d partners%s", cells, partners,
                      ok ? "" : " (FAILED)");
        Row(name, literalReducedCells * cells / literalCells, t);
        p.partners = 100;
        p.cslMode = true;
        p.cslIndex = 1;
        const double t100 = Seconds([&] { ok = calcjobs::GBCDJob(p, context).ok(); });
        std::snprintf(name, sizeof name, "ODF space, Sigma 3, %ld cells x 100 partners%s", cells,
                      ok ? "" : " (FAILED)");
        Row(name, literalReducedCells * 10 * cells / literalCells, t100);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
