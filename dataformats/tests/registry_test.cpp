// The file-layout registry: its table, the reasons it gives for damaged
// files (what failed and where), figure counts and indices, writers that
// read back as their own layout, and the dialog filters built from it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dataformats/file_layouts.h"
#include "test_support.h"

using dftest::TempDir;
using dftest::Write;
using namespace dataformats;

namespace {

// The separator follows every copy, the last one included: Repeat(3, "1") gives "1 1 1 ".
std::string Repeat(int count, const std::string& value, const char* sep = " ") {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += value + sep;
    return s;
}

// Keys must be unique across the whole table, codes only within a family, and negative codes are
// exempt because several layouts that the exported detection does not report share them.
TEST(LayoutTable, KeysAndCodesAreUniqueAndCoverEveryExportedCode) {
    std::set<std::string> keys;
    std::set<std::pair<int, int>> codes;
    for (const FileLayout& l : FileLayouts()) {
        EXPECT_TRUE(keys.insert(l.key).second) << l.key;
        if (l.code >= 0)
            EXPECT_TRUE(codes.insert({static_cast<int>(l.family), l.code}).second) << l.key;
        EXPECT_EQ(FindLayout(l.key), &l);
        // Own extensions must be stored in upper case, because FindWriter, IsOwnExtension and
        // DetectByExtension compare them with an upper-cased extension.
        for (const auto& e : l.ownExtensions)
            EXPECT_EQ(e, [&] {
                std::string u = e;
                for (char& c : u)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                return u;
            }()) << l.key;
    }
    // The codes of Get_PF_File_Type, GetODFFileType, Get_IPF_File_Type and
    // Get_GBCD_File_Type.
    const std::pair<FileFamily, int> families[] = {{FileFamily::PoleFigure, 9},
                                                   {FileFamily::ODF, 5},
                                                   {FileFamily::InversePoleFigure, 2},
                                                   {FileFamily::GBCD, 1}};
    // Every code from 0 up to the family's count must map to a layout that carries exactly that
    // code.
    for (auto [family, count] : families)
        for (int code = 0; code < count; ++code) {
            const FileLayout* l = FindLayout(family, code);
            ASSERT_NE(l, nullptr) << FamilyName(family) << " " << code;
            EXPECT_EQ(l->code, code);
        }
    // Nine pole-figure codes means 0 to 8, so code 9 has no layout.
    EXPECT_EQ(FindLayout(FileFamily::PoleFigure, 9), nullptr);
    // Among the ODF layouts with code -1, tto comes first in table order.
    EXPECT_EQ(FindLayout(FileFamily::ODF, -1)->key, std::string("tto"));
}

// A damaged file of a layout: the registry detects the layout and its read
// fails with the place and reason given.
struct Damaged {
    // Names the instantiated test, through the name generator and PrintTo.
    const char* name;
    const char* file;
    std::string text;
    const char* key;
    // Compared with the whole of FileError::Text, so the position prefix and the "(the file ends
    // here)" suffix must match exactly.
    const char* error; // FileError::Text()
    // False for layouts whose detection already reads the whole file (a
    // damaged one is not taken for them): the file is read as the layout,
    // as the exported readers do when given the layout code.
    bool detected = true;
};

// Makes gtest print only the case name, not the file text, when a case fails.
void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.name;
}

// The header's "4 x 13" sets the grid the reader expects, so each of the four rings must hold 13
// numbers, as the HPF error messages show.
const std::string kHpfHeader = "This pole figure file is created by HQuelta software\n"
                               "Cubic, (1 1 1), 30.00, 4 x 13, (1 1 1 90 90 90), Test\n";
const std::string kHodf1Header =
    "Text Format of ODF File (Arbitrary Resolution) 1HXNP23ZH (by Corvan)\n"
    "3\t2\t2\n0\n1\t1\t1\t90\t90\t90\n0\n1\n30\n0\n0\n1\n5\t3\n0.0001\t0.1\n";
const std::string kHodf2Header =
    "Text Format of ODF File (Arbitrary Resolution) 2HXNP23ZH (by Corvan),3 2 2,0,"
    "1 1 1 90 90 90,0,1,30,0,0,1,5 3,0.0001 0.1\n";
const std::string kTtoHeader = "Text ODF Format 1HXNP23ZH (by Corvan)\n"
                               "2\t1\t2\n0\n1\t1\t1\t90\t90\t90\n0\n1\n1\n5\t3\n0.0\t0.0\n";
const std::string kIpfHeader = "This inverse pole figure file is created by Quelta software\n"
                               "Cubic, Resolution = 30.00, 4 x 13\n(0, 0)\n[1 0 0]\n[0 1 0]\n"
                               "[0 0 1]\n";
