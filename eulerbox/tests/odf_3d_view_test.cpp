// The 3-D ODF display offscreen: loading sets the ranges and levels, the
// ranges choose the sections, turning changes the picture, the picture is
// saved as BMP, and a failed load keeps the ODF shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <memory>

#include "dataformats/odf.h"
#include "eulerbox/odf_3d_view.h"
#include "imageexport/dib_image.h"
#include "odfengine/model_odf.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"

namespace {

class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "eulerbox_tests";
        static char* argv[] = {name, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtEnvironment);

int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(ODF3DView, LoadTurnSaveAndKeepOnFailure) {
    const auto dir = std::filesystem::path(QUELTA_TEST_BINARY_DIR) / "eulerbox_scratch";
    std::filesystem::create_directories(dir);
    // A Goss ODF (a peak at Phi 45 of the phi2 = 0 section).
    RawHODFInfo info{};
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    std::copy(lattice, lattice + 6, info.lattice);
    info.resolution = 5;
    info.sampleSymmetry = 1;
    int n1, n, n2;
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5, 1);
    orimath::Grid3<double> grid({.phi1 = n1, .Phi = n, .phi2 = n2}, 0.0);
    odfengine::ModelComponent goss;
    odfengine::GetStandardComponent("Goss", 10, 1, &goss);
    ASSERT_TRUE(odfengine::MakeModelODF(grid.Tree(), 0, lattice, 5, 1, {goss}, 0.1));
    const std::string path = (dir / "goss.HODF").string();
    ASSERT_EQ(Save_ODF_File(path.c_str(), grid.Tree(), &info, n1, n, n2), 1);

    C3DDisDlg2 d(nullptr);
    const QImage empty = d.Render({400, 360});
    ASSERT_TRUE(d.LoadODF(QString::fromStdString(path)));
    EXPECT_EQ(d.Range(), (std::array<double, 6>{0, 90, 0, 90, 0, 90}));
    EXPECT_DOUBLE_EQ(d.Levels()[0], 1.0);
    EXPECT_GT(d.Levels()[9], 2.0);
    EXPECT_EQ(d.SectionsShown(), 7); // phi2 0, 15, ..., 90
    const QImage full = d.Render({400, 360});
    EXPECT_GT(Differing(empty, full), 200); // the Goss cells are drawn
    d.SetView(60, 10);
    EXPECT_GT(Differing(full, d.Render({400, 360})), 200);
    // A narrower range: sections 30..60, and values clamp to the region.
    d.SetRange({0, 90, 0, 90, 30, 60});
    EXPECT_EQ(d.SectionsShown(), 3);
    d.SetRange({0, 500, 0, 90, 0, 90});
    EXPECT_EQ(d.Range()[1], 90.0);

    const std::string bmp = (dir / "box.bmp").string();
    ASSERT_TRUE(d.SavePicture(QString::fromStdString(bmp)));
    DibImage image;
    EXPECT_GT(image.ReadBmp(bmp), 0u);

    std::vector<std::string> messages;
    platform::ScopedMessageHandler scope([&](const std::string& t) { messages.push_back(t); });
    EXPECT_FALSE(d.LoadODF("/nonexistent/x.HODF"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(d.SectionsShown(), 7); // the Goss ODF is still shown
}

} // namespace
