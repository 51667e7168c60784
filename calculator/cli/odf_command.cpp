// quelta-cli odf: ODF from up to six pole figures.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "calcjobs/job_output.h"
#include "calcjobs/odf_job.h"
#include "calcjobs/validation.h"
#include "cli_common.h"
#include "commands.h"
#include "dataformats/file_layouts.h"
#include "json_writer.h"
#include "orimath/ranges.h"
#include "orimath/symmetry.h"
#include "progress_line.h"
#include "unmeasured_option.h"

namespace quelta_cli {
namespace {

// Parsed values of the odf subcommand. Defaults repeat the default_val calls in AddOdfCommand.
struct OdfOptions {
    std::string crystal = "cubic";
    std::vector<double> lattice{1, 1, 1, 90, 90, 90};
    // A flat list filled four strings per --pf; RunOdf regroups it into PoleFigureInput records.
    std::vector<std::string> poleFigures; // FILE H K L, FILE H K L, ...
    double res = 5.0;
    bool normalise = false;
    bool sampleSym = false;
    bool fibre = false;
    int maxLoops = 15;
    std::string output;
    int threads = 0;
    calcjobs::ODFEngine engine = calcjobs::ODFEngine::kAuto;
    // --json: one JSON object on stdout instead of the text lines.
    bool json = false;
    // Text parsed later by ParseUnmeasuredRule into the job context's rule.
    std::string unmeasured = "none";
};

// Parses one Miller index as a double, so fractional indices such as 0.5 pass. The whole string
// must be consumed: "" fails because end stays at the start, "1x" fails because end stops at 'x',
// and "inf" or "nan" fail the isfinite test. Each failure ends the command with the usage code.
double ParseIndex(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value))
        Fail("Invalid Miller index \"" + text + "\"", kExitUsage);
    return value;
}

// Whether two reflections name the same pole figure: parallel plane
// normals in index space (2 0 0 and 1 0 0, 1 1 1 and -1 -1 -1) or, for a
// cubic crystal, indices that are permutations of each other up to sign.
bool SameReflection(const double a[3], const double b[3], bool cubic) {
    // Copies are taken so that the cubic branch can reorder values without touching the caller's
    // arrays.
    double x[3] = {a[0], a[1], a[2]}, y[3] = {b[0], b[1], b[2]};
    // Taking absolute values and sorting maps every signed permutation onto one form, so 0 0 -1
    // and 1 0 0 both become 0 0 1.
    if (cubic) {
        for (int i = 0; i < 3; ++i)
            x[i] = std::fabs(x[i]), y[i] = std::fabs(y[i]);
        std::sort(x, x + 3);
        std::sort(y, y + 3);
    }
    // The cross product is zero exactly when the two index vectors are parallel. For example, 2 0
    // 0 against 1 0 0 gives 0 0 0.
    const double cross[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                             x[0] * y[1] - x[1] * y[0]};
    // The tolerance scales with the largest components of both vectors, so large indices are not
    // rejected for rounding. For 1 1 1 against 1 1 0 (non-cubic), the cross product is (-1, 1, 0),
    // and its sum of 2 exceeds 1e-9, so they differ.
    const double scale = std::max({std::fabs(x[0]), std::fabs(x[1]), std::fabs(x[2])}) *
                         std::max({std::fabs(y[0]), std::fabs(y[1]), std::fabs(y[2])});
    return std::fabs(cross[0]) + std::fabs(cross[1]) + std::fabs(cross[2]) <= 1e-9 * scale;
}

// Checks a --pf input before the calculation: "FILE#N" must name a figure
// the file holds (N from 1); indices that differ from those the file gives
// for its figure are used as given, with a warning on stderr. Files that do
// not read are left to the calculation, which says why.
void CheckPoleFigureInput(const calcjobs::PoleFigureInput& pf, int crystalType) {
    // The reference's index counts from 0, as the +1 in the message below shows. An unnumbered
    // reference names the file's only or first figure.
    const dataformats::FigureReference ref = dataformats::SplitFigureReference(pf.file);
    dataformats::FileProbe probe(ref.path);
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::PoleFigure);
    // An unrecognised layout skips every check here; the calculation itself reports why the file
    // does not read.
    if (!layout)
        return;
    // An unknown count also skips the range check.
    auto count = layout->Count(ref.path);
    if (!count)
        return;
    // For example, "#3" on a file that holds 2 figures gives index 2, which is at least the count
    // of 2, so the command fails and reports figure 3 out of 2.
    if (ref.numbered && (ref.index < 0 || ref.index >= *count)) {
        Fail("--pf " + pf.file + ": pole figure " + std::to_string(ref.index + 1) +
                 " asked for, the file holds " + std::to_string(*count) +
                 " (they count from 1, as quelta-cli info numbers them)",
             kExitUsage);
    }
    auto description = layout->Describe(ref.path, ref.index);
    double file[3];
    // Without a description or indices stored in the file, there is nothing to compare against, so
    // no warning is given.
    if (!description || !dataformats::GivenReflection(*layout, description->pf, file))
        return;
    const double given[3] = {pf.h, pf.k, pf.l};
    // Crystal type code 0 gets the cubic, permutation-insensitive comparison. A mismatch only
    // warns, and the indices from the command line are kept.
    if (!SameReflection(given, file, crystalType == 0))
        std::fprintf(stderr,
                     "warning: --pf %s: the file gives the indices (%g %g %g); using %g %g %g as "
                     "given\n",
                     pf.file.c_str(), file[0], file[1], file[2], pf.h, pf.k, pf.l);
}