const std::string kGbcdHeader = "This GBCD file is created by Quelta software\n"
                                "Cubic, (1 1 1 90 90 90)\nNumber of grain pairs = 10\n"
                                "CSL grain boundary distribution is not calculated\n"
                                "Angle\t\tPercentage\n";

const std::string kKeywordHeader = "*TYPE\t=  Raw\n*LATT_CONS\t=  0, Cubic, Unknown\n"
                                   "*STEP\t\t=  5\n*PF_BANGLE\t=  0\n*INDEX\t\t=  2, 0, 0\n";
const std::string kIntervalHeader =
    "texture data of interval 1\nsecond line\n0 - 10 step 5\n0 - 360 step 5\nline 5\n";
const std::string kODFInputHeader = " O.D.F. CALCULATION  sample\nheader\n"
                                    " THE INPUT DATA OF FIRST POLE FIGURE BACK REFLECTION(14I5)\n";
const std::string kFgtHeader = "l1\nl2\nl3\nl4\n5 5 5\n90 90 90\npf 1\npf 2\n";

// `count` lines of `perLine` copies of value.
std::string Lines(int count, int perLine, const std::string& value) {
    // Repeat's trailing separator adds extra blanks between values; the readers split on
    // whitespace, so this does not matter.
    return Repeat(count, Repeat(perLine, value) + "\n", "");
}

// Four-line rings: `lines` lines of a blank and 18 four-character fields.
std::string RingLines(int lines) {
    // Every data line is a blank followed by 18 four-character "  10" fields; four such lines make
    // one ring, so RingLines(3) is one line short of a ring.
    return "title line\n(111)  5.0 90.0  5.0360.0\n" +
           Repeat(lines, " " + Repeat(18, "  10", "") + "\n", "");
}

// Ring r has _KHI at r * 5 and one _COUNTS line of 72 values, except the last ring, which gets
// lastRingValues; UxdRings(19, 41) therefore cuts ring 19 at 41 of 72.
std::string UxdRings(int rings, int lastRingValues) {
    std::string s = "_FILEVERSION=1\n";
    for (int r = 0; r < rings; ++r)
        s += "; ring\n_KHI=" + std::to_string(r * 5) + "\n_COUNTS\n" +
             Repeat(r + 1 < rings ? 72 : lastRingValues, "7") + "\n";
    return s;
}

// One "angle<TAB><TAB>0.5" row per angle; the gbcd case writes 10 rows where the reader wants 180.
std::string AngleRows(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::to_string(i) + "\t\t0.5\n";
    return s;
}

class DamagedFile : public testing::TestWithParam<Damaged> {};

// Layouts whose detection reads the whole file cannot detect a damaged one, so those cases go
// straight to the layout's reader; the other cases must also be detected as their own layout
// first.
TEST_P(DamagedFile, ReadSaysWhatFailedAndWhere) {
    const Damaged& c = GetParam();
    TempDir dir;
    const std::string path = Write(dir.File(c.file), c.text);
    if (!c.detected) {
        auto data = FindLayout(c.key)->Read(path);
        ASSERT_FALSE(data);
        EXPECT_EQ(data.error().Text(), c.error);
        return;
    }
    auto layout = DetectLayout(path);
    ASSERT_TRUE(layout) << layout.error().Text();
    EXPECT_EQ((*layout)->key, std::string(c.key));
    auto data = (*layout)->Read(path);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().Text(), c.error);
    // ReadAnyFile gives the same reason.
    auto any = ReadAnyFile(path);
    ASSERT_FALSE(any);
    EXPECT_EQ(any.error().Text(), c.error);
}

