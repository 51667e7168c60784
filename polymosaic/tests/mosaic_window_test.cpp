// The generator window offscreen: generating from the sample ODF, both
// colourings, the size chart, saving the image and the grain map, printing
// to PDF, and a failed ODF keeping the map shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "imageexport/dib_image.h"
#include "platform/message_sink.h"
#include "polymosaic/mosaic_window.h"

namespace {

class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // Static, since QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "polymosaic_tests";
        static char* argv[] = {name, nullptr};
        // Set before the application is built, because the platform is chosen then. A value
        // already given in the environment is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // An application made elsewhere is reused and not owned, so TearDown destroys only one
        // made here.
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
// gtest takes ownership of the environment. Registering during static initialisation makes it run
// before any test.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtEnvironment);

TEST(PolyMosaic, GenerateShowSaveAndPrint) {
    const auto dir = std::filesystem::path(QUELTA_TEST_BINARY_DIR) / "polymosaic_scratch";
    std::filesystem::create_directories(dir);
    auto d = std::make_unique<CPolyMosaic>(nullptr);
    // The window's controls are found by object name, so the test depends on those names.
    d->findChild<QLineEdit*>("odfFileEdit")->setText(QUELTA_SAMPLES_DIR "/rolling_model.HODF");
    d->findChild<QSpinBox*>("grainsSpin")->setValue(30);
    d->findChild<QSpinBox*>("widthSpin")->setValue(96);
    d->findChild<QSpinBox*>("heightSpin")->setValue(64);
    d->findChild<QAbstractButton*>("generateButton")->click();
    ASSERT_EQ(d->Map().grains.size(), 30u);
    // Argument 0 gives the first colouring and 1 the boundary colouring, which the pixel count
    // below checks.
    const QImage ipf = d->MapImage(0), boundaries = d->MapImage(1);
    ASSERT_EQ(ipf.size(), QSize(96, 64));
    // Boundary mode: grain interiors are light grey, boundaries coloured.
    int grey = 0, other = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            (boundaries.pixel(x, y) == qRgb(235, 235, 235) ? grey : other)++;
    EXPECT_GT(grey, other);
    // More than 96 coloured pixels means more than one image row of boundary.
    EXPECT_GT(other, 96);
    EXPECT_NE(ipf, boundaries);
    double width = 0;
    const std::vector<int> h = d->SizeHistogram(10, &width);
    int grains = 0;
    for (int c : h)
        grains += c;
    // Every one of the 30 grains must fall in exactly one of the 10 bins.
    EXPECT_EQ(grains, 30);
    EXPECT_GT(width, 0);

    const std::string bmp = (dir / "map.bmp").string(), gbm = (dir / "map.gbm").string();
    ASSERT_TRUE(d->SaveImage(QString::fromStdString(bmp)));
    DibImage image;
    EXPECT_GT(image.ReadBmp(bmp), 0u);
    ASSERT_TRUE(d->SaveGrainMapFile(QString::fromStdString(gbm)));
    // 96 × 64 × 2 = 12288 bytes, that is at least two bytes per pixel.
    EXPECT_GT(std::filesystem::file_size(gbm), 96u * 64u * 2u);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = (dir / "map.pdf").string();
    printer.setOutputFileName(QString::fromStdString(pdf));
    d->Print(&printer);
    // Over 500 bytes, so the PDF is expected to hold the drawn map and not just an empty page.
    EXPECT_GT(std::filesystem::file_size(pdf), 500u);

    // A GBCD only exchanges orientations between the grains of the same map.
    auto sorted = [](std::vector<std::array<int16_t, 3>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Copied so the map can be compared after generating again with the GBCD.
    const msgen::Microstructure plain = d->Map();
    d->findChild<QLineEdit*>("gbcdFileEdit")->setText(QUELTA_SAMPLES_DIR "/random_cubic.TGB");
    ASSERT_TRUE(d->Generate());
    EXPECT_EQ(d->Map().map.values(), plain.map.values());
    EXPECT_EQ(sorted(d->Map().grains), sorted(plain.grains));

    std::vector<std::string> messages;
    platform::ScopedMessageHandler scope([&](const std::string& t) { messages.push_back(t); });
    // An ODF file given as the GBCD must fail, as must a missing ODF below. Each failure is
    // expected to send one message to the handler.
    d->findChild<QLineEdit*>("gbcdFileEdit")->setText(QUELTA_SAMPLES_DIR "/rolling_model.HODF");
    EXPECT_FALSE(d->Generate());
    d->findChild<QLineEdit*>("gbcdFileEdit")->clear();
    d->findChild<QLineEdit*>("odfFileEdit")->setText("/nonexistent/x.HODF");
    EXPECT_FALSE(d->Generate());
    EXPECT_EQ(messages.size(), 2u);
    // After both failures the window still holds the last good map of 30 grains.
    EXPECT_EQ(d->Map().grains.size(), 30u);
}

} // namespace
