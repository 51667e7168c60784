/*
 * Computes grain-boundary misorientation statistics by drawing orientations from an ODF file.
 * GBCDJob validates the parameters, reads and checks the ODF, builds a sampler and a Classifier
 * for the crystal system, then runs one of two computations. RunPairs bins the angle (and
 * optionally the CSL class) of drawn orientation pairs and saves fractions. RunODFSpace gives each
 * ODF cell the percentage of drawn partners that fall in a chosen angle range or CSL class, and
 * saves that as an ODF. Both split the work into blocks run by RunBlocks on a thread pool. Each
 * block seeds its own generator and fills a per-worker array, so the thread count does not change
 * the result.
 */
#include "calcjobs/gbcd_job.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "calcjobs/job_output.h"
#include "dataformats/file_layouts.h"
#include "dataformats/gbcd.h"
#include "dataformats/odf.h"
#include "gbcd_sampling.h"
#include "odfengine/engine_result.h"
#include "orimath/grid.h"
#include "orimath/misorientation.h"
#include "orimath/symmetry.h"

namespace calcjobs {
namespace {

constexpr char kOpeningText[] = "Openning ODF File";
constexpr char kOpenFailedText[] = "Can not open ODF file";
constexpr char kSaveFailedText[] = "Can not save file";
constexpr char kFinishedText[] = "Calculation finished";
constexpr char kRangeText[] = "The range of misorientation incorrect.";
// Progress at most four times a second: a report per pair would flood the
// window (and a terminal) with millions of messages.
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

// detail defaults to empty, so only failures that have a file-specific explanation set it.
JobResult Failure(JobStatus status, std::string message, std::string detail = {}) {
    JobResult result;
    result.status = status;
    result.message = std::move(message);
    result.detail = std::move(detail);
    return result;
}

// The progress callback is optional, so jobs run without a window.
void Report(const JobContext& context, const std::string& text, int position) {
    if (context.progress)
        context.progress(text, position);
}

// Integer counts of one worker; summed in any order they give the same
// totals, so the result does not depend on how blocks met threads.
struct Counts {
    // One bin per whole degree from 0 to 179, filled through AngleBin.
    int64_t angle[180] = {};
    // CSL indices are clamped to 0..50 before they are counted here.
    int64_t csl[51] = {};
};

// Truncates to a whole degree and clamps. For example, 37.9 goes to 37, -0.2 goes to 0 (truncation
// is toward zero) and 180.0 goes to 179.
int AngleBin(double angle) {
    const int b = static_cast<int>(angle);
    return b < 0 ? 0 : (b > 179 ? 179 : b); // a non-cubic angle of exactly 180 counts in 179
}

// The misorientation rule of the job's crystal system.
struct Classifier {
    // Crystal system code, compared with orimath::kCubic to choose the rule.
    int type = 0;
    double lattice[6] = {1, 1, 1, 90, 90, 90};
    int cslLimit = -1; // highest CSL table index tested (cubic); -1 for none

