// Records changed at random bytes (as a damaged document hands them over)
// are either refused by SetInfo or drawn and read without fault.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "hiresplot/hiresplot.h"
#include "platform/recording_dc.h"
#include "test_support.h"

namespace {

// Makes 400 copies of a good record, overwrites one to four random bytes in each, and feeds every
// copy to SetInfo. Each accepted copy is drawn and then read at the centre of GetRect, and the
// drawing must leave stock objects selected. Returns how many copies were accepted.
template <class Object, class Info> int DrawDamagedCopies(Object& object, const Info& good) {
    // A fixed seed damages the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        Info damaged = good;
        auto* bytes = reinterpret_cast<unsigned char*>(&damaged);
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[random() % sizeof(Info)] = static_cast<unsigned char>(random());
        if (!object.SetInfo(damaged))
            continue;
        ++accepted;
        CRecordingDC dc;
        object.Draw(&dc, {0, 0}, 1, nullptr);
        const RECT r = object.GetRect();
        std::string out[2];
        object.ReadValuePos({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, out);
        EXPECT_TRUE(dc.StockObjectsSelected());
        // Restores the good record, so the next round starts from a drawable state.
        object.SetInfo(good);
    }
    return accepted;
}

TEST(DamagedRecords, AreRefusedOrDrawnSafely) {
    auto grid = hirestest::PoleGrid(5.0, [](double a, double b) { return 1 + a / 20 + b / 400; });
    CHPFDisplay pf("a(111).HPF");
    ASSERT_EQ(pf.SetData(5.0, grid.Tree()), 1);
    // A count above zero shows that some damaged copies were accepted, so the drawing and readout
    // paths ran on damaged records and not only the refusals.
    EXPECT_GT(DrawDamagedCopies(pf, pf.GetInfo()), 0);

    const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int crystal : {0, 1, 6}) {
        CHIPFDisplay ipf(5.0, crystal, 0, 0, axes);
        ASSERT_EQ(ipf.SetData(grid.Tree()), 1);
        EXPECT_GT(DrawDamagedCopies(ipf, ipf.GetInfo()), 0);
    }

    hirestest::CubicOdf odf(
        5.0, [](double p1, double P, double p2) { return 1 + p1 / 90 + P / 45 + p2 / 30; });
    CHODFDisplay sections;
    ASSERT_EQ(sections.SetData2(odf.grid.Tree(), kSectionPhi2, 0, odf.info), 1);
    EXPECT_GT(DrawDamagedCopies(sections, sections.GetInfo()), 0);

    CHSLDisplay chart(kHSLNumbers);
    const double v[5] = {1, 3, 2, 5, 4};
    HSLControl c{};
    c.pointCount = 5;
    c.xStepMilli = 5000;
    ASSERT_EQ(chart.AppendLine(v, c), 1);
    EXPECT_GT(DrawDamagedCopies(chart, chart.GetInfo()), 0);
}

} // namespace
