// quelta-cli info: detects the layout of texture files and prints their
// description, and whether the data read completely (and if not, why).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calcjobs/odf_info.h"
#include "cli_common.h"
#include "commands.h"
#include "dataformats/file_layouts.h"
#include "json_writer.h"
#include "orimath/symmetry.h"

namespace quelta_cli {
namespace {

// The buffer keeps "Unknown" unless Get_Crystal_Type_Name writes a name into it; the function
// returns a copy as std::string.
std::string CrystalName(int type) {
    char name[32] = "Unknown";
    Get_Crystal_Type_Name(name, type);
    return name;
}

void PrintRange(const char* label, double lo, double hi) {
    std::printf("  %s: min %.4f, max %.4f\n", label, lo, hi);
}

// Prints the reason a file could not be read: in the file's block on
// stdout, and as "<path>: <reason>" on stderr for scripts.
void PrintFailure(const std::string& path, const char* label, const dataformats::FileError& e) {
    // The same reason goes twice: indented under the file's heading on stdout, and prefixed with
    // the path on stderr.
    std::printf("  %s: %s\n", label, e.Text().c_str());
    std::fprintf(stderr, "%s: %s\n", path.c_str(), e.Text().c_str());
}

// Prints the smallest and largest grid value; an empty grid prints no "values" line at all.
template <class Grid> void PrintValueRange(const Grid& grid) {
    const auto& v = grid.values();
    if (v.empty())
        return;
    PrintRange("values", *std::min_element(v.begin(), v.end()),
               *std::max_element(v.begin(), v.end()));
}

// The cells the layout says were measured, when it knows them: the tilt
// range of the rows holding a measured cell and the count of such cells.
struct MeasuredSummary {
    // first and last are mask row indices and stay -1 until a measured cell is found, so first < 0
    // means no cell was measured. res is the pole figure resolution in degrees, used to turn rows
    // into alpha.
    int first = -1, last = -1;
    long long cells = 0, total = 0;
    double res = 0;
};

// Returns false when the layout gives no mask or the mask's extent differs from the pole figure
// grid, so callers then print nothing about measured cells. For example, measured cells in rows 2
// to 14 at a resolution of 5 give alpha 10 to 70.
bool SummariseMeasured(const dataformats::FileData& data, MeasuredSummary* out) {
    const auto& mask = data.measured;
    if (mask.empty() || mask.extent() != data.grid2.extent())
        return false;
    MeasuredSummary m;
    for (int i = 0; i < mask.alphaCount(); ++i)
        for (int j = 0; j < mask.betaCount(); ++j)
            if (mask[i][j]) {
                ++m.cells;
                if (m.first < 0)
                    m.first = i;
                m.last = i;
            }
    // total counts every cell of the mask, measured or not, which gives the "of" figure.
    m.total = static_cast<long long>(mask.size());
    m.res = data.description.pf.resolution;
    *out = m;
    return true;
}

void PrintMeasuredCells(const dataformats::FileData& data) {
    MeasuredSummary m;
    if (!SummariseMeasured(data, &m))
        return;
    if (m.first < 0) {
        std::printf("  measured: no cell, 0 of %lld cells\n", m.total);
        return;
    }
    std::printf("  measured: alpha %g-%g (rows %d-%d), %lld of %lld cells\n", m.first * m.res,
                m.last * m.res, m.first, m.last, m.cells, m.total);
}

// A ring is an alpha row whose beta values all equal exactly zero; the bool is added as 0 or 1.
void PrintPoleFigure(const dataformats::FileData& data) {
    const auto& grid = data.grid2;
    int emptyRings = 0;
    for (int i = 0; i < grid.alphaCount(); ++i) {
        bool empty = true;
        for (int j = 0; j < grid.betaCount(); ++j)
            if (grid[i][j] != 0)
                empty = false;
        emptyRings += empty;
    }
    std::printf("  grid: %d x %d (alpha x beta), %d empty ring(s)\n", grid.alphaCount(),
                grid.betaCount(), emptyRings);
    PrintValueRange(grid);
    PrintMeasuredCells(data);
}

void PrintPoleFigureDescription(const PFFileInfo& info) {
    std::printf("  description: %s\n  resolution: %.2f degrees\n", info.description.c_str(),
                info.resolution);
}

void PrintODFDescription(const RawHODFInfo& info) {
    std::printf("  %s\n", calcjobs::FormatODFInfoLine(info).c_str());
    std::printf("  crystal system: %s (%d)\n", CrystalName(info.crystalType).c_str(),
                info.crystalType);
    // The loop is bounded to 0 to 6 entries to index pfNames and hkl, while the line above it
    // prints the raw nPF from the file.
    int nPF = std::clamp(info.nPF, 0, 6);
    std::printf("  pole figures used: %d%s\n", info.nPF,
                info.normalized ? ", normalised before the calculation" : "");
    for (int i = 0; i < nPF; ++i) {
        // A pfNames entry may fill its whole fixed buffer without a terminator, so strnlen stops
        // at the buffer size.
        std::string name(info.pfNames[i], strnlen(info.pfNames[i], sizeof info.pfNames[i]));
        std::printf("    (%.0f %.0f %.0f) %s\n", info.hkl[i][0], info.hkl[i][1], info.hkl[i][2],
                    name.c_str());
    }
    std::printf("  iterations: %d, final deviation: %.4f\n", info.iterations, info.deviation);
}

void PrintODF(const dataformats::FileData& data) {
    const auto& grid = data.grid3;
    std::printf("  grid: %d x %d x %d (phi1 x Phi x phi2)\n", grid.phi1Count(), grid.PhiCount(),
                grid.phi2Count());
    PrintValueRange(grid);
}

void PrintIPFDescription(const IPFFileInfo& info) {
    std::printf("  crystal system: %s, resolution: %.2f degrees, angles (%.0f, %.0f)\n",
                CrystalName(info.crystalType).c_str(), info.resolution, info.angle1, info.angle2);
    for (const auto& d : info.directions)
        std::printf("  direction: [%.2f %.2f %.2f]\n", d[0], d[1], d[2]);
}

void PrintIPF(const dataformats::FileData& data) {
    std::printf("  grid: %d x %d\n", data.grid2.alphaCount(), data.grid2.betaCount());
    PrintValueRange(data.grid2);
}

void PrintGBCD(const dataformats::FileData& data) {
    const GBCDFileInfo& info = data.description.gbcd;
    std::printf("  description: %s\n  grain pairs: %d\n  CSL distribution: %s\n",
                info.description.c_str(), info.grainPairs, info.cslCalculated ? "yes" : "no");
}

// GBCD files print nothing here; PrintData prints their description together with the pair count.
void PrintDescription(const dataformats::FileDescription& d) {
    switch (d.family) {
    case dataformats::FileFamily::PoleFigure:
        PrintPoleFigureDescription(d.pf);
        break;
    case dataformats::FileFamily::ODF:
        PrintODFDescription(d.odf);
        break;
    case dataformats::FileFamily::InversePoleFigure:
        PrintIPFDescription(d.ipf);
        break;
    case dataformats::FileFamily::GBCD:
        break; // described with its data
    }
}

void PrintData(const dataformats::FileData& data) {
    switch (data.description.family) {
    case dataformats::FileFamily::PoleFigure:
        PrintPoleFigure(data);
        break;
    case dataformats::FileFamily::ODF:
        PrintODF(data);
        break;
    case dataformats::FileFamily::InversePoleFigure:
        PrintIPF(data);
        break;
    case dataformats::FileFamily::GBCD:
        PrintGBCD(data);
        break;
    }
}

// The figures of a file to describe: the one "FILE#N" names, else every
// figure the file holds (one for files of one figure, and when the count
// does not read: the description then says why).
std::vector<int> FiguresToDescribe(const dataformats::FigureReference& ref, int count) {
    // A numbered reference returns its index even when it is out of range; InfoFigure then reports
    // it as not readable.
    if (ref.numbered)
        return {ref.index};
    // Always at least one figure: a count of 0, or one below 0, still describes figure 0, so the
    // failure gets a block. For example, a count of 3 gives {0, 1, 2}.
    std::vector<int> figures(static_cast<std::size_t>(std::max(count, 1)));
    for (int k = 0; k < static_cast<int>(figures.size()); ++k)
        figures[static_cast<std::size_t>(k)] = k;
    return figures;
}

// The indices the file gives for a pole figure.
void PrintReflection(const dataformats::FileLayout& layout, const PFFileInfo& info) {
    // GivenReflection decides from the layout and the description whether the file states indices;
    // when it does not, the line says so instead of printing zeros.
    double hkl[3];
    if (dataformats::GivenReflection(layout, info, hkl))
        std::printf("  hkl: (%g %g %g)\n", hkl[0], hkl[1], hkl[2]);
    else
        std::printf("  hkl: not given by the file\n");
}

// Describes figure `index` of a file under the heading `name`; false when
// it does not read.
bool InfoFigure(const std::string& name, const std::string& path, const dataformats::FileLayout& l,
                int index, int count) {
    // The heading and the layout lines print before any check, so each failure reason lands under
    // the right figure.
    std::printf("%s\n", name.c_str());
    std::printf("  kind: %s\n", dataformats::FamilyName(l.family));
    if (l.code >= 0)
        std::printf("  layout: %d, %s\n", l.code, l.name);
    else
        std::printf("  layout: %s\n", l.name);
    // The message counts figures from 1. For example, "FILE#4" on a file of 3 asks for pole figure
    // 4 of 3.
    if (index < 0 || index >= count) {
        PrintFailure(name, "not readable",
                     dataformats::FileError{"", "pole figure " + std::to_string(index + 1) +
                                                    " asked for, the file holds " +
                                                    std::to_string(count)});
        return false;
    }
    // The description is read before the data, and the first step that fails ends the block, so a
    // figure with an unreadable description never reaches Read.
    auto description = l.Describe(path, index);
    if (!description) {
        PrintFailure(name, "description unreadable", description.error());
        return false;
    }
    PrintDescription(*description);
    if (description->family == dataformats::FileFamily::PoleFigure)
        PrintReflection(l, description->pf);
    auto data = l.Read(path, index);
    if (!data) {
        PrintFailure(name, "data could not be read", data.error());
        return false;
    }
    PrintData(*data);
    return true;
}

// Describes one file (or the figure "FILE#N" names): one block per pole
// figure, headed "FILE#N" when the file holds several, so the heading is
// what odf --pf takes. False when it is not recognised or does not read.
bool InfoFile(const std::string& argument) {
    // Splits a "FILE#N" argument into the path and a 0-based index; a plain path is not numbered.
    const dataformats::FigureReference ref = dataformats::SplitFigureReference(argument);
    const std::string& path = ref.path;
    auto layout = dataformats::DetectLayout(path);
    if (!layout) {
        std::printf("%s\n", argument.c_str());
        PrintFailure(argument, "not readable", layout.error());
        return false;
    }
    const dataformats::FileLayout& l = **layout;
    auto counted = l.Count(path);
    // When Count fails, the file is treated as holding one figure, and InfoFigure receives k + 1
    // as its count. The range check then passes, and Describe or Read reports the actual problem.
    const int count = counted ? *counted : 1;
    if (count > 1 && !ref.numbered)
        std::printf("%s\n  pole figures in file: %d, described one by one as %s#1 to %s#%d\n",
                    path.c_str(), count, path.c_str(), path.c_str(), count);
    bool ok = true;
    for (int k : FiguresToDescribe(ref, count)) {
        // For example, the second figure of "a.pf" is headed "a.pf#2". A single-figure file keeps
        // its plain path unless the argument itself was numbered.
        const std::string name =
            count > 1 || ref.numbered ? path + "#" + std::to_string(k + 1) : path;
        // The call comes before "&& ok", so every figure is described even after one has failed.
        ok = InfoFigure(name, path, l, k, counted ? count : k + 1) && ok;
    }
    return ok;
}

// --json: the description of one file as an object of the files array;
// false when it is not recognised or does not read (the reason is in
// "error").
template <class Grid> void JsonValueRange(JsonWriter& json, const Grid& grid) {
    // Writes "values": {"min", "max"}; an empty grid leaves the key out.
    const auto& v = grid.values();
    if (v.empty())
        return;
    json.Key("values").BeginObject();
    json.Key("min").Number(*std::min_element(v.begin(), v.end()));
    json.Key("max").Number(*std::max_element(v.begin(), v.end()));
    json.EndObject();
}

// Figure `index` of a file as one object of the files array; false when it
// does not read (the reason is in "error").
// The measured cells as "measured": {"alphaFrom", "alphaTo", "cells",
// "of"}, when the layout knows them.
void JsonMeasuredCells(JsonWriter& json, const dataformats::FileData& data) {
    MeasuredSummary m;
    if (!SummariseMeasured(data, &m))
        return;
    json.Key("measured").BeginObject();
    // alphaFrom and alphaTo are written only when some cell was measured; cells and of are always
    // written.
    if (m.first >= 0)
        json.Key("alphaFrom").Number(m.first * m.res).Key("alphaTo").Number(m.last * m.res);
    json.Key("cells").Integer(m.cells).Key("of").Integer(m.total).EndObject();
}

bool InfoFigureJson(const std::string& path, const dataformats::FileLayout* layout, int index,
                    int count, JsonWriter& json) {
    // Every object starts with the path and the 1-based figure number, so a failed entry can still
    // be matched to its figure.
    json.BeginObject().Key("path").String(path);
    json.Key("figure").Integer(index + 1).Key("figuresInFile").Integer(count);
    // On failure the object gets readable false, the stage name and the reason, and is then
    // closed, so the files array stays well formed. The reason also goes to stderr.
    auto fail = [&](const char* stage, const dataformats::FileError& e) {
        json.Key("readable").Bool(false).Key("failedAt").String(stage);
        json.Key("error").String(e.Text()).EndObject();
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.Text().c_str());
        return false;
    };
    if (!layout)
        return fail("layout", dataformats::FileError{"", "no layout"});
    const dataformats::FileLayout& l = *layout;
    json.Key("kind").String(dataformats::FamilyName(l.family));
    json.Key("layout").String(l.name);
    // A layout without a number, whose code is below 0, gets "layoutCode": null instead of the key
    // being left out.
    if (l.code >= 0)
        json.Key("layoutCode").Integer(l.code);
    else
        json.Key("layoutCode").Null();
    if (index < 0 || index >= count)
        return fail("figure", dataformats::FileError{
                                  "", "pole figure " + std::to_string(index + 1) +
                                          " asked for, the file holds " + std::to_string(count)});
    auto description = l.Describe(path, index);
    if (!description)
        return fail("description", description.error());
    // Both the description and the data must read before "readable" is set to true, so a readable
    // entry always carries its family's fields.
    auto data = l.Read(path, index);
    if (!data)
        return fail("data", data.error());
    json.Key("readable").Bool(true);
    const dataformats::FileDescription& d = *description;
    switch (d.family) {
    case dataformats::FileFamily::PoleFigure: {
        json.Key("description").String(d.pf.description);
        json.Key("resolution").Number(d.pf.resolution);
        double hkl[3];
        if (dataformats::GivenReflection(l, d.pf, hkl))
            json.Key("hkl").BeginArray().Number(hkl[0]).Number(hkl[1]).Number(hkl[2]).EndArray();
        else
            json.Key("hkl").Null();
        json.Key("grid").BeginObject().Key("alpha").Integer(data->grid2.alphaCount());
        json.Key("beta").Integer(data->grid2.betaCount()).EndObject();
        JsonValueRange(json, data->grid2);
        JsonMeasuredCells(json, *data);
        break;
    }
    case dataformats::FileFamily::ODF: {
        const RawHODFInfo& info = d.odf;
        json.Key("crystal").String(CrystalName(info.crystalType));
        json.Key("crystalCode").Integer(info.crystalType);
        json.Key("resolution").Number(info.resolution);
        // These file fields are stored as numbers; any value other than 0 counts as true.
        json.Key("sampleSymmetry").Bool(info.sampleSymmetry != 0);
        json.Key("fibre").Bool(info.fibreAverage != 0);
        json.Key("poleFigures").BeginArray();
        // Bounded to 0 to 6 entries like the text output, which keeps the loop inside pfNames and
        // hkl.
        for (int i = 0; i < std::clamp(info.nPF, 0, 6); ++i) {
            json.BeginObject().Key("file").String(
                std::string(info.pfNames[i], strnlen(info.pfNames[i], sizeof info.pfNames[i])));
            json.Key("hkl").BeginArray().Number(info.hkl[i][0]).Number(info.hkl[i][1]);
            json.Number(info.hkl[i][2]).EndArray().EndObject();
        }
        json.EndArray();
        json.Key("loops").Integer(info.iterations);
        json.Key("finalDeviation").Number(info.deviation);
        const auto& grid = data->grid3;
        json.Key("grid").BeginObject().Key("phi1").Integer(grid.phi1Count());
        json.Key("Phi").Integer(grid.PhiCount()).Key("phi2").Integer(grid.phi2Count());
        json.EndObject();
        JsonValueRange(json, grid);
        break;
    }
    case dataformats::FileFamily::InversePoleFigure:
        json.Key("crystal").String(CrystalName(d.ipf.crystalType));
        json.Key("crystalCode").Integer(d.ipf.crystalType);
        json.Key("resolution").Number(d.ipf.resolution);
        json.Key("grid").BeginObject().Key("alpha").Integer(data->grid2.alphaCount());
        json.Key("beta").Integer(data->grid2.betaCount()).EndObject();
        JsonValueRange(json, data->grid2);
        break;
    case dataformats::FileFamily::GBCD:
        // For GBCD files the description is taken from the data that was read, not from d.
        json.Key("description").String(data->description.gbcd.description);
        json.Key("grainPairs").Integer(data->description.gbcd.grainPairs);
        json.Key("cslDistribution").Bool(data->description.gbcd.cslCalculated != 0);
        break;
    }
    json.EndObject();
    return true;
}

// One file (or the figure "FILE#N" names): an object per pole figure.
// Returns the number of figures that do not read.
int InfoFileJson(const std::string& argument, JsonWriter& json) {
    // A file whose layout is not detected yields a single object with failedAt "layout" and counts
    // as one failure.
    const dataformats::FigureReference ref = dataformats::SplitFigureReference(argument);
    const std::string& path = ref.path;
    auto layout = dataformats::DetectLayout(path);
    if (!layout) {
        json.BeginObject().Key("path").String(argument);
        json.Key("readable").Bool(false).Key("failedAt").String("layout");
        json.Key("error").String(layout.error().Text()).EndObject();
        std::fprintf(stderr, "%s: %s\n", argument.c_str(), layout.error().Text().c_str());
        return 1;
    }
    auto counted = (*layout)->Count(path);
    const int count = counted ? *counted : 1;
    int failures = 0;
    for (int k : FiguresToDescribe(ref, count))
        failures += !InfoFigureJson(path, *layout, k, counted ? count : k + 1, json);
    return failures;
}

// All files go into one JSON object that is printed only once every file has been processed, with
// the total time covering the whole run.
int RunInfoJson(const std::vector<std::string>& files) {
    const auto started = std::chrono::steady_clock::now();
    JsonWriter json;
    json.BeginObject().Key("command").String("info").Key("files").BeginArray();
    int failures = 0;
    for (const std::string& path : files)
        failures += InfoFileJson(path, json);
    json.EndArray();
    json.Key("timings").BeginObject();
    json.Key("total").Number(Seconds(std::chrono::steady_clock::now() - started));
    json.EndObject().EndObject();
    std::printf("%s\n", json.Text().c_str());
    std::fflush(stdout);
    return failures;
}

// Returns how many files failed; InfoFile already counts a file with any failed figure as one
// failure.
int RunInfo(const std::vector<std::string>& files) {
    int failures = 0;
    for (const std::string& path : files)
        failures += !InfoFile(path);
    std::fflush(stdout);
    return failures;
}

} // namespace