    // Angle in degrees and CSL index (kNotCSL when not tested); false when
    // the angle can not be computed (invalid lattice).
    bool Classify(const double e1[3], const double e2[3], double* angle, int* csl) const {
        // For cubic crystals, GetMisOri takes the highest CSL index to test through limit and
        // writes the found index back into it. This branch never reports failure.
        if (type == orimath::kCubic) {
            int limit = cslLimit;
            GetMisOri(e1, e2, angle, &limit);
            *csl = limit;
            return true;
        }
        *csl = orimath::kNotCSL;
        *angle = GetMisOri_AllCrystalSym(e1, e2, type, lattice);
        // A negative angle from the general routine marks a lattice it cannot handle.
        return *angle >= 0;
    }
};

// The ODF as read, on its own grid.
struct LoadedOdf {
    RawHODFInfo info{};
    orimath::Grid3<double> grid;
    // Replaced by the validated header resolution in ReadOdf.
    double res = 5;
};

// Returns an empty string on success. Otherwise it returns kOpenFailedText and puts the file name
// and the cause in detail. out is trusted only on success.
std::string ReadOdf(const std::string& file, LoadedOdf* out, std::string* detail) {
    dataformats::FileProbe probe(file);
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::ODF);
    if (layout == nullptr) {
        // A second, family-free detection only explains the refusal. It names the layout the file
        // does match, or gives the detection error.
        auto any = dataformats::DetectLayout(file);
        *detail = file + ": " +
                  (any ? std::string("not an ODF file but ") + (*any)->name : any.error().Text());
        return kOpenFailedText;
    }
    auto data = layout->Read(file);
    if (!data) {
        *detail = file + ": " + data.error().Text();
        return kOpenFailedText;
    }
    if (data->grid3.empty()) {
        *detail = file + ": no ODF grid";
        return kOpenFailedText;
    }
    out->info = data->description.odf;
    out->grid = std::move(data->grid3);
    const orimath::Extent3 e = out->grid.extent();
    double res = out->info.resolution;
    // Written negated, so a NaN resolution is refused too.
    if (!(res >= 0.1 && res <= 45)) {
        *detail = file + ": resolution " + std::to_string(res) + " outside 0.1 to 45 degrees";
        return kOpenFailedText;
    }
    if (!orimath::IsValidCrystalType(out->info.crystalType)) {
        *detail = file + ": unknown crystal system code " + std::to_string(out->info.crystalType);
        return kOpenFailedText;
    }
    // The grid must lie inside Euler space (phi1, phi2 up to 360, Phi up to
    // 180); a header that disagrees with its data is refused.
    if (e.phi1 < 2 || e.Phi < 2 || e.phi2 < 2 || (e.phi1 - 1) * res > 360 + 1e-6 ||
        (e.Phi - 1) * res > 180 + 1e-6 || (e.phi2 - 1) * res > 360 + 1e-6) {
        *detail = file + ": the ODF grid does not fit its resolution";
        return kOpenFailedText;
    }
    out->res = res;
    return {};
}

// Runs blocks 0..nBlocks-1 on `threads` threads (the calling thread being
// one of them): each thread takes the next block not yet started, calls
// body(block, worker) and stops early when the job is cancelled or a block
// failed. The calling thread calls tick(blocksDone) after each of its blocks
// and while it waits for the others.
template <class Body, class Tick>
void RunBlocks(int nBlocks, int threads, const platform::CancelToken& cancel,
               std::atomic<bool>& failed, Body&& body, Tick&& tick) {
    // next hands out block indices, done counts finished blocks for progress, and running counts
    // threads still inside work.
    std::atomic<int> next{0}, done{0}, running{threads};
    auto work = [&](int worker) {
        for (;;) {
            // Checked before each new block. A block already running finishes, or leaves by itself
            // on failure.
            if (cancel.Cancelled() || failed.load(std::memory_order_relaxed))
                break;
            const int k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= nBlocks)
                break;
            body(k, worker);
            done.fetch_add(1, std::memory_order_relaxed);
            // Only the calling thread calls tick, so tick and its Throttle are never touched by
            // two threads.
            if (worker == 0)
                tick(done.load(std::memory_order_relaxed));
        }
        running.fetch_sub(1, std::memory_order_acq_rel);
    };
    std::vector<std::thread> pool;
    // The pool starts at worker 1, because the calling thread is worker 0. With one thread no pool
    // is created.
    for (int w = 1; w < threads; ++w)
        pool.emplace_back(work, w);
    work(0);
    // Progress while the last blocks finish on the other threads.
    while (running.load(std::memory_order_acquire) > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tick(done.load(std::memory_order_relaxed));
    }
    // Joining before return makes every worker's writes visible to the caller.
    for (std::thread& t : pool)
        t.join();
}

// Clamps the requested or automatic count to 1..nBlocks. For example, 16 automatic threads with 3
// blocks give 3 threads, and 0 blocks still gives 1.
int ThreadCount(const JobContext& context, int nBlocks) {
    int t = context.threads == platform::kAutomaticThreads ? platform::AutomaticThreads()
                                                           : context.threads;
    return std::clamp(t, 1, std::max(1, nBlocks));
}

// Reports progress no more often than kProgressInterval (and always the
// first and the last time).
class Throttle {
  public:
    // The first call is always due, and a last call bypasses the interval. Once a last report has
    // gone out, every later call returns false, so the waiting loop repeats no final report.
    bool Due(bool last) {
        const auto now = std::chrono::steady_clock::now();
        if (lastSent_ || (!last && started_ && now - previous_ < kProgressInterval))
            return false;
        lastSent_ = last;
        started_ = true;
        previous_ = now;
        return true;
    }

  private:
    bool started_ = false, lastSent_ = false;
    std::chrono::steady_clock::time_point previous_;
};

