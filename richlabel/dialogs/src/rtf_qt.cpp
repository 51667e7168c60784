/*
 * Converts between the RTF model of paragraphs and runs and a QTextDocument, in both directions.
 * RtfToTextDocument clears the document and writes one block per paragraph and one fragment per
 * run. TextDocumentToRtf walks blocks and fragments back, merging neighbouring text of equal
 * format and splitting a block at each line separator. Both use the format mappings in the
 * anonymous namespace: colour packed with red in the low byte, size in half points, and alignment
 * 0 left, 1 centre, 2 right. In the Symbol face, Latin letters become their Greek glyphs going in,
 * and GreekToLatin turns them back coming out.
 */
#include "richlabel_dialogs/rtf_qt.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <cmath>

#include "platform_qt/fonts.h"

using richlabel::RtfDocument;
using richlabel::RtfParagraph;
using richlabel::RtfRun;

namespace {

// One place for the Symbol test, so that ShownText and TextDocumentToRtf decide the same way which
// runs get the letter mapping.
bool IsSymbol(const std::string& face) {
    return platform::IsSymbolFace(face);
}

// Greek letter -> the Latin letter that shows it in the Symbol face. Phi is
// shown for both "f" and "j"; it goes back to "j", the letter the Euler
// angle labels are written with.
const QHash<char16_t, char>& GreekToLatin() {
    // Built once, on the first call, as a function-local static.
    static const QHash<char16_t, char> map = [] {
        QHash<char16_t, char> m;
        // Phi goes in first, and the loop skips Greek letters already present, so phi stays on j
        // whichever other letter also yields it.
        m.insert(u'\u03C6', 'j');
        for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            const QString greek = platform::SymbolToUnicode(std::string(1, c));
            // Only letters that give exactly one UTF-16 unit are kept. When two Latin letters give
            // the same glyph, the first in the scan wins, lowercase before uppercase.
            if (greek.size() == 1 && !m.contains(greek.at(0).unicode()))
                m.insert(greek.at(0).unicode(), c);
        }
        return m;
    }();
    return map;
}

// Outside the Symbol face the UTF-8 text is returned unchanged. Inside it, each ASCII letter is
// replaced by its SymbolToUnicode glyph, and digits, spaces and punctuation are kept.
QString ShownText(const RtfRun& run) {
    const QString text = QString::fromStdString(run.text);
    if (!IsSymbol(run.face))
        return text;
    QString out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            out += platform::SymbolToUnicode(std::string(1, static_cast<char>(u)));
        else
            out += ch;
    }
    return out;
}

// An empty face becomes kFallbackFace. The size is halved, so halfPoints 21 shows as 10.5 pt.
QTextCharFormat CharFormatOf(const RtfRun& run) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QString::fromStdString(
        run.face.empty() ? std::string(richlabel::kFallbackFace) : run.face)});
    f.setFontPointSize(run.halfPoints / 2.0);
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    f.setFontUnderline(run.underline);
    // The colour is unpacked low byte first: 0x0000FF gives red, 0xFF0000 blue.
    f.setForeground(QColor(run.colour & 0xFF, (run.colour >> 8) & 0xFF, (run.colour >> 16) & 0xFF));
    // A run both raised and lowered is shown lowered: Qt has one of the two.
    f.setVerticalAlignment(run.down ? QTextCharFormat::AlignSubScript
                           : run.up ? QTextCharFormat::AlignSuperScript
                                    : QTextCharFormat::AlignNormal);
    return f;
}

QTextBlockFormat BlockFormatOf(const RtfParagraph& p) {
    QTextBlockFormat b;
    // Any align value other than 1 or 2 gives left alignment.
    b.setAlignment(p.align == 1 ? Qt::AlignHCenter : p.align == 2 ? Qt::AlignRight : Qt::AlignLeft);
    return b;
}

