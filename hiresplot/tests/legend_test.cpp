/*
 * Checks the legend that the pole figure display draws beside itself. kPlaces pairs each of the
 * twelve place codes with its name and a rule relating the legend rectangle to the plot square and
 * a gap. The first test draws once per place and checks that rule, that the bounding rectangle
 * holds the legend, and whether the legend is laid out as a row or a column. The second test
 * varies the level count and checks which level texts land in the legend, each with a line sample
 * in its colour. It also checks that the legend grows taller as levels are added.
 */
#include <gtest/gtest.h>

#include <string>

#include "hiresplot/hiresplot.h"
#include "platform/recording_dc.h"
#include "plotkit/display_common.h"
#include "test_support.h"

namespace {

using namespace hiresplot;

// Where each of the twelve places puts the legend against the figure's
// rectangle f (g: the gap).
struct PlaceRule {
    int place;
    const char* name;
    // l is the legend, f the plot square and g the gap in pixels.
    bool (*holds)(const RECT& l, const RECT& f, int g);
};

const PlaceRule kPlaces[] = {
    {kLegendTopRight, "Top right",
     [](const RECT& l, const RECT& f, int g) {
         return l.right == f.right && l.bottom == f.top - g;
     }},
    {kLegendTopCenter, "Top center",
     [](const RECT& l, const RECT& f, int g) {
         // Centring compares sums of edges, so the allowed difference of 1 absorbs odd widths
         // without dividing.
         return std::abs((l.left + l.right) - (f.left + f.right)) <= 1 && l.bottom == f.top - g;
     }},
    {kLegendTopLeft, "Top left",
     [](const RECT& l, const RECT& f, int g) { return l.left == f.left && l.bottom == f.top - g; }},
    {kLegendBottomRight, "Bottom right",
     [](const RECT& l, const RECT& f, int g) {
         return l.right == f.right && l.top == f.bottom + g;
     }},
    {kLegendBottomCenter, "Bottom center",
     [](const RECT& l, const RECT& f, int g) {
         return std::abs((l.left + l.right) - (f.left + f.right)) <= 1 && l.top == f.bottom + g;
     }},
    {kLegendBottomLeft, "Bottom left",
     [](const RECT& l, const RECT& f, int g) { return l.left == f.left && l.top == f.bottom + g; }},
    {kLegendLeftBottom, "Left bottom",
     [](const RECT& l, const RECT& f, int g) {
         // Beside the figure the legend's near edge is one gap away and its other edge lines up
         // with the figure's.
         return l.right == f.left - g && l.bottom == f.bottom;
     }},
    {kLegendLeftCenter, "Left center",
     [](const RECT& l, const RECT& f, int g) {
         return l.right == f.left - g && std::abs((l.top + l.bottom) - (f.top + f.bottom)) <= 1;
     }},
    {kLegendLeftTop, "Left top",
     [](const RECT& l, const RECT& f, int g) { return l.right == f.left - g && l.top == f.top; }},
    {kLegendRightBottom, "Right bottom",
     [](const RECT& l, const RECT& f, int g) {
         return l.left == f.right + g && l.bottom == f.bottom;
     }},
    {kLegendRightCenter, "Right center",
     [](const RECT& l, const RECT& f, int g) {
         return l.left == f.right + g && std::abs((l.top + l.bottom) - (f.top + f.bottom)) <= 1;
     }},
    {kLegendRightTop, "Right top",
     [](const RECT& l, const RECT& f, int g) { return l.left == f.right + g && l.top == f.top; }},
};

TEST(BuiltInLegend, TwelvePlacesAroundThePoleFigure) {
    // 1 + alpha/10 rises to 10 at alpha 90.
    auto g = hirestest::PoleGrid(5.0, [](double a, double) { return 1 + a / 10; });
    for (const auto& p : kPlaces) {
        // Each code must also map to its printed name.
        EXPECT_STREQ(LegendPlaceName(p.place), p.name);
        CHPFDisplay pf("a(100).HPF");
        ASSERT_EQ(pf.SetData(5.0, g.Tree()), 1);
        HPFInfo r = pf.GetInfo();
        r.showLabels = 0;
        r.selected = 0;
        r.legendPlace = p.place;
        ASSERT_EQ(pf.SetInfo(r), 1);
        CRecordingDC dc;
        const int scale = 3;
        pf.Draw(&dc, {0, 0}, scale, nullptr);
        const RECT l = pf.GetLegendRect();
        const RECT f = pf.GetPlotSquare();
        // The gap is 3 converted by MmToPixels at the drawing's scale of 3.
        EXPECT_TRUE(p.holds(l, f, plotkit::MmToPixels(scale, 3.0))) << p.name;
        // The bounding rectangle holds the legend.
        const RECT b = pf.GetRect();
        EXPECT_TRUE(b.left <= l.left && b.top <= l.top && b.right >= l.right &&
                    b.bottom >= l.bottom)
            << p.name;
        // Row layout above and below, column layout beside.
        const bool row = p.place <= kLegendBottomLeft;
        EXPECT_EQ(row, l.right - l.left > l.bottom - l.top) << p.name;
    }
}

TEST(BuiltInLegend, ShowsTheLevelsInUseInTheirColoursAndGrowsWithThem) {
    auto g = hirestest::PoleGrid(5.0, [](double a, double) { return 1 + a / 10; });
    int previousHeight = 0;
    for (int count : {1, 3, 5, 10}) {
        CHPFDisplay pf("a.HPF");
        ASSERT_EQ(pf.SetData(5.0, g.Tree()), 1);
        HPFInfo r = pf.GetInfo();
        r.count = count;
        for (int k = 0; k < 10; ++k)
            r.levels[k] = 0.25 * (k + 1);
        ASSERT_EQ(pf.SetInfo(r), 1);
        CRecordingDC dc;
        pf.Draw(&dc, {0, 0}, 2, nullptr);
        const RECT l = pf.GetLegendRect();
        int texts = 0;
        for (int k = 0; k < 10; ++k) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.2f", r.levels[k]);
            const DrawRecord* t = dc.FindText(buf);
            const bool inLegend = t && t->points[0].x >= l.left && t->points[0].y >= l.top;
            // Only the top count slots are in use, so with count 3 just levels 7, 8 and 9 appear
            // inside the legend.
            EXPECT_EQ(inLegend, k >= 10 - count) << count << " " << k;
            texts += inLegend;
            // the line sample before it in the level's colour
            if (inLegend) {
                bool sample = false;
                for (const auto& line : dc.Lines())
                    sample |= line.pen.color == r.colours[k] && line.points[0].y >= l.top &&
                              line.points[0].y <= l.bottom && line.points[0].x >= l.left &&
                              line.points[1].x < t->points[0].x;
                EXPECT_TRUE(sample) << count << " " << k;
            }
        }
        EXPECT_EQ(texts, count);
        // Each larger count must make the legend strictly taller than the one before.
        EXPECT_GT(l.bottom - l.top, previousHeight);
        previousHeight = l.bottom - l.top;
    }
}

} // namespace
