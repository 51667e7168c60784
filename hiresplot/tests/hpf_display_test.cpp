/*
 * Exercises the high-resolution pole figure display, CHPFDisplay, through its record, its data and
 * its drawing. Each test builds a grid with PoleGrid, hands it to SetData, then reads or replaces
 * the HPFInfo record with GetInfo and SetInfo. The drawing tests draw into a CRecordingDC and
 * inspect the recorded lines and texts alongside GetPlotSquare, GetLegendRect and GetRect. Order
 * matters: data is set before the record, and the geometry getters are read only after Draw.
 * Refused calls must return 0 and leave the earlier record and data untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "hiresplot/hiresplot.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"
#include "platform/recording_dc.h"
#include "plotkit/display_common.h"

namespace {

// A pole figure grid at a resolution, value f(alpha, beta) in degrees.
template <class F> orimath::Grid2<double> PoleGrid(double res, F f) {
    // Get_AB_Range_In_Full_PF_Space fills the alpha and beta point counts for the resolution; at 1
    // degree the tests below expect 91 by 361.
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    orimath::Grid2<double> g(orimath::Extent2{nA, nB});
    // Cell [i][j] holds f at alpha i*res and beta j*res, so the grid's step equals the resolution
    // later handed to SetData.
    for (int i = 0; i < nA; ++i)
        for (int j = 0; j < nB; ++j)
            g[i][j] = f(i * res, j * res);
    return g;
}

TEST(HPFDisplay, RecordDefaultsFollowTheConstructorAndData) {
    CHPFDisplay pf("steel(111).HPF");
    // 1 + 5 cos(alpha), with 0.0174533 converting degrees to radians, peaks at 6 at alpha 0 and
    // falls to 1 at alpha 90; only alpha varies.
    auto g = PoleGrid(1.0, [](double a, double) { return 1.0 + 5.0 * std::cos(a * 0.0174533); });
    ASSERT_EQ(pf.SetData(1.0, g.Tree()), 1);
    const HPFInfo r = pf.GetInfo();
    // The index text comes from the parenthesised part of the constructor's file name, so
    // steel(111) gives {111}.
    EXPECT_STREQ(r.indexText, "{111}");
    EXPECT_EQ(r.resolution, 1.0);
    // Rows and columns follow from the 1 degree resolution alone, since SetData was given no
    // counts.
    EXPECT_EQ(r.rows, 91);
    EXPECT_EQ(r.cols, 361);
    EXPECT_EQ(r.radius, 40.0);
    EXPECT_EQ(r.showLabels, 1);
    EXPECT_EQ(r.fontSize, 12);
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.contourWidth, 0.5);
    EXPECT_EQ(r.showBorder, 1);
    EXPECT_EQ(r.borderWidth, 0.3);
    EXPECT_EQ(r.showAxes, 1);
    EXPECT_EQ(r.axisWidth, 0.3);
    EXPECT_EQ(r.showIndexText, 1);
    EXPECT_EQ(r.showLegend, 1);
    EXPECT_EQ(r.startX, 40);
    EXPECT_EQ(r.startY, 40);
    EXPECT_EQ(r.selected, 1);
    EXPECT_EQ(r.colours[0], RGB(0, 0, 255));
    EXPECT_EQ(r.colours[9], RGB(255, 121, 121));
    // The maximum is the grid's largest value, 1 + 5 cos 0 = 6; with count 5 the levels fill the
    // top five slots 5..9, so slot 5 gets 1.0 and slot 9 gets 5.0.
    EXPECT_DOUBLE_EQ(r.maximum, 6.0);
    // Levels 1.0 .. 5.0 from the maximum 6.
    for (int k = 5; k <= 9; ++k)
        EXPECT_DOUBLE_EQ(r.levels[k], 1.0 + (k - 5)) << k;
    EXPECT_EQ(pf.GetType(), 8);
}

TEST(HPFDisplay, SetDataThenSetInfoKeepsTheSavedLevels) {
    // Reopening a document: data first, record last.
    CHPFDisplay pf("a.HPF");
    // At 2.5 degrees the value rises with both alpha and beta, so no two cells hold the same data.
    auto g = PoleGrid(2.5, [](double a, double b) { return 1 + a / 10 + b / 360; });
    ASSERT_EQ(pf.SetData(2.5, g.Tree()), 1);
    HPFInfo saved = pf.GetInfo();
    // Count 3 uses only the top three slots, so just levels 7 to 9 are changed; the colour change
    // checks that colours survive as well.
    saved.count = 3;
    saved.levels[7] = 1.25, saved.levels[8] = 2.5, saved.levels[9] = 7.75;
    saved.colours[9] = RGB(1, 2, 3);

    // The new display gets the data first, with the saved row and column counts passed explicitly,
    // and only then the record, because SetInfo checks the record against the data already held.
    CHPFDisplay reopened(saved.fileName);
    ASSERT_EQ(reopened.SetData(saved.resolution, g.Tree(), saved.rows, saved.cols), 1);
    ASSERT_EQ(reopened.SetInfo(saved), 1);
    const HPFInfo back = reopened.GetInfo();
    // The comparison is byte for byte over the whole record, so every field, levels and colours
    // included, must come back exactly as saved.
    EXPECT_EQ(std::memcmp(&back, &saved, sizeof saved), 0);
}

TEST(HPFDisplay, OwnsACopyOfItsGrid) {
    CHPFDisplay pf("a.HPF");
    auto g = PoleGrid(5.0, [](double, double) { return 2.0; });
    ASSERT_EQ(pf.SetData(5.0, g.Tree()), 1);
    // Refilling the caller's grid after SetData must not reach the display, and GetData must
    // return a different pointer, so the display holds its own copy.
    g.Fill(9.0);
    EXPECT_EQ(pf.GetData()[3][4], 2.0);
    EXPECT_NE(pf.GetData(), g.Tree());
}

TEST(HPFDisplay, SetDataRefusesGridsThatDoNotFitTheResolution) {
    CHPFDisplay pf("a.HPF");
    auto g = PoleGrid(5.0, [](double, double) { return 2.0; });
    // Each refusal returns 0: a null grid, a zero or NaN resolution, and row and column counts
    // that disagree with what 5 degrees implies.
    EXPECT_EQ(pf.SetData(5.0, nullptr), 0);
    EXPECT_EQ(pf.SetData(0.0, g.Tree()), 0);
    EXPECT_EQ(pf.SetData(NAN, g.Tree()), 0);
    EXPECT_EQ(pf.SetData(5.0, g.Tree(), 19, 72), 0);
    // No refused call leaves partial data behind.
    EXPECT_EQ(pf.GetData(), nullptr);
}

TEST(HPFDisplay, SetInfoRejectsRecordsItCannotDraw) {
    CHPFDisplay pf("a.HPF");
    auto g = PoleGrid(5.0, [](double, double) { return 2.0; });
    ASSERT_EQ(pf.SetData(5.0, g.Tree()), 1);
    // good is the accepted record that each spoiled copy starts from.
    const HPFInfo good = pf.GetInfo();
    struct Case {
        const char* name;
        void (*spoil)(HPFInfo&);
        const char* field;
    };
    // Each case breaks one field and names the text the reason must contain; 'other grid' is a
    // consistent 1 degree shape that disagrees with the 5 degree data already held, so it is
    // blamed on the data.
    const Case cases[] = {
        {"level count", [](HPFInfo& r) { r.count = 11; }, "level count"},
        {"negative count", [](HPFInfo& r) { r.count = -1; }, "level count"},
        {"nan level", [](HPFInfo& r) { r.levels[9] = NAN; }, "level 9"},
        {"radius", [](HPFInfo& r) { r.radius = 0; }, "radius"},
        {"huge radius", [](HPFInfo& r) { r.radius = 1e9; }, "radius"},
        {"contour width", [](HPFInfo& r) { r.contourWidth = -1; }, "contour line width"},
        {"font size", [](HPFInfo& r) { r.fontSize = 5000; }, "font size"},
        {"empty font", [](HPFInfo& r) { r.fontName[0] = 0; }, "font"},
        {"legend place", [](HPFInfo& r) { r.legendPlace = 12; }, "legend place"},
        {"start far off the page", [](HPFInfo& r) { r.startX = 2000000000; }, "start x"},
        {"rows", [](HPFInfo& r) { r.rows = 1000000; }, "grid"},
        {"resolution", [](HPFInfo& r) { r.resolution = 0; }, "resolution"},
        {"other grid", [](HPFInfo& r) { r.resolution = 1, r.rows = 91, r.cols = 361; }, "data"},
    };
    for (const auto& c : cases) {
        HPFInfo bad = good;
        c.spoil(bad);
        std::string why;
        EXPECT_EQ(pf.SetInfo(bad, &why), 0) << c.name;
        EXPECT_NE(why.find(c.field), std::string::npos) << c.name << ": " << why;
        const HPFInfo now = pf.GetInfo();
        // A refused record must leave the stored record byte for byte as it was.
        EXPECT_EQ(std::memcmp(&now, &good, sizeof good), 0) << c.name;
    }
}

TEST(HPFDisplay, SetInfoTerminatesTextFields) {
    CHPFDisplay pf("a.HPF");
    // No data has been set here, yet SetInfo is still expected to accept the record.
    HPFInfo r = pf.GetInfo();
    std::memset(r.fileName, 'x', sizeof r.fileName);
    std::memset(r.indexText, 'y', sizeof r.indexText);
    ASSERT_EQ(pf.SetInfo(r), 1);
    // Filled with no terminator, each text field comes back cut to its size minus one, leaving the
    // last byte for the terminator.
    EXPECT_EQ(std::strlen(pf.GetInfo().fileName), sizeof r.fileName - 1);
    EXPECT_EQ(std::strlen(pf.GetInfo().indexText), sizeof r.indexText - 1);
}

TEST(HPFDisplay, MagneticMapsHideTheIndexText) {
    CHPFDisplay pf("energy(100).MGE");
    HPFInfo r = pf.GetInfo();
    // ClearForMagneticMap adjusts the record so that Draw leaves out the {100} that the file name
    // would supply.
    hiresplot::ClearForMagneticMap(r);
    ASSERT_EQ(pf.SetInfo(r), 1);
    CRecordingDC dc;
    pf.Draw(&dc, {0, 0}, 1, nullptr);
    EXPECT_EQ(dc.FindText("{100}"), nullptr);
}

// One drawing rule per row: what Draw must (or must not) produce.
struct DrawRule {
    // Printed with a failed expectation; the name 'black and white' also switches the display to
    // black and white in the loop below.
    const char* rule;
    // Changes the record before it goes to SetInfo.
    void (*setup)(HPFInfo&);
    // Judges the recording and the display's geometry after Draw.
    bool (*holds)(const CRecordingDC&, const CHPFDisplay&);
};

bool HasText(const CRecordingDC& dc, const char* t) {
    return dc.FindText(t) != nullptr;
}
// Counts recorded lines whose pen has exactly colour c.
int ColouredLines(const CRecordingDC& dc, COLORREF c) {
    int n = 0;
    for (const auto& r : dc.Lines())
        if (r.pen.color == c)
            ++n;
    return n;
}

TEST(HPFDisplay, DrawingRules) {
    const DrawRule rules[] = {
        {"labels SD and TD shown", [](HPFInfo&) {},
         [](const CRecordingDC& dc, const CHPFDisplay&) {
             return HasText(dc, "SD") && HasText(dc, "TD");
         }},
        {"labels hidden", [](HPFInfo& r) { r.showLabels = 0; },
         [](const CRecordingDC& dc, const CHPFDisplay&) {
             return !HasText(dc, "SD") && !HasText(dc, "TD");
         }},
        {"index text at the lower left", [](HPFInfo&) {},
         [](const CRecordingDC& dc, const CHPFDisplay& pf) {
             const DrawRecord* t = dc.FindText("{111}");
             // The text's first point must share its x with the plot square's left edge.
             return t && t->points[0].x == pf.GetPlotSquare().left;
         }},
        {"index text hidden", [](HPFInfo& r) { r.showIndexText = 0; },
         [](const CRecordingDC& dc, const CHPFDisplay&) { return !HasText(dc, "{111}"); }},
        {"record colours, not the argument", [](HPFInfo& r) { r.colours[9] = RGB(9, 8, 7); },
         [](const CRecordingDC& dc, const CHPFDisplay&) {
             // Draw is handed ten RGB(1, 1, 1) colours, yet only the record's colour 9 may appear,
             // so the record wins over the argument.
             return ColouredLines(dc, RGB(9, 8, 7)) > 0 && ColouredLines(dc, RGB(1, 1, 1)) == 0;
         }},
        {"count 3 draws levels 7..9 only", [](HPFInfo& r) { r.count = 3; },
         [](const CRecordingDC& dc, const CHPFDisplay& pf) {
             // InfoRef is not const, hence the cast; it returns the record whose colours this
             // display drew with.
             const HPFInfo& i = const_cast<CHPFDisplay&>(pf).InfoRef();
             // levels 5 and 6 (colours 5, 6) neither contoured nor in the legend
             return ColouredLines(dc, i.colours[6]) == 0 && ColouredLines(dc, i.colours[8]) > 0;
         }},
        {"black and white", [](HPFInfo&) {},
         [](const CRecordingDC& dc, const CHPFDisplay&) {
             // With bBlackWhite set, every recorded line must use pen colour 0.
             for (const auto& r : dc.Lines())
                 if (r.pen.color != 0)
                     return false;
             return true;
         }},
        {"square side from the radius", [](HPFInfo& r) { r.radius = 20; },
         [](const CRecordingDC&, const CHPFDisplay& pf) {
             const RECT q = pf.GetPlotSquare();
             // With origin {0, 0} and scale 2, startX 30 puts the left edge at 60, and the side is
             // twice the radius 20 converted by MmToPixels at scale 2.
             return q.left == 30 * 2 && q.right - q.left == 2 * plotkit::MmToPixels(2, 20.0);
         }},
        {"legend right of the figure", [](HPFInfo&) {},
         [](const CRecordingDC& dc, const CHPFDisplay& pf) {
             // Max = 6.0 prints the grid's maximum, 1 + 5 cos 0.
             return HasText(dc, "Max = 6.0") && pf.GetLegendRect().left > pf.GetPlotSquare().right;
         }},
        {"legend hidden", [](HPFInfo& r) { r.showLegend = 0; },
         [](const CRecordingDC& dc, const CHPFDisplay&) { return !HasText(dc, "Max = 6.0"); }},
        {"selection marks grow the rectangle", [](HPFInfo& r) { r.showLegend = 0; },
         [](const CRecordingDC&, const CHPFDisplay& pf) {
             RECT r = const_cast<CHPFDisplay&>(pf).GetRect();
             // Selection is on by default, and with the legend hidden only the selection marks can
             // push the bounding rectangle 4 pixels past the square's right and bottom edges.
             return r.right == pf.GetPlotSquare().right + 4 &&
                    r.bottom == pf.GetPlotSquare().bottom + 4;
         }},
    };
    // One grid serves every rule, but each rule gets a fresh display so no setting carries over
    // between rules.
    auto g = PoleGrid(1.0, [](double a, double) { return 1.0 + 5.0 * std::cos(a * 0.0174533); });
    for (const auto& rule : rules) {
        CHPFDisplay pf("steel(111).HPF");
        ASSERT_EQ(pf.SetData(1.0, g.Tree()), 1);
        HPFInfo r = pf.GetInfo();
        // Start 30, 30 replaces the default 40, 40; the square-side rule depends on it.
        r.startX = 30;
        r.startY = 30;
        rule.setup(r);
        ASSERT_EQ(pf.SetInfo(r), 1) << rule.rule;
        if (std::string(rule.rule) == "black and white") {
            // Black and white is a public member rather than a record field, so it is set after
            // SetInfo.
            pf.bBlackWhite = 1;
        }
        CRecordingDC dc;
        const COLORREF other[10] = {RGB(1, 1, 1), RGB(1, 1, 1), RGB(1, 1, 1), RGB(1, 1, 1),
                                    RGB(1, 1, 1), RGB(1, 1, 1), RGB(1, 1, 1), RGB(1, 1, 1),
                                    RGB(1, 1, 1), RGB(1, 1, 1)};
        // Scale 2 at origin {0, 0}; other supplies colours that the record must override.
        pf.Draw(&dc, {0, 0}, 2, other);
        EXPECT_TRUE(rule.holds(dc, pf)) << rule.rule;
        // After every rule, Draw must leave stock objects selected in the device context.
        EXPECT_TRUE(dc.StockObjectsSelected()) << rule.rule;
    }
}

TEST(HPFDisplay, ReadoutAtTheGridResolution) {
    CHPFDisplay pf("a.HPF");
    // value = alpha + beta / 1000 on a 1 degree grid
    auto g = PoleGrid(1.0, [](double a, double b) { return a + b / 1000.0; });
    ASSERT_EQ(pf.SetData(1.0, g.Tree()), 1);
    CRecordingDC dc;
    // Draw lays out the plot square that the readout maps positions against, so it must come
    // first.
    pf.Draw(&dc, {0, 0}, 4, nullptr);
    const RECT q = pf.GetPlotSquare();
    // Centre and radius of the projected circle, in pixels.
    const int cx = (q.left + q.right) / 2, cy = (q.top + q.bottom) / 2, R = (q.right - q.left) / 2;
    std::string out[2];
    // The centre is alpha 0, beta 0, whose value is 0 + 0/1000.
    ASSERT_EQ(pf.ReadValuePos({cx, cy}, out), 1);
    EXPECT_EQ(out[0], "(0, 0)");
    EXPECT_EQ(out[1], "0.000");
    // alpha 60 on the left (beta 90): radius R tan 30
    const int x = cx - static_cast<int>(std::lround(R * std::tan(30 * 0.0174533)));
    ASSERT_EQ(pf.ReadValuePos({x, cy}, out), 1);
    EXPECT_EQ(out[0], "(60, 90)");
    EXPECT_EQ(out[1], "60.090");
    // Two pixels right of the square no grid point applies, so the readout returns 0.
    EXPECT_EQ(pf.ReadValuePos({q.right + 2, cy}, out), 0);
}

} // namespace
