#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "doc_fixture.h"
#include "layoutstore/lumeno_file.h"
#include "platform/recording_dc.h"
#include "plotkit/display_common.h"

namespace {

namespace fs = std::filesystem;
using namespace doc_fixture;

class LumenoFile : public testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir_ = fs::temp_directory_path() /
               ("layoutstore-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Path(const std::string& name) const { return dir_ / name; }

    fs::path Save(DisplayLists& lists, const std::string& name = "page.grdoc") {
        const fs::path p = Path(name);
        std::string error;
        EXPECT_EQ(SaveLumenoFile(kPage, lists, p.c_str(), nullptr, &error), 1) << error;
        return p;
    }
    // Opens into fresh lists; fails the test on a refusal.
    DisplayLists Open(const fs::path& p, int header[3]) {
        DisplayLists lists;
        std::string error;
        EXPECT_EQ(OpenLumenoFile(header, lists, p.c_str(), nullptr, &error), 1) << error;
        return lists;
    }
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

template <typename T, typename Info> Info InfoOf(const DisplayLists& lists, int kind) {
    return dynamic_cast<T&>(*lists[kind].at(0)).GetInfo();
}

template <typename Info> bool SameBytes(const Info& a, const Info& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(LumenoFile, EmptyDocumentIs72Bytes) {
    DisplayLists lists;
    const fs::path p = Save(lists);
    const auto bytes = ReadBytes(p);
    ASSERT_EQ(bytes.size(), 72u);
    std::int32_t w[18];
    std::memcpy(w, bytes.data(), 72);
    const std::int32_t expected[7] = {-1234, -1234, -1234, 5, 155, 200, 11};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(w[k], expected[k]) << "word " << k;
    for (int k = 7; k < 18; ++k)
        EXPECT_EQ(w[k], 0) << "count of kind " << k - 7;
    int header[3] = {};
    auto opened = Open(p, header);
    EXPECT_EQ(header[0], 5);
    EXPECT_EQ(header[1], 155);
    EXPECT_EQ(header[2], 200);
    for (const auto& list : opened)
        EXPECT_TRUE(list.empty());
}

// Reopening gives the records and data that were saved, and a second save
// is byte-identical to the first. This holds because every field the
// reader clears lies in a reserved tail that the objects keep at zero.
TEST_F(LumenoFile, RoundTripKeepsEveryRecordAndResavesIdentically) {
    DisplayLists lists = EveryKindDocument();
    const fs::path first = Save(lists, "first.grdoc");
    int header[3] = {};
    DisplayLists opened = Open(first, header);
    for (int kind = 0; kind < 11; ++kind)
        EXPECT_EQ(opened[kind].size(), 1u) << "kind " << kind;

    EXPECT_TRUE(SameBytes(InfoOf<CTextStructure, TextInfo>(lists, 0),
                          InfoOf<CTextStructure, TextInfo>(opened, 0)));
    EXPECT_TRUE(SameBytes(InfoOf<CODFStructure, ODFInfo>(lists, 1),
                          InfoOf<CODFStructure, ODFInfo>(opened, 1)));
    EXPECT_TRUE(
        SameBytes(InfoOf<CPFStructure, PFInfo>(lists, 2), InfoOf<CPFStructure, PFInfo>(opened, 2)));
    EXPECT_TRUE(SameBytes(InfoOf<CIPFStructure, IPFInfo>(lists, 3),
                          InfoOf<CIPFStructure, IPFInfo>(opened, 3)));
    EXPECT_TRUE(SameBytes(InfoOf<CGBCDStructure, GBCDInfo>(lists, 4),
                          InfoOf<CGBCDStructure, GBCDInfo>(opened, 4)));
    EXPECT_TRUE(SameBytes(InfoOf<CScanLine, ScanLineInfo>(lists, 5),
                          InfoOf<CScanLine, ScanLineInfo>(opened, 5)));
    EXPECT_TRUE(
        SameBytes(InfoOf<CLegendMap, LenMap>(lists, 6), InfoOf<CLegendMap, LenMap>(opened, 6)));
    EXPECT_TRUE(SameBytes(InfoOf<CHODFDisplay, HODFInfo>(lists, 7),
                          InfoOf<CHODFDisplay, HODFInfo>(opened, 7)));
    EXPECT_TRUE(
        SameBytes(InfoOf<CHPFDisplay, HPFInfo>(lists, 8), InfoOf<CHPFDisplay, HPFInfo>(opened, 8)));
    EXPECT_TRUE(SameBytes(InfoOf<CHIPFDisplay, HIPFInfo>(lists, 9),
                          InfoOf<CHIPFDisplay, HIPFInfo>(opened, 9)));
    EXPECT_TRUE(SameBytes(InfoOf<CHSLDisplay, HSLChartInfo>(lists, 10),
                          InfoOf<CHSLDisplay, HSLChartInfo>(opened, 10)));

    // The hand-set contour levels survive (the data's defaults do not
    // overwrite them), and the chart holds its three lines, not six.
    const PFInfo pf = InfoOf<CPFStructure, PFInfo>(opened, 2);
    EXPECT_EQ(pf.count, 4);
    EXPECT_DOUBLE_EQ(pf.levels[6], 1.5);
    EXPECT_EQ((InfoOf<CHPFDisplay, HPFInfo>(opened, 8).count), 3);
    EXPECT_EQ((InfoOf<CHODFDisplay, HODFInfo>(opened, 7).count), 4);
    EXPECT_EQ((InfoOf<CScanLine, ScanLineInfo>(opened, 5).lineCount), 3);
    double lines[10][73];
    int n = 0;
    dynamic_cast<CScanLine&>(*opened[5][0]).GetData(lines, n);
    EXPECT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(lines[2][10], 3.0 + std::sin(1.0));
    // Each object owns its grids: the original can go.
    auto& hodf = dynamic_cast<CHODFDisplay&>(*opened[7][0]);
    const std::vector<int> sections = hodf.SectionNumbers();
    EXPECT_EQ(sections, dynamic_cast<CHODFDisplay&>(*lists[7][0]).SectionNumbers());
    const double kept = dynamic_cast<CHPFDisplay&>(*lists[8][0]).GetData()[3][5];
    for (auto& list : lists)
        list.clear();
    EXPECT_EQ(dynamic_cast<CHPFDisplay&>(*opened[8][0]).GetData()[3][5], kept);
    EXPECT_EQ(dynamic_cast<CHSLDisplay&>(*opened[10][0]).Line(1).Count(), 19);

    const fs::path second = Save(opened, "second.grdoc");
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

// One 5 degree ODF object adds its record and its data; its count word is
// already part of the empty document.
TEST_F(LumenoFile, OneODFObjectAddsRecordAndData) {
    DisplayLists lists;
    lists[1].push_back(MakeODF());
    std::vector<double> scratch(73 * 37 * 73);
    const fs::path p = Path("odf.grdoc");
    std::string error;
    ASSERT_EQ(SaveLumenoFile(kPage, lists, p.c_str(), scratch.data(), &error), 1) << error;
    EXPECT_EQ(fs::file_size(p), 72u + 1080u + 1577384u);
}

TEST_F(LumenoFile, OpenAppendsToTheListsItIsGiven) {
    DisplayLists lists;
    lists[2].push_back(MakePF());
    const fs::path p = Save(lists);
    int header[3] = {};
    std::string error;
    ASSERT_EQ(OpenLumenoFile(header, lists, p.c_str(), nullptr, &error), 1) << error;
    EXPECT_EQ(lists[2].size(), 2u);
}

// Generation 1: the page header without version words, five kinds, the
// shorter records; the bytes of the current record beyond them are zero.
TEST_F(LumenoFile, GenerationOneOpens) {
    const PFInfo pfInfo = MakePF()->GetInfo();
    double grid[19][73];
    MakePF()->GetData(grid);
    double csl[51], mis[181];
    MakeGBCD(1)->GetData(csl, mis);
    Bytes b = GenerationOne();
    const fs::path p = Path("gen1.lumdoc");
    WriteBytes(p, b.b);

    int header[3] = {};
    DisplayLists opened = Open(p, header);
    EXPECT_EQ(header[1], 155);
    ASSERT_EQ(opened[2].size(), 1u);
    ASSERT_EQ(opened[3].size(), 1u);
    ASSERT_EQ(opened[4].size(), 1u);
    const PFInfo got = InfoOf<CPFStructure, PFInfo>(opened, 2);
    EXPECT_EQ(std::memcmp(&got, &pfInfo, 248), 0);
    EXPECT_EQ(got.indexText[0], '\0'); // beyond the older record: cleared
    EXPECT_EQ(got.count, 4);
    double back[19][73];
    dynamic_cast<CPFStructure&>(*opened[2][0]).GetData(back);
    EXPECT_EQ(std::memcmp(back, grid, sizeof grid), 0);
    const GBCDInfo g = InfoOf<CGBCDStructure, GBCDInfo>(opened, 4);
    EXPECT_EQ(g.misBin, 10);
    double cslBack[51], misBack[181];
    dynamic_cast<CGBCDStructure&>(*opened[4][0]).GetData(cslBack, misBack);
    EXPECT_EQ(std::memcmp(cslBack, csl, sizeof csl), 0);
}

// Generation 2: version word -123, header, a stored kind count (here 7),
// the older record sizes, and kinds 5 and 6 present.
TEST_F(LumenoFile, GenerationTwoOpens) {
    Bytes b = GenerationTwo();
    const fs::path p = Path("gen2.lumdoc");
    WriteBytes(p, b.b);

    int header[3] = {};
    DisplayLists opened = Open(p, header);
    EXPECT_EQ(header[0], 3);
    EXPECT_EQ(header[1], 200);
    ASSERT_EQ(opened[5].size(), 1u);
    ASSERT_EQ(opened[6].size(), 1u);
    EXPECT_EQ((InfoOf<CScanLine, ScanLineInfo>(opened, 5).lineCount), 2);
    EXPECT_EQ((InfoOf<CLegendMap, LenMap>(opened, 6).firstId), 2);
}

// Saving replaces the document only when complete: a save that fails
// leaves the previous file as it was and no temporary file behind.
TEST_F(LumenoFile, FailedSaveKeepsThePreviousDocument) {
    DisplayLists lists = PlotkitDocument(false);
    const fs::path p = Save(lists);
    const auto before = ReadBytes(p);

    DisplayLists wrong;
    wrong[3].push_back(MakePF()); // a pole figure in the inverse pole figure list
    std::string error;
    EXPECT_EQ(SaveLumenoFile(kPage, wrong, p.c_str(), nullptr, &error), 0);
    EXPECT_NE(error.find("object 1 of 1 of kind 3 (inverse pole figure)"), std::string::npos)
        << error;
    EXPECT_EQ(ReadBytes(p), before);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"page.grdoc"});

    const int badPage[3] = {0, 155, 200};
    EXPECT_EQ(SaveLumenoFile(badPage, lists, p.c_str(), nullptr, &error), 0);
    EXPECT_NE(error.find("page scale 0"), std::string::npos) << error;
    EXPECT_EQ(SaveLumenoFile(kPage, lists, (dir_ / "missing" / "x.grdoc").c_str(), nullptr, &error),
              0);
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(p), before);
}

// Damaged documents: each is refused with a message naming the problem,
// and the caller's header and lists stay as they were.
enum class Doc { Plotkit, Text, HODF, HPF, HIPF, HSL };

struct Damage {
    const char* name;
    Doc doc; // the document damaged
    void (*apply)(std::vector<unsigned char>& bytes);
    const char* message;
};

DisplayLists DocumentOf(Doc doc) {
    DisplayLists lists;
    switch (doc) {
    case Doc::Plotkit:
        return PlotkitDocument(false);
    case Doc::Text:
        lists[0].push_back(MakeText());
        break;
    case Doc::HODF:
        lists[7].push_back(MakeHODF());
        break;
    case Doc::HPF:
        lists[8].push_back(MakeHPF());
        break;
    case Doc::HIPF:
        lists[9].push_back(MakeHIPF());
        break;
    case Doc::HSL:
        lists[10].push_back(MakeHSL());
        break;
    }
    return lists;
}

void PutInt(std::vector<unsigned char>& b, std::size_t at, std::int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
// Offsets in the fixture document without an ODF: 72-byte empty layout
// with kind counts at 28 + 4k; the pole figure record follows the counts
// of kinds 0..2.
constexpr std::size_t kPFCount = 36;
constexpr std::size_t kPFRecord = 40;
constexpr std::size_t kPFData = kPFRecord + 576;
constexpr std::size_t kIPFCount = kPFData + 19 * 73 * 8;
constexpr std::size_t kGBCDCount = kIPFCount + 4 + 624 + 19 * 73 * 8;
constexpr std::size_t kLineCount = kGBCDCount + 4 + 640 + 232 * 8;
constexpr std::size_t kLineRecord = kLineCount + 4;
// The record of the one object of kind k in a single-object document.
constexpr std::size_t RecordOf(int kind) {
    return 32 + 4 * static_cast<std::size_t>(kind);
}
constexpr std::size_t kHODF = RecordOf(7), kHPF = RecordOf(8), kHIPF = RecordOf(9),
                      kHSL = RecordOf(10);
// The HODF fixture: cubic at 15 degrees, sections of 7 x 7 (Phi x phi1).
constexpr std::size_t kHODFSections = kHODF + 3440;
constexpr std::size_t kHODFSecond = kHODFSections + 4 + 4 + 7 * 7 * 8;

const Damage kDamages[] = {
    {"BadVersionWord", Doc::Plotkit, [](auto& b) { PutInt(b, 8, -5); },
     "version word -5 at byte 8"},
    {"KindCountTwelve", Doc::Plotkit, [](auto& b) { PutInt(b, 24, 12); },
     "kind count 12 (byte 24)"},
    {"KindCountNegative", Doc::Plotkit, [](auto& b) { PutInt(b, 24, -1); }, "kind count -1"},
    {"ScaleZero", Doc::Plotkit, [](auto& b) { PutInt(b, 12, 0); }, "page scale 0 (byte 12)"},
    {"PageWidthNegative", Doc::Plotkit, [](auto& b) { PutInt(b, 16, -155); }, "page width -155"},
    {"HugeCount", Doc::Plotkit, [](auto& b) { PutInt(b, kPFCount, 2000000000); },
     "object count 2000000000 of kind 2 (pole figure)"},
    {"NegativeCount", Doc::Plotkit, [](auto& b) { PutInt(b, kPFCount, -3); }, "object count -3"},
    {"CountPastTheEnd", Doc::Plotkit, [](auto& b) { PutInt(b, kPFCount, 4999); },
     "object count 4999 of kind 2 (pole figure) (byte 36) is more than the file holds"},
    {"ElevenLines", Doc::Plotkit, [](auto& b) { PutInt(b, kLineRecord + 344, 11); },
     "line count 11 (byte 344 of the record) is outside 0..10"},
    {"NegativeLines", Doc::Plotkit, [](auto& b) { PutInt(b, kLineRecord + 344, -1); },
     "line count -1"},
    {"LinesPastTheEnd", Doc::Plotkit, [](auto& b) { b.resize(kLineRecord + 1008 + 2 * 584); },
     "short of the 1752 bytes of 3 lines of 73 values"},
    {"NotANumber", Doc::Plotkit,
     [](auto& b) {
         const double nan = std::nan("");
         std::memcpy(b.data() + kPFData + 8 * 100, &nan, 8);
     },
     "value 101 of 1387 of the pole figure is not a finite number"},
    {"TrailingBytes", Doc::Plotkit, [](auto& b) { b.insert(b.end(), 5, 0); },
     "5 bytes follow the last object"},
    {"TooShort", Doc::Plotkit, [](auto& b) { b.resize(10); }, "10 bytes long, too short"},
    {"EndsInHeader", Doc::Plotkit, [](auto& b) { b.resize(20); }, "ends inside its page header"},
    {"EndsBeforeKindCount", Doc::Plotkit, [](auto& b) { b.resize(24); }, "before its kind count"},
    {"EndsBeforeCount", Doc::Plotkit, [](auto& b) { b.resize(kPFCount); },
     "ends at byte 36 before the object count of kind 2"},
    {"EndsInRecord", Doc::Plotkit, [](auto& b) { b.resize(kPFRecord + 300); },
     "object count 1 of kind 2 (pole figure) (byte 36) is more than the file holds: the "
     "objects take at least 11672 bytes, 300 are left"},
    {"HighResolutionInGenerationTwo", Doc::Plotkit,
     [](auto& b) {
         Bytes g;
         for (int w : {-123, -123, -123, 5, 155, 200, 11, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0})
             g.Int(w);
         g.b.resize(g.b.size() + 1248);
         b = g.b;
     },
     "object count 1 of kind 8 (high-resolution pole figure) in a generation 2 document"},
    {"StartFarOffThePage", Doc::Plotkit, [](auto& b) { PutInt(b, kPFRecord + 232, -989855674); },
     "start position (-989855674, 14) is more than 100000 drawing units from the page"},
    {"HPFRowsPastTheEnd", Doc::HPF, [](auto& b) { PutInt(b, kHPF + 520, 1000000); },
     "grid of 1000000 x 37 (bytes 520 and 524 of the record) needs more bytes than the"},
    {"HPFNoRows", Doc::HPF, [](auto& b) { PutInt(b, kHPF + 520, 0); }, "has no cells"},
    {"HPFGridNotOfItsResolution", Doc::HPF, [](auto& b) { PutInt(b, kHPF + 520, 9); },
     "grid of 9 x 37 is not that of its 10 degree resolution"},
    {"HPFResolutionNaN", Doc::HPF,
     [](auto& b) {
         const double nan = std::nan("");
         std::memcpy(b.data() + kHPF, &nan, 8);
     },
     "resolution nan (byte 0 of the record) is not a grid step"},
    {"HPFElevenLevels", Doc::HPF, [](auto& b) { PutInt(b, kHPF + 576, 11); }, "HPFInfo"},
    {"HIPFColumnsPastTheEnd", Doc::HIPF, [](auto& b) { PutInt(b, kHIPF + 100, 2000000000); },
     "grid of 10 x 2000000000 (bytes 96 and 100 of the record) needs more bytes"},
    {"HODFSectionCountHuge", Doc::HODF, [](auto& b) { PutInt(b, kHODFSections, 100000000); },
     "section count 100000000: grid of 7 x 7 (bytes 2564 and 2560 of the record), 100000000 "
     "times, needs more bytes"},
    {"HODFSectionCountNegative", Doc::HODF, [](auto& b) { PutInt(b, kHODFSections, -2); },
     "section count -2 is negative"},
    {"HODFRowsPastTheEnd", Doc::HODF, [](auto& b) { PutInt(b, kHODF + 2564, 70000); },
     "grid of 70000 x 7"},
    {"HODFSectionTwice", Doc::HODF, [](auto& b) { PutInt(b, kHODFSecond, 0); },
     "section 2 has the number 0, held twice"},
    {"HODFSectionShapeOfAnotherODF", Doc::HODF, [](auto& b) { PutInt(b, kHODF + 2528, 8); },
     "HODFInfo: section shape 7 x 7 is not the 7 x 8 of the ODF's sections"},
    {"HSLLineCountHuge", Doc::HSL, [](auto& b) { PutInt(b, kHSL + 648, 50000000); },
     "line count 50000000 is more than the"},
    {"HSLPointCountDisagrees", Doc::HSL, [](auto& b) { PutInt(b, kHSL + 652, 18); },
     "the control block of line 1 counts"},
    {"HSLPointCountPastTheEnd", Doc::HSL, [](auto& b) { PutInt(b, kHSL + 652, 100000); },
     "point count 100000 of line 1 is more than the file holds"},
    {"HSLChartBlockCountDisagrees", Doc::HSL, [](auto& b) { PutInt(b, kHSL + 504, 3); },
     "its chart block counts 3 lines (byte 504), the file holds 2"},
};

class DamagedDocument : public LumenoFile, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedDocument, IsRefusedAndLeavesTheListsAlone) {
    DisplayLists lists = DocumentOf(GetParam().doc);
    const fs::path good = Save(lists, "good.grdoc");
    auto bytes = ReadBytes(good);
    GetParam().apply(bytes);
    const fs::path bad = Path("damaged.lumdoc");
    WriteBytes(bad, bytes);

