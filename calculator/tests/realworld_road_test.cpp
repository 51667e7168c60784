// Real instrument pole figures through the whole road a user takes: ODF
// from the measured figure, the figure recalculated from the ODF and
// compared with the measurement (RP error over the cells it measured), and
// every figure drawn. Skips when the real-world folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "dataformats/file_layouts.h"
#include "test_files.h"

namespace {

using calctest::RunCli;

std::filesystem::path RealPoleFigures() {
    return std::filesystem::path(QUELTA_REALWORLD_DIR) / "polefigures";
}

// The RP value of the "RP error against ...: X %" line; NaN when absent.
double ParseRp(const std::string& out) {
    const std::size_t at = out.find("RP error against");
    if (at == std::string::npos)
        return NAN;
    const std::size_t colon = out.find(": ", at);
    double rp = NAN;
    if (colon == std::string::npos || std::sscanf(out.c_str() + colon + 2, "%lf", &rp) != 1)
        return NAN;
    return rp;
}

// Largest value of an ODF file; NaN when it does not read or holds a
// non-finite value.
double OdfMax(const std::string& path) {
    auto data = dataformats::ReadAnyFile(path);
    if (!data || data->grid3.empty())
        return NAN;
    double m = -1;
    for (double v : data->grid3.values()) {
        if (!std::isfinite(v))
            return NAN;
        m = std::max(m, v);
    }
    return m;
}

bool NonEmptyFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::file_size(path, ec) > 0 && !ec;
}

struct RoadCase {
    const char* file;
    const char* crystal; // the file's crystal system where it gives one
    const char* res;     // the file's grid step
    const char* hkl[3];
    const char* unmeasured; // zero-runs where rings are partly zero
    double maxRp;           // percent; see the measured values in the rows
    double maxOdf;
};

// The bounds sit above the values measured at 5 degrees (2.5 for the
// 2.5 degree file) with the default engine and the command's 15 loops; they
// catch a fit that collapses (thousands of percent, as zeros taken for
// measured values gave) while leaving room for rounding. The real figures
// are raw counts, not corrected for defocusing and background, so even a
// good fit leaves tens of percent where the counts fall towards the rim.
const RoadCase kRoad[] = {
    // Four figures in one file; the first is read. Reflection and phase are
    // not in the file: {111} of a cubic phase, as the users of the sample
    // take it (FiguresOfAMultiFigureFileTogether uses all four as the
    // hexagonal phase their 2-theta values suggest). Measured RP 47.8 %,
    // ODF maximum 12.6.
    {"bruker.UXD", "cubic", "5", {"1", "1", "1"}, "none", 60, 50},
    // Hexagonal zinc (0 0 2), rings to 75 degrees. Measured 3.3 %, maximum 2.2.
    {"ZnCuTi_Wal_50_5x5_PF_002_R.UXD", "hexagonal", "5", {"0", "0", "2"}, "none", 10, 50},
    // "Cubic" from *LATT_CONS, a 2.5 degree grid, rim rings empty. Measured
    // 12.3 %, maximum 6.3.
    {"Rigaku_xrd_111.asc", "cubic", "2.5", {"1", "1", "1"}, "none", 20, 50},
    // Rings 75 to 90 degrees zero over half the azimuths, header tilt limit
    // 80 degrees. Measured 36.35 %, maximum 7.61 (2463 % and 4450 before the
    // unmeasured cells were left out); see PartlyZeroRingsAreLeftOutOfTheFit.
    {"popla_108.epf", "cubic", "5", {"1", "0", "0"}, "zero-runs", 40, 50},
};

TEST(RealWorldRoad, EveryReadableFileGoesThroughTheWholeRoad) {
    if (!std::filesystem::is_directory(RealPoleFigures()))
        GTEST_SKIP() << "no real-world data at " << RealPoleFigures();
    calctest::ScratchDir dir("realworld-road");
    for (const RoadCase& c : kRoad) {
        SCOPED_TRACE(c.file);
        const std::string input = (RealPoleFigures() / c.file).string();
        const std::string odf = dir.Path("road.HODF"), pf = dir.Path("road.HPF");
        calctest::CliRun run =
            RunCli({"odf", "-n", "-c", c.crystal, "-r", c.res, "--pf", input, c.hkl[0], c.hkl[1],
                    c.hkl[2], "--unmeasured", c.unmeasured, "-o", odf});
        ASSERT_FALSE(run.crashed) << run.err;
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const double odfMax = OdfMax(odf);
        EXPECT_TRUE(std::isfinite(odfMax));
        EXPECT_LT(odfMax, c.maxOdf);

        run = RunCli({"pf", odf, "--hkl", c.hkl[0], c.hkl[1], c.hkl[2], "-o", pf, "--compare",
                      input, "--unmeasured", c.unmeasured});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const double rp = ParseRp(run.out);
        std::printf("%s: RP %.2f %%, ODF maximum %.2f\n", c.file, rp, odfMax);
        EXPECT_TRUE(std::isfinite(rp)) << run.out;
        EXPECT_GE(rp, 0.0);
        EXPECT_LT(rp, c.maxRp);

        // Builds without the drawing layer have no render subcommand.
        const bool haveRender = RunCli({"--help"}).out.find("  render") != std::string::npos;
        for (const std::string& figure : {input, pf, odf}) {
            if (!haveRender)
                break;
            const std::string png = dir.Path("road.png");
            std::filesystem::remove(png);
            run = RunCli({"render", figure, "-o", png, "--dpi", "40"});
            EXPECT_FALSE(run.crashed) << figure << "\n" << run.err;
            EXPECT_EQ(run.exitCode, 0) << figure << "\n" << run.err;
            EXPECT_TRUE(NonEmptyFile(png)) << figure;
        }
    }
}

