/*
 * Checks the Qt drawing context by painting into white offscreen images and reading pixels back.
 * It covers four cases: one-pixel lines and solid fills land on exact pixels, a requested font
 * height comes back as the text cell height, Symbol-face text turns into Greek letters, and text
 * drawn at a point stays below that point. Every test calls App() first, so a GUI application
 * exists before any QPainter or font is made. In the tests that read pixels, the painter lives in
 * its own block so drawing ends before the image is inspected.
 */
#include "platform_qt/qt_dc.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform_qt/fonts.h"

namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    // Headless whatever the environment says.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made only when no application exists yet. The static keeps that first result, so later calls
    // reuse it, and the argc/argv statics stay alive as long as the application.
    static QGuiApplication* app =
        QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    // If another application already existed, app stays null and that existing instance is
    // returned instead.
    return app ? *app : *static_cast<QGuiApplication*>(QGuiApplication::instance());
}

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// A pixel is dark when its gray level is under 128, so a pale half-tone edge of a smeared line
// counts as light.
bool Dark(const QImage& img, int x, int y) {
    return qGray(img.pixel(x, y)) < 128;
}

TEST(QtDC, LinesLandOnTheirPixelsWithoutAntialiasing) {
    App();
    QImage img = White(40, 40);
    {
        QPainter p(&img);
        CQtDC dc(&p, QtDCOptions{false, 24, 96, false});
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(5, 10);
        dc.LineTo(30, 10);
        dc.MoveTo(20, 2);
        dc.LineTo(20, 35);
        dc.SelectObject(old);
        dc.FillSolidRect(0, 30, 4, 4, RGB(255, 0, 0));
    }
    // Rows 9 and 11 staying white show the horizontal line was not spread across two rows.
    EXPECT_TRUE(Dark(img, 5, 10));
    EXPECT_TRUE(Dark(img, 29, 10));
    EXPECT_FALSE(Dark(img, 15, 9));
    EXPECT_FALSE(Dark(img, 15, 11));
    EXPECT_TRUE(Dark(img, 20, 20));
    EXPECT_FALSE(Dark(img, 19, 20));
    // FillSolidRect(0, 30, 4, 4) covers x 0 to 3, so x 1 is red and x 5 is outside it.
    EXPECT_EQ(img.pixelColor(1, 31), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 31), QColor(255, 255, 255));
}

TEST(QtDC, FontCellHeightAndSymbolFace) {
    App();
    QImage img = White(200, 60);
    QPainter p(&img);
    CQtDC dc(&p);
    CFont f;
    f.CreateSimple(20, "Arial");
    CFont* old = dc.SelectObject(&f);
    CSize ext = dc.GetTextExtent("SD");
    // The requested height of 20 is expected back as the extent's height within one pixel, not as
    // the em size.
    EXPECT_NEAR(ext.cy, 20, 1);
    EXPECT_GT(ext.cx, 10);
    dc.SelectObject(old);
    // j and F map to phi and Phi, while the space, '=' and the digit pass through unchanged.
    EXPECT_EQ(platform::SymbolToUnicode("jF a=1"), QString::fromUtf8("φΦ α=1"));
    // The two bytes form the UTF-8 degree sign, which must stay one character rather than be
    // treated as two letters.
    EXPECT_EQ(platform::SymbolToUnicode("a\xC2\xB0"), QString::fromUtf8("α°"));
    EXPECT_EQ(platform::FontFamilyFor("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(platform::FontFamilyFor("Arial"), "Liberation Sans");
    auto names = GetAvailableFontName();
    // Arial is listed even if no such family is installed, because GetAvailableFontName always
    // adds the faces documents name.
    EXPECT_NE(std::find(names.begin(), names.end(), "Arial"), names.end());
}

TEST(QtDC, TextIsDrawnBelowItsTopLeftCorner) {
    App();
    QImage img = White(100, 60);
    {
        QPainter p(&img);
        CQtDC dc(&p);
        CFont f;
        f.CreateSimple(30, "Arial");
        CFont* old = dc.SelectObject(&f);
        dc.SetBkMode(TRANSPARENT);
        // The y of 20 is the top of the text cell, so no ink may appear above row 20, and a
        // 30-pixel font ends by row 50.
        dc.TextOut(10, 20, "H");
        dc.SelectObject(old);
    }
    int top = 100, bottom = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (Dark(img, x, y))
                top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(top, 20);
    EXPECT_LE(bottom, 50);
}

} // namespace
