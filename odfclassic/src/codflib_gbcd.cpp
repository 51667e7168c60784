// Grain boundary misorientation statistics of the classic 5 degree library.
//
// Each pair is classified through orimath's cubic misorientation (GetMisOri),
// which finds the smallest of the 1152 equivalent descriptions and the first
// CSL class within its Brandon deviation without building the equivalents
// one by one; the literal construction (every equivalent as a matrix, Euler
// angles and a quaternion, compared with every table entry) is kept in the
// tests as the oracle this is held against, and in the benchmark.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

#include "odfclassic/codflib.h"
#include "odfengine/codflib.h"
#include "orimath/misorientation.h"
#include "orimath/seeded_random.h"
#include "orimath/symmetry.h"
#include "platform/msvc_rand.h"
#include "platform/thread_choice.h"

namespace odfclassic {
namespace {

// Degrees per radian, used to turn the acos results in Pranodf into Euler angles in degrees.
constexpr double kRadToDeg = 57.29577950560105;
// Scales a generator value 0..32767 into 0..1, with 32767 giving exactly 1.
constexpr double kInv = 1.0 / 32767.0;
// Draws tried for one orientation before GetGBCD gives up: an ODF whose
// positive values lie where no draw lands would otherwise loop for ever.
constexpr long kMaxDraws = 20000000;
// Progress is reported at most once per interval, four times a second, except for the final call.
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

// Integer tallies of one worker. Because they are integers, summing them in any order gives the
// same totals, so the blocked result does not depend on the thread count.
struct Counts {
    int64_t angle[180] = {};
    int64_t sigma[51] = {};
};

} // namespace

CODFlib::CODFlib() : engine_(std::make_unique<::CODFlib>()) {}
CODFlib::~CODFlib() = default;

// The callback is copied into callback_ before it is moved into the engine; moving it first would
// leave this class's own copy empty.
void CODFlib::SetCallBack(ProgressCallback callback) {
    callback_ = callback;
    engine_->SetCallBack(std::move(callback));
}

// The two trailing zeros switch off the engine's fibre forcing and sample-symmetry arguments.
int CODFlib::IniODFCal(const std::string files[], int crystalType, int maxLoops, double tolerance,
                       int stopMode, const double lattice[6], const double hkl[][3], int nPF,
                       int normalizePF) {
    // No fibre forcing and no pole figure symmetrisation in this library.
    return engine_->IniODFCal(files, crystalType, maxLoops, tolerance, stopMode, lattice, hkl, nPF,
                              normalizePF, 0, 0);
}

int CODFlib::GetODF(double odf[73][37][73], double* deviation, int* loops) {
    return engine_->GetODF(odf, deviation, loops);
}

int CODFlib::IniPolFigCal(int crystalType, const double lattice[6], const double hkl[3]) {
    return engine_->IniPolFigCal(crystalType, lattice, hkl);
}

int CODFlib::GetPolFig(double pf[19][73], double odf[73][37][73]) {
    return engine_->GetPolFig(pf, odf);
}

void CODFlib::Report(const std::string& text, int code) const {
    if (callback_)
        callback_(text, code);
}

// All checks come before any assignment, so a rejected call leaves the previous settings in place.
int CODFlib::IniGBCD(int crystalType, const double lattice[6], int nPairs, int withCSL) {
    if (!orimath::IsValidCrystalType(crystalType) || nPairs < 1 || lattice == nullptr)
        return 0;
    crystalType_ = crystalType;
    std::copy(lattice, lattice + 6, lattice_);
    nPairs_ = nPairs;
    withCSL_ = withCSL ? 1 : 0;
    return 1;
}

// Wraps an angle into 0..360, for example -30 to 330 and 400 to 40; exactly 360 is left as it is.
double CODFlib::PseaC(double angle) {
    while (angle < 0)
        angle += 360;
    while (angle > 360)
        angle -= 360;
    return angle;
}

// The part of the grid the draws read: cubic phi1 0..360, Phi 0..90, phi2
// 0..90; other systems everything.
double CODFlib::pGetODFMax(const double odf[73][37][73], int crystalType) {
    // Cubic reads indices 0..18 of Phi and phi2 (0..90 degrees), the other systems 0..36 and
    // 0..72. Non-finite cells never become the maximum.
    const int nPhi = crystalType == orimath::kCubic ? 19 : 37;
    const int nPhi2 = crystalType == orimath::kCubic ? 19 : 73;
    double fmax = 0;
    for (int i2 = 0; i2 < nPhi2; ++i2)
        for (int i = 0; i < nPhi; ++i)
            for (int i1 = 0; i1 < 73; ++i1)
                if (odf[i2][i][i1] > fmax && std::isfinite(odf[i2][i][i1]))
                    fmax = odf[i2][i][i1];
    return fmax;
}

// Rejection sampling: the number a sets a threshold fmax * a / 32767 that the cell value must
// reach. With fmax 8 and a cell of 2, a draw is accepted for a up to 8191, about a quarter of the
// time. Cubic Phi comes from acos of a value in 0..1, the other systems from a value in -1..1.
template <class Next>
bool CODFlib::Pranodf(Next&& next, const double odf[73][37][73], double fmax, double e[3]) const {
    const bool cubic = crystalType_ == orimath::kCubic;
    for (long k = 0; k < kMaxDraws; ++k) {
        // The acceptance number first, then phi1, Phi, phi2: the classic
        // order of the generator's values.
        const int a = next();
        double phi1, Phi, phi2;
        if (cubic) {
            phi1 = next() * 360.0 * kInv;
            Phi = std::acos(next() * kInv) * kRadToDeg;
            phi2 = next() * 90.0 * kInv;
            phi1 = PseaC(phi1);
            phi2 = PseaC(phi2);
        } else {
            phi1 = next() * 360.0 * kInv;
            double c = (2.0 * next() - 32767.0) * kInv;
            c = std::clamp(c, -1.0, 1.0);
            Phi = std::min(std::acos(c) * kRadToDeg, 180.0);
            phi2 = next() * 360.0 * kInv;
        }
        // Each angle is rounded to the nearest 5 degree cell, for example phi1 357.6 gives
        // (360.1)/5 and index 72. The largest possible angles, 360 and 180, land on indices 72 and
        // 36.
        const double f = odf[static_cast<int>((phi2 + 2.5) / 5)][static_cast<int>((Phi + 2.5) / 5)]
                            [static_cast<int>((phi1 + 2.5) / 5)];
        // A cell of zero density is never taken, even for a = 0.
        if (f > 0 && fmax * a * kInv <= f) {
            e[0] = phi1;
            e[1] = Phi;
            e[2] = phi2;
            return true;
        }
    }
    return false;
}

// For cubic, limit carries the last CSL index to test (-1 when CSL classes are not counted) into
// GetMisOri and comes back as the class found. Other systems only get an angle.
void CODFlib::PPair(const double o1[3], const double o2[3], double* angle, int* sigma) const {
    if (crystalType_ == orimath::kCubic) {
        int limit = withCSL_ ? orimath::kCubicCSLCount - 1 : -1;
        GetMisOri(o1, o2, angle, &limit);
        *sigma = limit;
    } else {
        *angle = GetMisOri_AllCrystalSym(o1, o2, crystalType_, lattice_);
        *sigma = orimath::kNotCSL;
    }
}

// Both sampling orders run the same per-pair steps: two Pranodf draws, PPair, then one tally each
// for the angle and the CSL class. Failures are reported only after all work stops, so the
// histograms stay untouched.
int CODFlib::GetGBCD(double angleHist[180], double sigmaHist[51], const double odf[73][37][73]) {
    if (crystalType_ < 0 || nPairs_ < 1) {
        Report("The number of grain pairs must be at least 1", kProgressStatus);
        return 0;
    }
    const double fmax = pGetODFMax(odf, crystalType_);
    if (!(fmax > 0)) {
        Report("The ODF has no positive value", kProgressStatus);
        return 0;
    }
    const bool cubic = crystalType_ == orimath::kCubic;
    const bool csl = cubic && withCSL_;
    const int n = nPairs_;
    // For example, cubic 62.6 rounds to bin 63, while another system's 179.9 truncates to 179; an
    // angle of 180 is clamped into 179.
    auto bin = [cubic](double angle) {
        // Cubic rounds, the other systems truncate; 180 has no bin of its own.
        const int b = static_cast<int>(cubic ? angle + 0.5 : angle);
        return std::clamp(b, 0, 179);
    };
    // Starting one interval in the past lets the first progress call report at once.
    auto lastReport = std::chrono::steady_clock::now() - kProgressInterval;
    auto progress = [&](long long done) {
        if (!callback_)
            return;
        const auto now = std::chrono::steady_clock::now();
        // The call with done equal to n is never throttled, so the last position is always
        // reported.
        if (done < n && now - lastReport < kProgressInterval)
            return;
        lastReport = now;
        // One pair is 100 % at once: the position never divides by zero.
        callback_(std::to_string(done - 1), static_cast<int>(done * 100 / n));
    };

    Counts total;
    bool failed = false, pairFailed = false;
    if (sampling_.order == GBCDSampling::Order::kClassic) {
        // The seed is cut to 32 bits for the runtime generator.
        platform::MsvcSrand(sampling_.useSeed ? static_cast<uint32_t>(sampling_.seed)
                                              : static_cast<uint32_t>(std::time(nullptr)));
        auto next = [] { return platform::MsvcRand(); };
        for (int i = 0; i < n && !failed; ++i) {
            double o1[3], o2[3], angle = 0;
            int sigma = orimath::kNotCSL;
            // Any single failed draw ends the whole calculation, not just this pair.
            if (!Pranodf(next, odf, fmax, o1) || !Pranodf(next, odf, fmax, o2)) {
                failed = true;
                break;
            }
            PPair(o1, o2, &angle, &sigma);
            if (angle < 0) {
                pairFailed = true;
                break;
            }
            ++total.angle[bin(angle)];
            // The CSL index is clamped into 0..50, so the "none" value falls in the last bin.
            ++total.sigma[std::clamp(sigma, 0, 50)];
            progress(i + 1);
        }
    } else {
        // This is n divided by the block size, rounded up. For example, 10000 pairs give 3 blocks
        // of 4096, 4096 and 1808.
        const int blocks = (n + GBCDSampling::kPairsPerBlock - 1) / GBCDSampling::kPairsPerBlock;
        int threads = sampling_.threads == platform::kAutomaticThreads
                          ? platform::AutomaticThreads()
                          : sampling_.threads;
        // No more threads than blocks, and at least one.
        threads = std::clamp(threads, 1, blocks);
        std::vector<Counts> counts(threads);
        std::atomic<int> nextBlock{0};
        std::atomic<long long> done{0};
        std::atomic<bool> stop{false}, drawFailed{false}, angleFailed{false};
        auto work = [&](int worker) {
            Counts& c = counts[worker];
            for (;;) {
                // fetch_add gives each block to exactly one worker. The stop flag is checked only
                // here, so other workers finish their current block before quitting.
                const int k = nextBlock.fetch_add(1);
                if (k >= blocks || stop.load())
                    return;
                // The generator depends only on the seed and the block number, so a block draws
                // the same orientations whichever thread runs it.
                orimath::SeededRandom rng(sampling_.seed, static_cast<uint64_t>(k));
                auto next = [&rng] { return rng.Next15(); };
                const int first = k * GBCDSampling::kPairsPerBlock;
                const int last = std::min(n, first + GBCDSampling::kPairsPerBlock);
                for (int i = first; i < last; ++i) {
                    double o1[3], o2[3], angle = 0;
                    int sigma = orimath::kNotCSL;
                    if (!Pranodf(next, odf, fmax, o1) || !Pranodf(next, odf, fmax, o2)) {
                        drawFailed = true;
                        stop = true;
                        return;
                    }
                    PPair(o1, o2, &angle, &sigma);
                    if (angle < 0) {
                        angleFailed = true;
                        stop = true;
                        return;
                    }
                    ++c.angle[bin(angle)];
                    ++c.sigma[std::clamp(sigma, 0, 50)];
                }
                done += last - first;
                // Only worker 0 calls progress, which updates lastReport without synchronisation;
                // worker 0 runs on the calling thread.
                if (worker == 0)
                    progress(done.load());
            }
        };
        std::vector<std::thread> pool;
        // Workers 1 and up get new threads, while worker 0 runs here.
        for (int w = 1; w < threads; ++w)
            pool.emplace_back(work, w);
        work(0);
        for (std::thread& t : pool)
            t.join();
        // After the join, this reports the final count, which is n unless a worker stopped early.
        progress(done.load());
        failed = drawFailed;
        pairFailed = angleFailed;
        for (const Counts& c : counts) {
            for (int k = 0; k < 180; ++k)
                total.angle[k] += c.angle[k];
            for (int k = 0; k < 51; ++k)
                total.sigma[k] += c.sigma[k];
        }
    }
    if (failed) {
        Report("No orientation could be drawn from the ODF", kProgressStatus);
        return 0;
    }
    if (pairFailed) {
        Report("The misorientation can not be computed for this lattice", kProgressStatus);
        return 0;
    }
    // Each count becomes a fraction of n; for example, 250 of 1000 pairs in bin 45 give 0.25.
    for (int k = 0; k < 180; ++k)
        angleHist[k] = static_cast<double>(total.angle[k]) / n;
    // The CSL histogram is all zeros unless the crystal is cubic and CSL classes were requested.
    for (int k = 0; k < 51; ++k)
        sigmaHist[k] = csl ? static_cast<double>(total.sigma[k]) / n : 0.0;
    Report("Calculation finished", kProgressStatus);
    return 1;
}

} // namespace odfclassic
