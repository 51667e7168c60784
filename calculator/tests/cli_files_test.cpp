// quelta-cli info, convert and import-cor on the samples, on files written
// by the test and on real instrument files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_runner.h"
#include "dataformats/dataformats.h"
#include "dataformats/file_layouts.h"
#include "orimath/grid.h"
#include "test_files.h"

namespace {

using calctest::RunCli;
using calctest::Sample;

// Each sample must be read by info with exit code 0, and the output must name the expected layout
// number and name.
TEST(CliFilesTest, InfoNamesTheLayoutOfEverySample) {
    struct Case {
        const char* file;
        const char* layout;
    };
    const Case cases[] = {
        {"rolling_111.HPF", "layout: 1, HPF"},
        {"rolling_200.TPF", "layout: 0, TPF"},
        {"rolling_220.pol", "layout: 2, PolCon"},
        {"rolling75_111.HPF", "layout: 1, HPF"},
        {"rolling2p5_111.HPF", "layout: 1, HPF"},
        {"rolling_model.HODF", "layout: 2, HODF text, first generation"},
    };
    for (const Case& c : cases) {
        calctest::CliRun run = RunCli({"info", Sample(c.file)});
        EXPECT_EQ(run.exitCode, 0) << c.file << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(c.layout), std::string::npos) << c.file << "\n" << run.out;
    }
    calctest::CliRun run = RunCli({"info", Sample("rolling2p5_111.HPF")});
    // At 2.5 degrees a figure has 90/2.5 + 1 = 37 rings and 360/2.5 + 1 = 145 columns, the last
    // one repeating beta = 0.
    EXPECT_NE(run.out.find("grid: 37 x 145"), std::string::npos) << run.out;
    run = RunCli({"info", Sample("rolling75_111.HPF")});
    EXPECT_NE(run.out.find("3 empty ring(s)"), std::string::npos) << run.out; // alpha 80, 85, 90
}

TEST(CliFilesTest, ConvertRoundTripsPoleFiguresAndOdfs) {
    calctest::ScratchDir dir("cli-convert");
    // The chain goes from PolCon to TPF to HPF. Get_PF_File_Type must then give the same layout
    // numbers that info printed, 0 for TPF and 1 for HPF.
    ASSERT_EQ(RunCli({"convert", Sample("rolling_220.pol"), dir.Path("a.TPF")}).exitCode, 0);
    ASSERT_EQ(RunCli({"convert", dir.Path("a.TPF"), dir.Path("b.HPF")}).exitCode, 0);
    EXPECT_EQ(Get_PF_File_Type(dir.Path("a.TPF")), 0);
    EXPECT_EQ(Get_PF_File_Type(dir.Path("b.HPF")), 1);
    PFFileInfo info;
    int nA = 0, nB = 0, mA = 0, mB = 0;
    // The HPF sample of the same reflection is the reference. AdoptTree wraps each tree returned
    // by Open_PF_File in a Grid2.
    double** originalTree = Open_PF_File(Sample("rolling_220.HPF").c_str(), &info, 1, &nA, &nB);
    const orimath::Grid2<double> original =
        orimath::AdoptTree(originalTree, {.alpha = nA, .beta = nB});
    double** convertedTree = Open_PF_File(dir.Path("b.HPF").c_str(), &info, 1, &mA, &mB);
    const orimath::Grid2<double> converted =
        orimath::AdoptTree(convertedTree, {.alpha = mA, .beta = mB});
    ASSERT_TRUE(originalTree && convertedTree);
    ASSERT_EQ(nA, mA);
    // After two conversions, every cell must match the reference to within 1e-3.
    for (int i = 0; i < nA; ++i)
        for (int j = 0; j < nB; ++j)
            EXPECT_NEAR(converted[i][j], original[i][j], 1e-3) << i << " " << j;

    // The first-generation HODF sample is written as TODF, TTO and a second-generation HODF. The
    // types checked below are 0 for TODF and 4 for the second-generation HODF.
    for (const char* out : {"m.TODF", "m.TTO", "m2.HODF"}) {
        calctest::CliRun run =
            RunCli({"convert", Sample("rolling_model.HODF"), dir.Path(out), "--generation", "2"});
        EXPECT_EQ(run.exitCode, 0) << out << "\n" << run.err;
    }
    EXPECT_EQ(GetODFFileType(dir.Path("m.TODF")), 0);
    EXPECT_EQ(GetODFFileType(dir.Path("m2.HODF")), 4);
    // The TODF holds the same ODF: recalculated pole figures agree.
    for (const char* odf : {"m.TODF", "m.TTO"}) {
        calctest::CliRun run =
            RunCli({"pf", dir.Path(odf), "--hkl", "1", "1", "1", "-o",
                    dir.Path(std::string(odf) + ".HPF"), "--compare", Sample("rolling_111.HPF")});
        EXPECT_EQ(run.exitCode, 0) << odf << "\n" << run.err;
    }
}

