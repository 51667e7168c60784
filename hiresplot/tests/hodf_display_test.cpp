/*
 * Tests the ODF section display: its defaults, how each section code cuts the ODF, and rebuilding
 * from appended sections plus a record. It also covers refusal of undrawable records, reading a
 * written ODF file and adding sections from it, removing sections, layout and drawing rules, and
 * position readout. Most tests build a cubic ODF grid whose value at each point is Code of its
 * angles. They pass it to SetData2 with a section code and a step, then compare what is drawn or
 * read against Code. Messages collects platform messages so tests can check what the display
 * reported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hiresplot/hiresplot.h"
#include "platform/message_sink.h"
#include "platform/recording_dc.h"
#include "plotkit/display_common.h"
#include "test_support.h"

namespace {

using hirestest::CubicOdf;

// Collects every platform message while it lives and removes the handler on destruction. It must
// be created before the calls whose messages are checked.
struct Messages {
    std::vector<std::string> texts;
    Messages() {
        platform::SetMessageHandler([this](const std::string& t) { texts.push_back(t); });
    }
    ~Messages() { platform::SetMessageHandler(nullptr); }
};

// value = 1 + phi2 / 10 + Phi / 1000 + phi1 / 100000 identifies each point.
double Code(double p1, double P, double p2) {
    // For example, Code(20, 15, 10) = 1 + 1 + 0.015 + 0.0002 = 2.0152, so any read value shows
    // which angles it came from.
    return 1 + p2 / 10 + P / 1000 + p1 / 100000;
}

TEST(HODFDisplay, DefaultsAndTheDefaultSections) {
    CubicOdf odf(1.0, Code);
    CHODFDisplay d;
    // A step of 0 lets the display pick its sections; at 1 degree it picks every 15th phi2 index.
    ASSERT_EQ(d.SetData2(odf.grid.Tree(), kSectionPhi2, 0, odf.info), 1);
    // phi2 0..90 at 1 degree: seven sections 15 degrees apart.
    EXPECT_EQ(d.SectionNumbers(), (std::vector<int>{0, 15, 30, 45, 60, 75, 90}));
    const HODFInfo r = d.GetInfo();
    EXPECT_EQ(r.rows, 91);
    EXPECT_EQ(r.cols, 91);
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.sectionWidth, 35.0);
    EXPECT_EQ(r.hNameDistance, 8.0);
    EXPECT_EQ(r.vNameDistance, 10.0);
    EXPECT_EQ(r.titleSpace, 10.0);
    EXPECT_STREQ(r.hNameFont, "Symbol");
    EXPECT_STREQ(r.titleFont, "Symbol");
    EXPECT_STREQ(r.hTickFont, "Arial");
    EXPECT_STREQ(r.keyFont, "Arial");
    EXPECT_EQ(r.borderWidth, 0.3);
    EXPECT_EQ(r.tickLength, 1.0);
    EXPECT_EQ(r.sectionsPerRow, 5);
    EXPECT_EQ(r.selected, 1);
    EXPECT_EQ(r.startX, 5);
    EXPECT_EQ(r.startY, 5);
    EXPECT_EQ(r.hFrom, 0);
    EXPECT_EQ(r.hTo, 90);
    EXPECT_EQ(r.vTo, 90);
    // The highest value lies where all three angles are 90, so the phi2 90 section becomes
    // maxSection.
    EXPECT_DOUBLE_EQ(r.maximum, Code(90, 90, 90));
    EXPECT_EQ(r.maxSection, 90);
    EXPECT_EQ(d.GetType(), 7);
}

TEST(HODFDisplay, SectionCodesCutTheOdfAlongTheirAngle) {
    CubicOdf odf(5.0, Code);
    struct Case {
        int code;
        int number;
        int row, col;     // a point of the section
        double p1, P, p2; // its angles
    };
    // At 5 degrees, section number 3 is the 15 degree section, and row 2 and column 4 are the 10
    // and 20 degree angles named beside each case.
    const Case cases[] = {
        {kSectionPhi, 3, 2, 4, 20, 15, 10},  // [phi2][phi1] at Phi 15
        {kSectionPhi1, 3, 2, 4, 15, 10, 20}, // [Phi][phi2] at phi1 15
        {kSectionPhi2, 3, 2, 4, 20, 10, 15}, // [Phi][phi1] at phi2 15
    };
    for (const auto& c : cases) {
        CHODFDisplay d;
        ASSERT_EQ(d.SetData2(odf.grid.Tree(), c.code, 3, odf.info), 1) << c.code;
        ASSERT_EQ(d.SectionNumbers()[1], c.number);
        EXPECT_DOUBLE_EQ(d.GetSectionData(1)[c.row][c.col], Code(c.p1, c.P, c.p2)) << c.code;
        EXPECT_EQ(d.GetInfo().sectionAngle, c.code);
    }
}

TEST(HODFDisplay, AppendSectionsThenSetInfoKeepsTheRecord) {
    CubicOdf odf(2.5, Code);
    CHODFDisplay d;
    ASSERT_EQ(d.SetData2(odf.grid.Tree(), kSectionPhi2, 0, odf.info), 1);
    HODFInfo saved = d.GetInfo();
    saved.count = 2;
    saved.levels[8] = 1.5, saved.levels[9] = 3.25;
    saved.sectionsPerRow = 2;

    // As a document is read: sections first, the record last.
    CHODFDisplay reopened;
    int count = 0;
    // Called first with a null array to get the count, then again to fill an array of that size.
    d.GetSectionID(&count, nullptr);
    std::vector<int> ids(static_cast<std::size_t>(count));
    d.GetSectionID(&count, ids.data());
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(reopened.AppendSection(d.GetSectionData(i), ids[static_cast<std::size_t>(i)],
                                         saved.rows, saved.cols),
                  1);
    ASSERT_EQ(reopened.SetInfo(saved), 1);
    const HODFInfo back = reopened.GetInfo();
    // The record must come back byte for byte, including the edited levels, count and sections per
    // row.
    EXPECT_EQ(std::memcmp(&back, &saved, sizeof saved), 0);
    EXPECT_EQ(reopened.SectionNumbers(), d.SectionNumbers());

    // A record whose sections are of another shape is refused.
    HODFInfo other = saved;
    other.sectionAngle = kSectionPhi; // [phi2][phi1]: 37 x 37 as well for cubic...
    other.nPhi2 = saved.nPhi2 + 1;    // ...but not with one more phi2 row
    std::string why;
    EXPECT_EQ(reopened.SetInfo(other, &why), 0);
    EXPECT_NE(why.find("section"), std::string::npos) << why;
}

TEST(HODFDisplay, SetInfoRejectsRecordsItCannotDraw) {
    CubicOdf odf(5.0, Code);
    CHODFDisplay d;
    ASSERT_EQ(d.SetData2(odf.grid.Tree(), kSectionPhi2, 0, odf.info), 1);
    const HODFInfo good = d.GetInfo();
    struct Case {
        const char* name;
        void (*spoil)(HODFInfo&);
    };
    const Case cases[] = {
        {"sections per row", [](HODFInfo& r) { r.sectionsPerRow = 0; }},
        {"level count", [](HODFInfo& r) { r.count = 12; }},
        {"section width", [](HODFInfo& r) { r.sectionWidth = -3; }},
        {"tick step", [](HODFInfo& r) { r.hTickStep = 0; }},
        {"font size", [](HODFInfo& r) { r.titleFontSize = 1000; }},
        {"empty font", [](HODFInfo& r) { r.keyFont[0] = 0; }},
        {"range", [](HODFInfo& r) { r.hTo = r.cols; }},
        {"empty range", [](HODFInfo& r) { r.vFrom = r.vTo; }},
        {"section angle", [](HODFInfo& r) { r.sectionAngle = 3; }},
        {"rows", [](HODFInfo& r) { r.rows = 1 << 20; }},
        {"resolution", [](HODFInfo& r) { r.resolution = -1; }},
        {"legend place", [](HODFInfo& r) { r.legendPlace = -1; }},
    };
    for (const auto& c : cases) {
        HODFInfo bad = good;
        c.spoil(bad);
        std::string why;
        EXPECT_EQ(d.SetInfo(bad, &why), 0) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        const HODFInfo now = d.GetInfo();
        // A refused record must leave the display's current record exactly as it was.
        EXPECT_EQ(std::memcmp(&now, &good, sizeof good), 0) << c.name;
    }
}

TEST(HODFDisplay, SetDataReadsTheFileAndAddsSectionsOnlyFromTheSameOdf) {
    CubicOdf odf(2.5, Code);
    // Write returns an empty path on failure; the next check stops the test before any step uses a
    // file that was never written.
    const std::string path = odf.Write("hodf_display_a.HODF");
    ASSERT_FALSE(path.empty());
    Messages messages;
    CHODFDisplay d;
    // SetData reads the file itself and stores its path in the record, and AddSectionsFromFile
    // uses that path when none is given.
    ASSERT_EQ(d.SetData(path, kSectionPhi1), 1);
    EXPECT_EQ(d.GetInfo().sectionAngle, kSectionPhi1);
    EXPECT_EQ(d.GetInfo().resolution, 2.5);
    EXPECT_STREQ(d.GetInfo().odf.path, path.c_str());
    ASSERT_EQ(d.AddSectionsFromFile({1}), 1);
    // Section 1 of phi1 at 2.5 degrees is phi1 2.5, and row 4 and column 2 are Phi 10 and phi2 5.
    // The tolerance allows for values rounded when written as text.
    EXPECT_NEAR(d.GetSectionData(1)[4][2], Code(2.5, 10, 5), 1e-3); // as written in the text file

    CubicOdf other(5.0, Code);
    const std::string otherPath = other.Write("hodf_display_b.HODF");
    // Each of the three failing calls returns 0 and posts one message, in the order listed below:
    // another ODF, a missing file, then an unknown file for SetData.
    EXPECT_EQ(d.AddSectionsFromFile({2}, otherPath), 0);
    EXPECT_EQ(d.AddSectionsFromFile({2}, path + ".gone"), 0);
    EXPECT_EQ(d.SetData(otherPath + ".gone", 0), 0);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"ODF sections can only be added from the same ODF file",
                                        "Original ODF file is missing, sections can not be added",
                                        "Unknown ODF file"}));
}

TEST(HODFDisplay, RemovingTheLastSectionIsRefused) {
    CubicOdf odf(5.0, Code);
    CHODFDisplay d;
    // A step of 9 at 5 degrees gives the phi2 indices 0, 9 and 18.
    ASSERT_EQ(d.SetData2(odf.grid.Tree(), kSectionPhi2, 9, odf.info), 1);
    ASSERT_EQ(d.SectionNumbers(), (std::vector<int>{0, 9, 18}));
    Messages messages;
    EXPECT_EQ(d.RemoveSection(9), 1);
    EXPECT_EQ(d.RemoveSection(0), 1);
    // The last section stays: the call returns 0 and posts exactly one message.
    EXPECT_EQ(d.RemoveSection(18), 0);
    EXPECT_EQ(d.SectionNumbers(), (std::vector<int>{18}));
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Can not remove all sections."}));
}

struct Drawn {
    CHODFDisplay d;
    CRecordingDC dc;
};

TEST(HODFDisplay, DrawingRules) {
    // A peak of 4 at phi1 45, Phi 45, plus phi2 / 100, puts the maximum 1 + 4 + 0.9 = 5.9 in the
    // phi2 90 section.
    CubicOdf odf(1.0, [](double p1, double P, double p2) {
        return 1 + 4 * std::exp(-((p1 - 45) * (p1 - 45) + (P - 45) * (P - 45)) / 200.0) + p2 / 100;
    });
    struct Rule {
        const char* rule;
        void (*setup)(HODFInfo&);
        bool (*holds)(const CRecordingDC&, const CHODFDisplay&);
    };
    const Rule rules[] = {
        {"cells: sections then the key, five per row", [](HODFInfo&) {},
         [](const CRecordingDC&, const CHODFDisplay& d) {
             // Seven default sections plus the key make eight cells. With five per row, the sixth
             // cell starts a second row directly under the first.
             const auto& c = d.Cells();
             const int W = d.SectionWidthPixels();
             return c.size() == 8 && c[1].x - c[0].x == W && c[5].x == c[0].x && c[5].y > c[0].y;
         }},
        {"sections keep the aspect of their ranges", [](HODFInfo& r) { r.vTo = 45; },
         [](const CRecordingDC&, const CHODFDisplay& d) {
             // Cutting the vertical range to 0 through 45 halves the height relative to the width,
             // within a pixel of rounding.
             return std::abs(2 * d.SectionHeightPixels() - d.SectionWidthPixels()) <= 1;
         }},
        {"section titles name the angle", [](HODFInfo&) {},
         [](const CRecordingDC& dc, const CHODFDisplay&) {
             return dc.FindText(" = 15") != nullptr && dc.FindText(" = 90") != nullptr;
         }},
        {"no titles", [](HODFInfo& r) { r.titleOn = 0; },
         [](const CRecordingDC& dc, const CHODFDisplay&) {
             return dc.FindText(" = 15") == nullptr;
         }},
        {"ticks label degrees", [](HODFInfo& r) { r.hTicksOn = 1, r.hTickStep = 45; },
         [](const CRecordingDC& dc, const CHODFDisplay&) {
             return dc.FindText("45") != nullptr && dc.FindText("90") != nullptr;
         }},
        {"legend captions", [](HODFInfo&) {},
         [](const CRecordingDC& dc, const CHODFDisplay&) {
             return dc.FindText("Max = 5.9") != nullptr &&
                    dc.FindText("ODF Max. at 90 section") != nullptr;
         }},
        {"contours inside their cells", [](HODFInfo& r) { r.showLegend = 0; },
         [](const CRecordingDC& dc, const CHODFDisplay& d) {
             const auto& cells = d.Cells();
             const int W = d.SectionWidthPixels(), H = d.SectionHeightPixels();
             int contour = 0;
             for (const auto& l : dc.Lines()) {
                 if (l.pen.color == 0)
                     continue;
                 ++contour;
                 bool inside = false;
                 // The last cell is skipped. Each coloured line's first point must lie in one of
                 // the other cells, borders included.
                 for (std::size_t k = 0; k + 1 < cells.size(); ++k)
                     inside |= l.points[0].x >= cells[k].x && l.points[0].x <= cells[k].x + W &&
                               l.points[0].y >= cells[k].y && l.points[0].y <= cells[k].y + H;
                 if (!inside)
                     return false;
             }
             return contour > 0;
         }},
        {"per row larger than the cells", [](HODFInfo& r) { r.sectionsPerRow = 20; },
         [](const CRecordingDC&, const CHODFDisplay& d) {
             // Twenty per row exceeds the eight cells, so every cell stays on the first row.
             return d.Cells().back().y == d.Cells().front().y;
         }},
    };
    for (const auto& rule : rules) {
        CHODFDisplay d;
        // Each rule starts from a fresh display and edits only its own fields, and the edited
        // record must pass SetInfo before drawing.
        ASSERT_EQ(d.SetData2(odf.grid.Tree(), kSectionPhi2, 0, odf.info), 1);
        HODFInfo r = d.GetInfo();
        rule.setup(r);
        ASSERT_EQ(d.SetInfo(r), 1) << rule.rule;
        CRecordingDC dc;
        d.Draw(&dc, {0, 0}, 2, nullptr);
        EXPECT_TRUE(rule.holds(dc, d)) << rule.rule;
        EXPECT_TRUE(dc.StockObjectsSelected()) << rule.rule;
    }
}

TEST(HODFDisplay, ReadoutNamesTheOrientationAndTheNearestValue) {
    struct Case {
        double res;
        const char* position;
        const char* value;
    };
    // The pixel at the centre of the second section (phi2 = 15 at 1 and 5
    // degrees, 15 at 2.5 degrees as well): phi1 45, Phi 45.
    const Case cases[] = {
        {1.0, "45, 45, 15,  (", "2.55"},
        {5.0, "45, 45, 15,  (", "2.55"},
        {2.5, "45.00, 45.00, 15.00,  (", "2.55"},
    };
    // Section index round(15 / res) is 15, 3 and 6 in turn, which is phi2 15 each time. The centre
    // value Code(45, 45, 15) = 2.54545 is shown as 2.55.
    for (const auto& c : cases) {
        CubicOdf odf(c.res, Code);
        CHODFDisplay d;
        ASSERT_EQ(
            d.SetData2(odf.grid.Tree(), kSectionPhi2, static_cast<int>(15 / c.res + 0.5), odf.info),
            1);
        CRecordingDC dc;
        d.Draw(&dc, {0, 0}, 4, nullptr);
        const CPoint cell = d.Cells()[1];
        const CPoint at{cell.x + d.SectionWidthPixels() / 2, cell.y + d.SectionHeightPixels() / 2};
        std::string out[2];
        ASSERT_EQ(d.ReadValuePos(at, out), 1) << c.res;
        EXPECT_EQ(out[0].rfind(c.position, 0), 0u) << out[0];
        EXPECT_EQ(out[1], c.value) << c.res;
        // left and top edges are outside, right and bottom inside
        // (the left edge of a cell is the right edge of the one before it)
        ASSERT_EQ(d.ReadValuePos({cell.x, at.y}, out), 1);
        // At 2.5 degrees the angles are printed with two decimals, so the text searched for
        // differs.
        EXPECT_EQ(out[0].find(c.res == 2.5 ? ", 15.00," : ", 15,"), std::string::npos) << out[0];
        EXPECT_EQ(d.ReadValuePos({cell.x + d.SectionWidthPixels(), cell.y + 1}, out), 1);
    }
}

} // namespace

namespace {

TEST(HODFDisplay, ARecordSetBeforeItsSectionsStillDrawsInsideThem) {
    // The wrong order (record first) must not read past the sections.
    CubicOdf big(2.5, Code);
    CHODFDisplay source;
    ASSERT_EQ(source.SetData2(big.grid.Tree(), kSectionPhi2, 0, big.info), 1);
    CubicOdf small(5.0, Code);
    CHODFDisplay other;
    ASSERT_EQ(other.SetData2(small.grid.Tree(), kSectionPhi2, 0, small.info), 1);

    CHODFDisplay d;
    // The record describes 37 x 37 sections, but the appended section is 19 x 19. After drawing,
    // both ranges end at that section's last index, 18.
    ASSERT_EQ(d.SetInfo(source.GetInfo()), 1); // 37 x 37 ranges
    ASSERT_EQ(d.AppendSection(other.GetSectionData(0), 0, 19, 19), 1);
    CRecordingDC dc;
    d.Draw(&dc, {0, 0}, 2, nullptr);
    EXPECT_EQ(d.GetInfo().hTo, 18);
    EXPECT_EQ(d.GetInfo().vTo, 18);
}

} // namespace