    DisplayLists target;
    target[2].push_back(MakePF());
    const CDisplayStructure* kept = target[2][0].get();
    int header[3] = {7, 8, 9};
    std::string error;
    EXPECT_EQ(OpenLumenoFile(header, target, bad.c_str(), nullptr, &error), 0);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(header[0], 7);
    EXPECT_EQ(header[2], 9);
    for (int kind = 0; kind < 11; ++kind)
        EXPECT_EQ(target[kind].size(), kind == 2 ? 1u : 0u) << "kind " << kind;
    EXPECT_EQ(target[2][0].get(), kept);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedDocument, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Cut short anywhere (every record and data boundary among the cuts), the
// document is refused with a message that says where the file ended.
TEST_F(LumenoFile, EveryTruncationIsRefused) {
    DisplayLists lists = PlotkitDocument(false);
    const fs::path good = Save(lists, "good.grdoc");
    const auto bytes = ReadBytes(good);
    std::vector<std::size_t> cuts = {0,
                                     4,
                                     12,
                                     24,
                                     28,
                                     kPFCount,
                                     kPFRecord,
                                     kPFData,
                                     kIPFCount,
                                     kIPFCount + 4,
                                     kGBCDCount,
                                     kGBCDCount + 4,
                                     kLineCount,
                                     kLineRecord,
                                     kLineRecord + 1008,
                                     bytes.size() - 440,
                                     bytes.size() - 1};
    for (std::size_t n = 1; n < bytes.size(); n += 331)
        cuts.push_back(n);
    const fs::path cut = Path("cut.lumdoc");
    for (std::size_t n : cuts) {
        WriteBytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + n));
        DisplayLists target;
        int header[3] = {};
        std::string error;
        EXPECT_EQ(OpenLumenoFile(header, target, cut.c_str(), nullptr, &error), 0) << n;
        EXPECT_TRUE(error.find("ends") != std::string::npos ||
                    error.find("too short") != std::string::npos ||
                    error.find("more than the file holds") != std::string::npos)
            << "cut at " << n << ": " << error;
        for (const auto& list : target)
            EXPECT_TRUE(list.empty());
    }
}

