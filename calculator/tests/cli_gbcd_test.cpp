// quelta-cli gbcd end to end: the JSON object, files that do not depend on
// the thread count, and the refused command lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "dataformats/odf.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"
#include "test_files.h"

namespace {

using calctest::RunCli;

// A uniform cubic 5 degree ODF stored with orthorhombic sample symmetry.
std::string UniformOdf(const calctest::ScratchDir& dir) {
    // Crystal type 0 at 5 degrees with sample symmetry gives the grid size. RawHODFInfo is
    // value-initialised, so its crystal type stays 0, matching that size.
    int n1, n, n2;
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5.0, 1);
    orimath::Grid3<double> grid(orimath::Extent3{.phi1 = n1, .Phi = n, .phi2 = n2}, 1.0);
    RawHODFInfo info{};
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    std::copy(lattice, lattice + 6, info.lattice);
    info.resolution = 5;
    info.sampleSymmetry = 1;
    const std::string path = dir.Path("uniform.HODF");
    // Save_ODF_File returns 1 on success; the test keeps going on failure and returns the path
    // anyway.
    EXPECT_EQ(Save_ODF_File(path.c_str(), grid.Tree(), &info, n1, n, n2), 1);
    return path;
}

// Checks a JSON text with a Python expression. keys() yields every dict key at any depth, and the
// assert prints d as its message. Returns false, and records a failure with the script's output,
// when the assertion fails or python3 cannot run.
bool PythonCheck(const calctest::ScratchDir& dir, const std::string& json,
                 const std::string& check) {
    calctest::WriteText(dir.Path("out.json"), json);
    calctest::WriteText(dir.Path("check.py"), "import json,sys\n"
                                              "d = json.load(open(sys.argv[1]))\n"
                                              "def keys(o):\n"
                                              "    if isinstance(o, dict):\n"
                                              "        for k, v in o.items():\n"
                                              "            yield k\n"
                                              "            yield from keys(v)\n"
                                              "    elif isinstance(o, list):\n"
                                              "        for v in o:\n"
                                              "            yield from keys(v)\n"
                                              "assert " +
                                                  check + ", d\n");
    const std::string command = "python3 " + dir.Path("check.py") + " " + dir.Path("out.json") +
                                " >" + dir.Path("py.err") + " 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    if (!ok)
        ADD_FAILURE() << check << "\n" << calctest::ReadText(dir.Path("py.err"));
    return ok;
}

// The 180 angle fractions under "angle_histogram" (the only key with
// "angle" in it) and the 51 CSL fractions; a uniform ODF gives the random
// fractions: 2.28 % under 15 degrees, 1.76 % Sigma 3 (four standard errors
// of 60000 pairs).
TEST(CliGbcdTest, JsonHoldsTheHistogramsOfTheRandomDistribution) {
    // Every bin of the uniform ODF's result sits at 62 or below, and the first 15 one-degree bins
    // hold the fraction under 15 degrees.
    calctest::ScratchDir dir("cli-gbcd-json");
    const std::string odf = UniformOdf(dir);
    calctest::CliRun run = RunCli({"gbcd", "--json", "--csl", "--pairs", "60000", "--seed", "5",
                                   odf, "-o", dir.Path("u.TGB")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The JSON object must fit on one line: its only newline is the last character.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    EXPECT_TRUE(PythonCheck(
        dir, run.out,
        "d['command'] == 'gbcd' and len(d['angle_histogram']) == 180 and "
        "len(d['csl_fractions']) == 51 and "
        "[k for k in keys(d) if 'angle' in k.lower()] == ['angle_histogram'] and "
        "abs(sum(d['angle_histogram']) - 1) < 1e-9 and abs(sum(d['csl_fractions']) - 1) < 1e-9 and "
        "max(i for i, v in enumerate(d['angle_histogram']) if v > 0) <= 62 and "
        "abs(sum(d['angle_histogram'][:15]) - 0.0228) < 0.0025 and "
        "abs(d['csl_fractions'][1] - 0.0176) < 0.0022 and "
        "d['outputs']['gbcd'].endswith('u.TGB')"));
    EXPECT_NE(run.err.find("u.TGB"), std::string::npos); // the result path on stderr
}

// Each mode runs with 1 and 2 threads and the same seed, and the two output files must be
// identical byte for byte.
TEST(CliGbcdTest, FilesDoNotDependOnTheThreadCount) {
    calctest::ScratchDir dir("cli-gbcd-threads");
    const std::string odf = calctest::Sample("rolling_model.HODF");
    struct Mode {
        std::vector<std::string> args;
        std::string ext;
    } modes[] = {
        {{"--pairs", "20000", "--csl"}, "TGB"},
        {{"--mode", "orientation", "--orientation", "10", "20", "30", "--pairs", "9000"}, "TGB"},
        {{"--mode", "odf-space", "--csl-class", "3"}, "HODF"},
    };
    for (const Mode& mode : modes) {
        std::vector<std::string> texts;
        for (const char* threads : {"1", "2"}) {
            std::vector<std::string> args = {"gbcd", odf, "--seed", "11", "--threads", threads};
            args.insert(args.end(), mode.args.begin(), mode.args.end());
            // Modes with the same extension reuse t1 and t2, which is harmless because each file
            // is read right after it is written.
            const std::string out = dir.Path(std::string("t") + threads + "." + mode.ext);
            args.insert(args.end(), {"-o", out});
            calctest::CliRun run = RunCli(args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            texts.push_back(calctest::ReadText(out));
        }
        EXPECT_FALSE(texts[0].empty());
        EXPECT_EQ(texts[0], texts[1]) << mode.args[0];
    }
}

TEST(CliGbcdTest, RefusedCommandLines) {
    calctest::ScratchDir dir("cli-gbcd-refused");
    const std::string odf = calctest::Sample("rolling_model.HODF");
    const std::string out = dir.Path("x.TGB");
    struct Row {
        std::vector<std::string> args;
        int exitCode;
    } rows[] = {
        {{"--pairs", "0"}, 2},
        {{"--mode", "odf-space", "--from", "10", "--to", "180"}, 2},
        {{"--mode", "odf-space"}, 2},
        {{"--mode", "fibre", "--fibre", "1", "1", "1", "--tol", "0"}, 2},
        {{"--mode", "orientation"}, 2},
        {{"--mode", "sideways"}, 2},
    };
    // Every refused line must exit with 2, explain itself on stderr, and print nothing to stdout.
    for (const Row& row : rows) {
        std::vector<std::string> args = {"gbcd", odf, "-o", out};
        args.insert(args.end(), row.args.begin(), row.args.end());
        calctest::CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.args[0] << " " << run.err;
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // A missing input is a run failure with exit code 1, not a refused line. No output and no
    // temporary file may be left in the scratch directory.
    calctest::CliRun run = RunCli({"gbcd", dir.Path("missing.HODF"), "-o", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Can not open ODF file"), std::string::npos) << run.err;
    EXPECT_FALSE(calctest::Exists(out));
    EXPECT_EQ(calctest::TemporaryFileCount(dir.Root()), 0);
}

} // namespace