// Each case is named after its name field, so gtest's output points to the layout and the damage
// that failed.
INSTANTIATE_TEST_SUITE_P(
    Registry, DamagedFile,
    testing::Values(
        Damaged{"hpf_cut_inside_a_ring", "cut.HPF",
                kHpfHeader + Repeat(13, "1") + "\n" + Repeat(13, "2") + "\n" + Repeat(5, "3"),
                "hpf", "line 5: ring 3 of 4: expected 13 numbers, found 5 (the file ends here)"},
        Damaged{"hpf_cut_after_a_ring", "cut.HPF",
                kHpfHeader + Repeat(13, "1") + "\n" + Repeat(13, "2") + "\n", "hpf",
                "line 4: ring 3 of 4: expected 13 numbers, found 0 (the file ends here)"},
        Damaged{"hpf_word_among_the_values", "word.HPF",
                kHpfHeader + Repeat(13, "1") + "\n" + Repeat(7, "2") + "x 2\n" + Repeat(26, "3"),
                "hpf", "line 4: ring 2 of 4: expected 13 numbers, found 7"},
        // Not a complete grid, so only its extension names the layout.
        Damaged{"tpf_cut_short", "cut.TPF",
                "This pole figure file is created by Quelta software\nCubic, (1 1 1)\n" +
                    Repeat(3, Repeat(13, "1") + "\n", "") + "4\n",
                "tpf", "line 6: ring 4 of 4: expected 13 numbers, found 1 (the file ends here)"},
        Damaged{"hpf_unusable_resolution", "res.HPF",
                "HQuelta\nCubic, (1 1 1), 0.01, 9001 x 36001\n1 2 3 4 5\n", "hpf",
                "line 2: resolution is not 0.1 to 90 degrees"},
        Damaged{"hodf1_cut_in_the_last_section", "cut.HODF",
                kHodf1Header + "0\n1 2 3\n4 5 6\n30\n1 2 3\n", "hodf1",
                "line 17: section 2: expected 6 numbers, found 3 (the file ends here)"},
        Damaged{"hodf2_section_heading_missing", "head.HODF",
                kHodf2Header + "FI2 = 0\n1 2 3\n4 5 6\n1 2 3\n4 5 6\n", "hodf2",
                "line 5: section 2: expected the section heading"},
        Damaged{"tto_cut_in_the_last_section", "cut.TTO", kTtoHeader + "0\n1.0\t2.0\n5\n3.0\n",
                "tto", "line 13: section 2: expected 2 numbers, found 1 (the file ends here)"},
        Damaged{"ipf_cut_inside_a_row", "cut.TIPF",
                kIpfHeader + Repeat(13, "1") + "\n" + Repeat(13, "2") + "\n" + Repeat(2, "3"),
                "tipf", "line 9: row 3: expected 13 numbers, found 2 (the file ends here)"},
        Damaged{"gbcd_angle_table_cut", "cut.TGB", kGbcdHeader + AngleRows(10), "gbcd",
                "line 15: expected 180 angle rows, found 10 (the file ends here)"},
        Damaged{"keyword_count_block_cut", "cut.txt",
                kKeywordHeader + "*PF_AANGLE\t=  90\n*COUNT\t\t=  73\n" + Repeat(41, "1", ", ") +
                    "\n",
                "keyword",
                "line 8: the *COUNT block of line 7: expected 73 numbers, found 41 (the file ends "
                "here)"},
        Damaged{
            "keyword_without_step", "nostep.txt",
            "*PF_BANGLE\t=  0\n*INDEX\t\t=  2, 0, 0\n*PF_AANGLE\t=  90\n*COUNT\t\t=  3\n1, 2, 3\n",
            "keyword", "line 5: no *STEP line with the grid step"},
        Damaged{"interval_background_short", "short.asc",
                kIntervalHeader + "1 2\n*** pole figure data ***\n" + Lines(3, 72, "5 "),
                "interval", "line 7: expected 3 background values (one per ring), found 2"},
        Damaged{"interval_tilt_range_unreadable", "range.asc",
                "texture data of interval 1\nsecond line\n0 to 10\n0 - 360 step 5\n", "interval",
                "line 3: expected the tilt range \"start - end step s\""},
        Damaged{"rings_no_full_ring", "three.txt", RingLines(3), "rings",
                "line 5: expected at least 4 data lines (one ring) after the two header lines, "
                "found 3"},
        Damaged{"odfinput_cut_in_the_last_ring", "cut.inp",
                kODFInputHeader + Lines(18, 72, "5 ") + Repeat(41, "5"), "odfinput",
                "line 22: ring 19 of 19: expected 72 numbers, found 41 (the file ends here)"},
        Damaged{"uxd_counts_cut_in_the_last_ring", "cut.UXD", UxdRings(19, 41), "uxd",
                "line 77: ring 19 of 19: expected 72 numbers, found 41 (the file ends here)"},
        Damaged{"uxd_one_counts_ring", "one.UXD", UxdRings(1, 72), "uxd",
                "line 1: one _COUNTS line (one ring) gives no tilt step"},
        Damaged{"fgt_cut_in_the_values", "cut.FGT", kFgtHeader + Lines(300, 20, "10 "), "fgt",
                "line 308: expected 6859 values, found 6000 (the file ends here)"},
        Damaged{"pairs_fewer_than_one_column", "few.txt", "0 1\n0 2\n5 3\n5 4\n", "pairs",
                "line 4: expected at least 73 pairs (one per azimuth), found 4", false},
        Damaged{"polcon_cut", "cut.POL", Lines(100, 3, "0 "), "polcon",
                "line 100: expected 1368 triplets, found 100", false},
        Damaged{"cubic_cut_in_a_block", "cut.odf", "h1\nh2\n" + Lines(30, 19, "1 "), "cubic",
                "line 32: block 2: expected 361 numbers, found 190", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The writer's full grid has 73 * 37 * 73 = 197173 values; keeping only the header and the first
// 110 doubles makes the reader stop early and name the byte where the data runs out.
TEST(DamagedBinary, TodfCutInsideTheValuesNamesTheByte) {
    TempDir dir;
    RawHODFInfo info{};
    info.nPF = 1;
    info.crystalType = 0;
    const std::string path = dir.File("cut.TODF");
    std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
    std::vector<double> full(73 * 37 * 73, 1.0);
    // SaveODFFile reports success with 1; the path goes through info.path, which snprintf fills
    // without overrunning it.
    ASSERT_EQ(SaveODFFile(&info, full.data()), 1);
    // The header and one row and a half of 73 values.
    std::string bytes = dftest::Read(path).substr(0, kTODFHeaderBytes + 110 * sizeof(double));
    Write(path, bytes);
    auto layout = DetectLayout(path);
    ASSERT_TRUE(layout);
    EXPECT_EQ((*layout)->key, std::string("todf"));
    auto data = (*layout)->Read(path);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().Text(), "byte 2616: the file ends after 73 of 197173 values");
}

// A TODF of no pole figures (a model ODF) fails the binary content test of
// GetODFFileType, which stays as it is; the registry takes it by its
// extension, as the fixed-grid readers do, and reads it.
TEST(Detection, ExtensionTakesAReadableFileNoContentTestTakes) {
    // With nPF left at zero the file fails GetODFFileType's content test (-1), yet
    // DetectByExtension takes it because the todf layout can describe it, and the read then gets
    // the written values.
    TempDir dir;
    RawHODFInfo info{};
    const std::string path = dir.File("model.TODF");
    std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
    std::vector<double> full(73 * 37 * 73, 2.0);
    ASSERT_EQ(SaveODFFile(&info, full.data()), 1);
    EXPECT_EQ(GetODFFileType(path), -1);
    auto layout = DetectLayout(path);
    ASSERT_TRUE(layout) << layout.error().Text();
    EXPECT_EQ((*layout)->key, std::string("todf"));
    auto data = (*layout)->Read(path);
    ASSERT_TRUE(data) << data.error().Text();
    EXPECT_EQ(data->grid3[0][0][0], 2.0);
}

// A readable file that no layout accepts gets the generic "no layout matched" error, while a
// missing file is stopped earlier by CannotOpen, whatever its extension.
TEST(Detection, ForeignAndMissingFilesSayWhy) {
    TempDir dir;
    auto foreign = DetectLayout(Write(dir.File("notes.txt"), "hello\nworld\n"));
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error().Text(),
              "no known pole figure, ODF, inverse pole figure or GBCD layout matched");
    auto missing = DetectLayout(dir.File("none.HPF"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Text(), "cannot open the file");
}

// Four rings of 13 make one HPF figure, so index 1 is rejected with the one-based message "figure
// 2 asked for; the file holds 1".
TEST(FigureCount, SingleFigureLayoutsHoldOneAndUxdRangesHoldEach) {
    TempDir dir;
    const std::string hpf =
        Write(dir.File("one.HPF"), kHpfHeader + Repeat(4, Repeat(13, "1") + "\n", ""));
    const FileLayout* own = FindLayout("hpf");
    EXPECT_EQ(*own->Count(hpf), 1);
    EXPECT_TRUE(own->Read(hpf, 0));
    auto second = own->Read(hpf, 1);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().Text(), "figure 2 asked for; the file holds 1");

    // Two pole figures (2-theta 10 and 20), two rings each, 30 degree steps.
    std::string uxd;
    for (int twoTheta : {10, 20})
        for (int khi : {0, 30}) {
            // Each value is 2-theta plus khi, so ring 1 (khi 30) of figure k holds 10 * (k + 1) +
            // 30 at every azimuth, which grid2[1][2] checks.
            uxd += "_2THETA=" + std::to_string(twoTheta) + "\n_KHI=" + std::to_string(khi) +
                   "\n_2THETACPS\n";
            for (int az = 0; az < 360; az += 30)
                uxd += std::to_string(az) + " " + std::to_string(twoTheta + khi) + "\n";
        }
    const std::string path = Write(dir.File("two.UXD"), uxd);
    const FileLayout* layout = FindLayout("uxd");
    ASSERT_EQ(*layout->Count(path), 2);
    for (int k = 0; k < 2; ++k) {
        auto data = layout->Read(path, k);
        ASSERT_TRUE(data) << data.error().Text();
        // Rings at khi 0 and 30 with a 30 degree step give 4 tilt rows, assuming the grid runs
        // from 0 to 90 degrees.
        EXPECT_EQ(data->grid2.alphaCount(), 4);
        EXPECT_EQ(data->grid2[1][2], 10.0 * (k + 1) + 30);
        // The figures are told apart by their 2-theta, named in the comment.
        const std::string& d = data->description.pf.description;
        EXPECT_EQ(d.substr(d.rfind(", ")), k == 0 ? ", 2theta 10.00" : ", 2theta 20.00") << d;
    }
    auto third = layout->Read(path, 2);
    ASSERT_FALSE(third);
    EXPECT_EQ(third.error().Text(), "figure 3 asked for; the file holds 2");
}

// Data of a family on a small grid, with a description its writers take.
FileData SampleData(FileFamily family) {
    FileData d;
    d.description.family = family;
    auto value = [](int a, int b, int c) { return 1.0 + 0.25 * a + 0.125 * b + 0.0625 * c; };
    switch (family) {
    case FileFamily::PoleFigure:
    case FileFamily::InversePoleFigure: {
        d.description.pf =
            DescribePoleFigure("x", 0, std::array<double, 3>{1, 1, 1}.data(),
                               std::array<double, 6>{1, 1, 1, 90, 90, 90}.data(), 5.0, "sample");
        d.description.ipf.resolution = 5.0;
        // 19 by 73 at 5 degrees spans tilt 0 to 90 and azimuth 0 to 360; the j % 72 gives column
        // 72 the same value as column 0.
        d.grid2 = orimath::Grid2<double>({.alpha = 19, .beta = 73});
        for (int i = 0; i < 19; ++i)
            for (int j = 0; j < 73; ++j)
                d.grid2[i][j] = value(i, j % 72, 0);
        break;
    }
    case FileFamily::ODF: {
        RawHODFInfo& r = d.description.odf;
        r.crystalType = 0;
        const double lattice[6] = {1, 1, 1, 90, 90, 90};
        std::memcpy(r.lattice, lattice, sizeof lattice);
        r.nPF = 1;
        r.hkl[0][0] = r.hkl[0][1] = r.hkl[0][2] = 1;
        std::snprintf(r.pfNames[0], sizeof r.pfNames[0], "p111");
        r.resolution = 5.0;
        r.sampleSymmetry = 1;
        // The cubic region with sample symmetry at 5 degrees.
        d.grid3 = orimath::Grid3<double>({.phi1 = 19, .Phi = 19, .phi2 = 19});
        for (int k = 0; k < 19; ++k)
            for (int j = 0; j < 19; ++j)
                for (int i = 0; i < 19; ++i)
                    d.grid3[k][j][i] = value(i, j, k);
        break;
    }
    case FileFamily::GBCD:
        d.description.gbcd.crystalType = 0;
        d.description.gbcd.grainPairs = 12;
        d.angle.assign(kGBCDAngleCount, 0.0);
        d.csl.assign(kCSLClassCount, 0.0);
        // Only the first kGBCDFileAngles entries are filled; the rest of the angle table and the
        // CSL table stay zero.
        for (int i = 0; i < kGBCDFileAngles; ++i)
            d.angle[i] = value(i, 0, 0);
        break;
    }
    return d;
}

// Every writer's file is detected as its own layout and reads back the
// values written (text layouts to their decimals: two in the
// second-generation HODF, four elsewhere).
TEST(Writers, EveryWritableLayoutReadsBackAsItself) {
    TempDir dir;
    int writers = 0;
    for (const FileLayout& l : FileLayouts()) {
        if (!l.CanWrite())
            continue;
        ++writers;
        SCOPED_TRACE(l.key);
        const FileData src = SampleData(l.family);
        // The file takes the layout's first own extension, so both FindWriter and the extension
        // step of detection see that layout's name.
        const std::string path = dir.File(std::string("w.") + l.ownExtensions.front());
        // The extension names the writer (".HODF" the first generation).
        EXPECT_EQ(FindWriter(l.family, path),
                  std::string(l.key) == "hodf2" ? FindLayout("hodf1") : &l);
        auto written = l.Write(path, src);
        ASSERT_TRUE(written) << written.error().Text();
        auto detected = DetectLayout(path);
        ASSERT_TRUE(detected) << detected.error().Text();
        EXPECT_EQ((*detected)->key, std::string(l.key));
        auto back = l.Read(path);
        ASSERT_TRUE(back) << back.error().Text();
        // Two written decimals round by at most 5e-3, which fits inside 6e-3; four decimals are
        // much closer.
        const double tol = 6e-3;
        switch (l.family) {
        case FileFamily::PoleFigure:
        case FileFamily::InversePoleFigure:
            ASSERT_EQ(back->grid2.extent(), src.grid2.extent());
            for (std::size_t i = 0; i < src.grid2.size(); ++i)
                EXPECT_NEAR(back->grid2.values()[i], src.grid2.values()[i], tol) << i;
            break;
        case FileFamily::ODF: {
            // The binary layout holds the full space: compare on the region.
            const auto& g = back->grid3;
            ASSERT_GE(g.phi1Count(), 19);
            ASSERT_GE(g.PhiCount(), 19);
            ASSERT_GE(g.phi2Count(), 19);
            for (int k = 0; k < 19; ++k)
                for (int j = 0; j < 19; ++j)
                    for (int i = 0; i < 19; ++i)
                        EXPECT_NEAR(g[k][j][i], src.grid3[k][j][i], tol)
                            << k << " " << j << " " << i;
            EXPECT_EQ(back->description.odf.crystalType, 0);
            break;
        }
        case FileFamily::GBCD:
            for (int i = 0; i < kGBCDFileAngles; ++i)
                EXPECT_NEAR(back->angle[i], src.angle[i], tol) << i;
            EXPECT_EQ(back->description.gbcd.grainPairs, 12);
            break;
        }
    }
    EXPECT_GE(writers, 9);
    // A writer refuses data of another family.
    auto wrong = FindLayout("hpf")->Write(dir.File("odf.HPF"), SampleData(FileFamily::ODF));
    EXPECT_FALSE(wrong);
}

TEST(DialogFilters, OneFilterForTheFamilyThenOnePerLayout) {
    for (FileFamily family : {FileFamily::PoleFigure, FileFamily::ODF,
                              FileFamily::InversePoleFigure, FileFamily::GBCD}) {
        // The smallest list is the family filter, one layout filter and "All files".
        const std::vector<std::string> filters = FileDialogFilters(family);
        ASSERT_GE(filters.size(), 3u);
        EXPECT_EQ(filters.back(), "All files (*)");
        // Every extension of every layout of the family is in the first filter.
        for (const FileLayout& l : FileLayouts())
            if (l.family == family)
                for (const auto* list : {&l.ownExtensions, &l.otherExtensions})
                    for (const std::string& e : *list)
                        EXPECT_NE(filters.front().find("*." + e), std::string::npos)
                            << filters.front() << " lacks " << e;
    }
    // Own extensions of every pole-figure layout come first, then the other extensions, each
    // listed once.
    EXPECT_EQ(FileDialogFilters(FileFamily::PoleFigure).front(),
              "Pole figure files (*.POL *.TPF *.HPF *.UXD *.TXT *.INP *.ASC *.MGT *.MGE)");
    // GBCD has one layout with extensions, so its list is the family filter, that layout's filter
    // and "All files".
    EXPECT_EQ(FileDialogFilters(FileFamily::GBCD),
              (std::vector<std::string>{"GBCD files (*.TGB *.HGB)", "GBCD text (*.TGB *.HGB)",
                                        "All files (*)"}));
}

} // namespace

