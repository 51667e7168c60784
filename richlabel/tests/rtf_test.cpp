/*
 * Tests the RTF reader and writer. Table cases run RTF text through ReadRtf and compare a one-line
 * summary built by Describe. Further tests check that input which is not RTF is refused with an
 * error, and that every prefix of a document reads without fault. Others pin the exact compact
 * output of WriteRtf and check that a write, read and write again gives the same text. kHead
 * numbers its fonts 0 Times New Roman, 1 Symbol and 2 Arial, so a case can pick a face with \f0 to
 * \f2.
 */
#include "richlabel/rtf.h"

#include <gtest/gtest.h>

#include <string>

using namespace richlabel;

namespace {

// One line per paragraph: alignment letter, then each run as
// [text|face|half-points|flags], flags B I U ^ (up) _ (down) and #colour.
std::string Describe(const RtfDocument& doc) {
    // Paragraphs are joined by " / ", and a paragraph without runs prints as its alignment letter
    // alone. For example, a trailing \par before the closing brace shows up as the final " / L".
    std::string out;
    for (const RtfParagraph& p : doc.paragraphs) {
        if (!out.empty())
            out += " / ";
        // The alignment value picks a letter from "LCR", so it must be 0, 1 or 2 for left, centre
        // or right.
        out += "LCR"[p.align];
        for (const RtfRun& r : p.runs) {
            out += "[" + r.text + "|" + r.face + "|" + std::to_string(r.halfPoints);
            std::string flags;
            if (r.bold)
                flags += 'B';
            if (r.italic)
                flags += 'I';
            if (r.underline)
                flags += 'U';
            if (r.up)
                flags += '^';
            if (r.down)
                flags += '_';
            // A colour of 0 means automatic and adds no flag. A set colour prints as six hex
            // digits of the stored value, so red 255 with no green or blue prints as #0000ff: red
            // sits in the low byte.
            if (r.colour != 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "#%06x", r.colour);
                flags += hex;
            }
            if (!flags.empty())
                out += "|" + flags;
            out += "]";
        }
    }
    return out;
}

// With \deff0 and no \fs, runs read as Times New Roman at 24 half-points, which is the default
// seen in most expectations below.
const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New "
                          "Roman;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}}";

// The name becomes the test's suffix through the lambda at the end of the instantiation, so each
// name must be unique and usable as an identifier.
struct ReadCase {
    const char* name;
    std::string rtf;
    std::string expected;
};

class RtfRead : public testing::TestWithParam<ReadCase> {};

} // namespace

// ASSERT_TRUE stops the case on a failed read and prints the reader's error, so no comparison is
// made against a partly filled document.
TEST_P(RtfRead, GivesParagraphsAndRuns) {
    RtfDocument doc;
    std::string error;
    ASSERT_TRUE(ReadRtf(GetParam().rtf, doc, &error)) << error;
    EXPECT_EQ(Describe(doc), GetParam().expected);
}