// The result of a finished run as one JSON object (see README, --json).
void PrintOdfJson(const OdfOptions& opt, const RawHODFInfo& info,
                  const std::vector<calcjobs::PoleFigureInput>& inputs,
                  const calcjobs::JobResult& result, double calculationSeconds,
                  double totalSeconds) {
    // The reported engine is resolved from the requested engine and the resolution, the same
    // inputs the job context receives.
    const bool classic =
        calcjobs::ResolveODFEngine(opt.engine, opt.res) == calcjobs::ODFEngine::kClassic;
    int n1 = 0, n = 0, n2 = 0;
    // Grid point counts along phi1, Phi and phi2 for this crystal type, resolution and sample
    // symmetry.
    GetEulerRangeInODFSpace(&n1, &n, &n2, info.crystalType, opt.res, info.sampleSymmetry);
    char crystal[32] = "Unknown";
    Get_Crystal_Type_Name(crystal, info.crystalType);
    JsonWriter json;
    json.BeginObject().Key("command").String("odf");
    json.Key("inputs").BeginObject();
    json.Key("crystal").String(crystal).Key("crystalCode").Integer(info.crystalType);
    json.Key("lattice").BeginArray();
    for (double v : info.lattice)
        json.Number(v);
    json.EndArray();
    json.Key("poleFigures").BeginArray();
    for (const calcjobs::PoleFigureInput& pf : inputs) {
        json.BeginObject().Key("file").String(pf.file).Key("hkl").BeginArray();
        json.Number(pf.h).Number(pf.k).Number(pf.l).EndArray().EndObject();
    }
    json.EndArray();
    // The flags are read from info, after ApplyODFCommandSettings, rather than from the options.
    // The JSON therefore shows the values the job ran with.
    json.Key("normalise").Bool(info.normalized != 0);
    json.Key("sampleSymmetry").Bool(info.sampleSymmetry != 0);
    json.Key("fibre").Bool(info.fibreAverage != 0);
    json.Key("maxLoops").Integer(info.maxLoops);
    json.Key("engine").String(classic ? "classic" : "arbitrary");
    json.EndObject();
    json.Key("grid").BeginObject();
    json.Key("resolution").Number(opt.res);
    json.Key("phi1").Integer(n1).Key("Phi").Integer(n).Key("phi2").Integer(n2);
    json.EndObject();
    json.Key("loops").Integer(result.loops);
    json.Key("finalDeviation").Number(result.deviation);
    json.Key("outputs").BeginObject().Key("odf").String(opt.output).EndObject();
    json.Key("timings").BeginObject();
    json.Key("calculation").Number(calculationSeconds).Key("total").Number(totalSeconds);
    json.EndObject();
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
}