// Several pole figures in one file, as instruments and older programs write
// them. Each figure of the fixtures holds its own reflection, its own
// values and its own measured range; `value(k, row)` is the raw value of
// figure k in a ring.
struct MultiFigureCase {
    const char* name;
    const char* file;
    std::string text;
    const char* key;
    int count;
    std::vector<const char*> descriptions; // of each figure
    std::vector<int> lastMeasuredRow;      // of each figure; -1: no mask
    double (*value)(int figure, int row);
};

// RingValue(k, row) = 10 * (k + 1) + row; figure 0 holds 10 in ring 0 and 11 in ring 1.
double RingValue(int figure, int row) {
    return 10.0 * (figure + 1) + row;
}

// popLA-style rings: per figure a title, a reflection line with its tilt
// limit, 19 rings of four lines (the fourth with a 19th field), and a blank
// line; CR LF line ends.
std::string MultiRingFile() {
    const char* hkl[] = {"(111)", "(200)", "(220)", "(311)"};
    const char* tilt[] = {"80.0", "90.0", "70.0", "85.0"};
    std::string text;
    for (int k = 0; k < 4; ++k) {
        // Titles are free text, short ones too.
        text += k == 2 ? "Al 3\n" : "sample " + std::to_string(k + 1) + " pole figure\n";
        // The fields are fixed-width and run together ("  5.0" then the tilt limit then "
        // 5.0360.0"); at 5 degree steps, tilt limits 80, 90, 70 and 85 give last measured rows 16,
        // 18, 14 and 17, and 90, the full range, gives no mask (-1).
        text += std::string(hkl[k]) + "  5.0" + tilt[k] + "  5.0360.0 1 1 2-1 3  100    2\n";
        for (int row = 0; row < 19; ++row)
            for (int line = 0; line < 4; ++line) {
                char field[8];
                // Every value fits the 4-wide field; "%4d" pads it on the left.
                std::snprintf(field, sizeof field, "%4d", static_cast<int>(RingValue(k, row)));
                // A count too large for its field is written as asterisks.
                const std::string last = row == 10 && line == 2 ? "****" : field;
                // Every line is a blank, 17 fields and a last one; the fourth line of each ring
                // also gets "   0".
                text += " " + Repeat(17, field, "") + last + (line == 3 ? "   0" : "") + "\n";
            }
        text += "\n";
    }
    // The readers must accept CR LF line ends as well as LF.
    return dftest::ToCrLf(text);
}

