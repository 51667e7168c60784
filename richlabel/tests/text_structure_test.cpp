/*
 * Checks how CTextStructure turns stored RTF into drawing calls on a recording device context, and
 * how it stores, checks and hit-tests its record. One parameterised test runs a table of Rule
 * rows. Each row stores its RTF into a TextInfo with richlabel::StoreRtf, lets its setup change
 * the record or the object, applies the record with SetInfo, and draws at kOrigin and the row's
 * scale. It then checks the recorded text, line and rectangle calls. Separate tests cover the
 * record defaults, the RTF length limit, the checks on a record read from a file, the line cap,
 * hit-testing, and the position and selection setters.
 */
#include "richlabel/text_structure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/recording_dc.h"
#include "plotkit/format_dialog_registry.h"
#include "richlabel/rtf.h"

using Kind = DrawRecord::Kind;

namespace {

const COLORREF kColours[10] = {};
// Origin (100, 50), start (10, 20) and scale 2 unless a row says otherwise:
// the block starts at X = 120, Y = 90 and the margin is round(2 * 1.0737) = 2.
constexpr CPoint kOrigin{100, 50};

// Three fonts: 0 Times New Roman, 1 Symbol, 2 Arial (the default index).
std::string Rtf(const std::string& body) {
    // Wraps a body in a header that declares the three fonts and opens a paragraph with \pard, so
    // each row writes only the control words it tests.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Times New Roman;}{\\f1\\fnil\\fcharset2 "
           "Symbol;}{\\f2\\fswiss Arial;}}\\pard " +
           body + "}";
}

// What a check may inspect after drawing: the recording context and the text object, both borrowed
// from the test body while the check runs.
struct Drawn {
    CRecordingDC& dc;
    CTextStructure& text;
    // Text record of a run's text (fails the test when missing).
    const DrawRecord& Text(const std::string& s) const {
        // FindText gives null when no text record matches; throwing turns that into one reported
        // failure, caught in the test body, instead of a null dereference.
        const DrawRecord* r = dc.FindText(s);
        if (r == nullptr)
            throw std::runtime_error("no text '" + s + "' drawn");
        return *r;
    }
};

// One table row: the name doubles as the test name, then the RTF to store, a setup step, the draw
// scale, whether the context acts as a printer, and the check on what was drawn.
struct Rule {
    const char* name;
    std::string rtf;
    // Setup may change the record (border, selection) or the object itself (the black-and-white
    // flag) before the record is applied.
    std::function<void(TextInfo&, CTextStructure&)> setup;
    int scale;
    bool printing;
    std::function<void(const Drawn&)> check;
};

class DrawingRule : public testing::TestWithParam<Rule> {};

// Setup for rows that draw the stored record unchanged.
void Plain(TextInfo&, CTextStructure&) {}

} // namespace