std::string DrawFailureText(GBCDMode mode) {
    if (mode == GBCDMode::kFibre)
        return "No orientation of the ODF was found near the fiber: the ODF is zero within the "
               "tolerance of the fiber, or the tolerance is too small";
    return "No orientation could be drawn from the ODF";
}

// Maps the save outcome to a result. Only after a confirmed save does it report completion, record
// the file and call the viewer with the given result kind.
JobResult SaveAndHandOver(const std::string& file, int kind, const JobContext& context,
                          const std::function<int(const char*)>& save) {
    switch (SaveBeside(file, context.cancel, save)) {
    case SaveOutcome::kCancelled:
        return Failure(JobStatus::kCancelled, kCancelledText);
    case SaveOutcome::kFailed:
        return Failure(JobStatus::kSaveFailed, kSaveFailedText);
    case SaveOutcome::kSaved:
        break;
    }
    Report(context, kFinishedText, kStatusPosition);
    JobResult result;
    result.outputFile = file;
    if (context.launchViewer)
        context.launchViewer(kind, file);
    return result;
}

JobResult RunPairs(const GBCDJobParams& p, const JobContext& context, const LoadedOdf& odf,
                   const gbcd::OdfSampler& sampler, const Classifier& classifier,
                   GBCDSummary* summary) {
    // Up to 24 pole directions, filled only in fibre mode.
    int poleCount = 0;
    double poles[24][3] = {};
    if (p.mode == GBCDMode::kFibre) {
        double e[3] = {0, 0, 0};
        // Computes the poles of {hkl} once; the workers only read copies.
        CompareFiberAxis(e, p.hkl, odf.info.crystalType, odf.info.lattice, p.tolerance, 1,
                         &poleCount, poles);
        // Zero poles means no usable {hkl}, so the job stops before any draw.
        if (poleCount < 1)
            return Failure(JobStatus::kInvalidInput, "The fiber axis is not a valid plane");
    }
    // Rounds up, so the last block may be partial. Were a block 100 pairs, 250 pairs would give 3
    // blocks, the last holding 50.
    const int nBlocks = (p.pairs + kGBCDPairsPerBlock - 1) / kGBCDPairsPerBlock;
    const int threads = ThreadCount(context, nBlocks);
    // Indexed by worker id, so no two threads write the same counts.
    std::vector<Counts> counts(threads);
    std::atomic<bool> failed{false};
    // Kept apart from failed so the message tells a lattice problem from a failed fibre draw.
    std::atomic<bool> lattice{false};
    Throttle throttle;
    // pairsDone is capped at pairs, and the text shows the zero-based index of the last pair done.
    // For example, 250 pairs in blocks of 100 with 2 blocks done give pairsDone 200, the text
    // "199" and position 80.
    auto tick = [&](int blocksDone) {
        const bool last = blocksDone >= nBlocks;
        if (!throttle.Due(last))
            return;
        const long long pairsDone =
            std::min<long long>(p.pairs, static_cast<long long>(blocksDone) * kGBCDPairsPerBlock);
        const int i = static_cast<int>(std::max<long long>(0, pairsDone - 1));
        // One pair is 100 % when done; the position never divides by zero.
        Report(context, std::to_string(i), static_cast<int>(pairsDone * 100 / p.pairs));
    };
    auto body = [&](int block, int worker) {
        // Seeded by block index rather than by worker, so a block draws the same sequence on any
        // thread.
        orimath::SeededRandom rng(p.seed, static_cast<uint64_t>(block));
        double myPoles[24][3];
        // DrawNearFibre takes the pole table as non-const. A private copy keeps workers from
        // writing shared memory.
        std::memcpy(myPoles, poles, sizeof poles);
        Counts& c = counts[worker];
        const int first = block * kGBCDPairsPerBlock;
        const int last = std::min(p.pairs, first + kGBCDPairsPerBlock);
        for (int i = first; i < last; ++i) {
            double e1[3], e2[3];
            bool ok = true;
            // In orientation mode, the first grain is the given orientation and only its partner
            // is drawn.
            if (p.mode == GBCDMode::kOrientation) {
                std::copy(p.orientation, p.orientation + 3, e1);
            } else if (p.mode == GBCDMode::kFibre) {
                ok = sampler.DrawNearFibre(rng, p.hkl, odf.info.crystalType, odf.info.lattice,
                                           p.tolerance, poleCount, myPoles, e1);
            } else {
                sampler.Draw(rng, e1);
            }
            sampler.Draw(rng, e2);
            if (!ok) {
                failed = true;
                return;
            }
            double angle = 0;
            int csl = orimath::kNotCSL;
            // A classification failure ends the block and, through failed, stops the other workers
            // before their next block.
            if (!classifier.Classify(e1, e2, &angle, &csl)) {
                lattice = true;
                failed = true;
                return;
            }
            ++c.angle[AngleBin(angle)];
            // CSL classes are counted only when the classifier tests them, which is cubic with CSL
            // requested.
            if (classifier.cslLimit >= 0)
                ++c.csl[std::clamp(csl, 0, 50)];
        }
    };
    RunBlocks(nBlocks, threads, context.cancel, failed, body, tick);
    // Checks run in a fixed order: cancellation, then lattice, then draw failure. A cancelled job
    // with a failed block is therefore reported as cancelled.
    if (context.cancel.Cancelled())
        return Failure(JobStatus::kCancelled, kCancelledText);
    if (lattice)
        return Failure(JobStatus::kEngineFailed,
                       "The misorientation can not be computed for the ODF's lattice");
    if (failed)
        return Failure(JobStatus::kEngineFailed, DrawFailureText(p.mode));

    Counts total;
    for (const Counts& c : counts) {
        for (int k = 0; k < 180; ++k)
            total.angle[k] += c.angle[k];
        for (int k = 0; k < 51; ++k)
            total.csl[k] += c.csl[k];
    }
    double angle[kGBCDAngleCount] = {};
    double csl[kCSLClassCount] = {};
    // Each pair adds to exactly one angle bin, so a completed run's angle fractions sum to 1.
    for (int k = 0; k < 180; ++k)
        angle[k] = static_cast<double>(total.angle[k]) / p.pairs;
    const bool cslCounted = classifier.cslLimit >= 0;
    if (cslCounted)
        for (int k = 0; k < 51; ++k)
            csl[k] = static_cast<double>(total.csl[k]) / p.pairs;
    // The summary is optional and receives the same normalised values as the file.
    if (summary) {
        std::copy(angle, angle + 180, summary->angle);
        std::copy(csl, csl + 51, summary->csl);
        summary->cslCounted = cslCounted;
        summary->crystalType = odf.info.crystalType;
        summary->pairs = p.pairs;
    }

    GBCDFileInfo info;
    info.grainPairs = p.pairs;
    info.cslCalculated = cslCounted ? 1 : 0;
    info.crystalType = odf.info.crystalType;
    std::copy(odf.info.lattice, odf.info.lattice + 6, info.lattice);
    // Each call to the writer works on a fresh copy of info, because Save_GBCD_File takes a
    // non-const pointer.
    return SaveAndHandOver(p.outputFile, GBCDResultKind(p.mode), context, [&](const char* path) {
        GBCDFileInfo copy = info;
        return Save_GBCD_File(path, &copy, angle, csl);
    });
}

