// quelta-cli volfrac and poles: the quick answers of the Tools menu without
// a window (volume fraction near an ideal orientation or along a fibre, and
// where the poles {hkl} of an orientation fall on a pole figure).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <memory>

#include "cli_common.h"
#include "commands.h"
#include "json_writer.h"
#include "msgen/microstructure.h"
#include "orimath/symmetry.h"
#include "volfrac/pole_positions.h"
#include "volfrac/volfrac.h"

namespace quelta_cli {
namespace {

// Options of the volfrac command, filled in by CLI11 and read once by RunVolfrac. orientation and
// fibre stay empty unless given, and the one that is non-empty chooses the mode; tolerance is in
// degrees.
struct VolfracOptions {
    std::string odf;
    std::vector<double> orientation;
    std::vector<double> fibre;
    double tolerance = 15;
    bool sampleSym = false;
    bool json = false;
};

// Options of the microstructure command. crystal and lattice are read only when odf is empty; with
// an ODF its own crystal type and lattice are used instead. size holds the width, then the height,
// in map units.
struct MicrostructureOptions {
    std::string odf;
    std::string gbcd;
    std::string output;
    std::string crystal = "cubic";
    std::vector<double> lattice{1, 1, 1, 90, 90, 90};
    std::vector<int> size{256, 256};
    int grains = 60;
    uint32_t seed = 1;
    double unit = 1000;
    bool json = false;
};

// Options of the poles command. The defaults give the {100} poles of the orientation 0 0 0 in a
// cubic crystal with a 1 1 1 cell and right angles.
struct PolesOptions {
    std::string crystal = "cubic";
    std::vector<double> lattice{1, 1, 1, 90, 90, 90};
    std::vector<double> orientation{0, 0, 0};
    std::vector<double> hkl{1, 0, 0};
    bool sampleSym = false;
    bool equivalents = false;
    bool json = false;
};

// Writes the first three elements of v as a JSON array. The vector must hold at least three
// values; every caller passes an option declared with expected(3) or a three-value default.
JsonWriter& Triple(JsonWriter& json, const std::vector<double>& v) {
    return json.BeginArray().Number(v[0]).Number(v[1]).Number(v[2]).EndArray();
}

// Checks the options, loads the ODF, then integrates either around the ideal orientation or along
// the fibre within the tolerance. Prints the fraction as one text line, or as a JSON object with
// --json.
void RunVolfrac(const VolfracOptions& opt) {
    const bool fibreMode = !opt.fibre.empty();
    // Refuses both given and neither given: exactly one of --fibre and --orientation must choose
    // the mode.
    if (fibreMode == !opt.orientation.empty())
        Fail("Give either --orientation phi1 Phi phi2 or --fibre h k l", kExitUsage);
    // Written as !(x > 0) so that NaN is refused together with zero and negative angles.
    if (!(opt.tolerance > 0))
        Fail("The tolerance must be a positive angle in degrees", kExitUsage);
    // h k l of 0 0 0 names no plane, so no fibre direction can be built from it.
    if (fibreMode && opt.fibre[0] == 0 && opt.fibre[1] == 0 && opt.fibre[2] == 0)
        Fail("The fibre indices h k l must not all be 0", kExitUsage);
    volfrac::LoadedODF odf;
    if (std::string message = volfrac::LoadODF(opt.odf, &odf); !message.empty())
        Fail(message);
    // The progress callback ignores the percentage and returns false once the scope has seen an
    // interrupt.
    InterruptScope interrupt;
    auto progress = [&interrupt](int) { return !interrupt.Interrupted(); };
    double fraction;
    if (fibreMode)
        fraction =
            volfrac::CalculateFiberVol(odf.grid.Tree(), &odf.info, odf.nPhi1(), odf.nPhi(),
                                       odf.nPhi2(), opt.fibre.data(), opt.tolerance, progress);
    else
        fraction = volfrac::CalculateIdealOri(odf.grid.Tree(), &odf.info, odf.nPhi1(), odf.nPhi(),
                                              odf.nPhi2(), opt.orientation.data(), opt.tolerance,
                                              opt.sampleSym ? 1 : 0, progress);
    // A cancelled calculation returns kCancelled. FailIfInterrupted ends the command only if an
    // interrupt really happened; otherwise the value goes on to the check below.
    if (fraction == volfrac::kCancelled)
        interrupt.FailIfInterrupted();
    // Any other negative result marks a failed calculation and ends the command with the general
    // failure code.
    if (fraction < 0)
        Fail("The volume fraction could not be calculated for this ODF");
    if (!opt.json) {
        std::printf("Volume fraction: %.4f\n", fraction);
        return;
    }
    // The JSON object holds the command name, the inputs echoed back with the crystal system taken
    // from the ODF, the grid sizes and the fraction under volume_fraction.
    JsonWriter json;
    json.BeginObject().Key("command").String("volfrac");
    json.Key("inputs").BeginObject().Key("odf").String(opt.odf);
    json.Key("crystal").String(orimath::CrystalName(odf.info.crystalType));
    json.Key("crystalCode").Integer(odf.info.crystalType);
    if (fibreMode) {
        Triple(json.Key("fibre"), opt.fibre);
    } else {
        // sampleSymmetricOrientations is written only for an ideal orientation, since the fibre
        // call takes no sample-symmetry argument.
        Triple(json.Key("orientation"), opt.orientation);
        json.Key("sampleSymmetricOrientations").Bool(opt.sampleSym);
    }
    // EndObject here closes the nested inputs object, so grid and volume_fraction sit at the top
    // level.
    json.Key("tolerance").Number(opt.tolerance).EndObject();
    json.Key("grid").BeginObject().Key("resolution").Number(odf.info.resolution);
    json.Key("phi1").Integer(odf.nPhi1()).Key("Phi").Integer(odf.nPhi());
    json.Key("phi2").Integer(odf.nPhi2()).EndObject();
    json.Key("volume_fraction").Number(fraction);
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
}

// Resolves the crystal system and lattice, then computes either every {hkl} pole of one
// orientation or, with --equivalents, the single (hkl) pole of each equivalent description. The
// positions come out as alpha beta pairs.
void RunPoles(const PolesOptions& opt) {
    const int type = ParseCrystalType(opt.crystal);
    if (type < 0)
        Fail("Unknown crystal system " + opt.crystal, kExitUsage);
    // The six lattice values actually used, as LatticeForCrystal derives them from --lattice and
    // the crystal type. The JSON echoes these values, not the raw option.
    double lattice[6];
    LatticeForCrystal(type, opt.lattice, lattice);
    std::vector<volfrac::PolePosition> poles;
    const bool ok = opt.equivalents
                        ? volfrac::CalculateEquivalentPoles(type, lattice, opt.orientation.data(),
                                                            opt.hkl.data(), opt.sampleSym, &poles)
                        : volfrac::CalculatePolePositions(type, lattice, opt.orientation.data(),
                                                          opt.hkl.data(), opt.sampleSym, &poles);
    // A false result from either calculation ends the command with the general failure code.
    if (!ok)
        Fail("Can not calculate the pole positions (check h k l and the lattice)");
    // Plain output: one line per pole, alpha and then beta in degrees with two decimals, in the
    // order the calculation returned them.
    if (!opt.json) {
        for (const auto& p : poles)
            std::printf("%.2f %.2f\n", p[0], p[1]);
        return;
    }
    JsonWriter json;
    json.BeginObject().Key("command").String("poles");
    json.Key("inputs").BeginObject().Key("crystal").String(orimath::CrystalName(type));
    json.Key("crystalCode").Integer(type);
    json.Key("lattice").BeginArray();
    for (double v : lattice)
        json.Number(v);
    json.EndArray();
    Triple(json.Key("orientation"), opt.orientation);
    Triple(json.Key("hkl"), opt.hkl);
    json.Key("sampleSymmetry").Bool(opt.sampleSym).Key("equivalents").Bool(opt.equivalents);
    json.EndObject();
    // count repeats poles.size(), so a reader of the JSON need not count the array.
    json.Key("count").Integer(static_cast<long long>(poles.size()));
    json.Key("poles").BeginArray();
    for (const auto& p : poles)
        json.BeginObject().Key("alpha").Number(p[0]).Key("beta").Number(p[1]).EndObject();
    json.EndArray().EndObject();
    std::printf("%s\n", json.Text().c_str());
}

// Fills the generator parameters, with crystal and lattice taken from the ODF when one is given,
// otherwise from the options. Optionally loads the target misorientation angles of a GBCD file,
// generates the map, saves it, then sums the boundary length by label.
void RunMicrostructure(const MicrostructureOptions& opt) {
    msgen::Params params;
    params.W = opt.size[0];
    params.H = opt.size[1];
    params.grains = opt.grains;
    params.seed = opt.seed;
    volfrac::LoadedODF odf;
    // With an ODF its crystal type and lattice override --crystal and --lattice, which are then
    // not checked at all.
    if (!opt.odf.empty()) {
        if (std::string message = volfrac::LoadODF(opt.odf, &odf); !message.empty())
            Fail(message);
        params.crystalType = odf.info.crystalType;
        std::copy(odf.info.lattice, odf.info.lattice + 6, params.lattice.begin());
    } else {
        params.crystalType = ParseCrystalType(opt.crystal);
        if (params.crystalType < 0)
            Fail("Unknown crystal system " + opt.crystal, kExitUsage);
        LatticeForCrystal(params.crystalType, opt.lattice, params.lattice.data());
    }
    // !(unit > 0) also refuses NaN.
    if (!(opt.unit > 0))
        Fail("The unit size must be positive", kExitUsage);
    // The GBCD angles are compared with the misorientations of the generated grains, so the GBCD
    // file must be for the map's crystal system.
    if (!opt.gbcd.empty()) {
        int gbcdCrystal = 0;
        if (std::string message = msgen::LoadGBCDAngles(opt.gbcd, &params.gbcdAngles, &gbcdCrystal);
            !message.empty())
            Fail(message);
        if (gbcdCrystal != params.crystalType)
            Fail("The GBCD file is for another crystal system than the map", kExitUsage);
    }
    msgen::Microstructure ms;
    // Without an ODF the generator gets no tree and zero grid sizes, with 5 where the ODF
    // resolution goes otherwise. A message beginning with "Can not" is treated as a failure; any
    // other message counts as a usage error.
    if (std::string message =
            opt.odf.empty() ? msgen::Generate(params, nullptr, 0, 0, 0, 5, &ms)
                            : msgen::Generate(params, odf.grid.Tree(), odf.nPhi1(), odf.nPhi(),
                                              odf.nPhi2(), odf.info.resolution, &ms);
        !message.empty())
        Fail(message, message.rfind("Can not", 0) == 0 ? kExitFailure : kExitUsage);
    // The map is saved before any summary is printed, so a failed save prints nothing but the
    // error.
    if (!msgen::SaveGrainMap(opt.output, ms, opt.unit))
        Fail("Can not save file: " + opt.output);
    // Boundary length by class: CSL classes and random.
    std::map<std::string, long> byLabel;
    // total is the sum of all lengths and is the divisor of the percentages. For example, lengths
    // 30 and 90 under two labels print as 25.00 and 75.00. A total of 0 prints 0.00 instead of
    // dividing by zero.
    long total = 0;
    for (const auto& b : ms.boundaries) {
        byLabel[b.label] += b.length;
        total += b.length;
    }
    if (!opt.json) {
        std::printf("Grain map: %s\n%d x %d units, %zu grains, %zu boundaries\n",
                    opt.output.c_str(), ms.W, ms.H, ms.grains.size(), ms.boundaries.size());
        // std::map keeps the labels in sorted order, so the lines come out alphabetically.
        for (const auto& [label, length] : byLabel)
            std::printf("%-6s %6.2f %% of boundary length\n", label.c_str(),
                        total > 0 ? 100.0 * length / total : 0.0);
        // The histogram distance is printed only when a GBCD file supplied target angles.
        if (!params.gbcdAngles.empty())
            std::printf("GBCD angle distance (L1, 5-degree groups): %.4f\n",
                        msgen::AngleHistogramDistance(ms, params.gbcdAngles));
        return;
    }
    JsonWriter json;
    json.BeginObject().Key("command").String("microstructure");
    json.Key("inputs").BeginObject().Key("odf").String(opt.odf);
    json.Key("gbcd").String(opt.gbcd);
    json.Key("crystalCode").Integer(params.crystalType);
    json.Key("width").Integer(ms.W).Key("height").Integer(ms.H);
    // Under inputs, grains is the requested number. The top-level grains below is the size of
    // ms.grains in the generated map.
    json.Key("grains").Integer(opt.grains).Key("seed").Integer(opt.seed);
    json.Key("unitNm").Number(opt.unit).EndObject();
    json.Key("grains").Integer(static_cast<long long>(ms.grains.size()));
    json.Key("boundaries").Integer(static_cast<long long>(ms.boundaries.size()));
    json.Key("boundaryLength").BeginObject();
    // Raw summed lengths per label, not percentages as in the text output.
    for (const auto& [label, length] : byLabel)
        json.Key(label).Integer(length);
    json.EndObject();
    if (!params.gbcdAngles.empty())
        json.Key("gbcdDistance").Number(msgen::AngleHistogramDistance(ms, params.gbcdAngles));
    json.Key("outputs").BeginObject().Key("grainMap").String(opt.output).EndObject();
    json.EndObject();
    std::printf("%s\n", json.Text().c_str());
}

} // namespace

void AddMicrostructureCommand(CLI::App& app) {
    // The options live in a shared_ptr that the callback lambda copies, so they outlive this
    // function. CLI11 writes the parsed values into them before the callback runs.
    auto opt = std::make_shared<MicrostructureOptions>();
    CLI::App* cmd = app.add_subcommand(
        "microstructure",
        "Make a synthetic grain microstructure: Voronoi grains whose orientations are drawn "
        "from an ODF (uniformly random without --odf), written as a binary grain map (.gbm) "
        "with each boundary's length and CSL class. Prints the boundary length by class.");
    cmd->add_option("-o,--output", opt->output, "grain map file to write (.gbm)")->required();
    cmd->add_option("--odf", opt->odf, "ODF file the grain orientations are drawn from");
    cmd->add_option("--gbcd", opt->gbcd,
                    "GBCD file (.TGB): exchange the drawn orientations between grains so that "
                    "the misorientation angles of neighbours follow its angle distribution "
                    "(the set of orientations, and so the ODF, is unchanged)");
    cmd->add_option("-c,--crystal", opt->crystal,
                    std::string("crystal system without --odf; ") + CrystalHelp())
        ->default_val("cubic");
    // expected(6) makes CLI11 take exactly six values, a b c alpha beta gamma.
    cmd->add_option("--lattice", opt->lattice, "lattice without --odf, as for odf")
        ->expected(6)
        ->default_str("1 1 1 90 90 90");
    cmd->add_option("--size", opt->size, "map width and height in units")
        ->expected(2)
        ->default_str("256 256");
    cmd->add_option("--grains", opt->grains, "number of grains (1 to 180)")->default_val(60);
    cmd->add_option("--seed", opt->seed, "random seed; the same seed gives the same map")
        ->default_val(1);
    cmd->add_option("--unit", opt->unit, "size of one map unit (the boundary width) in nm")
        ->default_val(1000.0);
    cmd->add_flag("--json", opt->json, "print one JSON object on stdout");
    cmd->callback([opt] { RunMicrostructure(*opt); });
}

void AddVolfracCommand(CLI::App& app) {
    auto opt = std::make_shared<VolfracOptions>();
    CLI::App* cmd = app.add_subcommand(
        "volfrac",
        "Volume fraction (a fraction of 1) of an ODF within a tolerance of an ideal orientation "
        "(over the crystal symmetry, and with --sample-sym also near its four sample-symmetric "
        "companions) or of a fibre {hkl} || ND. The cells are weighted by their share of "
        "orientation space; a uniform ODF gives 1 over the whole space.");
    cmd->add_option("odf", opt->odf, "ODF file (any readable ODF layout)")->required();
    auto* orientation =
        cmd->add_option("--orientation", opt->orientation, "Euler angles phi1 Phi phi2 (degrees)")
            ->expected(3);
    // excludes(orientation) makes CLI11 refuse --fibre together with --orientation. RunVolfrac
    // still catches the case where neither is given.
    cmd->add_option("--fibre,--fiber", opt->fibre, "fibre: plane h k l parallel to ND")
        ->expected(3)
        ->excludes(orientation);
    cmd->add_option("--tol,--tolerance", opt->tolerance, "tolerance in degrees")->default_val(15.0);
    cmd->add_flag("--sample-sym", opt->sampleSym,
                  "count the four orthorhombic sample-symmetric orientations too (an ideal "
                  "orientation only; a fibre || ND is its own companion)");
    cmd->add_flag("--json", opt->json,
                  "print one JSON object on stdout; its key \"volume_fraction\" holds the "
                  "fraction of 1");
    cmd->callback([opt] { RunVolfrac(*opt); });
}

void AddPolesCommand(CLI::App& app) {
    auto opt = std::make_shared<PolesOptions>();
    CLI::App* cmd = app.add_subcommand(
        "poles", "Positions of the poles {hkl} of an orientation on a pole figure, one \"alpha "
                 "beta\" pair per line (degrees: alpha the tilt from the centre, beta the "
                 "azimuth from RD, counter-clockwise).");
    cmd->add_option("-c,--crystal", opt->crystal, CrystalHelp())->default_val("cubic");
    cmd->add_option("--lattice", opt->lattice,
                    "lattice a b c alpha beta gamma (degrees), as for odf")
        ->expected(6)
        ->default_str("1 1 1 90 90 90");
    cmd->add_option("--orientation", opt->orientation, "Euler angles phi1 Phi phi2 (degrees)")
        ->expected(3)
        ->required();
    cmd->add_option("--hkl", opt->hkl, "Miller indices h k l of the pole figure")
        ->expected(3)
        ->required();
    cmd->add_flag("--sample-sym", opt->sampleSym,
                  "add the poles of the four-fold sample-symmetric orientations (beta + 180, "
                  "360 - beta, 180 - beta, each as a block after the poles)");
    // With --equivalents the calculation switches from all {hkl} poles of one description to one
    // (hkl) pole per equivalent description.
    cmd->add_flag("--equivalents", opt->equivalents,
                  "instead, the single pole (hkl) of every symmetrically equivalent description "
                  "of the orientation (with --sample-sym also over the sample operators); they "
                  "fall on the same positions");
    cmd->add_flag("--json", opt->json, "print one JSON object on stdout (inputs, count, poles)");
    cmd->callback([opt] { RunPoles(*opt); });
}

} // namespace quelta_cli