TEST_P(DrawingRule, Holds) {
    const Rule& rule = GetParam();
    CTextStructure text;
    TextInfo info;
    info.x = 10;
    info.y = 20;
    ASSERT_TRUE(richlabel::StoreRtf(info, rule.rtf));
    // Setup runs before SetInfo, so changes it makes to the record are part of what the object
    // takes over.
    rule.setup(info, text);
    text.SetInfo(info);
    // The printing flag makes the context act as a printer, which the selection rows use to switch
    // the handles off.
    CRecordingDC dc(rule.printing);
    text.Draw(&dc, kOrigin, rule.scale, kColours);
    EXPECT_TRUE(dc.StockObjectsSelected()) << "every pen and font is deselected again";
    // Drawn::Text throws when a run is missing; catching it here records the failure and lets the
    // remaining expectations of other rows still run.
    try {
        rule.check(Drawn{dc, text});
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DrawingRule,
    testing::Values(
        Rule{"NoRunsGiveTwoMarginsSquare", "not rtf", Plain, 2, false,
             [](const Drawn& d) {
                 EXPECT_TRUE(d.dc.Texts().empty());
                 // With no runs the rect is only the 2-pixel margins around the start (120, 90):
                 // 118 to 122 across and 88 to 92 down.
                 EXPECT_EQ(d.text.GetRect(), (RECT{118, 88, 122, 92}));
             }},
        Rule{"FontHeightFromHalfPoints", Rtf("\\f0\\fs48 big\\fs24 small"), Plain, 1, false,
             [](const Drawn& d) {
                 // round((24 + 4) * 0.2525) = 7 and round((12 + 4) * 0.2525) = 4
                 EXPECT_EQ(d.Text("big").font.height, 7);
                 EXPECT_EQ(d.Text("small").font.height, 4);
                 EXPECT_EQ(d.Text("big").font.face, "Times New Roman");
             }},
        Rule{"ScaleMultipliesFontHeight", Rtf("\\f0\\fs24 x"), Plain, 4, false,
             [](const Drawn& d) { EXPECT_EQ(d.Text("x").font.height, 16); }},
        Rule{"BothUpAndDownHalfHeightAndLowered", Rtf("\\f0\\fs48 A\\up6\\dn6 b"), Plain, 4, false,
             [](const Drawn& d) {
                 // h = round(28 * 4 * 0.2525) = 28, halved 14, lowered trunc(4.2)
                 EXPECT_EQ(d.Text("b").font.height, 14);
                 EXPECT_EQ(d.Text("b").points[0].y, d.Text("A").points[0].y + 4);
             }},
        Rule{"DownLoweredByThreeTenthsOfHeight", Rtf("\\f0\\fs48 A\\dn4 b"), Plain, 4, false,
             [](const Drawn& d) {
                 EXPECT_EQ(d.Text("b").font.height, 28);
                 EXPECT_EQ(d.Text("b").points[0].y, d.Text("A").points[0].y + 8);
             }},
        Rule{"UpRaisedByThreeTenthsOfHeight", Rtf("\\f0\\fs48 A\\up4 b\\up0 c"), Plain, 4, false,
             [](const Drawn& d) {
                 EXPECT_EQ(d.Text("b").points[0].y, d.Text("A").points[0].y - 8);
                 EXPECT_EQ(d.Text("c").points[0].y, d.Text("A").points[0].y);
             }},
        Rule{"FontIndexOutsideTableDrawsTimesNewRoman", Rtf("\\f7 past\\f-1 neg\\f1 sym\\f2 arial"),
             Plain, 2, false,
             [](const Drawn& d) {
                 // Index 7 lies past the three-entry table and -1 is negative; both fall back to
                 // Times New Roman, while index 2 still resolves from the table.
                 EXPECT_EQ(d.Text("past").font.face, "Times New Roman");
                 EXPECT_EQ(d.Text("neg").font.face, "Times New Roman");
                 EXPECT_EQ(d.Text("arial").font.face, "Arial");
             }},
        Rule{"EmptyFontNameDrawsTimesNewRoman",
             "{\\rtf1{\\fonttbl{\\f0 ;}{\\f1 Courier New;}}\\pard\\f0 a\\f1 b}", Plain, 2, false,
             [](const Drawn& d) {
                 // Table entry 0 has an empty name and draws as Times New Roman, while the named
                 // entry keeps its face.
                 EXPECT_EQ(d.Text("a").font.face, "Times New Roman");
                 EXPECT_EQ(d.Text("b").font.face, "Courier New");
             }},
        Rule{"NoFontNumberUsesIndexTwo", Rtf("plain"), Plain, 2, false,
             [](const Drawn& d) {
                 // Without \f the run takes index 2, and its height 8 is the same as \fs24 at
                 // scale 2: round((12 + 4) * 2 * 0.2525) = 8.
                 EXPECT_EQ(d.Text("plain").font.face, "Arial");
                 EXPECT_EQ(d.Text("plain").font.height, 8);
             }},
        Rule{"NoFontTableAndNoPardStillDraw", "{\\rtf1\\f0\\b Hello}", Plain, 2, false,
             [](const Drawn& d) {
                 // With neither font table nor \pard, \f0 still reaches the Times New Roman
                 // fallback and \b still applies.
                 EXPECT_EQ(d.Text("Hello").font.face, "Times New Roman");
                 EXPECT_EQ(d.Text("Hello").font.weight, FW_BOLD);
             }},
        Rule{"SymbolFaceGetsTheLatinLetters", Rtf("\\f1 j\\f2 1"), Plain, 2, false,
             [](const Drawn& d) {
                 // The device context shows the Symbol face's letters as Greek.
                 EXPECT_EQ(d.Text("j").font.face, "Symbol");
                 EXPECT_EQ(d.Text("1").font.face, "Arial");
             }},
        Rule{"BoldItalicUnderlineAndOffAgain", Rtf("\\f0\\b\\i\\ul on\\b0\\i0\\ulnone off"), Plain,
             2, false,
             [](const Drawn& d) {
                 const FontDesc& on = d.Text("on").font;
                 EXPECT_EQ(on.weight, FW_BOLD);
                 EXPECT_TRUE(on.italic && on.underline);
                 const FontDesc& off = d.Text("off").font;
                 EXPECT_EQ(off.weight, FW_NORMAL);
                 EXPECT_FALSE(off.italic || off.underline);
             }},
        Rule{"RunsFollowEachOtherOnALine", Rtf("\\f0 AB\\b C"), Plain, 2, false,
             [](const Drawn& d) {
                 // height 8 at scale 2: 4 pixels a byte in the recording context
                 EXPECT_EQ(d.Text("AB").points[0], (CPoint{120, 90}));
                 // AB is 2 bytes at 4 pixels each, so C starts at 120 + 8 = 128.
                 EXPECT_EQ(d.Text("C").points[0], (CPoint{128, 90}));
                 // The line is 12 wide (AB 8 plus C 4): right = 120 + 12 + 2 = 134, bottom = 90 +
                 // 8 + 2 = 100.
                 EXPECT_EQ(d.text.GetRect(), (RECT{118, 88, 134, 100}));
             }},
        Rule{"CentreHoldsUntilPard", Rtf("\\qc\\f0 A\\par B\\par\\pard ABCD"), Plain, 2, false,
             [](const Drawn& d) {
                 // Centred lines are placed within the widest line: ABCD is 16 wide and A is 4, so
                 // A starts at 120 + (16 - 4) / 2 = 126.
                 EXPECT_EQ(d.Text("A").points[0], (CPoint{126, 90}));
                 // \par keeps \qc, so B is centred too, one 8-pixel line lower.
                 EXPECT_EQ(d.Text("B").points[0], (CPoint{126, 98}));
                 // \pard resets the alignment, so ABCD starts at the left edge, 120.
                 EXPECT_EQ(d.Text("ABCD").points[0], (CPoint{120, 106}));
             }},
        Rule{"RightAlignment", Rtf("\\qr\\f0 A\\par\\pard ABCD"), Plain, 2, false,
             [](const Drawn& d) {
                 // Right alignment within the 16-pixel width: 120 + 16 - 4 = 132.
                 EXPECT_EQ(d.Text("A").points[0], (CPoint{132, 90}));
             }},
        Rule{"LineHeightIsTallestRun", Rtf("\\f0\\fs48 Big\\fs24 s\\par t"), Plain, 2, false,
             [](const Drawn& d) {
                 // round(28 * 2 * 0.2525) = 14
                 EXPECT_EQ(d.Text("s").points[0].y, 90);
                 // The first line takes Big's height 14, so the second line starts at 90 + 14 =
                 // 104.
                 EXPECT_EQ(d.Text("t").points[0].y, 104);
                 EXPECT_EQ(d.text.GetRect().bottom, 90 + 14 + 8 + 2);
             }},
        Rule{"EmptyParagraphKeepsItsHeight", Rtf("\\f0 A\\par\\fs48\\par B\\par\\par"), Plain, 2,
             false,
             [](const Drawn& d) {
                 // The empty second paragraph takes the \fs48 height 14, so B starts at 90 + 8 +
                 // 14.
                 EXPECT_EQ(d.Text("B").points[0].y, 90 + 8 + 14);
                 EXPECT_EQ(d.text.GetLineCount(), 3) << "trailing marks add no lines";
             }},
        Rule{"TransparentBorderIsFourLines", Rtf("\\f0 AB"),
             [](TextInfo& i, CTextStructure&) {
                 i.showBorder = 1;
                 i.lineWidth = 1.0;
             },
             4, false,
             [](const Drawn& d) {
                 const RECT r = d.text.GetRect();
                 const auto lines = d.dc.Lines();
                 ASSERT_EQ(lines.size(), 4u);
                 EXPECT_EQ(lines[0].pen.width, 3); // round(4 * 1.0 * 0.7158)
                 EXPECT_EQ(lines[0].points[0], (CPoint{r.left, r.top}));
                 // The four lines go round the rect from its top-left corner and the last one ends
                 // back there.
                 EXPECT_EQ(lines[1].points[1], (CPoint{r.right, r.bottom}));
                 EXPECT_EQ(lines[3].points[1], (CPoint{r.left, r.top}));
                 // The record's transparent default draws the text with a transparent background.
                 EXPECT_EQ(d.Text("AB").bkMode, TRANSPARENT);
             }},
        Rule{"OpaqueBorderIsFilledRectangle", Rtf("\\f0 AB"),
             [](TextInfo& i, CTextStructure&) {
                 i.showBorder = 1;
                 i.transparent = 0;
                 i.lineWidth = 0.0;
             },
             2, false,
             [](const Drawn& d) {
                 // An opaque border is a single filled Rectangle over the text rect, its pen
                 // raised to 1 pixel even for line width 0, with no separate lines.
                 const auto rects = d.dc.OfKind(Kind::Rectangle);
                 ASSERT_EQ(rects.size(), 1u);
                 EXPECT_EQ(rects[0].rect, d.text.GetRect());
                 EXPECT_EQ(rects[0].pen.width, 1) << "at least one pixel";
                 EXPECT_FALSE(rects[0].brush.hollow);
                 EXPECT_EQ(d.Text("AB").bkMode, OPAQUE);
                 EXPECT_TRUE(d.dc.Lines().empty());
             }},
        Rule{"NoBorderWhenOff", Rtf("\\f0 AB"), Plain, 2, false,
             [](const Drawn& d) {
                 EXPECT_TRUE(d.dc.Lines().empty());
                 EXPECT_TRUE(d.dc.OfKind(Kind::Rectangle).empty());
             }},
        Rule{"SelectedOnScreenDrawsHandlesAndGrows", Rtf("\\f0 AB"),
             [](TextInfo& i, CTextStructure&) { i.selected = 1; }, 2, false,
             [](const Drawn& d) {
                 // Selected on screen, the plain rect (118, 88, 130, 100) grows by 4 on every
                 // side, and drawing the handles starts with a MoveTo at the grown top-left
                 // corner.
                 EXPECT_EQ(d.text.GetRect(), (RECT{114, 84, 134, 104}));
                 EXPECT_EQ(d.dc.Lines().size(), 32u);
                 EXPECT_EQ(d.dc.OfKind(Kind::MoveTo).front().points[0], (CPoint{114, 84}));
             }},
        Rule{"SelectedOnPrinterDrawsNoHandles", Rtf("\\f0 AB"),
             [](TextInfo& i, CTextStructure&) { i.selected = 1; }, 2, true,
             [](const Drawn& d) {
                 // On a printer the rect stays the plain text rect: AB is 8 wide, so it runs from
                 // 118 to 130.
                 EXPECT_EQ(d.text.GetRect(), (RECT{118, 88, 130, 100}));
                 EXPECT_TRUE(d.dc.Lines().empty());
             }},
        Rule{"RunColourUnlessBlackAndWhite",
             Rtf("{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\cf1 red\\cf0 auto"), Plain, 2, false,
             [](const Drawn& d) {
                 // \cf1 picks the first colour table entry; \cf0 draws black.
                 EXPECT_EQ(d.Text("red").color, RGB(255, 0, 0));
                 EXPECT_EQ(d.Text("auto").color, RGB(0, 0, 0));
             }},
        Rule{"BlackAndWhiteDrawsBlack", Rtf("{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\cf1 red"),
             [](TextInfo&, CTextStructure& t) { t.bBlackWhite = 1; }, 2, false,
             [](const Drawn& d) { EXPECT_EQ(d.Text("red").color, RGB(0, 0, 0)); }},
        Rule{"TabDrawnAsBlanks", Rtf("\\f0 a\\tab b"), Plain, 2, false,
             [](const Drawn& d) { EXPECT_NE(d.dc.FindText("a    b"), nullptr); }}),
    [](const testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

TEST(TextStructure, RecordLayoutAndDefaults) {
    const TextInfo info;
    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.transparent, 1);
    EXPECT_EQ(info.showBorder, 0);
    EXPECT_DOUBLE_EQ(info.lineWidth, 0.3);
    // The stored RTF starts as an empty string.
    EXPECT_EQ(info.rtf[0], '\0');
    CTextStructure text;
    EXPECT_EQ(text.GetType(), 0);
    // The rect stays empty until the object is drawn.
    EXPECT_EQ(text.GetRect(), RECT{});
    EXPECT_TRUE(text.GetRuns().empty());
    int count = 7;
    double levels[10] = {}, width = 0;
    text.GetContourInfo(levels, count, width);
    EXPECT_EQ(count, 7) << "the text object keeps the empty contour defaults";
    // ReadValuePos returns 0 and clears both strings it is given.
    std::string out[2] = {"x", "y"};
    EXPECT_EQ(text.ReadValuePos({0, 0}, out), 0);
    EXPECT_TRUE(out[0].empty() && out[1].empty());
}

TEST(TextStructure, RtfLongerThanTheFieldIsRefusedNotCut) {
    TextInfo info;
    ASSERT_TRUE(richlabel::StoreRtf(info, "{\\rtf1 first}"));
    // Exactly kMaxRtfBytes still fits, leaving room for the terminator checked at the end; one
    // byte more is refused.
    const std::string fits(richlabel::kMaxRtfBytes, 'a');
    const std::string tooLong(richlabel::kMaxRtfBytes + 1, 'a');
    EXPECT_FALSE(richlabel::StoreRtf(info, tooLong));
    EXPECT_EQ(richlabel::RtfOf(info), "{\\rtf1 first}") << "a refused text leaves the record";
    EXPECT_TRUE(richlabel::StoreRtf(info, fits));
    EXPECT_EQ(richlabel::RtfOf(info), fits);
    EXPECT_EQ(info.rtf[richlabel::kMaxRtfBytes], '\0');
}

TEST(TextStructure, RecordFromFileIsCheckedBeforeDrawing) {
    TextInfo info;
    // Simulates a damaged file record: no terminator, an absurd line width and an out-of-range x.
    std::memset(info.rtf, 'x', sizeof info.rtf); // no terminator
    info.lineWidth = 1e300;
    info.x = 2000000000;
    info.y = -5;
    info.reserved = 1234;
    CTextStructure text;
    // SetInfo terminates rtf at its last byte, replaces the width 1e300 with 0.3 and x =
    // 2000000000 with 0, and keeps y = -5 and reserved as they are.
    text.SetInfo(info);
    const TextInfo kept = text.GetInfo();
    EXPECT_EQ(kept.rtf[sizeof kept.rtf - 1], '\0');
    EXPECT_DOUBLE_EQ(kept.lineWidth, 0.3);
    EXPECT_EQ(kept.x, 0);
    EXPECT_EQ(kept.y, -5);
    EXPECT_EQ(kept.reserved, 1234);
    CRecordingDC dc;
    // The terminated string of 'x' bytes is not RTF, so drawing gives no runs.
    text.Draw(&dc, {0, 0}, 3, kColours);
    EXPECT_TRUE(text.GetRuns().empty());
}

TEST(TextStructure, LinesPastTheHundredthAreNotDrawn) {
    std::string body = "\\f0 ";
    for (int i = 0; i < 150; ++i)
        body += std::string(i == 99 ? "Y" : i == 100 ? "Z" : "x") + "\\par ";
    TextInfo info;
    ASSERT_TRUE(richlabel::StoreRtf(info, Rtf(body)));
    CTextStructure text;
    text.SetInfo(info);
    // Parsing stops at kMaxLines, so of the 150 paragraphs only the first 100 become lines.
    EXPECT_EQ(text.GetLineCount(), CTextStructure::kMaxLines);
    CRecordingDC dc;
    text.Draw(&dc, {0, 0}, 2, kColours);
    EXPECT_EQ(dc.Texts().size(), 100u);
    EXPECT_NE(dc.FindText("Y"), nullptr);
    EXPECT_EQ(dc.FindText("Z"), nullptr);
    // The height is 100 lines of 8 pixels plus the 2-pixel margin above and below.
    EXPECT_EQ(text.GetRect().bottom - text.GetRect().top, 100 * 8 + 2 * 2);
}

TEST(TextStructure, HitTestIsStrictAndGivesDistance) {
    TextInfo info;
    ASSERT_TRUE(richlabel::StoreRtf(info, Rtf("\\f0 ABCD")));
    CTextStructure text;
    text.SetInfo(info);
    CRecordingDC dc;
    text.Draw(&dc, {0, 0}, 2, kColours);
    const RECT r = text.GetRect(); // (-2, -2) to (18, 10)
    ASSERT_EQ(r, (RECT{-2, -2, 18, 10}));
    int distance = -1;
    // A point on the rect's left or right edge counts as a miss.
    EXPECT_EQ(text.IsIn({r.left, 4}, &distance), 0);
    EXPECT_EQ(text.IsIn({r.right, 4}, &distance), 0);
    EXPECT_EQ(distance, -1) << "a miss leaves the distance alone";
    EXPECT_EQ(text.IsIn({16, 4}, &distance), 1);
    EXPECT_EQ(distance, 8);
}

TEST(TextStructure, StartPositionSelectionAndFormatWithoutDialog) {
    CTextStructure text;
    // SetStartPos writes through to the record's x and y.
    text.SetStartPos({12, -3});
    EXPECT_EQ(text.GetStartPos(), (CPoint{12, -3}));
    EXPECT_EQ(text.GetInfo().x, 12);
    text.SetSelection(1);
    EXPECT_EQ(text.GetInfo().selected, 1);
    // Registering an empty FormatDialogFn for kDisplayText leaves OnFormat with no dialog to run.
    plotkit::RegisterFormatDialog(kDisplayText, plotkit::FormatDialogFn{});
    EXPECT_EQ(text.OnFormat(), 0) << "no dialog registered: nothing changes";
}
