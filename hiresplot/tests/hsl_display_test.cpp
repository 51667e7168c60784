/*
 * Exercises CHSLDisplay, the line chart, whose lines come either from caller-supplied values
 * through AppendLine or from an ODF file through AddDataset. Each line carries an HSLControl with
 * its count, step and style. The tests add lines and read them back through Line. They check the
 * HSLChartInfo record that GetInfo derives from the lines and that SetInfo validates. They also
 * draw into a CRecordingDC to inspect segments, texts and the legend, and map pixel positions back
 * to values with ReadValuePos. Refused calls must return 0 or a status code and add no line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "hiresplot/hiresplot.h"
#include "platform/message_sink.h"
#include "platform/recording_dc.h"
#include "test_support.h"

namespace {

using hirestest::CubicOdf;

// Builds a control for a line of plain numbers; the x step is held in thousandths, so 2.5 becomes
// 2500.
HSLControl Numbers(int count, double xStep = 10) {
    HSLControl c{};
    c.source = kHSLNumbers;
    c.pointCount = count;
    c.xStepMilli = static_cast<int>(xStep * 1000);
    return c;
}

TEST(HSLDisplay, AppendLineCarriesItsCountAndGetsItsStyle) {
    CHSLDisplay chart(kHSLNumbers);
    const double a[3] = {1, 2, 3}, b[5] = {5, 4, 3, 2, 1};
    ASSERT_EQ(chart.AppendLine(a, Numbers(3)), 1);
    ASSERT_EQ(chart.AppendLine(b, Numbers(5, 2.5)), 1);
    ASSERT_EQ(chart.LineCount(), 2);
    EXPECT_EQ(chart.Line(0).Count(), 3);
    EXPECT_EQ(chart.Line(1).Count(), 5);
    // Five points 2.5 apart, so point 4 sits at x = 4 * 2.5 = 10.
    EXPECT_EQ(chart.Line(1).X(4), 10.0);
    // Each appended line gets its own colour and mark.
    EXPECT_NE(chart.Line(0).Control().colour, chart.Line(1).Control().colour);
    EXPECT_NE(chart.Line(0).Control().markType, chart.Line(1).Control().markType);
    // The legend numbers lines from 1.
    EXPECT_EQ(chart.Line(1).Legend(), "2. Line");
    EXPECT_EQ(chart.GetType(), 5);
    // Axes follow the data: x 0..20, y from 0 to above 5.
    const HSLChartInfo r = chart.GetInfo();
    // x spans the longest line, 3 points 10 apart giving 0 to 20, while y starts at 0 and must end
    // above the largest value 5.
    EXPECT_EQ(r.xFrom, 0.0);
    EXPECT_EQ(r.xTo, 20.0);
    EXPECT_EQ(r.yFrom, 0.0);
    EXPECT_GE(r.yTo, 5.25);
    EXPECT_EQ(r.lineCount, 2);

    const double bad[1] = {NAN};
    // A NaN value, a zero count and a zero x step are each refused, and none of them adds a line.
    EXPECT_EQ(chart.AppendLine(bad, Numbers(1)), 0);
    EXPECT_EQ(chart.AppendLine(a, Numbers(0)), 0);
    EXPECT_EQ(chart.AppendLine(a, Numbers(3, 0)), 0);
    EXPECT_EQ(chart.LineCount(), 2);
}

TEST(HSLDisplay, FibreLinesFromAnOdfFile) {
    CubicOdf odf(5.0,
                 [](double p1, double P, double p2) { return 1 + p1 / 100 + P / 10 + p2 * 10; });
    const std::string path = odf.Write("hsl_fibre.HODF");
    ASSERT_FALSE(path.empty());
    CHSLDisplay alpha(kHSLAlphaFibre);
    ASSERT_EQ(alpha.AddDataset(path, 0, 45), kHSLAdded);
    const CHSL_Line& line = alpha.Line(0);
    // The alpha fibre at phi1 0, phi2 45 runs over Phi 0 to 90 at 5 degrees, which is 19 points.
    EXPECT_EQ(line.Count(), 19); // Phi 0..90
    // Point 6 is Phi 30: 1 + 0/100 + 30/10 + 45*10.
    EXPECT_DOUBLE_EQ(line.Values()[6], 1 + 0 + 3.0 + 450);
    EXPECT_EQ(line.Legend(), "1. j1 = 0, j2 = 45");
    // The x step follows the file's 5 degree resolution.
    EXPECT_EQ(line.Control().xStepMilli, 5000);

    // A constant outside the file's reduced region is folded back into it:
    // phi1 = 180 is phi1 = 0 under the sample symmetry.
    ASSERT_EQ(alpha.AddDataset(path, 180, 45), kHSLAdded);
    // Every value of the folded line must equal the phi1 = 0 line.
    for (int i = 0; i < 19; ++i)
        EXPECT_DOUBLE_EQ(alpha.Line(1).Values()[i], line.Values()[i]) << i;

    CHSLDisplay gamma(kHSLGammaFibre);
    ASSERT_EQ(gamma.AddDataset(path, 55, 45), kHSLAdded);
    EXPECT_EQ(gamma.Line(0).Legend(), "1. F = 55, j2 = 45");
    // The gamma line varies phi1 at Phi 55, so point 2 is phi1 10, giving 1 + 0.1 + 5.5 + 450.
    EXPECT_DOUBLE_EQ(gamma.Line(0).Values()[2], 1 + 0.1 + 5.5 + 450);

    CHSLDisplay phi2(kHSLOdfPhi2);
    ASSERT_EQ(phi2.AddDataset(path, 30, 20), kHSLAdded);
    EXPECT_EQ(phi2.Line(0).Legend(), "1. F = 30, j1 = 20");

    // phi2 400 is out of range, a missing file is the wrong source, and a numbers chart cannot
    // take an ODF line; none adds a line, so two remain.
    EXPECT_EQ(alpha.AddDataset(path, 0, 400), kHSLOutOfRange);
    EXPECT_EQ(alpha.AddDataset(path + ".gone", 0, 45), kHSLWrongSource);
    CHSLDisplay numbers(kHSLNumbers);
    EXPECT_EQ(numbers.AddDataset(path, 0, 45), kHSLBadKind);
    EXPECT_EQ(alpha.LineCount(), 2);
}

TEST(HSLDisplay, IdealOrientationsAlongCubicOdfLines) {
    // A constant ODF, so only where the line runs decides the labels.
    CubicOdf odf(5.0, [](double, double, double) { return 1.0; });
    const std::string path = odf.Write("hsl_labels.HODF");
    CHSLDisplay chart(kHSLAlphaFibre);
    ASSERT_EQ(chart.AddDataset(path, 0, 45), kHSLAdded);
    const auto labels = chart.SpecialLabels(0);
    // Along phi1 = 0, phi2 = 45: {001}<110> at Phi 0, {111}<110> near 55,
    // {110}<110> at 90.
    ASSERT_FALSE(labels.empty());
    // Labels are ordered along x, from Phi 0 to Phi 90.
    EXPECT_EQ(labels.front().first, 0.0);
    EXPECT_EQ(labels.front().second, "{001}<110>");
    EXPECT_EQ(labels.back().first, 90.0);
    CRecordingDC dc;
    chart.Draw(&dc, {0, 0}, 2, nullptr);
    // Draw writes the labels onto the chart.
    EXPECT_NE(dc.FindText("{001}<110>"), nullptr);

    CHSLDisplay numbers(kHSLNumbers);
    const double v[2] = {1, 2};
    ASSERT_EQ(numbers.AppendLine(v, Numbers(2)), 1);
    // A line of plain numbers carries no ideal orientations.
    EXPECT_TRUE(numbers.SpecialLabels(0).empty());
}

TEST(HSLDisplay, DrawingRulesAndReadout) {
    CHSLDisplay chart(kHSLNumbers);
    const double v[5] = {0, 1, 2, 3, 4};
    ASSERT_EQ(chart.AppendLine(v, Numbers(5)), 1);
    HSLChartInfo r = chart.GetInfo();
    // Axes are set by hand with autoAxes 0, so x 0..40 and y 0..4 match the data exactly: point i
    // sits at x 10i with value i.
    r.xFrom = 0, r.xTo = 40, r.xStep = 10;
    r.yFrom = 0, r.yTo = 4, r.yStep = 1;
    r.autoAxes = 0;
    ASSERT_EQ(chart.SetInfo(r), 1);
    CRecordingDC dc;
    chart.Draw(&dc, {0, 0}, 2, nullptr);
    const RECT c = chart.GetChartRect();
    // The line runs corner to corner of the plot area in its colour.
    const COLORREF colour = chart.Line(0).Control().colour;
    std::vector<DrawRecord> segments;
    for (const auto& l : dc.Lines())
        if (l.pen.color == colour)
            segments.push_back(l);
    // Four segments join five points; the fifth line in that colour is the legend sample.
    ASSERT_EQ(segments.size(), 4u + 1u); // four segments and the legend sample
    // The first segment starts at the lower left corner and the fourth ends at the upper right.
    EXPECT_EQ(segments[0].points[0], (CPoint{c.left, c.bottom}));
    EXPECT_EQ(segments[3].points[1], (CPoint{c.right, c.top}));
    EXPECT_NE(dc.FindText("Intensity"), nullptr);
    EXPECT_NE(dc.FindText("40"), nullptr);
    EXPECT_NE(dc.FindText("1. Line"), nullptr);
    // The legend sits right of the plot area.
    EXPECT_GT(chart.GetLegendRect().left, c.right);
    EXPECT_TRUE(dc.StockObjectsSelected());
    // Readout: the nearest point within the hit radius.
    std::string out[2];
    const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    // One pixel right of the middle is nearest to the point at x 20, value 2.
    ASSERT_EQ(chart.ReadValuePos({midX + 1, midY}, out), 1);
    EXPECT_EQ(out[0], "20.0");
    EXPECT_EQ(out[1], "2.00");
    // Near the top, above the middle, no point lies within the hit radius, so nothing is read.
    EXPECT_EQ(chart.ReadValuePos({midX, c.top + 5}, out), 0);
}

TEST(HSLDisplay, RecordChecksAndTheLastLine) {
    CHSLDisplay chart(kHSLNumbers);
    const double v[2] = {1, 2};
    ASSERT_EQ(chart.AppendLine(v, Numbers(2)), 1);
    for (auto spoil :
         {+[](HSLChartInfo& r) { r.xTo = r.xFrom; }, +[](HSLChartInfo& r) { r.yStep = 0; },
          +[](HSLChartInfo& r) { r.yStep = 1e-9; }, +[](HSLChartInfo& r) { r.legendPlace = 3; },
          +[](HSLChartInfo& r) { r.width = INFINITY; },
          +[](HSLChartInfo& r) { r.labelFontSize = -2; }, +[](HSLChartInfo& r) { r.kind = 13; }}) {
        // Each spoiled copy starts from the current record, and every one must be refused with a
        // reason.
        HSLChartInfo bad = chart.GetInfo();
        spoil(bad);
        std::string why;
        EXPECT_EQ(chart.SetInfo(bad, &why), 0);
        EXPECT_FALSE(why.empty());
    }
    std::vector<std::string> messages;
    // Messages are captured through the handler so the refusal text can be checked; the handler is
    // reset straight after.
    platform::SetMessageHandler([&](const std::string& t) { messages.push_back(t); });
    // The only line cannot be removed, so the call fails and one line remains.
    EXPECT_EQ(chart.RemoveLine(0), 0);
    platform::SetMessageHandler(nullptr);
    EXPECT_EQ(messages, (std::vector<std::string>{"Can not remove all datasets."}));
    EXPECT_EQ(chart.LineCount(), 1);
}

} // namespace

namespace {

TEST(HSLDisplay, StoredLinesComeBackExactlyOrAreRefused) {
    CHSLDisplay chart(kHSLNumbers);
    const double v[3] = {1, 2, 3};
    ASSERT_EQ(chart.AppendLine(v, Numbers(3)), 1);
    // The control as the chart completed it, style included.
    const HSLControl stored = chart.Line(0).Control();

    CHSLDisplay reopened(kHSLNumbers);
    // With true the stored control is taken as given, so the reopened line matches it byte for
    // byte.
    ASSERT_EQ(reopened.AppendLine(v, stored, true), 1);
    EXPECT_EQ(std::memcmp(&reopened.Line(0).Control(), &stored, sizeof stored), 0);

    for (auto spoil :
         {+[](HSLControl& c) { c.markType = 9; }, +[](HSLControl& c) { c.lineStyle = -1; },
          +[](HSLControl& c) { c.xStepMilli = 0; }, +[](HSLControl& c) { c.source = 40; }}) {
        HSLControl bad = stored;
        spoil(bad);
        // A mark type, line style, step or source the chart cannot use makes the stored control
        // refused.
        EXPECT_EQ(reopened.AppendLine(v, bad, true), 0);
    }
    EXPECT_EQ(reopened.LineCount(), 1);
    // The count stored before the values must agree with the control's.
    EXPECT_EQ(reopened.AppendLine(v, 2, stored, true), 0);
    EXPECT_EQ(reopened.AppendLine(v, 3, stored, true), 1);
    // Without the flag the explicit count 2 is used, and the third line gets two points.
    EXPECT_EQ(reopened.AppendLine(v, 2, stored), 1);
    EXPECT_EQ(reopened.Line(2).Count(), 2);
}

} // namespace
