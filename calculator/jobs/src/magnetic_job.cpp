/*
 * Runs the magnetic energy calculation on an ODF file and writes two pole-figure maps, energy and
 * torque. MagneticJob validates the parameters, reads the ODF through whichever ODF layout the
 * probe detects, and checks its grid against the size expected for its crystal system and
 * resolution. It then copies the grid into the engine's own shape, asks the engine for both maps,
 * and saves each map to a hidden file. The hidden files replace the targets only after both were
 * written and the job was not cancelled. ValidateMagneticSetup and TorqueFileName can also be
 * called on their own, for example to check or propose file names before a run.
 */
#include "calcjobs/magnetic_job.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "calcjobs/job_output.h"
#include "dataformats/file_layouts.h"
#include "dataformats/polefigure.h"
#include "engine_run.h"
#include "odfengine/hodf.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"

namespace calcjobs {
namespace {

// Returned as the message of every save failure; the open failures use the text below and put the
// reason in the detail.
constexpr char kSaveFailedText[] = "Can not save file";
constexpr char kOpenFailedText[] = "Can not open ODF file";

// Builds a failed JobResult from a status, a message and an optional detail; every other field
// keeps its default value.
JobResult Failure(JobStatus status, std::string message, std::string detail = {}) {
    JobResult result;
    result.status = status;
    result.message = std::move(message);
    result.detail = std::move(detail);
    return result;
}

// The first test catches two spellings of one existing file, such as a link and its target.
// equivalent reports false through ec when b does not exist, so the fallback compares absolute,
// normalized paths, and "out/../x.HPF" equals "x.HPF" even before either file exists.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::equivalent(a, b, ec))
        return true;
    const auto na = std::filesystem::absolute(a, ec).lexically_normal();
    const auto nb = std::filesystem::absolute(b, ec).lexically_normal();
    return na == nb;
}

} // namespace

// Only the last extension is replaced: "run/e.HPF" gives "run/e.MGT", "a.b.HPF" gives "a.b.MGT",
// and a name with no extension gets ".MGT" appended.
std::string TorqueFileName(const std::string& energyFile) {
    const std::filesystem::path p(energyFile);
    std::filesystem::path t = p;
    t.replace_extension(".MGT");
    return t.string();
}

// Returns an empty string when the setup is acceptable, otherwise the message to show. The
// empty-name check runs first, so SameFile never receives an empty path.
std::string ValidateMagneticSetup(const MagneticJobParams& params) {
    if (params.energyFile.empty() || params.torqueFile.empty())
        return "Must give an output file name";
    if (SameFile(params.energyFile, params.torqueFile))
        return "The torque file must not be the energy file";
    return {};
}