JobResult RunODFSpace(const GBCDJobParams& p, const JobContext& context, const LoadedOdf& odf,
                      const gbcd::OdfSampler& sampler, const Classifier& classifier) {
    const orimath::Extent3 e = odf.grid.extent();
    // The output grid has the input grid's extent. A failed allocation is reported instead of
    // throwing.
    auto result = orimath::TryGrid<double>(e);
    if (!result)
        return Failure(JobStatus::kEngineFailed, "Not enough memory");
    orimath::Grid3<double>& out = *result;
    // One block is one row of phi1 cells at fixed (phi2, Phi).
    const int nBlocks = e.phi2 * e.Phi;
    const int threads = ThreadCount(context, nBlocks);
    std::atomic<bool> failed{false}, lattice{false};
    const bool cslMode = p.cslMode;
    Throttle throttle;
    // The text decodes the last finished block into angles. With 19 Phi cells at res 5, b = 40
    // shows Fi2 = 10 and Fi = 10. Fi1 shows the row's last phi1 angle, and the count shows the
    // last partner index.
    auto tick = [&](int blocksDone) {
        const bool last = blocksDone >= nBlocks;
        if (!throttle.Due(last))
            return;
        const int b = std::max(0, std::min(blocksDone, nBlocks) - 1);
        char text[96];
        std::snprintf(text, sizeof text, "Fi2 = %d, Fi = %d, Fi1 = %d: %d",
                      static_cast<int>(std::lround(b / e.Phi * odf.res)),
                      static_cast<int>(std::lround(b % e.Phi * odf.res)),
                      static_cast<int>(std::lround((e.phi1 - 1) * odf.res)), p.partners - 1);
        Report(context, text, kStatusPosition);
        Report(context, "", static_cast<int>(static_cast<long long>(blocksDone) * 100 / nBlocks));
    };
    auto body = [&](int block, int) {
        orimath::SeededRandom rng(p.seed, static_cast<uint64_t>(block));
        const int i2 = block / e.Phi, i = block % e.Phi;
        for (int i1 = 0; i1 < e.phi1; ++i1) {
            // Euler angles of the grid point itself, in (phi1, Phi, phi2) order.
            const double cell[3] = {i1 * odf.res, i * odf.res, i2 * odf.res};
            int hits = 0;
            for (int k = 0; k < p.partners; ++k) {
                double partner[3];
                sampler.Draw(rng, partner);
                double angle = 0;
                int csl = orimath::kNotCSL;
                if (!classifier.Classify(cell, partner, &angle, &csl)) {
                    lattice = true;
                    failed = true;
                    return;
                }
                if (cslMode) {
                    // In CSL mode the classifier tests up to cslIndex, and only an exact index
                    // match counts as a hit.
                    hits += csl == p.cslIndex ? 1 : 0;
                } else {
                    const int bin = AngleBin(angle);
                    // The angle range includes both ends and is compared on whole-degree bins.
                    hits += bin >= p.angleFrom && bin <= p.angleTo ? 1 : 0;
                }
            }
            // Percentage of partners that hit. For example, 30 hits out of 200 partners give 15.
            out[i2][i][i1] = 100.0 * hits / p.partners;
        }
    };
    RunBlocks(nBlocks, threads, context.cancel, failed, body, tick);
    if (context.cancel.Cancelled())
        return Failure(JobStatus::kCancelled, kCancelledText);
    if (lattice)
        return Failure(JobStatus::kEngineFailed,
                       "The misorientation can not be computed for the ODF's lattice");
    if (failed)
        return Failure(JobStatus::kEngineFailed, DrawFailureText(p.mode));

    // The input header is kept so the output opens like the input ODF, with the validated
    // resolution.
    RawHODFInfo info = odf.info;
    info.resolution = odf.res;
    return SaveAndHandOver(p.outputFile, kResultGBCDInODF, context, [&](const char* path) {
        RawHODFInfo copy = info;
        // snprintf truncates a path longer than the header field.
        std::snprintf(copy.path, sizeof copy.path, "%s", path);
        return Save_ODF_File(path, out.Tree(), &copy, e.phi1, e.Phi, e.phi2);
    });
}

} // namespace

