/*
 * Drives TextFormatDialog both through CTextStructure::OnFormat, the way the program opens it, and
 * by constructing it directly. OnFormat shows the dialog modally and returns only when it closes,
 * so each interaction is queued on a zero-delay timer that finds the active modal widget once the
 * dialog's event loop runs. The tests check the fields shown from a record, that OK writes the
 * edit back while Cancel leaves the record alone, that over-long RTF and an unparsable line width
 * are refused, the 1024-character limit, toolbar state following the cursor, and the Symbol letter
 * mapping.
 */
#include "richlabel_dialogs/text_format_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "qt_environment.h"
#include "richlabel/rtf.h"
#include "richlabel_dialogs/richlabel_dialogs.h"

using namespace richlabel;

namespace {

// Runs InstallRichlabelDialogs once the QApplication exists, since OnFormat needs the dialog
// registered.
class DialogEnvironment : public richlabel_test::QtEnvironment {
    // As a GUI program does at start-up: OnFormat opens the dialog.
    void SetUpDialogs() override { InstallRichlabelDialogs(); }
};
const auto* const kEnv = testing::AddGlobalTestEnvironment(new DialogEnvironment);

// Looks a child up by object name and records a test failure naming it when it is absent.
template <class T> T* Find(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs `interact` on the modal dialog once it is shown.
void WhenShown(std::function<void(QWidget*)> interact) {
    // A zero-delay timer fires only once an event loop runs, here the modal dialog's own loop, so
    // by then activeModalWidget is the dialog.
    QTimer::singleShot(0, [interact] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        interact(dialog);
    });
}

// The Symbol font carries \fcharset2; of the two blanks after \dn0, one is the delimiter and one
// is text, so the text reads 'Angle j1 ok'.
const std::string kText = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 "
                          "Symbol;}}\\pard\\qc\\f0\\fs24 Angle \\f1 j\\f0\\dn6 1\\dn0  ok}";

// Non-default values, such as x 33 and reserved 77, show which fields the dialog must carry
// through unchanged.
TextInfo Record() {
    TextInfo info;
    info.transparent = 0;
    info.showBorder = 0;
    info.lineWidth = 0.26;
    info.x = 33;
    info.reserved = 77;
    EXPECT_TRUE(StoreRtf(info, kText));
    return info;
}

// Processes events twice, so events posted while the first batch is handled are handled as well.
void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

TEST(TextFormatDialog, OpensThroughOnFormatAndKeepsTheEditOnOk) {
    CTextStructure text;
    text.SetInfo(Record());
    WhenShown([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Text Format");
        auto* edit = Find<QTextEdit>(dialog, "textEdit");
        EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("Angle \xCF\x86"
                                                         "1 ok"));
        EXPECT_FALSE(Find<QCheckBox>(dialog, "transparentCheck")->isChecked());
        EXPECT_EQ(Find<QCheckBox>(dialog, "borderCheck")->text(), "Show border");
        // The stored 0.26 mm is shown as 0.3.
        EXPECT_EQ(Find<QLineEdit>(dialog, "lineWidthEdit")->text(), "0.3");
        auto* sizes = Find<QComboBox>(dialog, "sizeCombo");
        // One entry per integer size from 6 to 35: 30 entries.
        EXPECT_EQ(sizes->count(), 30);
        EXPECT_EQ(sizes->itemText(0), "6");
        EXPECT_EQ(sizes->itemText(29), "35");
        auto* fonts = Find<QComboBox>(dialog, "fontCombo");
        EXPECT_GE(fonts->findText("Symbol"), 0);
        EXPECT_GE(fonts->findText("Times New Roman"), 0);
        EXPECT_EQ(Find<QTimer>(dialog, "selectionTimer")->interval(), 300);

        Find<QCheckBox>(dialog, "borderCheck")->setChecked(true);
        Find<QLineEdit>(dialog, "lineWidthEdit")->setText("0.7");
        edit->selectAll();
        Find<QToolButton>(dialog, "italicButton")->click();
        Find<QToolButton>(dialog, "rightButton")->click();
        Find<QPushButton>(dialog, "okButton")->click();
    });
    // Returns only after the queued interaction has clicked OK.
    ASSERT_EQ(text.OnFormat(), 1);
    const TextInfo info = text.GetInfo();
    EXPECT_EQ(info.showBorder, 1);
    EXPECT_DOUBLE_EQ(info.lineWidth, 0.7);
    // Fields the dialog does not show come back exactly as stored.
    EXPECT_EQ(info.x, 33);
    EXPECT_EQ(info.reserved, 77);
    ASSERT_EQ(text.GetLineCount(), 1);
    std::string all;
    for (const TextRun& run : text.GetRuns()) {
        EXPECT_TRUE(run.format.italic) << run.text;
        EXPECT_EQ(run.format.alignment, 2);
        all += run.text;
    }
    EXPECT_EQ(all, "Angle j1 ok") << "the Symbol letter goes back as j";
    // Run 1 is the Symbol letter, kept as its own run in the Symbol face.
    EXPECT_EQ(text.FaceOf(text.GetRuns().at(1).format.fontIndex), "Symbol");
    // Run 2 is the '1' that \dn6 lowered.
    EXPECT_EQ(text.GetRuns().at(2).format.down, 1);
}

TEST(TextFormatDialog, CancelLeavesTheRecord) {
    CTextStructure text;
    text.SetInfo(Record());
    WhenShown([](QWidget* dialog) {
        Find<QTextEdit>(dialog, "textEdit")->setPlainText("changed");
        Find<QCheckBox>(dialog, "transparentCheck")->setChecked(true);
        Find<QPushButton>(dialog, "cancelButton")->click();
    });
    EXPECT_EQ(text.OnFormat(), 0);
    // After Cancel the stored RTF must match kText byte for byte.
    EXPECT_EQ(RtfOf(text.GetInfo()), kText);
    EXPECT_EQ(text.GetInfo().transparent, 0);
}

