// quelta-cli magnetic: texture-averaged magnetocrystalline anisotropy energy
// and torque maps of an ODF.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "calcjobs/magnetic_job.h"
#include "cli_common.h"
#include "commands.h"
#include "dataformats/polefigure.h"
#include "json_writer.h"
#include "orimath/grid.h"
#include "progress_line.h"

namespace quelta_cli {
namespace {

// Filled by CLI11 from the magnetic subcommand's arguments. An empty torque means the torque path
// is derived from the energy path. The k4 and k6 initial values repeat the default_val given to
// --k4 and --k6 in AddMagneticCommand, so the two places must change together.
struct MagneticOptions {
    std::string odf, energy, torque;
    double k4 = 35.0, k6 = 10.6;
    int threads = 0;
    bool json = false;
};

// Range and grid of a map just written.
struct MapSummary {
    // Grid counts come straight from the reader; min and max stay 0 when the file can not be
    // opened.
    int nAlpha = 0, nBeta = 0;
    double min = 0, max = 0;
};

// Reads a map that the job has just written back through the pole figure reader, choosing the
// reader by the file's detected type. It scans every cell for the value range that the JSON report
// needs.
MapSummary Summarise(const std::string& path) {
    MapSummary s;
    PFFileInfo info;
    double** tree = Open_PF_File(path.c_str(), &info, Get_PF_File_Type(path), &s.nAlpha, &s.nBeta);
    if (!tree)
        return s;
    orimath::Grid2<double> grid = orimath::AdoptTree(tree, {.alpha = s.nAlpha, .beta = s.nBeta});
    // Starting from the first cell rather than 0 gives an all-positive or all-negative map its
    // true range; for example, an energy map from 2.1 to 7.4 would otherwise report a minimum of
    // 0.
    s.min = s.max = grid[0][0];
    for (int i = 0; i < s.nAlpha; ++i)
        for (int j = 0; j < s.nBeta; ++j) {
            s.min = std::min(s.min, grid[i][j]);
            s.max = std::max(s.max, grid[i][j]);
        }
    return s;
}

void RunMagnetic(const MagneticOptions& opt) {
    const auto started = std::chrono::steady_clock::now();
    calcjobs::MagneticJobParams params;
    params.odfFile = opt.odf;
    params.energyFile = opt.energy;
    // With no --torque, the torque path is built from the energy path. Per the option's help, it
    // takes the energy name with the extension .MGT.
    params.torqueFile = opt.torque.empty() ? calcjobs::TorqueFileName(opt.energy) : opt.torque;
    params.K4 = opt.k4;
    params.K6 = opt.k6;
    // Setup errors are reported with the usage exit code before any progress line, interrupt
    // handling or output exists.
    if (std::string message = calcjobs::ValidateMagneticSetup(params); !message.empty())
        Fail(message, kExitUsage);
    // The scope's token becomes the job's cancel flag, and the scope is asked again after the job
    // whether a signal arrived.
    InterruptScope interrupt;
    calcjobs::JobResult result;
    // Records whether the last plain progress line already printed the job's message, so
    // FailWithDetail need not repeat it.
    bool shown = false;
    {
        // Scoped to the braces so that the progress line is finished before any failure, result or
        // JSON text is printed.
        ProgressLine progress(stderr, ProgressLine::StderrIsTerminal());
        calcjobs::JobContext context;
        context.progress = progress.Function();
        // With --json, stdout must hold only the JSON object, so the result path goes to stderr.
        context.launchViewer = PrintResultPath(opt.json ? stderr : stdout);
        context.cancel = interrupt.Token();
        context.threads = opt.threads;
        result = calcjobs::MagneticJob(params, context);
        progress.Finish();
        shown = progress.LastPlainLine() == result.message;
    }
    // A cancelled job ends through the interrupt scope. A cancelled status without a caught signal
    // falls through to the general failure below.
    if (result.status == calcjobs::JobStatus::kCancelled)
        interrupt.FailIfInterrupted();
    if (!result.ok())
        FailWithDetail(result.message, result.detail, kExitFailure, shown);
    if (!opt.json) {
        std::printf("Torque: %s\n", params.torqueFile.c_str());
        std::fflush(stdout);
        return;
    }
    // Both maps are read back from disk after the job. The grid reported in the JSON is the energy
    // map's.
    const MapSummary energy = Summarise(params.energyFile), torque = Summarise(params.torqueFile);
    JsonWriter json;
    json.BeginObject().Key("command").String("magnetic");
    json.Key("inputs").BeginObject().Key("odf").String(opt.odf);
    json.Key("K4").Number(opt.k4).Key("K6").Number(opt.k6).EndObject();
    json.Key("grid").BeginObject().Key("alpha").Integer(energy.nAlpha);
    json.Key("beta").Integer(energy.nBeta).EndObject();
    json.Key("energy").BeginObject().Key("min").Number(energy.min);
    json.Key("max").Number(energy.max).EndObject();
    json.Key("torque").BeginObject().Key("min").Number(torque.min);
    json.Key("max").Number(torque.max).EndObject();
    json.Key("outputs").BeginObject().Key("energy").String(params.energyFile);
    json.Key("torque").String(params.torqueFile).EndObject();
    json.Key("timings").BeginObject();
    // Measured from the start of RunMagnetic, so it covers validation, the job and reading both
    // maps back.
    json.Key("total").Number(Seconds(std::chrono::steady_clock::now() - started));
    json.EndObject().EndObject();
    std::printf("%s\n", json.Text().c_str());
    std::fflush(stdout);
}

} // namespace

void AddMagneticCommand(CLI::App& app) {
    // Held by a shared_ptr so the callback lambda keeps the options alive after this function
    // returns. CLI11 writes the parsed values into it before the callback runs.
    auto opt = std::make_shared<MagneticOptions>();
    CLI::App* cmd = app.add_subcommand(
        "magnetic", "Texture-averaged magnetocrystalline anisotropy energy E = K1 (l1^2 l2^2 + "
                    "l2^2 l3^2 + l3^2 l1^2) + K2 l1^2 l2^2 l3^2 and its torque -dE/dbeta for every "
                    "field direction, written as two pole figure files (in the unit of K).");
    cmd->add_option("odf", opt->odf, "ODF file")->required();
    cmd->add_option("--k4", opt->k4, "anisotropy constant K1")->default_val(35.0);
    cmd->add_option("--k6", opt->k6, "anisotropy constant K2")->default_val(10.6);
    cmd->add_option("-o,--output", opt->energy, "energy map to write (.MGE)")->required();
    cmd->add_option("--torque", opt->torque,
                    "torque map to write (default: the energy name with the extension .MGT); "
                    "must differ from the energy file");
    AddThreadsOption(cmd, &opt->threads);
    cmd->add_flag("--json", opt->json,
                  "print one JSON object on stdout: inputs, grid, value ranges of both maps, "
                  "output paths, timings; progress and the result path go to stderr");
    cmd->callback([opt] { RunMagnetic(*opt); });
}

} // namespace quelta_cli
