// Property jobs called directly: texture coefficients against the closed
// form of a Cube component, the weights and normalisation of the
// coefficient sum, the coefficient and compliance table files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "calcjobs/coef_job.h"
#include "calcjobs/ebsd_odf_job.h"
#include "calcjobs/elastic_job.h"
#include "calcjobs/magnetic_job.h"
#include "dataformats/file_layouts.h"
#include "dataformats/odf.h"
#include "orimath/grid.h"
#include "platform/message_sink.h"
#include "test_files.h"

namespace calcjobs {
namespace {

using std::numbers::pi;

const double kCubic[6] = {1, 1, 1, 90, 90, 90};

// Rotation angle (radians) from the cube orientation, over the 24 cube
// rotations (the sample axes are cube axes, so they add nothing).
double AngleFromCube(double phi1, double Phi, double phi2) {
    const double c1 = std::cos(phi1), s1 = std::sin(phi1), c = std::cos(Phi), s = std::sin(Phi),
                 c2 = std::cos(phi2), s2 = std::sin(phi2);
    const double g[3][3] = {{c1 * c2 - s1 * s2 * c, s1 * c2 + c1 * s2 * c, s2 * s},
                            {-c1 * s2 - s1 * c2 * c, -s1 * s2 + c1 * c2 * c, c2 * s},
                            {s1 * s, -c1 * s, c}};
    // trace(S g) over the signed permutation matrices S of determinant 1.
    const int perms[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    double best = -3;
    for (int p = 0; p < 6; ++p)
        for (int signs = 0; signs < 8; ++signs) {
            const double sg[3] = {signs & 1 ? -1.0 : 1.0, signs & 2 ? -1.0 : 1.0,
                                  signs & 4 ? -1.0 : 1.0};
            const double det = (p < 3 ? 1 : -1) * sg[0] * sg[1] * sg[2];
            if (det < 0)
                continue;
            double trace = 0;
            for (int r = 0; r < 3; ++r)
                trace += sg[r] * g[perms[p][r]][r];
            best = std::max(best, trace);
        }
    return std::acos(std::clamp((best - 1) / 2, -1.0, 1.0));
}

double Gauss(double omega, double fwhm) {
    return std::exp(-4 * std::log(2.0) * omega * omega / (fwhm * fwhm));
}

// Closed form of C(l, mu, nu) for a central component h(omega) about the
// cube: T(identity) x the mean of the character chi_l over the component,
// chi_l(w) = sin((2l + 1) w / 2) / sin(w / 2), with the measure (1 - cos w).
double CentralFactor(int l, double fwhm) {
    double num = 0, den = 0;
    const int n = 20000;
    for (int i = 1; i < n; ++i) {
        const double w = pi * i / n, m = Gauss(w, fwhm) * (1 - std::cos(w));
        num += m * std::sin((2 * l + 1) * w / 2) / std::sin(w / 2);
        den += m;
    }
    return num / den;
}

// The Cube component on the 19 x 19 x 19 grid, scaled to mean 1 with the
// exact measure (24 copies of the component in orientation space).
orimath::Grid3<double> CubeOdf(double fwhm) {
    double mass = 0;
    const int n = 20000;
    for (int i = 1; i < n; ++i) {
        const double w = pi * i / n;
        mass += Gauss(w, fwhm) * (1 - std::cos(w)) / n; // (1/pi) integral dw
    }
    orimath::Grid3<double> odf(orimath::Extent3{.phi1 = 19, .Phi = 19, .phi2 = 19});
    const double d = pi / 36;
    for (int i2 = 0; i2 < 19; ++i2)
        for (int j = 0; j < 19; ++j)
            for (int i1 = 0; i1 < 19; ++i1)
                odf[i2][j][i1] = Gauss(AngleFromCube(i1 * d, j * d, i2 * d), fwhm) / (24 * mass);
    return odf;
}

std::string WriteOdf(const calctest::ScratchDir& dir, const std::string& name,
                     orimath::Grid3<double>& odf, int crystal = 0, int sampleSym = 1,
                     double res = 5.0) {
    RawHODFInfo info{};
    std::memcpy(info.lattice, kCubic, sizeof kCubic);
    info.crystalType = crystal;
    info.nPF = 1;
    info.hkl[0][0] = 1;
    info.resolution = res;
    info.sampleSymmetry = sampleSym;
    const std::string path = dir.Path(name);
    const orimath::Extent3 e = odf.extent();
    EXPECT_EQ(Save_ODF_File(path.c_str(), odf.Tree(), &info, e.phi1, e.Phi, e.phi2), 1);
    return path;
}

} // namespace

// The cell weights of the coefficient sum cover orientation space once: the
// Phi bands add up to 1 - cos 90, the phi1 and phi2 trapezoids (half weight
// at 0 and 90) to 18 steps each, and 4 d^2 / pi^2 = 1/324 turns the sum into
// a mean. Full end weights (19 steps) would make a uniform ODF 1.11.
TEST(CoefJobTest, WeightsOfAUniformOdfSumToOne) {
    double sum = 0;
    for (int i2 = 0; i2 < 19; ++i2)
        for (int j = 0; j < 19; ++j)
            for (int i1 = 0; i1 < 19; ++i1)
                sum += CoefCellWeight(i1, j, i2);
    EXPECT_NEAR(sum, 1.0, 1e-12);

    // And every coefficient of a uniform ODF is (nearly) 0.
    orimath::Grid3<double> uniform(orimath::Extent3{.phi1 = 19, .Phi = 19, .phi2 = 19}, 1.0);
    std::vector<CoefRow> rows;
    ASSERT_EQ(ComputeCoefficients(uniform.Tree(), 32, QUELTA_TLMN_PATH, &rows), "");
    for (const CoefRow& row : rows)
        for (double v : row.values)
            EXPECT_NEAR(v, 0.0, 0.02) << "l " << row.l << " mu " << row.mu;
}

// A Cube component (FWHM 15 degrees) reproduces its closed-form
// coefficients: C4^11 = sqrt(7/12) x the central factor, C4^12 = 0, C4^13 =
// sqrt(5/12) x the factor; and at l = 6, 8. The literal reading 4 d^2 of the
// normalisation would give values pi^2 times too large.
TEST(CoefJobTest, CubeComponentGivesItsClosedFormCoefficients) {
    orimath::Grid3<double> odf = CubeOdf(15 * pi / 180);
    std::vector<CoefRow> rows;
    ASSERT_EQ(ComputeCoefficients(odf.Tree(), 8, QUELTA_TLMN_PATH, &rows), "");
    ASSERT_EQ(rows.size(), 3u);
    const double f4 = CentralFactor(4, 15 * pi / 180);
    EXPECT_NEAR(rows[0].values[0], std::sqrt(7.0 / 12) * f4, 0.01 * f4);
    EXPECT_NEAR(rows[0].values[1], 0.0, 1e-9);
    EXPECT_NEAR(rows[0].values[2], std::sqrt(5.0 / 12) * f4, 0.01 * f4);
    // T(6, 1, 1) and T(8, 1, 1) at the identity: the m = 0 weight of the
    // cubic harmonics of degree 6 and 8, sqrt(1/8) and sqrt(33)/8.
    const double f6 = CentralFactor(6, 15 * pi / 180), f8 = CentralFactor(8, 15 * pi / 180);
    EXPECT_NEAR(std::fabs(rows[1].values[0]), std::sqrt(1.0 / 8) * f6, 0.015 * f6);
    EXPECT_NEAR(rows[2].values[0], std::sqrt(33.0) / 8 * f8, 0.015 * f8);
}

TEST(CoefJobTest, TableFileAndRefusals) {
    calctest::ScratchDir dir("coef-job");
    orimath::Grid3<double> cube = CubeOdf(12 * pi / 180);
    CoefJobParams params;
    params.odfFile = WriteOdf(dir, "cube.HODF", cube);
    params.tableFile = QUELTA_TLMN_PATH;
    params.coefFile = dir.Path("cube.COEF");
    params.lmax = 32;
    std::vector<CoefRow> rows;
    ASSERT_TRUE(CoefJob(params, {}, &rows).ok());
    const std::string text = calctest::ReadText(params.coefFile);
    // The header has as many nu columns as the widest row (17 at l = 32).
    EXPECT_EQ(
        text.substr(0, text.find("\nL\tMu\n")),
        " Codf coefficients calculated by Quelta (Corvan Corp.)\n\n\t   Nu\t1\t2\t3\t4\t5\t6\t7\t8"
        "\t9\t10\t11\t12\t13\t14\t15\t16\t17");
    EXPECT_NE(text.find("\n32\t3\t"), std::string::npos);
    EXPECT_EQ(rows.size(), 29u);

    params.lmax = 3; // the header lines only
    ASSERT_TRUE(CoefJob(params, {}, &rows).ok());
    EXPECT_EQ(calctest::ReadText(params.coefFile),
              " Codf coefficients calculated by Quelta (Corvan Corp.)\n\n\t   Nu\nL\tMu\n");

    // The dialog's checks, first failure wins; the resolution within 1e-5.
    auto describe = [](int crystal, int sampleSym, double res) {
        RawHODFInfo info{};
        info.crystalType = crystal;
        info.sampleSymmetry = sampleSym;
        info.resolution = res;
        return info;
    };
    const struct {
        int lmax;
        const char* file;
        RawHODFInfo info;
        const char* message;
    } checks[] = {
        {33, "", describe(3, 0, 10), "lMax value can not exceed 32"},
        {32, "", describe(3, 0, 10), "Coef file name must be specified."},
        {22, "x", describe(0, 0, 5),
         "This program only applies to Cubic system with sample symmetry"},
        {22, "x", describe(3, 1, 5),
         "This program only applies to Cubic system with sample symmetry"},
        {22, "x", describe(0, 1, 5.0001),
         "This program only applies to ODF with 5 degree resolution"},
        {22, "x", describe(0, 1, 5.000005), ""},
    };
    for (const auto& c : checks)
        EXPECT_EQ(ValidateCoefSetup(c.lmax, c.file, c.info), c.message);

    // The job refuses what the dialog refuses, and a missing table.
    orimath::Grid3<double> ortho(orimath::Extent3{.phi1 = 37, .Phi = 19, .phi2 = 19}, 1.0);
    const struct {
        std::string odf, table, message;
    } jobs[] = {
        {WriteOdf(dir, "ortho.HODF", ortho, 3, 1), QUELTA_TLMN_PATH,
         "This program only applies to Cubic system with sample symmetry"},
        {params.odfFile, dir.Path("missing/tlmn.bin"), "Can not find tlmn.bin file"},
    };
    for (const auto& c : jobs) {
        CoefJobParams p;
        p.odfFile = c.odf;
        p.coefFile = dir.Path("x.COEF");
        p.tableFile = c.table;
        JobResult result = CoefJob(p, {}, nullptr);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(calctest::Exists(p.coefFile));
    }
}

// The compliance file keeps its header, which states 1.0E-12 cm2/dyn: the
// 1/GPa values are written times 100, nine lines in the fixed order.
TEST(ElasticJobTest, ComplianceFileInTheUnitItStates) {
    calctest::ScratchDir dir("elastic-job");
    ElasticParams params;
    params.stiffness = true;
    params.constants = {168.4, 121.4, 75.4};
    ElasticCompliances values;
    ASSERT_EQ(ComputeCompliances(params, &values), "");
    ASSERT_TRUE(WriteComplianceFile(dir.Path("cu.TXT"), values));
    const std::string text = calctest::ReadText(dir.Path("cu.TXT"));
    EXPECT_NE(text.find("\nThe units of Sr, Sv and Sh are cm2/dyn with a factor of 1.0E-12.\n\n"
                        "ijkl\t\tSr(ijkl)\tSv(ijkl)\tSh(ijkl)\n\t\t\t\t\t\tAverage\n1111\t\t0.9137"
                        "\t\t0.6911\t\t0.8024\n2222"),
              std::string::npos);
    EXPECT_NE(text.find("\n2323\t\t0.6245\t\t0.4575\t\t0.5410\n- - -"), std::string::npos);

    params.constants = {121.4, 168.4, 75.4};
    EXPECT_EQ(ComputeCompliances(params, &values),
              "The elastic constants do not describe a stable crystal");
    params.constants = {168.4, 121.4, 75.4};
    params.c4 = {300, 0, 0};
    EXPECT_EQ(ComputeCompliances(params, &values),
              "The texture coefficients give an unstable average");
}

// The magnetic job writes both maps or none and offers the viewer only on
// success; a random texture has the orientation average K1/5 + K2/105 in
// every direction and no torque.
TEST(MagneticJobTest, BothMapsOrNoneAndHandOffOnlyOnSuccess) {
    calctest::ScratchDir dir("magnetic-job");
    platform::ScopedMessageHandler quiet([](const std::string&) {});
    orimath::Grid3<double> uniform(orimath::Extent3{.phi1 = 19, .Phi = 19, .phi2 = 19}, 1.0);
    MagneticJobParams params;
    params.odfFile = WriteOdf(dir, "uniform.HODF", uniform);
    params.energyFile = dir.Path("u.MGE");
    params.torqueFile = TorqueFileName(params.energyFile);
    EXPECT_EQ(params.torqueFile, dir.Path("u.MGT"));
    params.K4 = 35;
    params.K6 = 10.6;
    std::vector<std::pair<int, std::string>> launches;
    JobContext context;
    context.launchViewer = [&](int kind, const std::string& file) {
        launches.emplace_back(kind, file);
    };
    ASSERT_TRUE(MagneticJob(params, context).ok());
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], std::make_pair(static_cast<int>(kResultMagnetic), params.energyFile));
    calctest::PoleFigureFile energy(params.energyFile), torque(params.torqueFile);
    ASSERT_TRUE(energy.read && torque.read);
    const double mean = 35.0 / 5 + 10.6 / 105;
    for (int a = 0; a < 19; a += 3)
        for (int b = 0; b < 73; b += 5) {
            EXPECT_NEAR(energy.grid[a][b], mean, 0.03 * mean);
            EXPECT_NEAR(torque.grid[a][b], 0.0, 0.03 * mean);
        }