// Any byte changed: the document either opens or is refused with a message,
// never crashes, and a refusal leaves the lists alone. Every byte of a
// small document holding the text and high-resolution kinds, every seventh
// byte of one holding the 5 degree kinds.
TEST_F(LumenoFile, AnyChangedByteOpensOrIsRefusedWithAMessage) {
    DisplayLists hires;
    hires[0].push_back(MakeText());
    hires[7].push_back(MakeHODF(30.0));
    hires[8].push_back(MakeHPF(15.0));
    hires[9].push_back(MakeHIPF(15.0));
    hires[10].push_back(MakeHSL(2));
    DisplayLists plotkit = PlotkitDocument(false);
    struct Sweep {
        DisplayLists* lists;
        std::size_t stride;
    };
    const fs::path changed = Path("changed.lumdoc");
    int refused = 0, opened = 0;
    for (Sweep sweep : {Sweep{&hires, 1}, Sweep{&plotkit, 7}}) {
        const auto bytes = ReadBytes(Save(*sweep.lists, "sweep.grdoc"));
        WriteBytes(changed, bytes);
        // One byte changed in place and put back after each open.
        std::fstream file(changed, std::ios::in | std::ios::out | std::ios::binary);
        auto put = [&](std::size_t at, unsigned char v) {
            file.seekp(static_cast<std::streamoff>(at));
            file.put(static_cast<char>(v));
            file.flush();
        };
        for (std::size_t at = 0; at < bytes.size(); at += sweep.stride) {
            put(at, bytes[at] ^ 0xA5);
            struct Restore {
                std::function<void()> f;
                ~Restore() { f(); }
            } restore{[&] { put(at, bytes[at]); }};
            DisplayLists target;
            int header[3] = {};
            std::string error;
            if (OpenLumenoFile(header, target, changed.c_str(), nullptr, &error)) {
                ++opened;
                continue;
            }
            ++refused;
            ASSERT_FALSE(error.empty()) << "byte " << at;
            for (const auto& list : target)
                ASSERT_TRUE(list.empty()) << "byte " << at;
        }
    }
    // Counts and sizes sit in a small part of the bytes; most changes hit
    // values and texts, which open.
    EXPECT_GT(refused, 100);
    EXPECT_GT(opened, refused);
}