void RunOdf(const OdfOptions& opt) {
    const auto started = std::chrono::steady_clock::now();
    const int type = ParseCrystalType(opt.crystal);
    if (type < 0)
        Fail("Unknown crystal system: " + opt.crystal, kExitUsage);

    // A count that is not a multiple of four can not be split into FILE H K L groups.
    if (opt.poleFigures.size() % 4 != 0)
        Fail("Each --pf takes a file name and three Miller indices: --pf FILE H K L", kExitUsage);
    std::vector<calcjobs::PoleFigureInput> inputs;
    // Writing the bound as i + 3 < size keeps the loop from ever reading past the end of the list.
    for (size_t i = 0; i + 3 < opt.poleFigures.size(); i += 4) {
        calcjobs::PoleFigureInput pf;
        pf.file = opt.poleFigures[i];
        pf.h = ParseIndex(opt.poleFigures[i + 1]);
        pf.k = ParseIndex(opt.poleFigures[i + 2]);
        pf.l = ParseIndex(opt.poleFigures[i + 3]);
        inputs.push_back(pf);
    }
    // General setup validation runs first. The per-file checks below run only on inputs that have
    // passed it.
    if (std::string message = calcjobs::ValidateODFSetup(inputs, opt.output, opt.res);
        !message.empty())
        Fail(message, kExitUsage);
    for (const calcjobs::PoleFigureInput& pf : inputs)
        CheckPoleFigureInput(pf, type);

    // The job writes a first-generation HODF; TODF and TTO are made from it
    // by conversion and hold 5 degree ODFs only.
    const std::string ext = UpperExtension(opt.output);
    // Extensions are compared in upper case, so .hodf and .Tto are accepted.
    if (ext != "HODF" && ext != "TODF" && ext != "TTO")
        Fail("The ODF file name must end in .HODF, .TODF or .TTO", kExitUsage);
    // The tolerance of 0.0001 treats 5.00005 as 5 degrees; the same tolerance is passed to
    // RefuseClassicEngine.
    const bool fiveDegrees = std::fabs(opt.res - 5.0) < 0.0001;
    if (ext != "HODF" && !fiveDegrees) {
        char text[200];
        std::snprintf(
            text, sizeof text,
            "%s files hold 5 degree ODFs only; write .HODF for a resolution of %g degrees",
            ext.c_str(), opt.res);
        Fail(text, kExitUsage);
    }
    RefuseClassicEngine(opt.engine, opt.res, 0.0001);
    // Leaves 16 characters of info.path spare, because a TODF or TTO run writes a longer hidden
    // path that ends in ".HODF".
    if (opt.output.size() >= sizeof(RawHODFInfo::path) - 16)
        Fail("The ODF file name is too long", kExitUsage);
    // Checked before the calculation, so an unwritable folder fails at once instead of after a
    // long run.
    if (!OutputFolderWritable(opt.output))
        Fail("Can not save odf file: " + opt.output);

    // Value-initialised, so the pfNames and hkl rows beyond the given figures stay zero.
    RawHODFInfo info{};
    info.nPF = static_cast<int32_t>(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The name and its terminating NUL must fit; a name of exactly sizeof bytes is refused
        // rather than truncated.
        if (inputs[i].file.size() >= sizeof info.pfNames[i])
            Fail("Pole figure file name too long: " + inputs[i].file, kExitUsage);
        std::snprintf(info.pfNames[i], sizeof info.pfNames[i], "%s", inputs[i].file.c_str());
        info.hkl[i][0] = inputs[i].h;
        info.hkl[i][1] = inputs[i].k;
        info.hkl[i][2] = inputs[i].l;
    }
    info.crystalType = type;
    LatticeForCrystal(type, opt.lattice, info.lattice);
    info.normalized = opt.normalise;
    info.fibreAverage = opt.fibre;
    info.sampleSymmetry = opt.sampleSym;
    info.resolution = opt.res;
    // maxLoops is assigned after ApplyODFCommandSettings, so the --max-loops value is the one the
    // job uses.
    calcjobs::ApplyODFCommandSettings(&info);
    info.maxLoops = opt.maxLoops;

    // TODF and TTO are converted from a hidden HODF, which goes whatever
    // happens (failure, Ctrl-C).
    const std::string jobOutput =
        ext == "HODF" ? opt.output : calcjobs::HiddenPathBeside(opt.output) + ".HODF";
    // Deletes the hidden HODF when cleanup leaves scope. Errors are discarded so the destructor
    // can not throw. For an HODF output, the path is empty, and the user's file is kept.
    struct Remove {
        std::string path;
        ~Remove() {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove(path, ignored);
        }
    } cleanup{ext == "HODF" ? std::string() : jobOutput};
    // The job writes to info.path: the final file for HODF, or the hidden one for TODF and TTO.
    std::snprintf(info.path, sizeof info.path, "%s", jobOutput.c_str());

    InterruptScope interrupt;
    bool shown = false;
    calcjobs::JobResult result;
    // Separate from started so that the JSON "calculation" time excludes validation and input
    // checks.
    const auto jobStarted = std::chrono::steady_clock::now();
    {
        ProgressLine progress(stderr, ProgressLine::StderrIsTerminal());
        calcjobs::JobContext context;
        context.progress = progress.Function();
        context.cancel = interrupt.Token();
        context.threads = opt.threads;
        context.odfEngine = opt.engine;
        calcjobs::ParseUnmeasuredRule(opt.unmeasured, &context.unmeasured);
        result = calcjobs::ODFJob(info, context);
        progress.Finish();
        // True when a plain log already ended with the job's message, so the failure below does
        // not print it twice.
        shown = progress.LastPlainLine() == result.message;
    }
    if (result.status == calcjobs::JobStatus::kCancelled)
        interrupt.FailIfInterrupted();
    // A plain log already holds the engine's message as its last line.
    if (!result.ok())
        FailWithDetail(result.message, result.detail, kExitFailure, shown);
    // TODF and TTO are produced only after the job has succeeded. The hidden HODF is the source,
    // and cleanup removes it afterwards.
    if (ext != "HODF") {
        // The conversion of a 5 degree ODF takes milliseconds and replaces
        // the output atomically: a signal that comes during it is too late
        // to cancel the command.
        interrupt.FailIfInterrupted();
        ConvertODFFile(jobOutput, opt.output, 1);
    }
    const auto finished = std::chrono::steady_clock::now();
    // Calculation time runs from jobStarted and includes any conversion; total time runs from the
    // start of RunOdf.
    if (opt.json)
        PrintOdfJson(opt, info, inputs, result, Seconds(finished - jobStarted),
                     Seconds(finished - started));
    else
        std::printf("Loops: %d\nFinal deviation: %.4f\nODF: %s\n", result.loops, result.deviation,
                    opt.output.c_str());
    std::fflush(stdout);
}

} // namespace