// Figure 0 holds 3 + row and figure 1 holds 20 + row, so the two figures never share a value.
double KeywordValue(int figure, int row) {
    return figure == 0 ? 3.0 + row : 20.0 + row;
}

// Starred keywords on a 30 degree grid: two figures whose ring blocks
// alternate, told apart by "*GROUP" (with `groups`) or by "*INDEX" alone.
// Figure 1 ({111}) has rings at tilt 0 and 30, figure 2 ({200}) at 0, 30
// and 60.
std::string MultiKeywordFile(bool groups) {
    std::string text = "*TYPE\t=  Raw\n*GROUP_COUNT\t=  2\n*LATT_CONS\t=  0, Cubic, x\n";
    struct Block {
        int figure, tilt;
    };
    // The blocks of the two figures alternate, so the reader must group them by *GROUP or *INDEX
    // and not by their place in the file.
    for (Block b : {Block{0, 0}, Block{1, 0}, Block{0, 30}, Block{1, 30}, Block{1, 60}}) {
        text += "*BEGIN\n";
        if (groups)
            text += "*GROUP\t\t=  " + std::to_string(b.figure) + "\n";
        // PF_AANGLE is 90 minus the tilt, so tilt 0 is written as 90 and tilt 60 as 30.
        text += "*STEP\t\t=  30\n*PF_AANGLE\t=  " + std::to_string(90 - b.tilt) +
                "\n*PF_BANGLE\t=  0\n*INDEX\t\t=  " + (b.figure == 0 ? "1, 1, 1" : "2, 0, 0") +
                "\n*COUNT\t\t=  12\n";
        // Ring row = tilt / 30, so block {1, 60} holds KeywordValue(1, 2) = 22.
        const std::string v = std::to_string(static_cast<int>(KeywordValue(b.figure, b.tilt / 30)));
        text += Repeat(12, v, ", ") + "\n*END\n";
    }
    return text;
}