// Zeros taken for measured values made this figure's ODF collapse; with the
// header's tilt limit and the zero runs left out of the fit it is a texture
// again.
TEST(RealWorldRoad, PartlyZeroRingsAreLeftOutOfTheFit) {
    const std::string input = (RealPoleFigures() / "popla_108.epf").string();
    if (!std::filesystem::exists(input))
        GTEST_SKIP() << "no real-world file " << input;
    calctest::ScratchDir dir("realworld-popla");
    const std::string odf = dir.Path("X.HODF"), pf = dir.Path("Y.HPF");

    calctest::CliRun run = RunCli({"info", input});
    EXPECT_NE(run.out.find("measured: alpha 0-80 (rows 0-16), 1241 of 1387 cells"),
              std::string::npos)
        << run.out;

    run = RunCli({"odf", "-c", "cubic", "--pf", input, "1", "0", "0", "-n", "--unmeasured",
                  "zero-runs", "-o", odf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunCli({"pf", odf, "--hkl", "1", "0", "0", "-o", pf, "--compare", input, "--unmeasured",
                  "zero-runs"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Measured 36.35 % and 7.61 with the classic engine the command runs at
    // 5 degrees (28.6 % and 15.8 with --engine arbitrary). What is left is
    // in the data, not the fit:
    // - The centre ring (the mean of its 72 counts, 443 to 1244) is half its
    //   neighbour's (0.98 against 1.96 normalised). The iterations follow
    //   it; the smoothing that ends every fit of incomplete figures (each
    //   cell 0.1 of itself and 0.9 of its 26 neighbours) lifts it to about
    //   2.4, and its 73 grid cells then add 13 points. Without that
    //   smoothing the RP is 30.1 % (ODF maximum 45.8; arbitrary engine
    //   22.0 %, maximum 98.6). Counted as one cell the centre would leave
    //   25.7 %; left out of fit and comparison, 25.5 % (22.8 % arbitrary).
    // - The counts are not corrected for defocusing: they stay near 1.9
    //   times the mean out to 30 degrees and fall to 0.25 at 80. The three
    //   {100} poles of an orientation are orthogonal, so any cubic ODF gives
    //   a mean of 3 cos^2(alpha) - 1 of zero over the {100} figure; for the
    //   measured cells to meet it, the unmeasured rim would need 2.9 times
    //   the mean intensity of the measured ones, beside measured rings of
    //   0.25. The recalculated figure lies low at 15-35 degrees and high at
    //   55-80 degrees for this reason.
    EXPECT_LT(ParseRp(run.out), 40.0) << run.out;
    EXPECT_LT(OdfMax(odf), 50.0);
}

// The four pole figures of one real file used together, each picked by its
// number. The file gives no reflections, only its 2-theta values (34.4,
// 36.45, 31.0 and 47.8 degrees, in file order, as info shows them); they fit
// the 00.2, 10.1, 10.0 and 10.2 reflections of a hexagonal phase with
// a = 3.25 and c = 5.207 (zinc oxide under copper radiation), which is what
// is assumed here, and the 00.2 figure has the central peak of a c-axis
// texture. Measured RP 22.0, 14.4, 28.6 and 21.8 %, ODF maximum 6.1 (raw
// counts, rings to 80 degrees); the 00.2 figure alone fits to 5.8 %. The
// bounds catch a figure read from the wrong block or a fit that collapses.
TEST(RealWorldRoad, FiguresOfAMultiFigureFileTogether) {
    const std::string input = (RealPoleFigures() / "bruker.UXD").string();
    if (!std::filesystem::exists(input))
        GTEST_SKIP() << "no real-world file " << input;
    calctest::ScratchDir dir("realworld-multi");
    const std::string odf = dir.Path("multi.HODF");
    const char* hkl[4][3] = {{"0", "0", "2"}, {"1", "0", "1"}, {"1", "0", "0"}, {"1", "0", "2"}};
    const double maxRp[4] = {32, 25, 40, 32};
    std::vector<std::string> args = {"odf",   "-n", "-c", "hexagonal", "--lattice", "3.25", "3.25",
                                     "5.207", "90", "90", "120",       "-o",        odf};
    for (int k = 0; k < 4; ++k)
        args.insert(args.end(),
                    {"--pf", input + "#" + std::to_string(k + 1), hkl[k][0], hkl[k][1], hkl[k][2]});
    calctest::CliRun run = RunCli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const double odfMax = OdfMax(odf);
    EXPECT_TRUE(std::isfinite(odfMax));
    EXPECT_LT(odfMax, 50.0);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        run = RunCli({"pf", odf, "--hkl", hkl[k][0], hkl[k][1], hkl[k][2], "-o",
                      dir.Path("multi.HPF"), "--compare", input + "#" + std::to_string(k + 1)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const double rp = ParseRp(run.out);
        std::printf("bruker.UXD#%d: RP %.2f %%\n", k + 1, rp);
        EXPECT_TRUE(std::isfinite(rp)) << run.out;
        EXPECT_LT(rp, maxRp[k]);
    }
}

} // namespace