// Values a record can hold but an object cannot draw from (an axis span
// beyond the double range, data near the largest double) open with the
// objects' own fallbacks, and draw.
TEST_F(LumenoFile, UndrawableValuesOpenWithFallbacks) {
    DisplayLists lists = PlotkitDocument(false);
    const fs::path p = Save(lists);
    auto bytes = ReadBytes(p);
    const double low = -1e308, high = 1e308, huge = 1e300;
    std::memcpy(bytes.data() + kLineRecord + 312, &low, 8);  // yFrom
    std::memcpy(bytes.data() + kLineRecord + 320, &high, 8); // yTo
    std::memcpy(bytes.data() + kPFData + 8 * 20, &huge, 8);  // a pole figure value
    WriteBytes(p, bytes);
    int header[3] = {};
    DisplayLists opened = Open(p, header);
    ASSERT_EQ(opened[5].size(), 1u);
    const ScanLineInfo chart = InfoOf<CScanLine, ScanLineInfo>(opened, 5);
    EXPECT_EQ(chart.yFrom, 0.0);
    EXPECT_EQ(chart.yTo, 10.0);
    // The pole figure keeps its saved levels; levels made from its data
    // (as a format dialog's reset does) stay finite numbers.
    double levels[10];
    plotkit::SetDefaultLevels(levels, huge);
    EXPECT_TRUE(std::isfinite(levels[9]));
    const COLORREF colours[10] = {};
    for (auto& list : opened)
        for (auto& object : list) {
            CRecordingDC dc;
            object->Draw(&dc, {0, 0}, 4, colours);
        }
}

