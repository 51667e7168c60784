// Layout documents drawn as their page: the sample document with one object
// of every kind, in each output format, and a damaged document refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "figurerender/figure_render.h"
#include "layoutstore/lumeno_file.h"
#include "platform/recording_dc.h"

namespace {

// The samples folder comes from the QUELTA_SAMPLES_DIR definition given when the test is built.
const std::string kSample = std::string(QUELTA_SAMPLES_DIR) + "/rolling_page.grdoc";

// An unreadable file yields an empty array, so the checks that follow fail instead of crashing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every object of the sample leaves ink inside its own rectangle: the
// rectangles come from drawing the same document at the same scale.
TEST(RenderDocument, PngShowsEveryObjectAtItsPlace) {
    QTemporaryDir dir;
    const QString png = dir.filePath("page.png");
    figurerender::Options options;
    options.dpi = 100;
    std::string error;
    ASSERT_EQ(figurerender::RenderDocumentFile(kSample, png.toStdString(), options, &error), 1)
        << error;
    const QImage image(png);
    const int scale = figurerender::ScaleForDpi(100);
    // The sample page is 155 x 200 drawing units, so the image is that size times the scale
    // ScaleForDpi gives for 100 dpi.
    ASSERT_EQ(image.width(), 155 * scale);
    ASSERT_EQ(image.height(), 200 * scale);

    DisplayLists lists;
    int page[3] = {};
    // The document is opened again only to get each object's rectangle.
    ASSERT_EQ(OpenLumenoFile(page, lists, kSample.c_str(), nullptr, &error), 1) << error;
    const COLORREF colours[10] = {};
    for (std::size_t kind = 0; kind < lists.size(); ++kind) {
        // An empty list fails the test, so a sample that has lost an object kind is noticed.
        ASSERT_FALSE(lists[kind].empty()) << "kind " << kind;
        for (auto& object : lists[kind]) {
            CRecordingDC dc(true);
            object->Draw(&dc, {0, 0}, scale, colours);
            const RECT r = object->GetRect();
            int ink = 0;
            // The rectangle is clipped to the image, and any pixel other than opaque white
            // (0xffffffff in ARGB) counts as ink.
            for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
                for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
                    ink += image.pixel(x, y) != 0xffffffffu;
            EXPECT_GT(ink, 50) << "kind " << kind << " at " << r.left << "," << r.top;
        }
    }
}

TEST(RenderDocument, PdfIsOneLetterPageAndSvgKeepsText) {
    QTemporaryDir dir;
    figurerender::Options options;
    std::string error;
    const QString pdf = dir.filePath("page.pdf");
    ASSERT_EQ(figurerender::RenderDocumentFile(kSample, pdf.toStdString(), options, &error), 1)
        << error;
    const QByteArray bytes = ReadAll(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // A page object counts whether its type name is followed by a newline or a space; "/Type
    // /Pages" of the page tree matches neither.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
    EXPECT_TRUE(bytes.contains("/Count 1"));
    // 155 x 200 drawing units of 279.4/200 mm: 613.8 x 792 points, which
    // the PDF writer takes as the US Letter page (612 x 792).
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 612") || bytes.contains("/MediaBox [0 0 613") ||
                bytes.contains("/MediaBox [0 0 614"))
        << bytes.mid(bytes.indexOf("/MediaBox"), 40).toStdString();

    const QString svg = dir.filePath("page.svg");
    ASSERT_EQ(figurerender::RenderDocumentFile(kSample, svg.toStdString(), options, &error), 1)
        << error;
    const QByteArray text = ReadAll(svg);
    EXPECT_TRUE(text.contains("<svg"));
    // The sample's text has to reach the SVG as text, so it can be found as a plain string.
    EXPECT_TRUE(text.contains("Model fcc rolling texture"));
}

TEST(RenderDocument, DamagedDocumentIsRefusedWithoutOutput) {
    QTemporaryDir dir;
    QByteArray bytes = ReadAll(QString::fromStdString(kSample));
    ASSERT_GT(bytes.size(), 100);
    // Cutting the file in half makes the reader meet a length that runs past the end of the file.
    bytes.truncate(bytes.size() / 2);
    const QString damaged = dir.filePath("cut.grdoc");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::string error;
    const QString out = dir.filePath("cut.pdf");
    EXPECT_EQ(
        figurerender::RenderDocumentFile(damaged.toStdString(), out.toStdString(), {}, &error), 0);
    EXPECT_NE(error.find("cannot open the layout document"), std::string::npos) << error;
    EXPECT_NE(error.find("is more than the file holds"), std::string::npos) << error;
    // The reader fails before the output file is opened, so no PDF may exist.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