// ODFs exported as text lists by other tools: info names the layout, and
// the real export converts to HODF and recalculates to a finite, positive
// pole figure.
TEST(CliFilesTest, OdfTextListsReadInInfoConvertAndPf) {
    calctest::ScratchDir dir("cli-odflist");
    // A uniform list on a 5 degree grid from 0 to 90 in each angle, with phi1 varying fastest: 19
    // * 19 * 19 = 6859 value lines after two comment lines.
    std::string text = "% crystal symmetry: \"m-3m\"\n% phi1 Phi phi2 value\n";
    for (int k2 = 0; k2 <= 90; k2 += 5)
        for (int k = 0; k <= 90; k += 5)
            for (int k1 = 0; k1 <= 90; k1 += 5)
                text += std::to_string(k1) + " " + std::to_string(k) + " " + std::to_string(k2) +
                        " 1.0\n";
    calctest::WriteText(dir.Path("list.txt"), text);
    calctest::CliRun run = RunCli({"info", dir.Path("list.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("layout: ODF text list"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("grid: 19 x 19 x 19"), std::string::npos) << run.out;

    const std::filesystem::path real =
        std::filesystem::path(QUELTA_REALWORLD_DIR) / "odf" / "mtex-odf.txt";
    // The skip comes after the generated list was checked, so those checks still count on machines
    // without the real-world files.
    if (!std::filesystem::exists(real))
        GTEST_SKIP() << "no real-world ODF list at " << real;
    run = RunCli({"info", real.string()});
    EXPECT_NE(run.out.find("layout: ODF text list"), std::string::npos) << run.out;
    run = RunCli({"convert", real.string(), dir.Path("m.HODF")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Type 2 is the number that info gives the first-generation HODF text layout in the first
    // test.
    EXPECT_EQ(GetODFFileType(dir.Path("m.HODF")), 2);
    // The original list and its HODF conversion are both recalculated into the same path, which
    // each pass overwrites. Every value of the result must be finite and positive.
    for (const std::string& odf : {real.string(), dir.Path("m.HODF")}) {
        run = RunCli({"pf", odf, "--hkl", "1", "1", "1", "-o", dir.Path("p111.HPF")});
        ASSERT_EQ(run.exitCode, 0) << odf << "\n" << run.err;
        calctest::PoleFigureFile pf(dir.Path("p111.HPF"));
        ASSERT_TRUE(pf.read);
        for (double v : pf.grid.values()) {
            ASSERT_TRUE(std::isfinite(v)) << odf;
            ASSERT_GT(v, 0) << odf;
        }
    }
}

// A file that does not read says why: info, convert and render name the line
// where reading stopped, or that no layout matched; all exit non-zero and
// leave no output behind.
TEST(CliFilesTest, UnreadableFilesReportWhereAndWhy) {
    calctest::ScratchDir dir("cli-unreadable");
    // Builds one line of n copies of v, each followed by a space.
    auto row = [](int n, const char* v) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string(v) + " ";
        return s + "\n";
    };
    // A 30 degree pole figure (4 rings of 13) cut inside its third ring.
    calctest::WriteText(dir.Path("cut.HPF"),
                        "This pole figure file is created by HQuelta software\n"
                        "Cubic, (1 1 1), 30.00, 4 x 13, (1 1 1 90 90 90), Test\n" +
                            row(13, "1") + row(13, "2") + "3 3 3 3 3");
    // A first-generation HODF of 3 x 2 x 2 values cut in its second section.
    calctest::WriteText(dir.Path("cut.HODF"),
                        "Text Format of ODF File (Arbitrary Resolution) 1HXNP23ZH (by Corvan)\n"
                        "3\t2\t2\n0\n1\t1\t1\t90\t90\t90\n0\n1\n30\n0\n0\n1\n5\t3\n"
                        "0.0001\t0.1\n0\n1 2 3\n4 5 6\n30\n1 2 3\n");
    // Text that matches no known layout.
    calctest::WriteText(dir.Path("notes.txt"), "shopping list\nmilk\n");
    const std::string pfCut = "line 5: ring 3 of 4: expected 13 numbers, found 5";
    const std::string odfCut = "line 17: section 2: expected 6 numbers, found 3";
    const std::string foreign =
        "no known pole figure, ODF, inverse pole figure or GBCD layout matched";
    // render appears in the help text only when the drawing layer is built; otherwise its cases
    // are skipped.
    const bool haveRender = RunCli({"--help"}).out.find("  render") != std::string::npos;
    struct Case {
        std::vector<std::string> args;
        std::string reason; // on stderr
        std::string output; // must not exist afterwards ("" = none)
    };
    const Case cases[] = {
        {{"info", dir.Path("cut.HPF")}, pfCut, ""},
        {{"info", dir.Path("cut.HODF")}, odfCut, ""},
        {{"info", dir.Path("notes.txt")}, foreign, ""},
        {{"convert", dir.Path("cut.HPF"), dir.Path("a.HPF")}, pfCut, "a.HPF"},
        {{"convert", dir.Path("cut.HODF"), dir.Path("a.TTO")}, odfCut, "a.TTO"},
        {{"convert", dir.Path("notes.txt"), dir.Path("b.HPF")}, foreign, "b.HPF"},
        {{"render", dir.Path("cut.HPF"), "-o", dir.Path("a.png")}, pfCut, "a.png"},
        {{"render", dir.Path("cut.HODF"), "-o", dir.Path("b.png")}, odfCut, "b.png"},
        {{"render", dir.Path("notes.txt"), "-o", dir.Path("c.png")}, foreign, "c.png"},
    };
    // Each unreadable input must end with exit code 1 rather than a crash, give the reason on
    // stderr, and leave no file at the named output path.
    for (const Case& c : cases) {
        if (c.args[0] == "render" && !haveRender)
            continue;
        const std::string name = c.args[0] + " " + c.args[1];
        calctest::CliRun run = RunCli(c.args);
        EXPECT_FALSE(run.crashed) << name;
        EXPECT_EQ(run.exitCode, 1) << name << "\n" << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << name << ": stderr was\n" << run.err;
        if (!c.output.empty())
            EXPECT_FALSE(calctest::Exists(dir.Path(c.output))) << name;
    }
    // info also names the reason in the file's own block.
    calctest::CliRun run = RunCli({"info", dir.Path("cut.HPF")});
    EXPECT_NE(run.out.find("layout: 1, HPF"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("data could not be read: " + pfCut), std::string::npos) << run.out;
}

TEST(CliFilesTest, ImportCorWritesOnePoleFigurePerReflection) {
    calctest::ScratchDir dir("cli-cor");
    std::string text;
    // Each reflection gets rings for chi 0 to 80 in steps of 5, each with 72 values of 100 + chi,
    // written 12 to a line (6 lines per ring).
    for (const char* hkl : {"111", "1-10"}) {
        text += std::string("    Intensity values for ") + hkl + "\n";
        for (int chi = 0; chi <= 80; chi += 5) {
            char line[64];
            std::snprintf(line, sizeof line, "    PHI-circle at CHI=%4d\n\n", chi);
            text += line;
            for (int n = 0; n < 72; ++n)
                text += std::to_string(100 + chi) + (n % 12 == 11 ? "\n" : " ");
        }
    }
    calctest::WriteText(dir.Path("scan.cor"), text);
    calctest::CliRun run = RunCli({"import-cor", dir.Path("scan.cor")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Pole figures imported: 2"), std::string::npos) << run.out;
    // The output name is the input's stem followed by the indices as written in the file, so
    // "1-10" becomes scan1-10.HPF, reported as (1 -1 0).
    EXPECT_NE(run.out.find("Pole figure (1 -1 0): " + dir.Path("scan1-10.HPF")), std::string::npos)
        << run.out;
    EXPECT_EQ(Get_PF_File_Type(dir.Path("scan1-10.HPF")), 1);

    // A file with no intensity blocks must fail with a non-zero exit code and name the problem.
    calctest::WriteText(dir.Path("empty.cor"), "no reflections here\n");
    run = RunCli({"import-cor", dir.Path("empty.cor")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("No complete pole figure"), std::string::npos) << run.err;
}

// Real instrument files: info and convert never crash; each file is either
// described or reported as unreadable.
TEST(CliFilesTest, RealInstrumentFilesNeverCrash) {
    const std::filesystem::path root(QUELTA_REALWORLD_DIR);
    if (!std::filesystem::is_directory(root))
        GTEST_SKIP() << "no real-world data at " << root;
    calctest::ScratchDir dir("cli-real");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Markdown files are skipped. Every other file counts, and files > 0 makes sure the
        // directory was not empty.
        if (!entry.is_regular_file() || entry.path().extension() == ".md")
            continue;
        ++files;
        const std::string path = entry.path().string();
        calctest::CliRun run = RunCli({"info", path});
        EXPECT_FALSE(run.crashed) << path << "\n" << run.err;
        // Exit code 1 is allowed because an unreadable file is a reported failure, not a crash;
        // convert is checked only for not crashing.
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << path << " exit " << run.exitCode;
        run = RunCli({"convert", path, dir.Path("out.HPF")});
        EXPECT_FALSE(run.crashed) << path << "\n" << run.err;
    }
    EXPECT_GT(files, 0);
    // The measured pole figures the suite reads are recognised.
    for (const char* name : {"polefigures/bruker.UXD", "polefigures/Rigaku_xrd_111.asc",
                             "polefigures/popla_108.epf"}) {
        calctest::CliRun run = RunCli({"info", (root / name).string()});
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("kind: pole figure"), std::string::npos) << name << "\n" << run.out;
    }
    // And an ODF can be calculated from each of them.
    struct OdfCase {
        const char* file;
        const char* crystal;
        const char* res;
        const char* hkl[3];
    };
    // Each row gives a file, its crystal system, its resolution in degrees and its reflection
    // indices. A non-negative GetODFFileType means the written file was recognised as an ODF. All
    // cases write to the same path.
    const OdfCase odfCases[] = {
        {"polefigures/Rigaku_xrd_111.asc", "cubic", "2.5", {"1", "1", "1"}},
        {"polefigures/popla_108.epf", "cubic", "5", {"1", "0", "0"}},
        {"polefigures/bruker.UXD", "cubic", "5", {"1", "1", "1"}},
        {"polefigures/ZnCuTi_Wal_50_5x5_PF_002_R.UXD", "hexagonal", "5", {"0", "0", "2"}},
    };
    for (const OdfCase& c : odfCases) {
        const std::string out = dir.Path("real.HODF");
        calctest::CliRun run =
            RunCli({"odf", "-n", "-c", c.crystal, "-r", c.res, "--pf", (root / c.file).string(),
                    c.hkl[0], c.hkl[1], c.hkl[2], "-o", out});
        EXPECT_FALSE(run.crashed) << c.file << "\n" << run.err;
        EXPECT_EQ(run.exitCode, 0) << c.file << "\n" << run.err;
        EXPECT_GE(GetODFFileType(out), 0) << c.file;
    }
}

// The three sample pole figures as one file of four-line rings (the layout
// of several figures one after another), values in hundredths.
std::string SamplesAsOneRingFile() {
    // Each figure needs 19 rings (5 degrees, 0 to 90). Only columns 0 to 71 are written, 4 lines
    // of 18 fields, so a repeated last column is dropped.
    std::string text;
    const char* names[] = {"rolling_111.HPF", "rolling_200.HPF", "rolling_220.HPF"};
    const char* hkl[] = {"(111)", "(200)", "(220)"};
    for (int k = 0; k < 3; ++k) {
        auto data = dataformats::ReadAnyFile(Sample(names[k]));
        // An empty result makes the calling test fail at its ASSERT.
        if (!data || data->grid2.alphaCount() != 19)
            return {};
        // Header fields are fixed width, so "5.0" and "360.0" run together as "5.0360.0".
        text += std::string("sample ") + names[k] + "\r\n" + hkl[k] +
                "  5.0 90.0  5.0360.0 1 1 2-1 3  100    2\r\n";
        for (int row = 0; row < 19; ++row)
            for (int line = 0; line < 4; ++line) {
                text += ' ';
                for (int f = 0; f < 18; ++f) {
                    char field[8];
                    // Values are in hundredths, right-aligned in 4 characters. The 8-byte buffer
                    // holds up to 7 digits, and snprintf truncates anything longer.
                    std::snprintf(
                        field, sizeof field, "%4d",
                        static_cast<int>(std::lround(100 * data->grid2[row][18 * line + f])));
                    text += field;
                }
                text += "\r\n";
            }
        // A blank line separates one figure from the next; every line ends in CR LF.
        text += "\r\n";
    }
    return text;
}

// Width of a PNG picture (from its header); 0 when it is not one.
int PngWidth(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    // A short read or a file failing the byte check gives 0.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P')
        return 0;
    // Bytes 16 to 19 hold the image width as a big-endian 32-bit number, in the header chunk that
    // the PNG standard places first.
    return (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
}

// A file of several pole figures: info describes each, odf --pf, pf
// --compare and convert take one by its number, render draws them side by
// side.
TEST(CliFilesTest, MultiFigureFilesAreUsedFigureByFigure) {
    calctest::ScratchDir dir("cli-multi");
    const std::string text = SamplesAsOneRingFile();
    ASSERT_FALSE(text.empty());
    const std::string file = dir.Path("rolling.epf");
    calctest::WriteText(file, text);

    calctest::CliRun run = RunCli({"info", file});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // One "kind: pole figure" block must appear for each of the three figures.
    std::size_t blocks = 0;
    for (std::size_t at = run.out.find("kind: pole figure"); at != std::string::npos;
         at = run.out.find("kind: pole figure", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 3u) << run.out;
    for (const char* line : {"pole figures in file: 3", "rolling.epf#2\n  kind: pole figure",
                             "hkl: (2 0 0)", "Cubic, (2 2 0), 5.00, 19 x 72"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // Figures are numbered from 1, so #3 is the (220) figure and must be described alone.
    run = RunCli({"info", file + "#3"});
    EXPECT_EQ(run.out.find("hkl: (1 1 1)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("hkl: (2 2 0)"), std::string::npos) << run.out;

    // Refused before any calculation: a figure the file does not hold.
    const std::string odf = dir.Path("multi.HODF");
    // Exit code 2 marks a refused command line; no ODF is calculated.
    run = RunCli({"odf", "--pf", file + "#4", "1", "1", "1", "-o", odf});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("pole figure 4 asked for, the file holds 3"), std::string::npos)
        << run.err;

    // The indices given match each figure's own, so no warning may appear.
    run = RunCli({"odf",  "-s",        "-n", "-o", odf, "--pf", file + "#1", "1", "1", "1",
                  "--pf", file + "#2", "2",  "0",  "0", "--pf", file + "#3", "2", "2", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    // The classic engine gives 2.7 to 4.7 % on the samples themselves.
    run = RunCli(
        {"pf", odf, "--hkl", "2", "0", "0", "-o", dir.Path("r200.HPF"), "--compare", file + "#2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // NAN stays when sscanf reads nothing, and the EXPECT_LT below then fails because NaN < 6 is
    // false.
    double rp = NAN;
    const std::size_t at = run.out.find("RP error against");
    ASSERT_NE(at, std::string::npos) << run.out;
    std::sscanf(run.out.c_str() + run.out.find(": ", at) + 2, "%lf", &rp);
    EXPECT_LT(rp, 6.0) << run.out;

    // Indices other than the file's are used, with a warning.
    run = RunCli({"odf", "-s", "--max-loops", "1", "-o", odf, "--pf", file + "#2", "1", "1", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the file gives the indices (2 0 0); using 1 1 1 as given"),
              std::string::npos)
        << run.err;

    const std::string third = dir.Path("third.HPF");
    ASSERT_EQ(RunCli({"convert", file + "#3", third}).exitCode, 0);
    EXPECT_NE(calctest::ReadText(third).find("Cubic, (2 2 0)"), std::string::npos);

    // The JSON output must hold the last figure's number, the figure count and its indices as an
    // array.
    run = RunCli({"info", "--json", file});
    ASSERT_EQ(run.exitCode, 0);
    for (const char* piece : {"\"figure\":3", "\"figuresInFile\":3", "\"hkl\":[2,2,0]"})
        EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;

    if (RunCli({"--help"}).out.find("  render") == std::string::npos)
        return; // built without the drawing layer
    const std::string all = dir.Path("all.png"), one = dir.Path("one.png");
    ASSERT_EQ(RunCli({"render", file, "-o", all, "--dpi", "40"}).exitCode, 0);
    ASSERT_EQ(RunCli({"render", file + "#2", "-o", one, "--dpi", "40"}).exitCode, 0);
    // Drawing all three figures side by side at the same dpi must be more than twice as wide as
    // drawing one.
    EXPECT_GT(PngWidth(all), 2 * PngWidth(one));
    EXPECT_GT(PngWidth(one), 0);
}

} // namespace