// Neighbouring runs with the same format come back merged. For example, \cf0 and the out-of-range
// \cf9 both give automatic colour, so "a" and "o" read as "ao". Field instructions are dropped and
// the result kept, which gives "textlink". Sizes are clamped: \fs99999 reads as 3276, \fs-5 as 1,
// and a bare \fs falls back to 24. A broken \'zq escape loses only its escape, so its letters stay
// as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfRead,
    testing::Values(
        ReadCase{"RichEditOutputWithSymbolAndSubscript",
                 kHead +
                     "\\viewkind4\\uc1\\pard\\f0\\fs24 Angle \\f1 j\\f0\\fs16\\dn4 1\\dn0\\fs24 "
                     "end\\par\r\n}",
                 "L[Angle |Times New Roman|24][j|Symbol|24][1|Times New Roman|16|_][end|Times "
                 "New Roman|24] / L"},
        ReadCase{"ZeroParameterSwitchesOff",
                 kHead + "\\pard\\f2\\b\\i\\ul x\\b0 y\\i0 z\\ulnone w\\ul v\\ul0 u}",
                 "L[x|Arial|24|BIU][y|Arial|24|IU][z|Arial|24|U][w|Arial|24][v|Arial|24|U][u|"
                 "Arial|24]"},
        ReadCase{"PlainResetsEverything", kHead + "\\pard\\f2\\fs40\\b\\up6 a\\plain b}",
                 "L[a|Arial|40|B^][b|Times New Roman|24]"},
        ReadCase{"AlignmentHoldsUntilPard",
                 kHead + "\\pard\\qc\\f0 Title\\par Sub\\par\\pard Body\\par\\qr Right}",
                 "C[Title|Times New Roman|24] / C[Sub|Times New Roman|24] / L[Body|Times New "
                 "Roman|24] / R[Right|Times New Roman|24]"},
        ReadCase{"GroupsRestoreFormat", kHead + "\\pard\\f0 a{\\b b{\\i c}d}e}",
                 "L[a|Times New Roman|24][b|Times New Roman|24|B][c|Times New Roman|24|BI][d|"
                 "Times New Roman|24|B][e|Times New Roman|24]"},
        ReadCase{"ColourTableWithAutoAndOutOfRange",
                 kHead + "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\pard\\f0 "
                         "\\cf1 r\\cf2 b\\cf0 a\\cf9 o}",
                 "L[r|Times New Roman|24|#0000ff][b|Times New Roman|24|#ff0000][ao|Times New "
                 "Roman|24]"},
        ReadCase{"EscapesAndUnicode",
                 kHead + "\\pard\\f0 \\'e9t\\'e9 \\{x\\} a\\\\b \\u945? \\'80\\uc0\\u946 "
                         "\\uc2\\u947\\'3f\\'3fx\\uc1\\u-10179?\\u-8704?}",
                 "L[\xC3\xA9t\xC3\xA9 {x} a\\b \xCE\xB1 \xE2\x82\xAC\xCE\xB2"
                 "\xCE\xB3x\xF0\x9F\x98\x80|Times New Roman|24]"},
        ReadCase{"TabLineAndSpecialCharacters",
                 kHead + "\\pard\\f0 a\\tab b\\line c\\~d\\emdash\\ldblquote}",
                 "L[a\tb|Times New Roman|24] / L[c\xC2\xA0"
                 "d\xE2\x80\x94\xE2\x80\x9C|Times New Roman|24]"},
        ReadCase{"IgnorableAndSkippedDestinations",
                 kHead +
                     "{\\*\\generator Riched20 10.0;}{\\info{\\title T}}{\\stylesheet{\\s0 "
                     "Normal;}}\\pard\\f0 {\\*\\bkmkstart x}text{\\field{\\*\\fldinst HYPERLINK "
                     "a}{\\fldrslt link}}}",
                 "L[textlink|Times New Roman|24]"},
        ReadCase{"NegativeAndMissingFontIndexUseTimesNewRoman",
                 kHead + "\\pard\\f-1 neg\\f7 past\\f2 ok}",
                 "L[neg|Times New Roman|24][past|Times New Roman|24][ok|Arial|24]"},
        ReadCase{"NoFontTableNoPard", "{\\rtf1\\f0\\b Hello}", "L[Hello|Times New Roman|24|B]"},
        ReadCase{"FontTableWithoutInnerGroupsAndDeff",
                 "{\\rtf1\\deff1{\\fonttbl\\f0\\fswiss Arial;\\f1 Courier New;}\\pard x\\f0 y}",
                 "L[x|Courier New|24][y|Arial|24]"},
        ReadCase{"UpAndDownTogether",
                 kHead + "\\pard\\f0\\up6\\dn6 both\\super sup\\sub "
                         "sub\\nosupersub none}",
                 "L[both|Times New Roman|24|^_][sup|Times New Roman|24|^][sub|Times New "
                 "Roman|24|_][none|Times New Roman|24]"},
        ReadCase{"MissingClosingBraceAndTextAfterTheEnd", kHead + "\\pard\\f0 a}b",
                 "L[a|Times New Roman|24]"},
        ReadCase{"UnclosedDocument", "{\\rtf1 \\qr abc", "R[abc|Times New Roman|24]"},
        ReadCase{"SizesClamped", kHead + "\\pard\\f0\\fs99999 big\\fs-5 small\\fs plain}",
                 "L[big|Times New Roman|3276][small|Times New Roman|1][plain|Times New "
                 "Roman|24]"},
        ReadCase{"BrokenEscapeDropped", kHead + "\\pard\\f0 a\\'zq\\'4}",
                 "L[azq4|Times New Roman|24]"},
        ReadCase{"EmptyDocument", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard}", ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The inputs are empty text, plain text, a cut-off header, a header without its backslash, and
// text nested 300 groups deep. Every one must be refused with an error message set.
TEST(Rtf, RefusesWhatIsNotRtf) {
    const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "}";
    for (const std::string& bad : {std::string(), std::string("plain text"), std::string("{\\rt"),
                                   std::string("{rtf1 x}"), deep}) {
        RtfDocument doc;
        doc.paragraphs.resize(3);
        std::string error;
        EXPECT_FALSE(ReadRtf(bad, doc, &error)) << bad.substr(0, 20);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(doc.paragraphs.size(), 3u) << "a failed read leaves the document alone";
    }
}

// The return values of the prefix reads are ignored: short prefixes may fail. The loop only
// requires that no read faults, which matters under sanitizers.
TEST(Rtf, EndsCleanlyOnTruncatedInput) {
    // Every prefix of a real document reads without fault.
    const std::string full =
        kHead + "{\\colortbl ;\\red1\\green2\\blue3;}\\pard\\qc\\f1\\fs30\\cf1 j\\u945?\\'e9\\par}";
    for (std::size_t n = 0; n <= full.size(); ++n) {
        RtfDocument doc;
        ReadRtf(full.substr(0, n), doc);
    }
    RtfDocument doc;
    ASSERT_TRUE(ReadRtf(full, doc));
    // \cf1 points at red 1, green 2, blue 3 and prints as #030201. The final \par leaves an empty
    // paragraph that keeps the centre alignment.
    EXPECT_EQ(Describe(doc), "C[j\xCE\xB1\xC3\xA9|Symbol|30|#030201] / C");
}

// WriteRtf lists only the faces in use, numbered from 0, writes \fs24 for 24 half-points, and
// writes no \par after the last paragraph.
TEST(Rtf, WritesCompactRtf) {
    RtfDocument doc;
    RtfRun run;
    run.text = "Hello";
    run.face = "Times New Roman";
    doc.paragraphs.push_back({{run}, 0, {}});
    EXPECT_EQ(WriteRtf(doc),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\f0\\fs24 "
              "Hello}");
}

// The runs cover braces, a backslash, a tab, up, down and both, multi-byte UTF-8 up to a four-byte
// character, two colours and an empty face. Each must come back with every format intact.
TEST(Rtf, RoundTripKeepsEveryFormat) {
    auto run = [](std::string text, std::string face, int hp) {
        RtfRun r;
        r.text = std::move(text);
        r.face = std::move(face);
        r.halfPoints = hp;
        return r;
    };
    RtfDocument doc;
    RtfParagraph title;
    title.align = 1;
    title.runs.push_back(run("Pole figure {111} \\ ", "Arial", 32));
    title.runs.back().bold = true;
    title.runs.push_back(run("j", "Symbol", 32));
    title.runs.push_back(run("1", "Arial", 20));
    title.runs.back().down = true;
    title.runs.push_back(run("x\ty", "Arial", 20));
    title.runs.back().up = true;
    title.runs.push_back(run("both", "Arial", 20));
    title.runs.back().up = title.runs.back().down = true;
    doc.paragraphs.push_back(title);
    RtfParagraph empty;
    empty.align = 2;
    empty.mark = run("", "Courier New", 40);
    doc.paragraphs.push_back(empty);
    RtfParagraph body;
    body.align = 2;
    body.runs.push_back(run("  \xC3\xA9t\xC3\xA9 \xCE\xB1\xCE\xB2 \xE2\x82\xAC \xF0\x9F\x98\x80 ",
                            "Times New Roman", 24));
    body.runs.back().italic = body.runs.back().underline = true;
    body.runs.back().colour = 0x0000FF;
    body.runs.push_back(run("blue", "Times New Roman", 24));
    body.runs.back().colour = 0xFF0000;
    body.runs.push_back(run("auto", "", 24));
    doc.paragraphs.push_back(body);
    // A left-aligned paragraph after right-aligned ones checks that alignment 0 is written out
    // again, because alignment read from RTF holds until \pard.
    doc.paragraphs.push_back(RtfParagraph{{run("left", "Arial", 24)}, 0, {}});

    const std::string written = WriteRtf(doc);
    RtfDocument back;
    std::string error;
    ASSERT_TRUE(ReadRtf(written, back, &error)) << error;
    ASSERT_EQ(back.paragraphs.size(), doc.paragraphs.size()) << written;
    for (std::size_t p = 0; p < doc.paragraphs.size(); ++p) {
        SCOPED_TRACE("paragraph " + std::to_string(p) + ": " + written);
        EXPECT_EQ(back.paragraphs[p].align, doc.paragraphs[p].align);
        ASSERT_EQ(back.paragraphs[p].runs.size(), doc.paragraphs[p].runs.size());
        for (std::size_t r = 0; r < doc.paragraphs[p].runs.size(); ++r) {
            RtfRun want = doc.paragraphs[p].runs[r];
            // A run written with no face reads back with the fallback face, so the expected run is
            // adjusted before SameRun compares.
            if (want.face.empty())
                want.face = kFallbackFace;
            EXPECT_TRUE(SameRun(back.paragraphs[p].runs[r], want)) << r;
        }
    }
    // The empty paragraph has no runs, so its font comes only from the mark. Face and size must
    // survive the rewrite so that its line keeps its height.
    EXPECT_EQ(back.paragraphs[1].mark.face, "Courier New");
    EXPECT_EQ(back.paragraphs[1].mark.halfPoints, 40);
    // Writing the document that was read must give the very same text. This shows that the
    // writer's output is stable once read.
    EXPECT_EQ(WriteRtf(back), written) << "writing what was read changes nothing";
}

// The input has the shape of rich edit output, including control words the compact writer does not
// keep. The two reads are therefore compared through Describe rather than as raw text.
TEST(Rtf, RichEditDocumentSurvivesRewrite) {
    const std::string rtf = kHead +
                            "{\\colortbl ;\\red0\\green128\\blue0;}\\viewkind4\\uc1\\pard\\qc"
                            "\\f2\\fs28\\b Title\\b0\\par\\pard\\f0\\fs24 x\\cf1\\i "
                            "green\\cf0\\i0  \\f1 a\\f0\\up6 2\\up0\\par\\par\r\n}";
    RtfDocument first, second;
    ASSERT_TRUE(ReadRtf(rtf, first));
    ASSERT_TRUE(ReadRtf(WriteRtf(first), second));
    EXPECT_EQ(Describe(second), Describe(first));
    // The double \par before the closing brace gives two empty paragraphs, "L / L". Green 128
    // prints as #008000.
    EXPECT_EQ(Describe(first),
              "C[Title|Arial|28|B] / L[x|Times New Roman|24][green|Times New Roman|24|I#008000][ "
              "|Times New Roman|24][a|Symbol|24][2|Times New Roman|24|^] / L / L");
}