// The file list and the flag live in shared_ptrs that the callback captures, so they stay alive
// after this function returns.
void AddInfoCommand(CLI::App& app) {
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = app.add_subcommand(
        "info",
        "Detect the layout of pole figure, ODF, inverse pole figure or GBCD files and print their "
        "description, grid and value range; a file of several pole figures is described figure "
        "by figure (FILE#1, FILE#2, ...). Exit code 1 when any file is not recognised or its "
        "data does not read.");
    cmd->add_option("files", *files,
                    "files to describe; FILE#N describes only the N-th pole figure of a file "
                    "holding several")
        ->required()
        ->check(ExistingFigureFile());
    cmd->add_flag("--json", *json,
                  "print one JSON object on stdout: an entry per file (per pole figure of a "
                  "file holding several, with its figure number) with its kind, layout, "
                  "description, hkl, grid, value range and measured cells, or the reason it "
                  "does not read");
    cmd->callback([files, json] {
        // Any failed file or figure throws CLI::RuntimeError carrying kExitFailure, which CLI11
        // returns as the exit code; the output of the run has already been printed at that point.
        if ((*json ? RunInfoJson(*files) : RunInfo(*files)) > 0)
            throw CLI::RuntimeError(kExitFailure);
    });
}

} // namespace quelta_cli