// The inverse of CharFormatOf. An unset family or size comes from the document's default font, and
// the size falls back to 12 pt if that font has none either.
RtfRun RunOf(const QTextCharFormat& f, const QTextDocument& doc) {
    RtfRun run;
    const QStringList families = f.fontFamilies().toStringList();
    run.face = !families.isEmpty() ? families.front().toStdString()
                                   : doc.defaultFont().family().toStdString();
    double points = f.fontPointSize();
    if (points <= 0)
        points = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 12.0;
    // Rounded to half points with a floor of one: 10.5 pt gives 21, and 0.2 pt gives 0, which
    // becomes 1.
    run.halfPoints = std::max(1, static_cast<int>(std::lround(points * 2)));
    // DemiBold or heavier counts as bold, so a semi-bold run is written as bold.
    run.bold = f.fontWeight() >= QFont::DemiBold;
    run.italic = f.fontItalic();
    run.underline = f.fontUnderline();
    // With no foreground brush set, the run keeps the colour RtfRun starts with.
    if (f.foreground().style() != Qt::NoBrush) {
        const QColor c = f.foreground().color();
        run.colour = static_cast<uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
    }
    run.up = f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    run.down = f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    return run;
}

// Centre is tested first. Justified or unset alignment maps to 0, like left.
int AlignOf(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return 1;
    if (a & Qt::AlignRight)
        return 2;
    return 0;
}

} // namespace

void RtfToTextDocument(const RtfDocument& rtf, QTextDocument& doc) {
    // After clear the document has one empty block. The first paragraph reuses it instead of
    // inserting a block, so no empty paragraph is left at the top.
    doc.clear();
    QTextCursor cursor(&doc);
    // The rebuild becomes a single undo step.
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < rtf.paragraphs.size(); ++i) {
        const RtfParagraph& p = rtf.paragraphs[i];
        // An empty paragraph takes its block format from its mark, so a blank line keeps its face
        // and size. Otherwise the first run's format is used.
        const QTextCharFormat mark = CharFormatOf(p.runs.empty() ? p.mark : p.runs.front());
        if (i == 0) {
            cursor.setBlockFormat(BlockFormatOf(p));
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(BlockFormatOf(p), mark);
        }
        for (const RtfRun& run : p.runs)
            cursor.insertText(ShownText(run), CharFormatOf(run));
    }
    cursor.endEditBlock();
}

RtfDocument TextDocumentToRtf(const QTextDocument& doc) {
    RtfDocument out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        RtfParagraph para;
        para.align = AlignOf(block.blockFormat().alignment());
        // Each fragment overwrites the mark below, so after the loop it holds the format of the
        // block's last fragment.
        para.mark = RunOf(block.charFormat(), doc);
        // Empty pieces are dropped, and a piece whose format matches the previous run via
        // SameFormat is appended to it. Text split into fragments by Qt therefore comes back as
        // one run.
        auto add = [&para](const RtfRun& format, const std::string& text) {
            if (text.empty())
                return;
            if (!para.runs.empty() && richlabel::SameFormat(para.runs.back(), format)) {
                para.runs.back().text += text;
                return;
            }
            RtfRun run = format;
            run.text = text;
            para.runs.push_back(std::move(run));
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const RtfRun format = RunOf(fragment.charFormat(), doc);
            para.mark = format;
            const bool symbol = IsSymbol(format.face);
            QString piece;
            for (QChar ch : fragment.text()) {
                const char16_t u = ch.unicode();
                // A line separator ends the paragraph at this point. The next one keeps the
                // alignment and the current format as its mark, so "ab", a line separator, then
                // "cd" in one block gives two paragraphs.
                if (u == QChar::LineSeparator) {
                    add(format, piece.toStdString());
                    piece.clear();
                    const int align = para.align;
                    out.paragraphs.push_back(std::move(para));
                    para = RtfParagraph{};
                    para.align = align;
                    para.mark = format;
                    continue;
                }
                // Embedded objects, Qt's frame marker characters and paragraph separators do not
                // belong to the text and are skipped.
                if (u == QChar::ObjectReplacementCharacter || u == 0xFDD0 || u == 0xFDD1 ||
                    u == QChar::ParagraphSeparator)
                    continue;
                // Only fragments in the Symbol face map Greek letters back. A Greek letter typed
                // in another face stays as it is.
                if (symbol && GreekToLatin().contains(u))
                    piece += QChar(GreekToLatin().value(u));
                else
                    piece += ch;
            }
            add(format, piece.toStdString());
        }
        out.paragraphs.push_back(std::move(para));
    }
    // An empty document has no paragraphs, as ReadRtf gives for one.
    if (out.paragraphs.size() == 1 && out.paragraphs.front().runs.empty())
        out.paragraphs.clear();
    return out;
}