TEST(FigureCount, MultiFigureFilesCountDescribeAndReadEachFigure) {
    const MultiFigureCase cases[] = {
        {"four-line rings",
         "multi.epf",
         MultiRingFile(),
         "rings",
         4,
         {"Cubic, (1 1 1), 5.00, 19 x 72", "Cubic, (2 0 0), 5.00, 19 x 72",
          "Cubic, (2 2 0), 5.00, 19 x 72", "Cubic, (3 1 1), 5.00, 19 x 72"},
         {16, -1, 14, 17},
         RingValue},
        {"keyword groups",
         "groups.txt",
         MultiKeywordFile(true),
         "keyword",
         2,
         {"Cubic, (1 1 1), 30.00, 4 x 13", "Cubic, (2 0 0), 30.00, 4 x 13"},
         {1, 2},
         KeywordValue},
        {"keyword reflections",
         "indices.txt",
         MultiKeywordFile(false),
         "keyword",
         2,
         {"Cubic, (1 1 1), 30.00, 4 x 13", "Cubic, (2 0 0), 30.00, 4 x 13"},
         {1, 2},
         KeywordValue},
    };
    TempDir dir;
    for (const MultiFigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(dir.File(c.file), c.text);
        FileProbe probe(path);
        const FileLayout* layout = DetectLayout(probe, FileFamily::PoleFigure);
        ASSERT_NE(layout, nullptr);
        EXPECT_STREQ(layout->key, c.key);
        auto count = layout->Count(path);
        ASSERT_TRUE(count) << count.error().Text();
        ASSERT_EQ(*count, c.count);
        for (int k = 0; k < c.count; ++k) {
            SCOPED_TRACE("figure " + std::to_string(k + 1));
            auto data = layout->Read(path, k);
            ASSERT_TRUE(data) << data.error().Text();
            EXPECT_EQ(data->description.pf.description.rfind(c.descriptions[k], 0), 0u)
                << data->description.pf.description;
            const auto& g = data->grid2;
            // The reader normalises: the ratio of two rings is the file's.
            EXPECT_NEAR(g[1][4] / g[0][7], c.value(k, 1) / c.value(k, 0), 1e-9);
            // A ring only another figure holds stays empty.
            if (c.lastMeasuredRow[k] == 1)
                EXPECT_EQ(g[2][4], 0.0);
            else
                EXPECT_NEAR(g[2][4] / g[1][7], c.value(k, 2) / c.value(k, 1), 1e-9);
            // The last measured row is found from column 0 of the mask; an empty mask means every
            // ring was measured and leaves -1.
            int last = -1;
            if (!data->measured.empty())
                for (int i = 0; i < data->measured.alphaCount(); ++i)
                    if (data->measured[i][0])
                        last = i;
            EXPECT_EQ(last, c.lastMeasuredRow[k]);
        }
        // Asking for index count is one past the end and gets the one-based "figure count + 1"
        // message.
        auto beyond = layout->Read(path, c.count);
        ASSERT_FALSE(beyond);
        EXPECT_EQ(beyond.error().Text(), "figure " + std::to_string(c.count + 1) +
                                             " asked for; the file holds " +
                                             std::to_string(c.count));
    }
}