int CSLListTableIndex(int selection) {
    static constexpr int kIndex[kCSLListCount] = {0, 1, 2, 4, 5}; // "1", "3", "5", "9", "11"
    // Returns -1 for any selection outside the list.
    return selection >= 0 && selection < kCSLListCount ? kIndex[selection] : -1;
}

// Strips at most one prefix, and only when something follows it. "Sigma" is tried before "S", so
// "Sigma3" becomes "3", not "igma3", while a bare "S" stays "S". The rest must equal a cubic table
// name exactly, or the result is -1.
int CSLTableIndexByName(const std::string& name) {
    std::string n = name;
    for (const char* prefix : {"Sigma", "sigma", "S", "s"})
        if (n.rfind(prefix, 0) == 0 && n.size() > std::strlen(prefix)) {
            n = n.substr(std::strlen(prefix));
            break;
        }
    for (int k = 0; k < orimath::kCubicCSLCount; ++k) {
        std::string entry = orimath::GetCubicCSLEntry(k)->name;
        if (entry == n)
            return k;
    }
    return -1;
}

// Orientation mode and any other value fall to the plain GBCD kind.
int GBCDResultKind(GBCDMode mode) {
    switch (mode) {
    case GBCDMode::kFibre:
        return kResultGBCDFiber;
    case GBCDMode::kODFSpace:
        return kResultGBCDInODF;
    default:
        return kResultGBCD;
    }
}