JobResult MagneticJob(const MagneticJobParams& params, const JobContext& context) {
    if (std::string message = ValidateMagneticSetup(params); !message.empty())
        return Failure(JobStatus::kInvalidInput, message);
    // NaN or infinite anisotropy constants are refused before any file is opened.
    if (!std::isfinite(params.K4) || !std::isfinite(params.K6))
        return Failure(JobStatus::kInvalidInput, "K4 and K6 must be numbers");
    Report(context, "Openning ODF File", kStatusPosition);
    // The probe lets DetectLayout choose among the ODF layouts only; a null layout means no ODF
    // layout matched the file.
    dataformats::FileProbe probe(params.odfFile);
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::ODF);
    if (!layout)
        return Failure(JobStatus::kOpenFailed, kOpenFailedText,
                       params.odfFile + ": not an ODF file");
    // Read returns either the data or an error whose text becomes the failure detail.
    auto data = layout->Read(params.odfFile);
    if (!data)
        return Failure(JobStatus::kOpenFailed, kOpenFailedText,
                       params.odfFile + ": " + data.error().Text());
    const RawHODFInfo& info = data->description.odf;
    // Parsed as (sampleSymmetry || fibreAverage) ? 1 : 0, so a fibre-averaged ODF is sized and
    // loaded as one with sample symmetry.
    const int sampleSym = info.sampleSymmetry || info.fibreAverage ? 1 : 0;
    int n1 = 0, n = 0, n2 = 0;
    // Gives the grid size expected for the crystal type, resolution and sample symmetry. The check
    // below refuses a non-positive size and any file whose grid differs in any of the three
    // directions.
    GetEulerRangeInODFSpace(&n1, &n, &n2, info.crystalType, info.resolution, sampleSym);
    const orimath::Extent3 e = data->grid3.extent();
    if (n1 <= 0 || e.phi1 != n1 || e.Phi != n || e.phi2 != n2)
        return Failure(JobStatus::kOpenFailed, kOpenFailedText,
                       params.odfFile + ": the ODF grid does not match its crystal system and "
                                        "resolution");

    // The engine is configured from the context before it is initialised. A failed initialisation
    // returns the engine's last result instead of a generic message.
    auto engine = std::make_unique<HODF>();
    engine->SetRunOptions(EngineOptions(context));
    if (!engine->IniMeganitic(info.crystalType, info.lattice, info.resolution, sampleSym))
        return EngineFailure(engine->LastResult(), "Magnetic calculation failed");
    // The engine reads the grid without sample symmetry; with sample symmetry
    // it folds every index into the reduced region first, so the file's
    // region at the low indices is all it reads.
    orimath::Grid3<double> odf(
        orimath::Extent3{.phi1 = engine->nPhi1, .Phi = engine->nPhi, .phi2 = engine->nPhi2});
    // Copies only the part that both grids share, with phi2 as the outer index and phi1 as the
    // inner one. Cells outside the file's extent keep the value that Grid3 gives at construction.
    for (int i2 = 0; i2 < std::min(n2, engine->nPhi2); ++i2)
        for (int j = 0; j < std::min(n, engine->nPhi); ++j)
            for (int i1 = 0; i1 < std::min(n1, engine->nPhi1); ++i1)
                odf[i2][j][i1] = data->grid3[i2][j][i1];
    // Both maps take their alpha and beta counts from the engine after initialisation; torque
    // reuses the energy extent so the two files have the same shape.
    orimath::Grid2<double> energy(orimath::Extent2{.alpha = engine->nAlpha, .beta = engine->nBeta});
    orimath::Grid2<double> torque(energy.extent());
    Report(context, "Calculating", kStatusPosition);
    // The engine receives the constants in this order, K4 first and then K6.
    const double K[2] = {params.K4, params.K6};
    if (!engine->GetMagneticEnergy(energy.Tree(), odf.Tree(), torque.Tree(), K))
        return EngineFailure(engine->LastResult(), "Magnetic calculation failed");

    // Both maps to hidden files first; the old files are replaced only when
    // both were written.
    const double hkl[3] = {0, 0, 1};
    // Both headers carry the ODF's crystal type, lattice and resolution and the fixed indices (0 0
    // 1); only the title differs.
    PFFileInfo energyInfo = DescribePoleFigure(params.energyFile, info.crystalType, hkl,
                                               info.lattice, info.resolution, "Magnetic energy");
    PFFileInfo torqueInfo = DescribePoleFigure(params.torqueFile, info.crystalType, hkl,
                                               info.lattice, info.resolution, "Magnetic torque");
    const std::string hiddenEnergy = HiddenPathBeside(params.energyFile);
    const std::string hiddenTorque = HiddenPathBeside(params.torqueFile);
    // Removal errors are ignored, so this lambda can run when one or both hidden files were never
    // created.
    auto removeHidden = [&] {
        std::remove(hiddenEnergy.c_str());
        std::remove(hiddenTorque.c_str());
    };
    const platform::CancelToken never;
    // SaveHPFFile returns 1 on success. Because of the short-circuit, the torque map is not
    // written when the energy map fails.
    const bool written = SaveHPFFile(hiddenEnergy.c_str(), &energyInfo, energy.alphaCount(),
                                     energy.betaCount(), energy.Tree()) == 1 &&
                         SaveHPFFile(hiddenTorque.c_str(), &torqueInfo, torque.alphaCount(),
                                     torque.betaCount(), torque.Tree()) == 1;
    if (!written) {
        removeHidden();
        return Failure(JobStatus::kSaveFailed, kSaveFailedText);
    }
    // Cancellation is checked after the maps are saved and before any target is touched, so a
    // cancelled job leaves the old output files as they were.
    if (context.cancel.Cancelled()) {
        removeHidden();
        return Failure(JobStatus::kCancelled, kCancelledText);
    }
    // The torque file is moved into place first and the energy file second. On either failure
    // removeHidden deletes whatever hidden file is still there.
    if (std::rename(hiddenTorque.c_str(), params.torqueFile.c_str()) != 0 ||
        std::rename(hiddenEnergy.c_str(), params.energyFile.c_str()) != 0) {
        removeHidden();
        return Failure(JobStatus::kSaveFailed, kSaveFailedText);
    }
    // Only the energy file is reported as the output; the torque path is known only to the caller,
    // from params.
    JobResult result;
    result.outputFile = params.energyFile;
    // launchViewer is optional; it is called only when the context supplies one.
    if (context.launchViewer)
        context.launchViewer(kResultMagnetic, params.energyFile);
    return result;
}

} // namespace calcjobs
