// quelta-cli gbcd: grain boundary misorientation distributions from an ODF.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "calcjobs/gbcd_job.h"
#include "cli_common.h"
#include "commands.h"
#include "dataformats/file_layouts.h"
#include "dataformats/gbcd.h"
#include "json_writer.h"
#include "orimath/grid.h"
#include "progress_line.h"

namespace quelta_cli {
namespace {

// The raw option values CLI11 fills in; RunGbcd copies them into GBCDJobParams and reads a
// negative from, to or pairs as "not given".
struct GbcdOptions {
    std::string mode = "pairs";
    std::string odf;
    std::string output;
    std::vector<double> orientation;
    std::vector<double> fibre;
    double tolerance = 15;
    // Both stay -1 unless given; in odf-space mode at least one must be set when no --csl-class is
    // given.
    int from = -1, to = -1;
    std::string cslClass;
    // RunGbcd turns -1 into 5000 pairs in fibre mode and 100 in every other mode.
    int pairs = -1; // mode default when not given
    int partners = calcjobs::GBCDJobParams::kODFSpacePartners;
    bool csl = false;
    uint64_t seed = 1;
    int threads = 0;
    bool json = false;
};

// Matches the --mode text exactly and case-sensitively; "fiber" is taken as a second spelling of
// fibre, and any other text goes to Fail with the usage exit code.
calcjobs::GBCDMode ParseMode(const std::string& text) {
    if (text == "pairs")
        return calcjobs::GBCDMode::kPairs;
    if (text == "orientation")
        return calcjobs::GBCDMode::kOrientation;
    if (text == "fibre" || text == "fiber")
        return calcjobs::GBCDMode::kFibre;
    if (text == "odf-space")
        return calcjobs::GBCDMode::kODFSpace;
    Fail("Unknown mode " + text + " (use pairs, orientation, fibre or odf-space)", kExitUsage);
}

// Mean misorientation and the share of low-angle boundaries, then the
// fractions in 10 degree groups and the CSL classes that occurred.
void PrintSummary(const calcjobs::GBCDSummary& s) {
    // angle[k] holds the fraction of pairs in the 1-degree bin k, so the mean weights each bin by
    // its centre; for example, all weight in bin 30 gives a mean of 30.5 degrees. low sums bins 0
    // to 14, and top ends as the last non-empty bin, or 0 when every bin is empty.
    double mean = 0, low = 0;
    int top = 0;
    for (int k = 0; k < 180; ++k) {
        mean += (k + 0.5) * s.angle[k];
        if (k < 15)
            low += s.angle[k];
        if (s.angle[k] > 0)
            top = k;
    }
    std::printf("Grain pairs: %lld\n", static_cast<long long>(s.pairs));
    std::printf("Mean misorientation: %.2f degrees, largest bin %d, below 15 degrees %.2f %%\n",
                mean, top, 100 * low);
    std::printf("Misorientation (degrees)  Percentage\n");
    // Prints groups of ten bins only up to the group holding top. For example, top = 47 prints
    // groups 0 to 4, the last being "40 - 50". The k < 180 bound keeps group 17 inside the 180
    // bins.
    for (int g = 0; g <= top / 10; ++g) {
        double sum = 0;
        for (int k = 10 * g; k < 10 * g + 10 && k < 180; ++k)
            sum += s.angle[k];
        std::printf("%3d - %3d                 %7.3f\n", 10 * g, 10 * g + 10, 100 * sum);
    }
    // The CSL table appears only when the job counted CSL classes, and it lists only the classes
    // whose fraction is above zero.
    if (s.cslCounted) {
        std::printf("Sigma   Percentage\n");
        for (int k = 0; k < kCSLClassCount; ++k)
            if (s.csl[k] > 0)
                std::printf("%-7s %7.3f\n", kCSLClassLabels[k], 100 * s.csl[k]);
    }
}

// The "inputs" object echoes the parameters the job ran with, so "pairs" is the count after the
// mode default was applied, not the raw --pairs value.
void PrintJson(const GbcdOptions& opt, const calcjobs::GBCDJobParams& p,
               const calcjobs::GBCDSummary& s, double calculation, double total) {
    JsonWriter json;
    json.BeginObject().Key("command").String("gbcd").Key("mode").String(opt.mode);
    json.Key("inputs").BeginObject().Key("odf").String(opt.odf);
    json.Key("crystalCode").Integer(s.crystalType);
    json.Key("pairs").Integer(p.pairs).Key("csl").Bool(p.csl);
    json.Key("seed").Integer(static_cast<long long>(p.seed));
    // Orientation and fibre settings are written only in their own modes, so the other modes omit
    // those keys.
    if (p.mode == calcjobs::GBCDMode::kOrientation)
        json.Key("orientation")
            .BeginArray()
            .Number(p.orientation[0])
            .Number(p.orientation[1])
            .Number(p.orientation[2])
            .EndArray();
    if (p.mode == calcjobs::GBCDMode::kFibre) {
        json.Key("fibre").BeginArray().Number(p.hkl[0]).Number(p.hkl[1]).Number(p.hkl[2]);
        json.EndArray().Key("tolerance").Number(p.tolerance);
    }
    // Closes the "inputs" object opened with the odf path.
    json.EndObject();
    // Writes every one of the bins, empty ones included, so an array index equals the lower degree
    // of its bin.
    json.Key("angle_histogram").BeginArray();
    for (double v : s.angle)
        json.Number(v);
    json.EndArray();
    json.Key("csl_fractions").BeginArray();
    for (double v : s.csl)
        json.Number(v);
    json.EndArray();
    json.Key("cslCounted").Bool(s.cslCounted);
    json.Key("outputs").BeginObject().Key("gbcd").String(p.outputFile).EndObject();
    json.Key("timings").BeginObject().Key("calculation").Number(calculation);
    json.Key("total").Number(total).EndObject().EndObject();
    std::printf("%s\n", json.Text().c_str());
}

// The cell values of an ODF-space result: smallest, largest and mean.
void PrintCells(const GbcdOptions& opt, const std::string& file, double calculation, double total) {
    // When the output file does not read or its grid is empty, the count, min, max and mean all
    // stay 0 and are still printed.
    double lo = 0, hi = 0, mean = 0;
    long long cells = 0;
    int crystal = 0;
    // The statistics come from reading back the file the job wrote, not from the GBCD summary,
    // which odf-space mode does not use here.
    auto data = dataformats::ReadAnyFile(file);
    if (data && !data->grid3.empty()) {
        const orimath::Grid3<double>& g = data->grid3;
        crystal = data->description.odf.crystalType;
        // lo and hi start at the first cell rather than 0, so a grid whose values are all above 0
        // still reports its true minimum.
        lo = hi = g[0][0][0];
        for (int a = 0; a < g.phi2Count(); ++a)
            for (int b = 0; b < g.PhiCount(); ++b)
                for (int c = 0; c < g.phi1Count(); ++c) {
                    lo = std::min(lo, g[a][b][c]);
                    hi = std::max(hi, g[a][b][c]);
                    mean += g[a][b][c];
                    ++cells;
                }
        // Guards the division for a grid with no cells.
        mean = cells ? mean / cells : 0;
    }
    if (opt.json) {
        JsonWriter json;
        json.BeginObject().Key("command").String("gbcd").Key("mode").String(opt.mode);
        json.Key("inputs").BeginObject().Key("odf").String(opt.odf);
        json.Key("crystalCode").Integer(crystal).Key("partners").Integer(opt.partners);
        json.Key("seed").Integer(static_cast<long long>(opt.seed)).EndObject();
        json.Key("cells").BeginObject().Key("count").Integer(cells);
        json.Key("min").Number(lo).Key("max").Number(hi).Key("mean").Number(mean).EndObject();
        json.Key("outputs").BeginObject().Key("odf").String(file).EndObject();
        json.Key("timings").BeginObject().Key("calculation").Number(calculation);
        json.Key("total").Number(total).EndObject().EndObject();
        std::printf("%s\n", json.Text().c_str());
    } else {
        std::printf("Cells: %lld, percentage min %.2f, max %.2f, mean %.2f\n", cells, lo, hi, mean);
    }
}

// The steps run in order: build the job parameters, check them, check the output folder, run the
// job with progress on stderr, map its status to an exit code, then print the result.
void RunGbcd(const GbcdOptions& opt) {
    const auto started = std::chrono::steady_clock::now();
    calcjobs::GBCDJobParams p;
    p.mode = ParseMode(opt.mode);
    p.odfFile = opt.odf;
    p.outputFile = opt.output;
    p.csl = opt.csl;
    p.seed = opt.seed;
    p.partners = opt.partners;
    // For example, no --pairs in fibre mode gives 5000 pairs, and no --pairs in pairs mode gives
    // 100.
    p.pairs = opt.pairs >= 0 ? opt.pairs : (p.mode == calcjobs::GBCDMode::kFibre ? 5000 : 100);
    switch (p.mode) {
    case calcjobs::GBCDMode::kOrientation:
        if (opt.orientation.size() != 3)
            Fail("--mode orientation needs --orientation phi1 Phi phi2", kExitUsage);
        // The size check above guarantees exactly three values, so the copy fills the three angles
        // of p.orientation.
        std::copy(opt.orientation.begin(), opt.orientation.end(), p.orientation);
        break;
    case calcjobs::GBCDMode::kFibre:
        if (opt.fibre.size() != 3)
            Fail("--mode fibre needs --fibre h k l", kExitUsage);
        std::copy(opt.fibre.begin(), opt.fibre.end(), p.hkl);
        p.tolerance = opt.tolerance;
        break;
    case calcjobs::GBCDMode::kODFSpace:
        // In odf-space mode a CSL class and an angle range exclude each other; a class name that
        // the CSL table does not know gives an index below 0 and ends in Fail.
        if (!opt.cslClass.empty()) {
            if (opt.from >= 0 || opt.to >= 0)
                Fail("--csl-class and --from/--to exclude each other", kExitUsage);
            p.cslMode = true;
            p.cslIndex = calcjobs::CSLTableIndexByName(opt.cslClass);
            if (p.cslIndex < 0)
                Fail("Unknown CSL class " + opt.cslClass + " (use 1, 3, 5, 7, 9, 11, 13a, ...)",
                     kExitUsage);
        } else {
            if (opt.from < 0 && opt.to < 0)
                Fail("--mode odf-space needs --from A --to B or --csl-class S", kExitUsage);
            // A missing --from becomes 0. angleTo is passed on as given, which is -1 when only
            // --from is set, and ValidateGBCDParams then sees that value.
            p.angleFrom = opt.from < 0 ? 0 : opt.from;
            p.angleTo = opt.to;
        }
        break;
    default:
        break;
    }
    // Runs after the mode-specific fields are filled, so the check sees the complete parameter
    // set.
    if (std::string message = calcjobs::ValidateGBCDParams(p); !message.empty())
        Fail(message, kExitUsage);
    // Checked before the job starts, so an unwritable folder fails before any sampling is done.
    if (!OutputFolderWritable(p.outputFile))
        Fail("Can not save file: " + p.outputFile);

    InterruptScope interrupt;
    calcjobs::JobContext context;
    // With --json the result path goes to stderr, so stdout carries only the JSON object.
    context.launchViewer = PrintResultPath(opt.json ? stderr : stdout);
    context.cancel = interrupt.Token();
    context.threads = opt.threads;
    calcjobs::GBCDSummary summary;
    calcjobs::JobResult result;
    bool shown = false;
    const auto jobStarted = std::chrono::steady_clock::now();
    {
        ProgressLine progress(stderr, ProgressLine::StderrIsTerminal());
        context.progress = progress.Function();
        result = calcjobs::GBCDJob(p, context, &summary);
        progress.Finish();
        shown = progress.LastPlainLine() == result.message;
    }
    const auto jobFinished = std::chrono::steady_clock::now();
    // A cancelled job goes through the interrupt scope first; when that does not end the process,
    // the status still fails result.ok() below.
    if (result.status == calcjobs::JobStatus::kCancelled)
        interrupt.FailIfInterrupted();
    // A job that reports invalid input exits with the usage code, and any other failure exits with
    // kExitFailure.
    if (!result.ok())
        FailWithDetail(
            result.message, result.detail,
            result.status == calcjobs::JobStatus::kInvalidInput ? kExitUsage : kExitFailure, shown);
    // calculation times only the job call, while the total is measured from the start of RunGbcd,
    // including validation and, in odf-space mode, reading back the output.
    const double calculation = Seconds(jobFinished - jobStarted);
    // odf-space mode always prints cell statistics, both as text and as JSON; the other modes
    // print the JSON object or the text summary.
    if (p.mode == calcjobs::GBCDMode::kODFSpace) {
        PrintCells(opt, p.outputFile, calculation,
                   Seconds(std::chrono::steady_clock::now() - started));
    } else if (opt.json) {
        PrintJson(opt, p, summary, calculation,
                  Seconds(std::chrono::steady_clock::now() - started));
    } else {
        PrintSummary(summary);
    }
    std::fflush(stdout);
}

} // namespace

// The options live in a shared_ptr that the callback captures, so they outlive this function;
// CLI11 fills them while parsing and calls RunGbcd afterwards.
void AddGbcdCommand(CLI::App& app) {
    auto opt = std::make_shared<GbcdOptions>();
    CLI::App* cmd = app.add_subcommand(
        "gbcd",
        "Grain boundary misorientation distribution from an ODF file by Monte Carlo sampling of "
        "uncorrelated grain pairs. Modes: pairs (both grains drawn from the ODF), orientation "
        "(one grain fixed), fibre (one grain near a fibre), odf-space (for every ODF cell, the "
        "percentage of its boundaries in a misorientation range or of a CSL class, written as an "
        "ODF file). The first three write a GBCD file (.TGB) and print the misorientation "
        "histogram and the CSL fractions. For a given seed the result does not depend on "
        "--threads.");
    cmd->add_option("--mode", opt->mode, "pairs, orientation, fibre or odf-space")
        ->default_str("pairs");
    // A required positional argument giving the ODF to sample from.
    cmd->add_option("odf", opt->odf, "ODF file (any readable ODF layout)")->required();
    cmd->add_option("-o,--output", opt->output,
                    "GBCD file to write (.TGB); in odf-space mode the ODF file (.HODF)")
        ->required();
    // expected(3) with allow_extra_args(false) takes exactly three numbers, and RunGbcd checks
    // again that there are three.
    cmd->add_option("--orientation", opt->orientation,
                    "orientation mode: the fixed grain phi1 Phi phi2 (degrees)")
        ->expected(3)
        ->allow_extra_args(false);
    cmd->add_option("--fibre", opt->fibre, "fibre mode: h k l of the plane lying along ND")
        ->expected(3)
        ->allow_extra_args(false);
    cmd->add_option("--tol", opt->tolerance,
                    "fibre mode: tolerance in degrees (above 0, at most 90)")
        ->default_val(15.0);
    cmd->add_option("--from", opt->from, "odf-space mode: lowest misorientation (whole degrees)");
    cmd->add_option("--to", opt->to,
                    "odf-space mode: highest misorientation (whole degrees, at most 179)");
    cmd->add_option("--csl-class", opt->cslClass,
                    "odf-space mode: count boundaries of this CSL class (cubic; 1, 3, 5, 7, 9, "
                    "11, 13a, ...) instead of a misorientation range");
    cmd->add_option("--pairs", opt->pairs,
                    "grain pairs (at least 1; default 100, 5000 in fibre mode)");
    cmd->add_option("--partners", opt->partners,
                    "odf-space mode: grains drawn for each ODF cell (default 10)");
    cmd->add_flag("--csl", opt->csl, "also classify CSL boundaries (cubic crystals)");
    cmd->add_option("--seed", opt->seed, "seed of the random draws (default 1)");
    AddThreadsOption(cmd, &opt->threads);
    cmd->add_flag("--json", opt->json,
                  "print one JSON object on stdout: \"angle_histogram\" (180 fractions), "
                  "\"csl_fractions\" (51), inputs, output, timings; progress and the result path "
                  "go to stderr");
    // The callback runs only after parsing succeeds, with every option already written into *opt.
    cmd->callback([opt] { RunGbcd(*opt); });
}

} // namespace quelta_cli