    // Refused before any work: the same name twice, no name.
    MagneticJobParams same = params;
    same.torqueFile = dir.Path("./u.MGE");
    EXPECT_EQ(MagneticJob(same, context).message, "The torque file must not be the energy file");
    same.energyFile = same.torqueFile = "";
    EXPECT_EQ(MagneticJob(same, context).message, "Must give an output file name");

    // The torque can not be written: nothing new on disk, no hand-off.
    MagneticJobParams unwritable = params;
    unwritable.energyFile = dir.Path("v.MGE");
    unwritable.torqueFile = dir.Path("missing/v.MGT");
    JobResult failed = MagneticJob(unwritable, context);
    EXPECT_EQ(failed.status, JobStatus::kSaveFailed);
    EXPECT_EQ(failed.message, "Can not save file");
    EXPECT_FALSE(calctest::Exists(unwritable.energyFile));
    EXPECT_EQ(calctest::TemporaryFileCount(dir.Root()), 0);
    EXPECT_EQ(launches.size(), 1u);
}

// A channel-text map: a cubic phase 1 and a hexagonal phase 2; `points`
// lines of "phase phi1 Phi phi2" (degrees).
std::string WriteCtf(const calctest::ScratchDir& dir, const std::string& name,
                     const std::vector<std::array<double, 4>>& points) {
    std::string text = "Channel Text File\nPrj\ttest\nPhases\t2\n"
                       "3.61;3.61;3.61\t90;90;90\tCopper\t11\t225\n"
                       "3.21;3.21;5.21\t90;90;120\tMagnesium\t9\t194\n"
                       "Phase\tX\tY\tBands\tError\tEuler1\tEuler2\tEuler3\tMAD\tBC\tBS\n";
    for (const auto& p : points) {
        char line[160];
        std::snprintf(line, sizeof line, "%.0f\t0\t0\t8\t0\t%.3f\t%.3f\t%.3f\t0.3\t100\t100\n",
                      p[0], p[1], p[2], p[3]);
        text += line;
    }
    calctest::WriteText(dir.Path(name), text);
    return dir.Path(name);
}

