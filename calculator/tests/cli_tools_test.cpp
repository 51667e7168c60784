// quelta-cli volfrac and poles end to end: a model ODF of known component
// shares gives them back, the JSON holds the fraction of 1 under
// "volume_fraction" alone, and pole positions come one pair per line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "test_files.h"

namespace {

using calctest::RunCli;

// Wraps the argument in single quotes for the shell, and turns each embedded single quote into
// '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Parses the JSON with python3 and asserts the check written against `d`.
bool PythonCheck(const calctest::ScratchDir& dir, const std::string& json,
                 const std::string& check) {
    // Every call overwrites the same out.json in the scratch directory, so checks within one test
    // must run one after another.
    const std::string file = dir.Path("out.json");
    calctest::WriteText(file, json);
    // The assert message is d itself, so a failing check prints the parsed dictionary into py.err
    // next to the traceback.
    const std::string script = "import json,sys\n"
                               "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                               "assert " +
                               check + ", d\n";
    // Python's stdout and stderr both go to py.err, so on failure the reason can be attached to
    // the test message. The command needs python3 on the PATH; without it the exit status is
    // nonzero and the check fails.
    const std::string command = "python3 -c " + Quote(script) + " " + Quote(file) + " >" +
                                Quote(dir.Path("py.err")) + " 2>&1";
    // std::system returns 0 only when python3 exits normally, that is, when the assertion held.
    const bool ok = std::system(command.c_str()) == 0;
    if (!ok)
        ADD_FAILURE() << check << "\n" << json << "\n" << calctest::ReadText(dir.Path("py.err"));
    return ok;
}

// Splits on '\n'. A trailing newline adds no empty last entry, so "a\nb\n" gives two lines and an
// empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Cube (weight 1) and Goss (weight 3) of equal width and no background: a
// quarter of the volume near Cube, three quarters near Goss and along the
// fibre {110} || ND.
TEST(CliToolsTest, VolfracGivesModelSharesBack) {
    calctest::ScratchDir dir("cli_volfrac");
    const std::string odf = dir.Path("cube_goss.HODF");
    calctest::CliRun run =
        RunCli({"model", "-d", dir.Root().string(), "--hkl", "1", "0", "0", "--component", "Cube",
                "8", "1", "--component", "Goss", "8", "3", "--background", "0", "--odf", odf});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Each selection is appended after "volfrac <odf> --json". A tolerance of 180 degrees around
    // any orientation takes in the whole orientation space, hence the expected 1.0.
    struct Row {
        std::vector<std::string> selection;
        double expected;
    } rows[] = {
        {{"--orientation", "0", "0", "0", "--tol", "20", "--sample-sym"}, 0.25},
        {{"--orientation", "0", "45", "0", "--tol", "20"}, 0.75},
        {{"--fibre", "1", "1", "0", "--tol", "15"}, 0.75},
        {{"--fibre", "1", "0", "0", "--tol", "15"}, 0.25},
        {{"--orientation", "0", "0", "0", "--tol", "180"}, 1.0},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args{"volfrac", odf, "--json"};
        args.insert(args.end(), row.selection.begin(), row.selection.end());
        run = RunCli(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The JSON answer must come on a single line.
        ASSERT_EQ(Lines(run.out).size(), 1u) << run.out;
        // std::to_string prints six decimals, so 0.25 enters the Python expression as 0.250000.
        const std::string expected = std::to_string(row.expected);
        // Besides the value within 0.02, the second clause requires volume_fraction to be the only
        // key whose name contains "fraction".
        PythonCheck(dir, run.out,
                    "abs(d['volume_fraction'] - " + expected +
                        ") < 0.02 and [k for k in d if 'fraction' in k] == ['volume_fraction']");
    }
    // The text form: one line, four decimals.
    run = RunCli({"volfrac", odf, "--orientation", "0", "45", "0", "--tol", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // rfind(prefix, 0) == 0 is a prefix test. 0.75 printed with four decimals begins "Volume
    // fraction: 0.7".
    EXPECT_EQ(run.out.rfind("Volume fraction: 0.7", 0), 0u) << run.out;
}

TEST(CliToolsTest, VolfracRefusesBadInput) {
    calctest::ScratchDir dir("cli_volfrac_errors");
    const std::string junk = dir.Path("junk.HODF");
    calctest::WriteText(junk, "no ODF here\n");
    // Exit code 2 rows are argument errors, refused before the junk file is read. Exit code 1 rows
    // get as far as reading the file. An empty message always matches, because find("") returns 0.
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } rows[] = {
        {{"volfrac", junk, "--tol", "5"}, 2, "either --orientation"},
        {{"volfrac", junk, "--orientation", "0", "0", "0", "--fibre", "1", "1", "1"}, 2, ""},
        {{"volfrac", junk, "--fibre", "0", "0", "0"}, 2, "must not all be 0"},
        {{"volfrac", junk, "--orientation", "0", "0", "0"}, 1, "Can not read the description"},
        {{"volfrac", dir.Path("missing.HODF"), "--orientation", "0", "0", "0", "--json"},
         1,
         "Can not read the description"},
    };
    for (const Row& row : rows) {
        calctest::CliRun run = RunCli(row.args);
        // args[2] labels the row: it is the first argument after the file.
        EXPECT_EQ(run.exitCode, row.exitCode) << row.args[2] << run.err;
        // No case may print anything to stdout.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
}

TEST(CliToolsTest, PolesOnePairPerLine) {
    calctest::CliRun run = RunCli(
        {"poles", "--crystal", "cubic", "--orientation", "0", "0", "0", "--hkl", "1", "0", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // At orientation 0 0 0 the cube axes lie along the sample axes. Each of the three {100} pole
    // lines must therefore have alpha near 0 or near 90 degrees.
    EXPECT_EQ(Lines(run.out).size(), 3u) << run.out;
    for (const std::string& line : Lines(run.out)) {
        double alpha = -1, beta = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &alpha, &beta), 2) << line;
        EXPECT_TRUE(alpha < 0.01 || alpha > 89.99) << line;
    }
    // The largest table: 24 poles of {123} in four sample-symmetric blocks.
    calctest::ScratchDir dir("cli_poles");
    run = RunCli({"poles", "-c", "cubic", "--orientation", "17", "33", "51", "--hkl", "1", "2", "3",
                  "--sample-sym", "--json"});
    // 24 poles of {123} in 4 sample-symmetry blocks give 96. The bound 90.0001 allows for rounding
    // at the rim.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    PythonCheck(dir, run.out,
                "d['count'] == 96 and len(d['poles']) == 96 and "
                "all(0 <= p['beta'] <= 360 and 0 <= p['alpha'] <= 90.0001 for p in d['poles'])");
    // An all-zero hkl is expected to exit with 1, and an unknown crystal name with 2.
    run = RunCli({"poles", "--orientation", "0", "0", "0", "--hkl", "0", "0", "0"});
    EXPECT_EQ(run.exitCode, 1);
    run = RunCli(
        {"poles", "--crystal", "nonsense", "--orientation", "0", "0", "0", "--hkl", "1", "1", "1"});
    EXPECT_EQ(run.exitCode, 2);
}

// A grain map from the model ODF; the same seed writes the same file; a GBCD
// steers the neighbour angles.
TEST(CliToolsTest, MicrostructureWritesTheGrainMap) {
    calctest::ScratchDir dir("cli_microstructure");
    const std::string a = dir.Path("a.gbm"), b = dir.Path("b.gbm");
    calctest::CliRun run =
        RunCli({"microstructure", "--odf", calctest::Sample("rolling_model.HODF"), "--grains", "40",
                "--size", "100", "80", "--seed", "5", "-o", a, "--json"});
    // The first run uses --json and the second prints text. Both use seed 5, so the byte
    // comparison also shows that the output form does not change the map.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    PythonCheck(dir, run.out,
                "d['grains'] == 40 and d['boundaries'] > 40 and "
                "d['outputs']['grainMap'].endswith('a.gbm')");
    run = RunCli({"microstructure", "--odf", calctest::Sample("rolling_model.HODF"), "--grains",
                  "40", "--size", "100", "80", "--seed", "5", "-o", b});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("boundary length"), std::string::npos) << run.out;
    EXPECT_EQ(calctest::ReadText(a), calctest::ReadText(b));
    // This call is expected to be refused as an argument error, and c.gbm must not appear.
    run = RunCli({"microstructure", "--grains", "500", "-o", dir.Path("c.gbm")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(calctest::Exists(dir.Path("c.gbm")));
    // With a GBCD the neighbours are steered and the distance is reported;
    // a file that is not a GBCD is refused before anything is written.
    run = RunCli({"microstructure", "--gbcd", calctest::Sample("random_cubic.TGB"), "--grains",
                  "40", "--size", "100", "80", "-o", dir.Path("d.gbm"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The reported distance must lie in [0, 2), and the GBCD input path is echoed back under
    // inputs.
    PythonCheck(dir, run.out,
                "0 <= d['gbcdDistance'] < 2 and d['inputs']['gbcd'].endswith('.TGB')");
    // An ODF passed as --gbcd must end with exit code 1 and no e.gbm.
    run = RunCli({"microstructure", "--gbcd", calctest::Sample("rolling_model.HODF"), "-o",
                  dir.Path("e.gbm")});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_FALSE(calctest::Exists(dir.Path("e.gbm")));
}

} // namespace