// Group numbers that count the rings of one reflection (one block each) do
// not make figures.
TEST(FigureCount, KeywordGroupsOfOneRingEachAreOneFigure) {
    // Three groups, each one block with the same *INDEX and tilts 0, 30 and 60, so the group
    // numbers stand for rings, not figures, and the file counts as one figure.
    std::string text = "*LATT_CONS\t=  0, Cubic, x\n";
    for (int g = 0; g < 3; ++g)
        text += "*BEGIN\n*GROUP\t\t=  " + std::to_string(g) +
                "\n*STEP\t\t=  30\n*PF_AANGLE\t=  " + std::to_string(90 - 30 * g) +
                "\n*PF_BANGLE\t=  0\n*INDEX\t\t=  1, 1, 1\n" + "*COUNT\t\t=  12\n" +
                Repeat(12, "4", ", ") + "\n*END\n";
    TempDir dir;
    const std::string path = Write(dir.File("rings.txt"), text);
    const FileLayout* layout = FindLayout("keyword");
    ASSERT_EQ(*layout->Count(path), 1);
    auto data = layout->Read(path);
    ASSERT_TRUE(data) << data.error().Text();
    // Group 2's ring (tilt 60) is read in, and because every ring holds the same raw value, it
    // normalises to the same value as ring 1.
    EXPECT_GT(data->grid2[2][5], 0.0);
    EXPECT_EQ(data->grid2[2][5], data->grid2[1][5]);
}

