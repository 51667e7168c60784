// quelta-cli ebsd2odf: ODF of a cubic phase from orientation maps (.ang,
// .ctf).
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>

#include "calcjobs/ebsd_odf_job.h"
#include "cli_common.h"
#include "commands.h"
#include "dataformats/file_layouts.h"
#include "json_writer.h"
#include "progress_line.h"

namespace quelta_cli {
namespace {

// phase 0 is the default; --phase accepts 1 to 1000000.
struct EbsdOptions {
    std::vector<std::string> maps;
    std::string output;
    int phase = 0;
    bool json = false;
};

void RunEbsd(const EbsdOptions& opt) {
    const auto started = std::chrono::steady_clock::now();
    calcjobs::EbsdOdfJobParams params;
    params.mapFiles = opt.maps;
    params.odfFile = opt.output;
    params.phase = opt.phase;
    // Checked before the job so a long computation does not end on an unwritable output.
    if (!OutputFolderWritable(opt.output))
        Fail("Cannot save ODF file: " + opt.output);
    // The scope lives until the function returns, so the job's token can be cancelled by Ctrl-C or
    // SIGTERM during the whole run.
    InterruptScope interrupt;
    calcjobs::JobResult result;
    int64_t orientations = 0;
    bool shown = false;
    {
        ProgressLine progress(stderr, ProgressLine::StderrIsTerminal());
        calcjobs::JobContext context;
        context.progress = progress.Function();
        context.launchViewer = PrintResultPath(opt.json ? stderr : stdout);
        context.cancel = interrupt.Token();
        result = calcjobs::EbsdOdfJob(params, context, &orientations);
        progress.Finish();
        // When the last progress line already shows the job's message, FailWithDetail does not
        // print it again (unless a detail is added).
        shown = progress.LastPlainLine() == result.message;
    }
    // A cancelled job ends with "Cancelled" and 128 + the signal only when a signal came; a cancel
    // without one is reported as a failure below.
    if (result.status == calcjobs::JobStatus::kCancelled)
        interrupt.FailIfInterrupted();
    if (!result.ok())
        FailWithDetail(result.message, result.detail, kExitFailure, shown);
    // The strongest grid point of the ODF written.
    double best = -1, at[3] = {0, 0, 0};
    // The written ODF is read back and all 19 x 19 x 19 points are scanned; the strict > keeps the
    // first of equal maxima, and best stays -1 when the file does not read or has no grid.
    if (auto data = dataformats::ReadAnyFile(opt.output); data && !data->grid3.empty())
        for (int k = 0; k < 19; ++k)
            for (int j = 0; j < 19; ++j)
                for (int i = 0; i < 19; ++i)
                    if (data->grid3[k][j][i] > best) {
                        best = data->grid3[k][j][i];
                        // Indices are turned into angles at 5 degrees: index (3, 0, 9) gives phi1
                        // 15, Phi 0, phi2 45.
                        at[0] = 5.0 * i, at[1] = 5.0 * j, at[2] = 5.0 * k;
                    }
    if (!opt.json) {
        std::printf("Orientations: %lld\n", static_cast<long long>(orientations));
        std::printf("Maximum: %.2f at (%.0f, %.0f, %.0f)\n", best, at[0], at[1], at[2]);
        std::fflush(stdout);
        return;
    }
    JsonWriter json;
    json.BeginObject().Key("command").String("ebsd2odf");
    json.Key("inputs").BeginObject().Key("maps").BeginArray();
    for (const std::string& m : opt.maps)
        json.String(m);
    json.EndArray().Key("phase").Integer(opt.phase).EndObject();
    json.Key("orientations").Integer(orientations);
    // The grid entry is fixed at 5 degrees and 19 points per angle, matching the scan above.
    json.Key("grid").BeginObject().Key("resolution").Number(5).Key("phi1").Integer(19);
    json.Key("Phi").Integer(19).Key("phi2").Integer(19).EndObject();
    json.Key("maximum").BeginObject().Key("value").Number(best);
    json.Key("phi1").Number(at[0]).Key("Phi").Number(at[1]).Key("phi2").Number(at[2]).EndObject();
    json.Key("outputs").BeginObject().Key("odf").String(opt.output).EndObject();
    json.Key("timings").BeginObject();
    json.Key("total").Number(Seconds(std::chrono::steady_clock::now() - started));
    json.EndObject().EndObject();
    std::printf("%s\n", json.Text().c_str());
    std::fflush(stdout);
}

} // namespace

void AddEbsd2OdfCommand(CLI::App& app) {
    auto opt = std::make_shared<EbsdOptions>();
    CLI::App* cmd = app.add_subcommand(
        "ebsd2odf",
        "ODF from orientation maps (.ang with angles in radians, .ctf in degrees): the indexed "
        "points of a cubic phase, counted in 5 degree cells of the 90 degree box and turned "
        "into a 19 x 19 x 19 ODF (cubic, orthorhombic sample symmetry, 5 degrees). Currently, it "
        "only works for the cubic system with sample symmetry.");
    cmd->add_option("maps", opt->maps, "orientation map files (.ang, .ctf)")->required();
    cmd->add_option("-o,--output", opt->output, "ODF file to write (.HODF)")->required();
    cmd->add_option("--phase", opt->phase,
                    "phase number to read (needed for a map of several phases; it must be "
                    "cubic)")
        ->check(CLI::Range(1, 1000000));
    cmd->add_flag("--json", opt->json,
                  "print one JSON object on stdout: inputs, orientations counted, grid, the "
                  "ODF's maximum and where it is, output path, timings");
    cmd->callback([opt] { RunEbsd(*opt); });
}

} // namespace quelta_cli
