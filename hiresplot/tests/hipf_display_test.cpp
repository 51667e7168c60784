/*
 * Tests the inverse pole figure display: the byte layout of its record, building from a file
 * description, the form drawn for each crystal type and form, position readout in the triangle,
 * and reopening a saved record. A table of drawing rules is also checked on a recording device
 * context. Each test constructs a display, gives it a pole grid from test_support through SetData,
 * and then draws it or reads from it. The reopen test follows a document's order: construct, call
 * SetData with the saved grid size, then call SetInfo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "dataformats/inversepf.h"
#include "hiresplot/hiresplot.h"
#include "platform/recording_dc.h"
#include "test_support.h"

namespace {

using hirestest::PoleGrid;
const double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

TEST(HIPFDisplay, ConstructorFieldsAtTheirOffsets) {
    const double m[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    CHIPFDisplay ipf(2.5, 1, 35, 90, m);
    const HIPFInfo r = ipf.GetInfo();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
    // Copies the bytes at an offset into a value of the argument's type, so the argument chooses
    // the width read (double, int or unsigned). memcpy avoids a misaligned or type-punned read.
    auto at = [&](std::size_t offset, auto value) {
        decltype(value) v;
        std::memcpy(&v, bytes + offset, sizeof v);
        return v;
    };
    // Each field is pinned to its byte offset in the record, so moving or resizing a field breaks
    // these checks.
    EXPECT_EQ(at(0, 0.0), 2.5);
    EXPECT_EQ(at(8, 0), 1);
    EXPECT_EQ(at(12, 0), 35);
    EXPECT_EQ(at(16, 0), 90);
    EXPECT_EQ(at(24 + 5 * 8, 0.0), 6.0);
    EXPECT_EQ(at(96, 0), 37);
    EXPECT_EQ(at(100, 0), 145);
    EXPECT_EQ(at(104, 0), 1);
    EXPECT_EQ(at(112, 0.0), 60.0);
    EXPECT_EQ(at(120, 0.0), 70.0);
    EXPECT_EQ(at(128, 0), 1);
    EXPECT_EQ(at(132, 0), 12);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 136), "Arial");
    EXPECT_EQ(at(168, 0), 5);
    EXPECT_EQ(at(176, 0.0), 0.5);
    EXPECT_EQ(at(184, 0u), RGB(0, 0, 255));
    EXPECT_EQ(at(224, 0.0), 0.0);
    EXPECT_EQ(at(320, 0), 1);
    EXPECT_EQ(at(328, 0.0), 0.3);
    EXPECT_EQ(at(340, 0), 1);
    EXPECT_EQ(at(344, 0.0), 0.3);
    EXPECT_EQ(at(460, 0), 40);
    EXPECT_EQ(at(464, 0), 40);
    EXPECT_EQ(at(468, 0), 1);
    EXPECT_EQ(ipf.GetType(), 9);
}

TEST(HIPFDisplay, BuiltFromAFileDescription) {
    IPFFileInfo f;
    f.resolution = 1.0;
    f.crystalType = 2;
    f.angle1 = 34.6;
    f.angle2 = 90.2;
    f.directions[2][2] = 1;
    f.lattice[0] = 1, f.lattice[1] = 1, f.lattice[2] = 1.6;
    f.lattice[3] = f.lattice[4] = f.lattice[5] = 90;
    std::unique_ptr<CHIPFDisplay> ipf(CHIPFDisplay::FromFileInfo(f));
    const HIPFInfo r = ipf->GetInfo();
    EXPECT_EQ(r.resolution, 1.0);
    EXPECT_EQ(r.crystalType, 2);
    // The file's angles 34.6 and 90.2 come back as 35 and 90, the nearest whole degrees.
    EXPECT_EQ(r.angle1, 35);
    EXPECT_EQ(r.angle2, 90);
    EXPECT_EQ(r.directions[2][2], 1.0);
    EXPECT_EQ(r.lattice[2], 1.6);
    EXPECT_EQ(r.rows, 91);
}

TEST(HIPFDisplay, FormFollowsTheRecordAndTheCrystal) {
    struct Case {
        int crystal, form;
        CHIPFDisplay::Form drawn;
    };
    // Form 0 draws the complete figure for crystals 0 and 1. Form 1 draws a triangle for crystal
    // 0, a sector for crystals 1 and 3, and the complete figure for crystal 6.
    const Case cases[] = {
        {0, 1, CHIPFDisplay::Form::Triangle}, {0, 0, CHIPFDisplay::Form::Complete},
        {1, 1, CHIPFDisplay::Form::Sector},   {3, 1, CHIPFDisplay::Form::Sector},
        {6, 1, CHIPFDisplay::Form::Complete}, {1, 0, CHIPFDisplay::Form::Complete},
    };
    // Each case also draws with data, checking that lines appear and that stock objects are
    // selected again afterwards.
    for (const auto& c : cases) {
        CHIPFDisplay ipf(5.0, c.crystal, 0, 0, kAxes);
        ipf.InfoRef().form = c.form;
        EXPECT_EQ(ipf.DrawnForm(), c.drawn) << c.crystal << " " << c.form;
        auto g = PoleGrid(5.0, [](double a, double) { return 1 + a / 30; });
        ASSERT_EQ(ipf.SetData(g.Tree()), 1);
        CRecordingDC dc;
        ipf.Draw(&dc, {0, 0}, 2, nullptr);
        EXPECT_TRUE(dc.StockObjectsSelected());
        EXPECT_FALSE(dc.Lines().empty());
    }
}

TEST(HIPFDisplay, TriangleReadout) {
    CHIPFDisplay ipf(1.0, 0, 0, 0, kAxes);
    // The whole-number part of each value equals the first grid angle, so the 45. checked below
    // identifies where the readout landed.
    auto g = PoleGrid(1.0, [](double a, double b) { return a + b / 1000; });
    ASSERT_EQ(ipf.SetData(g.Tree()), 1);
    CRecordingDC dc;
    ipf.Draw(&dc, {0, 0}, 4, nullptr);
    ASSERT_EQ(ipf.DrawnForm(), CHIPFDisplay::Form::Triangle);
    std::string out[2];
    const CPoint origin = ipf.Corner(0);
    // One pixel right of the origin corner lies inside the triangle and reads the [0, 0, 1]
    // direction.
    ASSERT_EQ(ipf.ReadValuePos({origin.x + 1, origin.y}, out), 1);
    EXPECT_EQ(out[0], "[0, 0, 1]");
    // The right corner lies 45 degrees from the origin corner.
    const CPoint right = ipf.Corner(1);
    ASSERT_EQ(ipf.ReadValuePos({right.x - 1, right.y}, out), 1);
    EXPECT_EQ(out[1].substr(0, 3), "45.");
    // Outside the triangle: below the origin corner, beyond the arc.
    EXPECT_EQ(ipf.ReadValuePos({origin.x + 5, origin.y + 5}, out), 0);
    EXPECT_EQ(ipf.ReadValuePos({right.x + 5, right.y - 1}, out), 0);
}

TEST(HIPFDisplay, SetDataThenSetInfoKeepsLevelsAndRejectsBadRecords) {
    CHIPFDisplay ipf(2.5, 0, 0, 0, kAxes);
    auto g = PoleGrid(2.5, [](double a, double) { return 1 + a / 10; });
    ASSERT_EQ(ipf.SetData(g.Tree()), 1);
    HIPFInfo saved = ipf.GetInfo();
    saved.count = 4;
    saved.levels[6] = 0.5;
    CHIPFDisplay reopened(saved.resolution, saved.crystalType, saved.angle1, saved.angle2,
                          saved.directions);
    ASSERT_EQ(reopened.SetData(g.Tree(), saved.rows, saved.cols), 1);
    ASSERT_EQ(reopened.SetInfo(saved), 1);
    double levels[10];
    int count = 0;
    double width = 0;
    reopened.GetContourInfo(levels, count, width);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(levels[6], 0.5);
    EXPECT_EQ(width, 0.5);

    // The unary + turns each captureless lambda into a plain function pointer. The braced list
    // then has one element type, which the range-for can deduce.
    for (auto spoil :
         {+[](HIPFInfo& r) { r.crystalType = 7; }, +[](HIPFInfo& r) { r.form = 2; },
          +[](HIPFInfo& r) { r.cols = 10; }, +[](HIPFInfo& r) { r.radius = NAN; },
          +[](HIPFInfo& r) { r.lattice[0] = 0; }, +[](HIPFInfo& r) { r.triangleSize = 0; }}) {
        HIPFInfo bad = saved;
        spoil(bad);
        std::string why;
        // Each case spoils one field of a record that passed, so a refusal with a non-empty reason
        // ties to that field.
        EXPECT_EQ(reopened.SetInfo(bad, &why), 0);
        EXPECT_FALSE(why.empty());
    }
}

} // namespace

namespace {

// True when FindText finds t among the recorded text output.
bool Has(const CRecordingDC& dc, const char* t) {
    return dc.FindText(t) != nullptr;
}

TEST(HIPFDisplay, DrawingRules) {
    struct Rule {
        const char* rule;
        int crystal;
        int form;
        bool (*holds)(const CRecordingDC&, const CHIPFDisplay&);
    };
    // Each rule gives a crystal type, a form and a predicate over the recorded drawing and the
    // display; the loop below draws once per rule.
    const Rule rules[] = {
        {"triangle corners labelled", 0, 1,
         [](const CRecordingDC& dc, const CHIPFDisplay&) {
             return Has(dc, "[001]") && Has(dc, "[101]") && Has(dc, "[111]");
         }},
        {"triangle edge arc from [101] to [111]", 0, 1,
         [](const CRecordingDC& dc, const CHIPFDisplay& d) {
             const auto arcs = dc.OfKind(DrawRecord::Kind::Arc);
             return arcs.size() == 1 && arcs[0].points[0] == d.Corner(1) &&
                    arcs[0].points[1] == d.Corner(2);
         }},
        {"triangle contours stay inside it", 0, 1,
         [](const CRecordingDC& dc, const CHIPFDisplay& d) {
             const CPoint o = d.Corner(0);
             const double R = d.ProjectionRadius();
             int contour = 0;
             for (const auto& l : dc.Lines()) {
                 // Black lines and lines wider than 8 are skipped, leaving the coloured lines that
                 // are counted as contours.
                 if (l.pen.color == 0 || l.pen.width > 2 * 4)
                     continue;
                 const RECT legend = d.GetLegendRect();
                 for (const CPoint& p : l.points) {
                     if (p.x >= legend.left && p.x <= legend.right && p.y >= legend.top &&
                         p.y <= legend.bottom)
                         continue; // the legend's line samples
                     // A point fails if it lies more than a pixel below the origin corner, or left
                     // of the 45 degree edge rising from the origin. It also fails if it is
                     // farther than sqrt(2) R from the point R to the left of the origin. Each
                     // bound allows about 1.5 pixels of slack.
                     if (p.y > o.y + 1 || p.x - o.x < (o.y - p.y) - 1.5 ||
                         std::hypot(p.x - (o.x - R), p.y - o.y) > std::sqrt(2.0) * R + 1.5)
                         return false;
                 }
                 ++contour;
             }
             return contour > 0;
         }},
        {"complete form names the directions", 0, 0,
         [](const CRecordingDC& dc, const CHIPFDisplay&) {
             return Has(dc, "X = [1 0 0]") && Has(dc, "Y = [0 1 0]") &&
                    Has(dc, "Center =  [0 0 1]") && Has(dc, "X") && Has(dc, "Y");
         }},
        {"hexagonal sector bounded by an arc", 1, 1,
         [](const CRecordingDC& dc, const CHIPFDisplay&) {
             return dc.OfKind(DrawRecord::Kind::Arc).size() == 1;
         }},
        {"legend caption with the maximum", 3, 1,
         [](const CRecordingDC& dc, const CHIPFDisplay&) { return Has(dc, "Max = 4.0"); }},
    };
    const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // A ring of high values 30 degrees from the crystal z axis.
    auto g =
        PoleGrid(1.0, [](double a, double) { return 1 + 3 * std::exp(-(a - 30) * (a - 30) / 50); });
    for (const auto& rule : rules) {
        CHIPFDisplay ipf(1.0, rule.crystal, 0, 0, axes);
        ASSERT_EQ(ipf.SetData(g.Tree()), 1);
        HIPFInfo r = ipf.GetInfo();
        r.form = rule.form;
        // A non-zero start moves the figure away from the page corner, so the predicates are
        // checked on shifted coordinates.
        r.startX = r.startY = 60;
        ASSERT_EQ(ipf.SetInfo(r), 1);
        CRecordingDC dc;
        ipf.Draw(&dc, {0, 0}, 4, nullptr);
        EXPECT_TRUE(rule.holds(dc, ipf)) << rule.rule;
        EXPECT_TRUE(dc.StockObjectsSelected()) << rule.rule;
    }
}

} // namespace