// Returns the first problem found, or an empty string. ODF-space mode checks only its own fields
// and returns early, so pairs, orientation and fibre settings are ignored there.
std::string ValidateGBCDParams(const GBCDJobParams& p) {
    if (p.outputFile.empty())
        return "An GBCD file name must be specified.";
    if (p.maxDraws < 1)
        return "The number of draws per orientation must be at least 1";
    if (p.mode == GBCDMode::kODFSpace) {
        if (p.cslMode) {
            if (p.cslIndex < 0 || p.cslIndex >= orimath::kCubicCSLCount)
                return "Unknown CSL class";
        } else if (p.angleFrom < 0 || p.angleTo > 179 || p.angleTo < p.angleFrom) {
            // Bins are 0..179: a "To" of 180 would sum a bin that does not exist.
            return kRangeText;
        }
        if (p.partners < 1)
            return "The number of partners must be at least 1";
        return {};
    }
    if (p.pairs < 1)
        return "The number of grain pairs must be at least 1";
    if (p.mode == GBCDMode::kOrientation &&
        !(std::isfinite(p.orientation[0]) && std::isfinite(p.orientation[1]) &&
          std::isfinite(p.orientation[2])))
        return "The orientation must be given as three numbers";
    if (p.mode == GBCDMode::kFibre) {
        if (!(std::isfinite(p.hkl[0]) && std::isfinite(p.hkl[1]) && std::isfinite(p.hkl[2])) ||
            (p.hkl[0] == 0 && p.hkl[1] == 0 && p.hkl[2] == 0))
            return "The fiber axis h k l must not be 0 0 0";
        // A tolerance of 0 or less accepts no orientation: the draws would
        // never end.
        if (!(p.tolerance > 0) || !(p.tolerance <= 90))
            return "The fiber tolerance must be above 0 and at most 90 degrees";
    }
    return {};
}

// The order matters: cheap parameter checks and cancellation come before the file read, and the
// cubic-only CSL check needs the crystal system from the file.
JobResult GBCDJob(GBCDJobParams params, const JobContext& context, GBCDSummary* summary) {
    if (std::string message = ValidateGBCDParams(params); !message.empty())
        return Failure(JobStatus::kInvalidInput, message);
    if (context.cancel.Cancelled())
        return Failure(JobStatus::kCancelled, kCancelledText);
    Report(context, kOpeningText, kStatusPosition);
    LoadedOdf odf;
    std::string detail;
    if (std::string message = ReadOdf(params.odfFile, &odf, &detail); !message.empty())
        return Failure(JobStatus::kOpenFailed, message, detail);

    const bool cubic = odf.info.crystalType == orimath::kCubic;
    // In pair modes a CSL request on a non-cubic ODF is not refused. The classifier just skips CSL
    // testing there.
    if (params.mode == GBCDMode::kODFSpace && params.cslMode && !cubic)
        return Failure(JobStatus::kInvalidInput,
                       "CSL boundaries are classified for cubic crystals only");

    gbcd::OdfSampler sampler;
    sampler.odf = odf.grid.Tree();
    const orimath::Extent3 e = odf.grid.extent();
    sampler.n1 = e.phi1;
    sampler.n = e.Phi;
    sampler.n2 = e.phi2;
    sampler.res = odf.res;
    sampler.maxDraws = params.maxDraws;
    // A grid that stops short of phi1 = 360 is the sample-symmetric box.
    sampler.sampleOps = (e.phi1 - 1) * odf.res < 360 - odf.res / 2;
    if (!sampler.Prepare())
        return Failure(JobStatus::kOpenFailed, kOpenFailedText,
                       params.odfFile + ": the ODF holds no positive value");

    Classifier classifier;
    classifier.type = odf.info.crystalType;
    std::copy(odf.info.lattice, odf.info.lattice + 6, classifier.lattice);
    // ODF-space CSL mode tests only up to the chosen class. Pair modes test the whole cubic table
    // when CSL is requested and the crystal is cubic.
    if (params.mode == GBCDMode::kODFSpace)
        classifier.cslLimit = params.cslMode ? params.cslIndex : -1;
    else
        classifier.cslLimit = params.csl && cubic ? orimath::kCubicCSLCount - 1 : -1;

    if (params.mode == GBCDMode::kODFSpace)
        return RunODFSpace(params, context, odf, sampler, classifier);
    return RunPairs(params, context, odf, sampler, classifier, summary);
}

} // namespace calcjobs