// A text record whose RTF fills its field without a terminator opens with
// the terminator forced, so the text object never reads past the field.
TEST_F(LumenoFile, UnterminatedTextIsTerminated) {
    DisplayLists lists = DocumentOf(Doc::Text);
    const fs::path p = Save(lists);
    auto bytes = ReadBytes(p);
    std::memset(bytes.data() + RecordOf(0) + 24, 'x', 1024);
    WriteBytes(p, bytes);
    int header[3] = {};
    DisplayLists opened = Open(p, header);
    ASSERT_EQ(opened[0].size(), 1u);
    EXPECT_EQ((InfoOf<CTextStructure, TextInfo>(opened, 0).rtf[1023]), '\0');
}

TEST_F(LumenoFile, MissingFileIsRefused) {
    DisplayLists lists;
    int header[3] = {};
    std::string error;
    EXPECT_EQ(OpenLumenoFile(header, lists, Path("none.grdoc").c_str(), nullptr, &error), 0);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace

namespace {

// Every layout document among the samples is complete and valid: it opens,
// and saving what it gave reproduces it byte for byte. The page sample holds
// an object of every kind.
TEST(SampleDocuments, OpenAndResaveIdentically) {
    int seen = 0;
    for (const auto& e : fs::directory_iterator(QUELTA_SAMPLES_DIR)) {
        if (e.path().extension() != ".grdoc")
            continue;
        ++seen;
        SCOPED_TRACE(e.path().string());
        DisplayLists lists;
        int header[3] = {};
        std::string error;
        ASSERT_EQ(OpenLumenoFile(header, lists, e.path().c_str(), nullptr, &error), 1) << error;
        if (e.path().filename() == "rolling_page.grdoc") {
            for (int kind = 0; kind < 11; ++kind)
                EXPECT_EQ(lists[kind].size(), 1u) << "kind " << kind;
        }
        const fs::path again = fs::temp_directory_path() /
                               ("layoutstore-sample-" + std::to_string(::getpid()) + ".grdoc");
        ASSERT_EQ(SaveLumenoFile(header, lists, again.c_str(), nullptr, &error), 1) << error;
        EXPECT_EQ(ReadBytes(again), ReadBytes(e.path()));
        fs::remove(again);
    }
    EXPECT_GE(seen, 1);
}

} // namespace
