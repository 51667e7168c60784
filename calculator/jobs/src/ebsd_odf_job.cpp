/*
 * Builds a cubic ODF from EBSD orientation maps. EbsdOdfJob reads the chosen phase of each map and
 * folds every Euler triple into the 90 degree cubic box. Each folded triple is counted in an 18 x
 * 18 x 18 histogram of 5 degree cells. The engine then processes the histogram in place and turns
 * it into a 19 x 19 x 19 ODF. That ODF is saved with the header from EbsdOdfDescription and
 * offered to the viewer. Tree3 owns both pointer-tree arrays, so every early return frees them.
 */
#include "calcjobs/ebsd_odf_job.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "calcjobs/job_output.h"
#include "odfengine/engine_result.h"
#include "orimath/arrays.h"
#include "oxidekin/oxidekin.h"
#include "scanreader/scanreader.h"

namespace calcjobs {
namespace {

JobResult Failure(JobStatus status, std::string message, std::string detail = {}) {
    JobResult result;
    result.status = status;
    result.message = std::move(message);
    result.detail = std::move(detail);
    return result;
}

// Does nothing without a progress callback; the position is kStatusPosition for status text, or a
// percentage.
void Say(const JobContext& context, const std::string& text, int position = kStatusPosition) {
    if (context.progress)
        context.progress(text, position);
}

// A pointer-tree array freed at scope end.
struct Tree3 {
    double*** a = nullptr;
    int n = 0;
    Tree3(double*** array, int size) : a(array), n(size) {}
    // Frees n x n x n, so this fits only cubic arrays (the 18^3 histogram, the 19^3 ODF); a null
    // array from a failed allocation is skipped.
    ~Tree3() {
        if (a)
            FreeMem3D(a, n, n, n);
    }
    // Copying is deleted so that one array is never freed twice.
    Tree3(const Tree3&) = delete;
    Tree3& operator=(const Tree3&) = delete;
};

} // namespace

RawHODFInfo EbsdOdfDescription(const std::vector<std::string>& mapFiles, const double lattice[6],
                               const std::string& odfFile) {
    RawHODFInfo info{};
    info.crystalType = 0;
    for (int i = 0; i < 6; ++i)
        info.lattice[i] = lattice[i];
    info.resolution = 5.0;
    info.sampleSymmetry = 1;
    info.nPF = 0;
    // Only the file name is kept, without its folder; maps after the sixth are not named, and
    // snprintf cuts a name that is longer than the field.
    for (size_t i = 0; i < mapFiles.size() && i < 6; ++i)
        std::snprintf(info.pfNames[i], sizeof info.pfNames[i], "%s",
                      std::filesystem::path(mapFiles[i]).filename().string().c_str());
    std::snprintf(info.path, sizeof info.path, "%s", odfFile.c_str());
    return info;
}

JobResult EbsdOdfJob(const EbsdOdfJobParams& params, const JobContext& context,
                     int64_t* orientations) {
    if (params.mapFiles.empty())
        return Failure(JobStatus::kInvalidInput, "No orientation map given");
    if (params.odfFile.empty())
        return Failure(JobStatus::kInvalidInput, "Must give an output file name");
    Tree3 hist(AllocMem3D(18, 18, 18), 18);
    if (!hist.a)
        return Failure(JobStatus::kEngineFailed, "Fail to allocate memory");
    // Index order is [phi2 cell][Phi cell][phi1 cell].
    for (int c = 0; c < 18; ++c)
        for (int b = 0; b < 18; ++b)
            for (int a = 0; a < 18; ++a)
                hist.a[c][b][a] = 0.0;

    // Replaced by the first map's phase lattice; the default remains only if that map fails first,
    // in which case the job returns anyway.
    double lattice[6] = {1, 1, 1, 90, 90, 90};
    int64_t used = 0;
    for (size_t f = 0; f < params.mapFiles.size(); ++f) {
        const std::string& file = params.mapFiles[f];
        Say(context, file);
        Say(context, "Reading ...");
        // Cancellation is checked once per map, before it is read, and not while its orientations
        // are counted.
        if (context.cancel.Cancelled())
            return Failure(JobStatus::kCancelled, kCancelledText);
        const int type = GetExtMapType(file);
        // Tells a missing or non-regular file apart from a file whose map type is not recognised.
        if (type == kMapUnknown) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec))
                return Failure(JobStatus::kOpenFailed, "Cannot open file: " + file);
            return Failure(JobStatus::kOpenFailed, "Error in reading data",
                           file + ": not an .ang or .ctf orientation map");
        }
        MapFileInfo info;
        if (!GetFileInfo(file, type, &info))
            return Failure(JobStatus::kOpenFailed, "Error in reading data", file);
        const MapPhase* phase = nullptr;
        if (params.phase == 0) {
            if (info.phases.size() != 1)
                return Failure(JobStatus::kInvalidInput, file + " holds " +
                                                             std::to_string(info.phases.size()) +
                                                             " phases: choose a cubic one");
            phase = &info.phases[0];
        } else {
            // The loop does not stop at the first match, so if ids repeat, the last matching phase
            // is used.
            for (const MapPhase& p : info.phases)
                if (p.id == params.phase)
                    phase = &p;
            if (!phase)
                return Failure(JobStatus::kInvalidInput,
                               file + " has no phase " + std::to_string(params.phase));
        }
        if (phase->crystalType != 0)
            return Failure(JobStatus::kInvalidInput, kCubicOnlyText,
                           file + ": phase " + std::to_string(phase->id) + " (" + phase->name +
                               ") is not cubic");
        // The lattice comes from the first map only; later maps are checked for cubic symmetry,
        // not for the same lattice.
        if (f == 0)
            for (int i = 0; i < 6; ++i)
                lattice[i] = phase->lattice[i];
        std::vector<double> euler;
        int64_t count = 0;
        if (!ReadOri(file, type, phase->id, &euler, &count,
                     [&](int percent) { Say(context, "", percent); }))
            return Failure(JobStatus::kOpenFailed, "Error in reading data", file);
        for (int64_t n = 0; n < count; ++n) {
            double p1 = euler[3 * n], P = euler[3 * n + 1], p2 = euler[3 * n + 2];
            oxidekin::FoldIntoCubicBox(&p1, &P, &p2);
            // Truncation picks the 5 degree cell: 87.3 gives 17. The clamp puts exactly 90 (which
            // would give 18) into the last cell.
            const int a = std::min(17, static_cast<int>(p1 / 5.0));
            const int b = std::min(17, static_cast<int>(P / 5.0));
            const int c = std::min(17, static_cast<int>(p2 / 5.0));
            hist.a[c][b][a] += 1.0;
        }
        used += count;
    }
    if (used == 0)
        return Failure(JobStatus::kInvalidInput, "The maps hold no indexed orientation");

    Say(context, "Calculating ODF ... ");
    // Both engine steps must succeed; ODH2ODF returns a new 19^3 tree, which the odf Tree3 takes
    // over.
    if (!SimpleVolHist_SymIntenHist(hist.a, 0, 0))
        return Failure(JobStatus::kEngineFailed, "Cannot calculate ODF from ODH");
    Tree3 odf(ODH2ODF(hist.a, 0, 0), 19);
    if (!odf.a)
        return Failure(JobStatus::kEngineFailed, "Cannot calculate ODF from ODH");

    RawHODFInfo info = EbsdOdfDescription(params.mapFiles, lattice, params.odfFile);
    // The job's cancel token is passed, so a save can end as cancelled; the orientation count and
    // the viewer hand-off happen only after kSaved.
    switch (SaveBeside(params.odfFile, context.cancel, [&](const char* path) {
        return Save_ODF_File(path, odf.a, &info, 19, 19, 19);
    })) {
    case SaveOutcome::kCancelled:
        return Failure(JobStatus::kCancelled, kCancelledText);
    case SaveOutcome::kFailed:
        return Failure(JobStatus::kSaveFailed, "Cannot save ODF file");
    case SaveOutcome::kSaved:
        break;
    }
    Say(context, "Calculation Finished");
    JobResult result;
    result.outputFile = params.odfFile;
    if (orientations)
        *orientations = used;
    if (context.launchViewer)
        context.launchViewer(kResultODF, params.odfFile);
    return result;
}

} // namespace calcjobs