// Orientations clustered about Brass (35, 45, 0) in the sample-frame
// variant (215, 135, 90): the ODF peaks at the grid point of the folded
// orientation; the other phase, phase 0 and a bad phase choice as the job
// says.
TEST(EbsdOdfJobTest, ClusteredMapPeaksWhereItsOrientationsAre) {
    calctest::ScratchDir dir("ebsd-job");
    std::vector<std::array<double, 4>> points;
    for (int n = 0; n < 400; ++n) {
        const double d = (n % 7 - 3) * 0.6, e = (n % 5 - 2) * 0.6;
        points.push_back({1, 215 + d, 135 + e, 90 + d - e});
        points.push_back({n % 2 ? 0.0 : 2.0, 10, 20, 30});
    }
    const std::string map = WriteCtf(dir, "brass.ctf", points);
    EbsdOdfJobParams params;
    params.mapFiles = {map};
    params.odfFile = dir.Path("brass.HODF");
    std::vector<std::pair<int, std::string>> launches;
    JobContext context;
    context.launchViewer = [&](int kind, const std::string& f) { launches.emplace_back(kind, f); };

    JobResult refused = EbsdOdfJob(params, context);
    EXPECT_EQ(refused.message, map + " holds 2 phases: choose a cubic one");
    params.phase = 2;
    EXPECT_EQ(EbsdOdfJob(params, context).message, kCubicOnlyText);
    params.phase = 3;
    EXPECT_EQ(EbsdOdfJob(params, context).status, JobStatus::kInvalidInput);
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(calctest::Exists(params.odfFile));

    params.phase = 1;
    int64_t used = 0;
    ASSERT_TRUE(EbsdOdfJob(params, context, &used).ok());
    EXPECT_EQ(used, 400);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].first, kResultODF);

    auto data = dataformats::ReadAnyFile(params.odfFile);
    ASSERT_TRUE(data);
    const RawHODFInfo& info = data->description.odf;
    EXPECT_EQ(info.crystalType, 0);
    EXPECT_NEAR(info.lattice[0], 3.61, 1e-6);
    EXPECT_EQ(info.nPF, 0);
    EXPECT_EQ(info.sampleSymmetry, 1);
    EXPECT_DOUBLE_EQ(info.resolution, 5.0);
    ASSERT_EQ(data->grid3.extent().phi1, 19);
    auto& odf = data->grid3;
    double best = 0;
    int at[3] = {0, 0, 0};
    double mean = 0, weight = 0;
    for (int k = 0; k < 19; ++k)
        for (int j = 0; j < 19; ++j)
            for (int i = 0; i < 19; ++i) {
                const double w = CoefCellWeight(i, j, k);
                mean += w * odf[k][j][i], weight += w;
                if (odf[k][j][i] > best)
                    best = odf[k][j][i], at[0] = i, at[1] = j, at[2] = k;
            }
    // (215, 135, 90) folds to (35, 45, 0) or an equivalent in the box.
    EXPECT_NEAR(mean / weight, 1.0, 0.05);
    EXPECT_GT(best, 20);
    const bool atBrass = std::abs(at[0] * 5 - 35) <= 5 && std::abs(at[1] * 5 - 45) <= 5 &&
                         (at[2] <= 1 || at[2] >= 17);
    const bool atVariant = std::abs(at[0] * 5 - 55) <= 5 && std::abs(at[1] * 5 - 45) <= 5 &&
                           (at[2] <= 1 || at[2] >= 17);
    EXPECT_TRUE(atBrass || atVariant) << at[0] * 5 << " " << at[1] * 5 << " " << at[2] * 5;

    // Nothing indexed, and a file that is not there.
    params.mapFiles = {WriteCtf(dir, "empty.ctf", {{0, 1, 2, 3}})};
    EXPECT_EQ(EbsdOdfJob(params, context).message, "The maps hold no indexed orientation");
    params.mapFiles = {dir.Path("none.ang")};
    EXPECT_EQ(EbsdOdfJob(params, context).message, "Cannot open file: " + dir.Path("none.ang"));
    EXPECT_EQ(launches.size(), 1u);
}

