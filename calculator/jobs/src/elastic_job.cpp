/*
 * Computes averaged elastic compliances and a Young's modulus pole figure from elastic constants
 * and texture coefficients, all through one engine entry point. ComputeCompliances runs the
 * engine, and when that fails it runs it again with the texture coefficients zeroed to tell which
 * input is at fault. WriteComplianceFile writes the Reuss, Voigt and Hill values as a
 * tab-separated table. YoungModulusJob first checks the inputs with ComputeCompliances, then fills
 * a grid through the engine, saves it as a pole figure file and hands the file to an optional
 * viewer.
 */
#include "calcjobs/elastic_job.h"

#include <cstdio>

#include "calcjobs/job_output.h"
#include "dataformats/polefigure.h"
#include "odfengine/engine_result.h"
#include "orimath/grid.h"
#include "stiffcalc/stiffcalc.h"

namespace calcjobs {

const char* const kComplianceNames[9] = {"S1111", "S2222", "S3333", "S1122", "S1133",
                                         "S2233", "S1212", "S1313", "S2323"};

namespace {

constexpr char kUnstableCrystal[] = "The elastic constants do not describe a stable crystal";
constexpr char kUnstableAverage[] = "The texture coefficients give an unstable average";

// Chooses whether the constants are read as stiffnesses or as compliances. Callers pass null for
// the outputs they do not want. A nonzero return counts as success for every caller here.
int Call(const ElasticParams& p, double* reuss, double* voigt, double* hill, double** young) {
    return ExportedFunction(p.constants.data(),
                            p.stiffness ? kStiffcalcStiffness : kStiffcalcCompliance, p.c4.data(),
                            reuss, voigt, hill, young);
}

} // namespace

// Returns an empty string on success, with out filled. Otherwise it returns one of the two
// messages and leaves out in whatever state the failed call left it.
std::string ComputeCompliances(const ElasticParams& params, ElasticCompliances* out) {
    if (Call(params, out->reuss.data(), out->voigt.data(), out->hill.data(), nullptr))
        return {};
    // Tell a bad crystal from a bad texture: the crystal alone (random
    // texture) must average.
    ElasticParams random = params;
    random.c4 = {0, 0, 0};
    // Exists only so the second call has buffers to write into. Its values are discarded.
    ElasticCompliances ignored;
    if (!Call(random, ignored.reuss.data(), ignored.voigt.data(), ignored.hill.data(), nullptr))
        return kUnstableCrystal;
    return kUnstableAverage;
}

bool WriteComplianceFile(const std::string& path, const ElasticCompliances& v) {
    // No other code holds this local token, so nothing can cancel this save.
    const platform::CancelToken never;
    // The writer returns 1 or 0 for SaveBeside. Only kSaved counts as success, so a failed open,
    // write or close gives false.
    return SaveBeside(path, never, [&](const char* file) {
               std::FILE* f = std::fopen(file, "w");
               if (!f)
                   return 0;
               std::fputs("This file is created by Quelta software, Corvan Corp.\n", f);
               std::fputs("Sr = Elastic compliance calculated with Reuss approximation\n", f);
               std::fputs("Sv = Elastic compliance calculated with Voigt approximation\n", f);
               std::fputs("Sh = the average of Sr and Sv (Hill approxiamtion). Sh gives the "
                          "average elastic compliance of the polycrystalline material.\n",
                          f);
               std::fputs("\nThe units of Sr, Sv and Sh are cm2/dyn with a factor of 1.0E-12.\n\n",
                          f);
               std::fputs("ijkl\t\tSr(ijkl)\tSv(ijkl)\tSh(ijkl)\n", f);
               std::fputs("\t\t\t\t\t\tAverage\n", f);
               // 1/GPa = 1e-10 cm2/dyn = 100 x 1e-12 cm2/dyn.
               for (int n = 0; n < 9; ++n)
                   std::fprintf(f, "%d\t\t%.4f\t\t%.4f\t\t%.4f\n", kStiffcalcIjkl[n],
                                100.0 * v.reuss[n], 100.0 * v.voigt[n], 100.0 * v.hill[n]);
               std::fputs("- - -", f);
               // The error flag is read before fclose, because the stream cannot be queried after
               // it is closed. The close result is checked too, since it flushes the buffered
               // table.
               const bool ok = std::ferror(f) == 0;
               return std::fclose(f) == 0 && ok ? 1 : 0;
           }) == SaveOutcome::kSaved;
}

JobResult YoungModulusJob(const ElasticParams& params, const std::string& hpfFile,
                          const JobContext& context) {
    JobResult result;
    ElasticCompliances check;
    // The compliances serve only as a stability check here. An unstable input is reported with the
    // crystal-or-texture message and no file is written.
    if (std::string message = ComputeCompliances(params, &check); !message.empty()) {
        result.status = JobStatus::kInvalidInput;
        result.message = message;
        return result;
    }
    // 19 x 73 = 1387 values. The same 19 and 73 are passed to SaveHPFFile, so the written grid
    // matches the filled one.
    orimath::Grid2<double> young(orimath::Extent2{.alpha = 19, .beta = 73});
    // The return value is not checked, because ComputeCompliances has just succeeded with the same
    // parameters.
    Call(params, nullptr, nullptr, nullptr, young.Tree());
    const double hkl[3] = {0, 0, 1};
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    PFFileInfo info = DescribePoleFigure(hpfFile, 0, hkl, lattice, 5.0, "YOUNG's modulus");
    switch (SaveBeside(hpfFile, context.cancel, [&](const char* file) {
        return SaveHPFFile(file, &info, 19, 73, young.Tree());
    })) {
    case SaveOutcome::kCancelled:
        result.status = JobStatus::kCancelled;
        result.message = kCancelledText;
        return result;
    case SaveOutcome::kFailed:
        result.status = JobStatus::kSaveFailed;
        result.message = "Cannot save file";
        return result;
    case SaveOutcome::kSaved:
        break;
    }
    // The output file is recorded only after a confirmed save, so cancelled or failed results
    // carry no file.
    result.outputFile = hpfFile;
    if (context.launchViewer)
        context.launchViewer(kResultPoleFigure, hpfFile);
    return result;
}

} // namespace calcjobs
