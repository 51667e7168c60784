// quelta-cli elastic, coef and magnetic end to end: the JSON objects they
// print, the closed forms they must meet, and their refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "test_files.h"

namespace {

using calctest::RunCli;

// Wraps an argument in single quotes for a POSIX shell; each embedded quote becomes '\'' (close,
// escaped quote, reopen), so "it's" turns into 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// True when the text is one JSON object for which the python expression
// `check` over d holds.
bool JsonHolds(const calctest::ScratchDir& dir, const std::string& json, const std::string& check) {
    // Every call writes to the same out.json in the scratch folder, so each check overwrites the
    // previous one.
    const std::string file = dir.Path("out.json");
    calctest::WriteText(file, json);
    // The script reads the file named by its first argument and asserts the check; the assertion
    // message is d, so a failure prints the parsed object.
    const std::string script = "import json,math,sys\n"
                               "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                               "assert " +
                               check + ", d\n";
    // Both of python's streams go to py.err, which keeps the test output quiet and lets a failure
    // read the reason back.
    const std::string command = "python3 -c " + Quote(script) + " " + Quote(file) + " >" +
                                Quote(dir.Path("py.err")) + " 2>&1";
    // Only a zero exit status counts; a failed assert, unparsable JSON or a missing python3 all
    // make it false.
    const bool ok = std::system(command.c_str()) == 0;
    if (!ok)
        ADD_FAILURE() << check << "\n" << json << "\n" << calctest::ReadText(dir.Path("py.err"));
    return ok;
}

} // namespace

