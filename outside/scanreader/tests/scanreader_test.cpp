// Orientation-map readers: degrees out of both layouts, unindexed points
// skipped, phases kept apart, malformed files refused, and the real maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scanreader/scanreader.h"

namespace {

// Seed inputs sit in the fuzz corpus; the path is built from QUELTA_SAMPLES_DIR, which the build
// defines, so the tests do not depend on the working directory.
const std::string kSeeds = std::string(QUELTA_SAMPLES_DIR) + "/../../fuzz/corpus/";

// Writes the text byte for byte in binary mode, so CR LF line ends and malformed content reach the
// reader exactly as given, and returns the path so the caller can pass it on and later remove the
// file.
std::string Write(const std::string& name, const std::string& text) {
    const std::string path = std::string(QUELTA_TEST_BINARY_DIR) + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

// Reads one phase with the type detected from the path; phase 0 reads every phase, three angles
// per point. EXPECT rather than ASSERT lets a failed read record the failure and still return the
// vector; n starts at -1 so an unset count shows.
std::vector<double> Read(const std::string& path, int phase, int64_t* count = nullptr) {
    std::vector<double> euler;
    int64_t n = -1;
    EXPECT_EQ(ReadOri(path, GetExtMapType(path), phase, &euler, &n), 1) << path;
    if (count)
        *count = n;
    return euler;
}

} // namespace

// Two phases, radians, a point with CI -1, one with 4 pi in every angle.
TEST(Scanreader, AngInDegreesWithoutUnindexedPoints) {
    // Detection looks at both the extension and the content, so this also confirms the seed's
    // header is recognised.
    const std::string path = kSeeds + "ang/two_phases.ang";
    ASSERT_EQ(GetExtMapType(path), kMapAng);
    MapFileInfo info;
    ASSERT_EQ(GetFileInfo(path, kMapAng, &info), 1);
    ASSERT_EQ(info.phases.size(), 2u);
    EXPECT_EQ(info.phases[0].name, "Nickel");
    EXPECT_EQ(info.phases[0].crystalType, 0);
    EXPECT_EQ(info.phases[1].crystalType, 1);
    EXPECT_DOUBLE_EQ(info.phases[1].lattice[5], 120);
    // Of the four points, the one with CI -1 and the one with 4 pi in every angle do not count as
    // indexed, leaving two, one of them in phase 0.
    EXPECT_EQ(info.points, 4);
    EXPECT_EQ(info.indexed, 2);
    EXPECT_EQ(info.phases[0].indexed, 1);

    int64_t count = 0;
    // Phase 0 gives both indexed points, six values, converted from radians to degrees: 0.5 rad
    // becomes about 28.65 degrees.
    std::vector<double> all = Read(path, 0, &count);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(all[0], 0.5 * 180 / M_PI, 1e-9);
    EXPECT_NEAR(all[2], 1.0 * 180 / M_PI, 1e-9);
    // Phase 2 holds one indexed point, hence three angles.
    std::vector<double> second = Read(path, 2);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_NEAR(second[1], 1.2 * 180 / M_PI, 1e-9);
    // A phase that does not exist still reads successfully (Read expects 1) but yields no points.
    EXPECT_TRUE(Read(path, 3).empty());

    // One phase without a "# Phase" line, CR LF line ends: the phase column
    // is not consulted.
    const std::string one = kSeeds + "ang/one_phase_crlf.ang";
    // The same info is reused, so GetFileInfo must replace the two phases left by the earlier
    // call.
    ASSERT_EQ(GetFileInfo(one, kMapAng, &info), 1);
    EXPECT_EQ(info.phases.size(), 1u);
    // Without a "# Phase" line the single phase gets id 1.
    EXPECT_EQ(info.phases[0].id, 1);
    std::vector<double> e = Read(one, 0);
    ASSERT_EQ(e.size(), 6u);
    EXPECT_NEAR(e[3], 180.0, 1e-3);
    EXPECT_NEAR(e[4], 90.0, 1e-3);
}

TEST(Scanreader, CtfPhaseZeroSkippedAndPhasesApart) {
    const std::string path = kSeeds + "ctf/two_phases.ctf";
    ASSERT_EQ(GetExtMapType(path), kMapCtf);
    MapFileInfo info;
    ASSERT_EQ(GetFileInfo(path, kMapCtf, &info), 1);
    ASSERT_EQ(info.phases.size(), 2u);
    EXPECT_EQ(info.phases[0].crystalType, 0); // Laue group 11
    EXPECT_EQ(info.phases[1].crystalType, 1); // Laue group 9
    EXPECT_EQ(info.points, 4);
    EXPECT_EQ(info.indexed, 3);
    // CTF angles are stored in degrees already, so they come back unchanged and compare exactly.
    std::vector<double> cubic = Read(path, 1);
    ASSERT_EQ(cubic.size(), 6u);
    EXPECT_DOUBLE_EQ(cubic[1], 20.25);
    EXPECT_DOUBLE_EQ(cubic[3], 359.5);
    EXPECT_EQ(Read(path, 2).size(), 3u);
}

// Every case must be refused by both GetFileInfo and ReadOri, each returning 0.
TEST(Scanreader, MalformedFilesAreRefused) {
    // A minimal valid header with one phase; each case appends its own faulty data, except the
    // last, which declares three phases but lists one.
    const std::string ctfHead = "Channel Text File\nPhases\t1\n4;4;4\t90;90;90\tAl\t11\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no_phase.ang", "0.1 0.2 0.3 0 0 1 0.5 1\n"},
        {"short_line.ang", "# Symmetry 43\n0.1 0.2 0.3 0 0\n"},
        {"text_line.ang", "# Symmetry 43\n0.1 0.2 0.3 0 0 1 0.5 1\nnot a point\n"},
        {"unknown_phase.ang", "# Phase 1\n# Symmetry 43\n# Phase 2\n# Symmetry 62\n"
                              "0.1 0.2 0.3 0 0 1 0.5 7\n"},
        {"no_columns.ctf", ctfHead + "Phase\tX\tY\n1\t0\t0\n"},
        {"unknown_phase.ctf", ctfHead + "Phase\tEuler1\tEuler2\tEuler3\n2\t1\t2\t3\n"},
        {"bad_number.ctf", ctfHead + "Phase\tEuler1\tEuler2\tEuler3\n1\t1x\t2\t3\n"},
        {"missing_phase_lines.ctf", "Channel Text File\nPhases\t3\n4;4;4\t90;90;90\tAl\t11\n"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.text);
        // The type is passed explicitly rather than detected, so the refusal must come from the
        // parser itself.
        const int type = std::string(c.name).ends_with(".ang") ? kMapAng : kMapCtf;
        MapFileInfo info;
        std::vector<double> euler;
        int64_t count = 0;
        EXPECT_EQ(GetFileInfo(path, type, &info), 0) << c.name;
        EXPECT_EQ(ReadOri(path, type, 0, &euler, &count), 0) << c.name;
        // Each temporary file is removed so reruns start clean.
        std::remove(path.c_str());
    }
    // The type follows the extension and the content together.
    EXPECT_EQ(GetExtMapType(Write("plain.ctf", "Phase\tX\n")), kMapUnknown);
    EXPECT_EQ(GetExtMapType(Write("map.txt", "Channel Text File\n")), kMapUnknown);
    EXPECT_EQ(GetExtMapType(std::string(QUELTA_TEST_BINARY_DIR) + "/none.ang"), kMapUnknown);
}