// The real maps: the cubic ones give an ODF, the hexagonal and monoclinic
// ones are refused with the command's own limit.
TEST(EbsdOdfJobTest, RealMaps) {
    const std::filesystem::path dir =
        std::filesystem::path(QUELTA_REALWORLD_DIR) / "orientation-maps";
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no real orientation maps at " << dir;
    calctest::ScratchDir out("ebsd-real");
    const struct {
        const char* file;
        bool cubic;
    } maps[] = {{"ACOM.ang", true},
                {"DC06_2uniax.ang", true},
                {"testdata_sqr.ctf", false},
                {"twins.ctf", false}};
    for (const auto& m : maps) {
        if (!std::filesystem::exists(dir / m.file))
            continue;
        EbsdOdfJobParams params;
        params.mapFiles = {(dir / m.file).string()};
        params.odfFile = out.Path(std::string(m.file) + ".HODF");
        JobResult result = EbsdOdfJob(params, {});
        EXPECT_EQ(result.ok(), m.cubic) << m.file << ": " << result.message;
        if (!m.cubic) {
            EXPECT_EQ(result.message, kCubicOnlyText);
        }
    }
}

} // namespace calcjobs

// The help files of the property commands are plain RTF written by hand: a
// header, balanced groups, and the worked example each promises.
TEST(PropertyHelpFiles, AreWellFormedRtf) {
    const std::filesystem::path help =
        std::filesystem::path(QUELTA_SAMPLES_DIR) / ".." / ".." / "help";
    for (const char* name : {"CoefCalculationHelp.rtf", "ElasticCalculationHelp.rtf",
                             "MagCalculationHelp.rtf", "OIM2ODF.rtf"}) {
        SCOPED_TRACE(name);
        const std::string text = calctest::ReadText((help / name).string());
        ASSERT_EQ(text.rfind("{\\rtf1", 0), 0u);
        int depth = 0;
        size_t closed = std::string::npos; // where the outer group ends
        for (size_t i = 0; i < text.size() && closed == std::string::npos; ++i) {
            if (text[i] == '\\') {
                ++i; // an escaped brace or backslash is text
                continue;
            }
            if (text[i] == '{')
                ++depth;
            else if (text[i] == '}' && --depth == 0)
                closed = i;
        }
        ASSERT_NE(closed, std::string::npos);
        EXPECT_EQ(text.find_first_not_of(" \r\n", closed + 1), std::string::npos);
        EXPECT_NE(text.find("Worked example"), std::string::npos);
        for (unsigned char c : text)
            ASSERT_LT(c, 128) << "RTF text is 7-bit";
    }
}