// Builds a Cube component ODF first; the coef and magnetic rows read it, so a failure here stops
// the whole test.
TEST(PropertyCliTest, CommandsPrintTheirResultsAsJson) {
    calctest::ScratchDir dir("cli-properties");
    const std::string cube = dir.Path("cube.HODF");
    ASSERT_EQ(RunCli({"model", "-d", dir.Root().string(), "--component", "Cube", "15", "1",
                      "--background", "0", "--odf", cube})
                  .exitCode,
              0);
    // The compliance keys in the order the check expects; comparing the key lists as lists checks
    // that order as well as the names.
    const std::string keys = "['S1111', 'S2222', 'S3333', 'S1122', 'S1133', 'S2233', 'S1212', "
                             "'S1313', 'S2323']";
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string check;
    } rows[] = {
        // Copper, random texture: shear moduli 1/(4 S1212) of the bounds.
        {"elastic",
         {"elastic", "--stiffness", "168.4", "121.4", "75.4", "--coefficients", "0", "0", "0",
          "--json", "--young", dir.Path("e.HPF")},
         "all(list(d[k].keys()) == " + keys +
             " for k in ('voigt', 'reuss', 'hill')) and "
             "abs(1 / (4 * d['voigt']['S1212']) - 54.6) < 0.05 and "
             "abs(1 / (4 * d['reuss']['S2323']) - 40.0) < 0.05 and "
             "abs(d['hill']['S1111'] - (d['voigt']['S1111'] + d['reuss']['S1111']) / 2) < 1e-12 "
             "and d['outputs']['young'].endswith('e.HPF')"},
        // The Cube component of FWHM 15 degrees: C4^11 = sqrt(7/12) x 7.955
        // (its central factor), C4^13 = sqrt(5/12) x 7.955; 15 rows to l = 22.
        {"coef",
         {"coef", cube, "-o", dir.Path("cube.COEF"), "--json"},
         "d['command'] == 'coef' and len(d['coefficients']) == 15 and "
         "abs(d['coefficients'][0]['values'][0] - 6.075) < 0.06 and "
         "abs(d['coefficients'][0]['values'][2] - 5.135) < 0.05 and "
         "d['coefficients'][-1]['l'] == 22 and len(d['coefficients'][-1]['values']) == 12"},
        {"magnetic",
         {"magnetic", cube, "--k4", "30", "--k6", "0", "-o", dir.Path("m.MGE"), "--json"},
         "d['outputs']['torque'].endswith('m.MGT') and d['grid'] == {'alpha': 19, 'beta': 73} "
         "and 0 <= d['energy']['min'] < 2 and 8 < d['energy']['max'] < 10 and "
         "abs(d['torque']['min'] + d['torque']['max']) < 1e-3"},
    };
    // Each command must exit 0 and print exactly one line, which JsonHolds then parses as one
    // object.
    for (const Row& row : rows) {
        calctest::CliRun run = RunCli(row.args);
        ASSERT_EQ(run.exitCode, 0) << row.name << "\n" << run.err;
        // This holds only when the first newline is the last character; for empty output both
        // sides equal npos, but JsonHolds then fails on the unparsable text.
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << row.name << "\n" << run.out;
        EXPECT_TRUE(JsonHolds(dir, run.out, row.check)) << row.name;
    }
    // Only -o m.MGE was given, so this checks that the torque map is written beside the energy
    // file under its own name.
    EXPECT_TRUE(calctest::Exists(dir.Path("m.MGT")));

    // An orientation map of one cubic phase, every point at the cube
    // orientation: the ODF's maximum is at (0, 0, 0) or a corner.
    std::string map = "Channel Text File\nPhases\t1\n3.6;3.6;3.6\t90;90;90\tCopper\t11\n"
                      "Phase\tX\tY\tEuler1\tEuler2\tEuler3\n";
    // Each pass adds a phase-1 point at Euler angles (1, 1, 1) and a phase-0 line; the check
    // expects 50 orientations, so the phase-0 lines must not be counted.
    for (int n = 0; n < 50; ++n)
        map += "1\t0\t0\t1\t1\t1\n0\t0\t0\t0\t0\t0\n";
    calctest::WriteText(dir.Path("cube.ctf"), map);
    calctest::CliRun run =
        RunCli({"ebsd2odf", dir.Path("cube.ctf"), "-o", dir.Path("ebsd.HODF"), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The maximum's Phi must be 0 or 5, that is, at or next to the cube orientation on the grid.
    EXPECT_TRUE(JsonHolds(dir, run.out,
                          "d['orientations'] == 50 and d['maximum']['value'] > 20 and "
                          "d['maximum']['Phi'] in (0, 5) and "
                          "d['outputs']['odf'].endswith('ebsd.HODF')"));
}

// Exit code 2 marks a command line refused before any work, and 1 a failure found while running;
// the message must appear in stderr either way.
TEST(PropertyCliTest, RefusedCommandLines) {
    calctest::ScratchDir dir("cli-properties-bad");
    const std::string cube = dir.Path("cube.HODF");
    ASSERT_EQ(RunCli({"model", "-d", dir.Root().string(), "--component", "Cube", "15", "1", "--odf",
                      cube})
                  .exitCode,
              0);
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"elastic", "--coefficients", "0", "0", "0"},
         2,
         "elastic needs --compliance or --stiffness"},
        {{"elastic", "--stiffness", "1", "2", "3", "--compliance", "1", "2", "3", "--coefficients",
          "0", "0", "0"},
         2,
         "excludes"},
        {{"elastic", "--stiffness", "121.4", "168.4", "75.4", "--coefficients", "0", "0", "0"},
         1,
         "The elastic constants do not describe a stable crystal"},
        {{"coef", cube, "--lmax", "33", "-o", dir.Path("x.COEF")},
         2,
         "lMax value can not exceed 32"},
        {{"magnetic", cube, "-o", dir.Path("x.MGE"), "--torque", dir.Path("x.MGE")},
         2,
         "The torque file must not be the energy file"},
        {{"ebsd2odf", dir.Path("none.ang"), "-o", dir.Path("x.HODF")}, 1, "Cannot open file: "},
    };
    // Each case is checked on its own, so one wrong exit code does not hide the others.
    for (const auto& c : cases) {
        calctest::CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A refused command must leave none of its output files behind, including the shared x.MGE,
    // which is named both as the energy file and as the torque file.
    EXPECT_FALSE(calctest::Exists(dir.Path("x.COEF")));
    EXPECT_FALSE(calctest::Exists(dir.Path("x.MGE")));
    EXPECT_FALSE(calctest::Exists(dir.Path("x.HODF")));
}