TEST(TextFormatDialog, TooLongTextIsRefusedWithAMessage) {
    // Built directly rather than through OnFormat, so Edited and accept can be called from the
    // test.
    TextFormatDialog dialog(Record());
    auto* edit = Find<QTextEdit>(&dialog, "textEdit");
    // 300 characters alternating bold and plain: far more than 1023 bytes of
    // RTF although well under the 1024 characters the editor takes.
    edit->clear();
    QTextCursor cursor(edit->document());
    // Each character differs in weight from its neighbour, so each becomes its own run with its
    // own \b or \b0.
    for (int i = 0; i < 300; ++i) {
        QTextCharFormat f;
        f.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
        cursor.insertText("x", f);
    }
    Settle();
    TextInfo out = Record();
    // x = -1 marks the record, so any write to it would show.
    out.x = -1;
    QString why;
    EXPECT_FALSE(dialog.Edited(out, &why));
    EXPECT_TRUE(why.contains("too long")) << why.toStdString();
    EXPECT_EQ(out.x, -1) << "a refused edit leaves the caller's record alone";

    bool messageShown = false;
    // Queued before accept, because the refusal's message box is modal and accept returns only
    // after it closes.
    QTimer::singleShot(0, [&messageShown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        messageShown = box->text().contains("1023");
        box->accept();
    });
    dialog.accept();
    EXPECT_TRUE(messageShown);
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";

    // With the text now short enough, the refusal must come from the line width that does not
    // parse.
    Find<QLineEdit>(&dialog, "lineWidthEdit")->setText("wide");
    edit->setPlainText("short");
    EXPECT_FALSE(dialog.Edited(out, &why));
    EXPECT_TRUE(why.contains("line width"));
}

TEST(TextFormatDialog, EditorHoldsAtMost1024Characters) {
    TextFormatDialog dialog(TextInfo{});
    auto* edit = Find<QTextEdit>(&dialog, "textEdit");
    // 1000 and then 100 characters overflow the limit by 76, so only 24 of the 'b's may remain.
    edit->insertPlainText(QString(1000, 'a'));
    Settle();
    edit->insertPlainText(QString(100, 'b'));
    Settle();
    const QString text = edit->toPlainText();
    EXPECT_EQ(text.size(), 1024);
    EXPECT_EQ(text.count('b'), 24);
}

TEST(TextFormatDialog, ButtonsFollowTheSelection) {
    TextInfo info;
    ASSERT_TRUE(StoreRtf(
        info, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 ab\\b\\up6 cd\\par\\b0\\up0\\qc "
              "ef}"));
    // The record reads as 'ab' plain, 'cd' bold and raised, then a new centred paragraph 'ef'.
    TextFormatDialog dialog(info);
    auto* edit = Find<QTextEdit>(&dialog, "textEdit");
    auto* bold = Find<QToolButton>(&dialog, "boldButton");
    auto* super = Find<QToolButton>(&dialog, "superscriptButton");
    auto* centre = Find<QToolButton>(&dialog, "centreButton");
    auto* left = Find<QToolButton>(&dialog, "leftButton");
    auto* size = Find<QComboBox>(&dialog, "sizeCombo");
    auto* font = Find<QComboBox>(&dialog, "fontCombo");
    struct Place {
        int position;
        bool bold, super, centre;
    };
    // A cursor takes the format of the character before it: 4 follows 'd' (bold, raised), 7 the
    // end of 'ef' in the centred block, and 1 and 2 follow 'a' and 'b'.
    for (const Place& p : {Place{1, false, false, false}, Place{4, true, true, false},
                           Place{7, false, false, true}, Place{2, false, false, false}}) {
        QTextCursor c = edit->textCursor();
        c.setPosition(p.position);
        edit->setTextCursor(c);
        SCOPED_TRACE(p.position);
        EXPECT_EQ(bold->isChecked(), p.bold);
        EXPECT_EQ(super->isChecked(), p.super);
        EXPECT_EQ(centre->isChecked(), p.centre);
        EXPECT_EQ(left->isChecked(), !p.centre);
        // \fs20 is 10 points, and every place is in Arial.
        EXPECT_EQ(size->currentText(), "10");
        EXPECT_EQ(font->currentText(), "Arial");
    }
}

TEST(TextFormatDialog, SymbolLettersShowAsGreekAndGoBackAsLatin) {
    TextFormatDialog dialog(TextInfo{});
    auto* edit = Find<QTextEdit>(&dialog, "textEdit");
    auto* font = Find<QComboBox>(&dialog, "fontCombo");
    edit->insertPlainText("x ");
    // Emitted as if the user had picked Symbol, so the text typed next is in that face.
    emit font->textActivated("Symbol");
    edit->insertPlainText("ja");
    Settle();
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("x \xCF\x86\xCE\xB1"));
    TextInfo out;
    // Edited must turn the Greek back into Latin letters, in a run of their own in the Symbol
    // face.
    ASSERT_TRUE(dialog.Edited(out, nullptr));
    RtfDocument doc;
    ASSERT_TRUE(ReadRtf(RtfOf(out), doc));
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].runs[1].face, "Symbol");
    EXPECT_EQ(doc.paragraphs[0].runs[1].text, "ja");
    EXPECT_EQ(doc.paragraphs[0].runs[0].face, "Times New Roman");
    // The run typed before the face change takes the defaults of an empty record: Times New Roman
    // at 24 half-points.
    EXPECT_EQ(doc.paragraphs[0].runs[0].halfPoints, 24);
}
