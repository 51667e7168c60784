/*
 * Tests the conversion between RtfDocument and QTextDocument under the shared offscreen
 * QApplication: a round trip that must return the same runs and alignments, paragraph splitting at
 * line separators and block ends, and help-style RTF shown in Qt.
 */
#include "richlabel_dialogs/rtf_qt.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>

#include "qt_environment.h"

using namespace richlabel;

namespace {

// Registered during static initialisation, so Google Test creates the QApplication before any test
// runs.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new richlabel_test::QtEnvironment);

RtfRun MakeRun(std::string text, std::string face, int halfPoints) {
    RtfRun r;
    r.text = std::move(text);
    r.face = std::move(face);
    r.halfPoints = halfPoints;
    return r;
}

} // namespace

TEST(RtfQt, DocumentRoundTripKeepsRunsAndSymbolLetters) {
    RtfDocument rtf;
    RtfParagraph title;
    title.align = 1;
    title.runs.push_back(MakeRun("Section ", "Arial", 28));
    title.runs.back().bold = true;
    title.runs.push_back(MakeRun("jF", "Symbol", 28));
    title.runs.push_back(MakeRun("2", "Arial", 20));
    title.runs.back().down = true;
    title.runs.push_back(MakeRun("3", "Arial", 20));
    title.runs.back().up = true;
    rtf.paragraphs.push_back(title);
    RtfParagraph body;
    body.align = 2;
    // The body run holds multi-byte UTF-8 and a tab, and is right-aligned, italic, underlined and
    // coloured.
    body.runs.push_back(MakeRun("r\xC3\xA9sum\xC3\xA9\tx", "Times New Roman", 23));
    body.runs.back().italic = body.runs.back().underline = true;
    body.runs.back().colour = 0x0000FF;
    rtf.paragraphs.push_back(body);

    QTextDocument doc;
    RtfToTextDocument(rtf, doc);
    // Symbol letters are shown as Greek in the editor.
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Section \xCF\x86\xCE\xA6"
                                                   "23\nr\xC3\xA9sum\xC3\xA9\tx"));
    // Only the horizontal bits are compared; align 1 must show as centred.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Converting back must give both paragraphs with the same runs; SameRun ignores font numbers,
    // which depend on the table.
    const RtfDocument back = TextDocumentToRtf(doc);
    ASSERT_EQ(back.paragraphs.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(back.paragraphs[p].align, rtf.paragraphs[p].align);
        ASSERT_EQ(back.paragraphs[p].runs.size(), rtf.paragraphs[p].runs.size());
        for (std::size_t r = 0; r < rtf.paragraphs[p].runs.size(); ++r)
            EXPECT_TRUE(SameRun(back.paragraphs[p].runs[r], rtf.paragraphs[p].runs[r]))
                << p << "/" << r << " '" << back.paragraphs[p].runs[r].text << "' "
                << back.paragraphs[p].runs[r].face << " " << back.paragraphs[p].runs[r].halfPoints;
    }
}

TEST(RtfQt, LineSeparatorStartsAParagraphAndEmptyDocumentHasNone) {
    QTextDocument doc;
    EXPECT_TRUE(TextDocumentToRtf(doc).paragraphs.empty());
    QTextCursor cursor(&doc);
    QTextCharFormat f;
    f.setFontFamilies(QStringList{"Arial"});
    f.setFontPointSize(10);
    // The line separator lies inside one block, yet must split 'one' and 'two' into two
    // paragraphs.
    cursor.insertText(QString("one") + QChar(QChar::LineSeparator) + "two", f);
    // The empty block added here must become a third paragraph with no runs.
    cursor.insertBlock();
    const RtfDocument rtf = TextDocumentToRtf(doc);
    ASSERT_EQ(rtf.paragraphs.size(), 3u);
    EXPECT_EQ(rtf.paragraphs[0].runs.at(0).text, "one");
    EXPECT_EQ(rtf.paragraphs[1].runs.at(0).text, "two");
    // 10 points in the editor are 20 half-points.
    EXPECT_EQ(rtf.paragraphs[1].runs.at(0).halfPoints, 20);
    EXPECT_TRUE(rtf.paragraphs[2].runs.empty());
}

TEST(RtfQt, HelpStyleRtfShowsInQt) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red0\\green0\\blue255;}"
        "\\pard\\qc\\f0\\fs32\\b Help\\b0\\par\\pard\\fs20 See \\cf1\\ul link\\cf0\\ulnone .\\par}";
    RtfDocument parsed;
    ASSERT_TRUE(ReadRtf(rtf, parsed));
    QTextDocument doc;
    RtfToTextDocument(parsed, doc);
    // Two \par marks give three blocks: the empty text after the last mark is a paragraph too.
    EXPECT_EQ(doc.blockCount(), 3);
    const QTextBlock second = doc.begin().next();
    // The blank after each control word is its delimiter, so no space is left between 'link' and
    // '.'.
    EXPECT_EQ(second.text(), "See link.");
    QTextCursor c(second);
    // Five characters in, the cursor lies within 'link', which is underlined, in colour table
    // entry 1 and at \fs20, that is 10 points.
    c.setPosition(second.position() + 5);
    EXPECT_TRUE(c.charFormat().fontUnderline());
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 10.0);
}