void AddOdfCommand(CLI::App& app) {
    // Shared so that the callback lambda keeps the parsed options alive after this function
    // returns.
    auto opt = std::make_shared<OdfOptions>();
    CLI::App* cmd = app.add_subcommand("odf", "Calculate an ODF from up to six pole figures (any "
                                              "readable pole figure layout). A resolution of 5 "
                                              "degrees runs the classic 5 degree engine, any other "
                                              "the arbitrary-resolution engine; the pole "
                                              "figures must have the grid of that resolution. "
                                              "Prints the loops, the final mean deviation and the "
                                              "output path.");
    cmd->add_option("-c,--crystal", opt->crystal, CrystalHelp())->default_val("cubic");
    cmd->add_option(
           "--lattice", opt->lattice,
           "lattice a b c alpha beta gamma (degrees); the crystal system fixes the constrained "
           "values (cubic 1 1 1 90 90 90; hexagonal and tetragonal a = b = 1 with c taken as c/a; "
           "hexagonal gamma 120; trigonal a = b = c = 1 with alpha = gamma = beta)")
        ->expected(6)
        ->default_str("1 1 1 90 90 90");
    cmd->add_option(
           "--pf", opt->poleFigures,
           "pole figure file and its Miller indices; repeat for each pole figure (1 to 6), e.g. "
           "--pf 111.HPF 1 1 1 --pf 200.HPF 2 0 0. FILE#N takes the N-th pole figure (from 1, "
           "as info numbers them) of a file holding several (a path that exists as written is "
           "not split); the indices are used as given, with a warning when the file gives "
           "others")
        ->expected(4)
        ->type_name("FILE H K L")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->required();
    cmd->add_option("-r,--res", opt->res,
                    "grid resolution in degrees (0.1 to 45; a fine grid is refused when the "
                    "calculation would not fit into the memory available)")
        ->default_val(5.0);
    cmd->add_flag("-n,--normalise,--normalize", opt->normalise,
                  "normalise the pole figures before the calculation (needed for raw counts)");
    cmd->add_flag("-s,--sample-sym", opt->sampleSym,
                  "assume orthorhombic sample symmetry (rolling)");
    cmd->add_flag("--fibre,--fiber", opt->fibre,
                  "assume a fibre texture about ND (implies --sample-sym)");
    cmd->add_option("--max-loops", opt->maxLoops, "iteration limit (the ODF command uses 15)")
        ->default_val(15)
        ->check(CLI::Range(1, 1000));
    cmd->add_option("-o,--output", opt->output,
                    "ODF file: .HODF (first generation text), .TODF or .TTO (both 5 degrees only)")
        ->required();
    AddThreadsOption(cmd, &opt->threads);
    cmd->add_flag("--json", opt->json,
                  "print the result as one JSON object on stdout (inputs, grid, loops, final "
                  "deviation, output path, timings); progress stays on stderr");
    AddEngineOption(cmd, &opt->engine,
                    "ODF engine: auto (the classic engine at exactly 5 degrees, the "
                    "arbitrary-resolution engine otherwise), classic (5 degrees only) or arbitrary "
                    "(any resolution, 5 degrees included: finer sampling of the pole figures, "
                    "lower RP error, the same HODF layout)");

    // Cells left out of the fit.
    AddUnmeasuredOption(cmd, &opt->unmeasured);

    cmd->callback([opt] { RunOdf(*opt); });
}

} // namespace quelta_cli