// The real maps: two cubic .ang maps, a monoclinic and a hexagonal .ctf.
TEST(Scanreader, RealMapsRead) {
    const std::filesystem::path dir =
        std::filesystem::path(QUELTA_REALWORLD_DIR) / "orientation-maps";
    // The real maps are optional; without them the test is skipped, not failed.
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no real orientation maps at " << dir;
    const struct {
        const char* file;
        int type, crystalType;
        int64_t points;
    } maps[] = {
        {"ACOM.ang", kMapAng, 0, 225},
        {"DC06_2uniax.ang", kMapAng, 0, 51 * 101},
        {"testdata_sqr.ctf", kMapCtf, 4, 900},
        {"twins.ctf", kMapCtf, 1, 167 * 137},
    };
    for (const auto& m : maps) {
        const std::string path = (dir / m.file).string();
        // A single absent map is passed over silently so a partial set still runs.
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(m.file);
        ASSERT_EQ(GetExtMapType(path), m.type);
        MapFileInfo info;
        ASSERT_EQ(GetFileInfo(path, m.type, &info), 1);
        ASSERT_EQ(info.phases.size(), 1u);
        EXPECT_EQ(info.phases[0].crystalType, m.crystalType);
        EXPECT_EQ(info.points, m.points);
        // More than half of each real map must be indexed.
        EXPECT_GT(info.indexed, info.points / 2);
        int64_t count = 0;
        int calls = 0, last = -1;
        std::vector<double> euler;
        // The sixth argument is a progress callback receiving an int; the last report must be 100.
        ASSERT_EQ(ReadOri(path, m.type, 0, &euler, &count, [&](int p) { ++calls, last = p; }), 1);
        // ReadOri returns exactly the indexed points, matching what GetFileInfo counted.
        EXPECT_EQ(count, info.indexed);
        EXPECT_EQ(last, 100);
        // Every angle must lie in 0..360 degrees, with a small tolerance for rounding.
        for (double e : euler)
            ASSERT_TRUE(e >= -1e-9 && e <= 360 + 1e-6) << e;
    }
}