// "FILE#N" names figure N of a file; a name that exists as written is
// never split.
TEST(FigureReference, SplitsOnlyNamesThatDoNotExist) {
    TempDir dir;
    const std::string hashed = Write(dir.File("odd#2.epf"), "x");
    const std::string real = Write(dir.File("real.epf"), "x");
    const std::string hashedExact = Write(dir.File("exact#3"), "x");
    struct Row {
        std::string text, path;
        int index;
        bool numbered;
    };
    // Real names split only on a '#' followed by digits alone ("#12" gives index 11, "#0" gives
    // -1); a trailing '#', "#2a", "#-1" and a leading '#' all stay whole.
    const Row rows[] = {
        {real, real, 0, false},
        {real + "#2", real, 1, true},
        {real + "#12", real, 11, true},
        {real + "#0", real, -1, true},
        {hashed, hashed, 0, false},
        {hashedExact, hashedExact, 0, false},
        {real + "#", real + "#", 0, false},
        {real + "#2a", real + "#2a", 0, false},
        {real + "#-1", real + "#-1", 0, false},
        {"#3", "#3", 0, false},
    };
    for (const Row& r : rows) {
        const FigureReference ref = SplitFigureReference(r.text);
        EXPECT_EQ(ref.path, r.path) << r.text;
        EXPECT_EQ(ref.index, r.index) << r.text;
        EXPECT_EQ(ref.numbered, r.numbered) << r.text;
    }
}
