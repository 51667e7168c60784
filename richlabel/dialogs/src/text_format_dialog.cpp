/*
 * Edits a text object's record in a dialog: the record's RTF is loaded into a QTextEdit through
 * ReadRtf and RtfToTextDocument, and its flags and line width go into the controls. The font and
 * size boxes and the toolbar buttons merge single properties into the selection. SyncControls sets
 * the controls back from the cursor's format whenever the cursor or format signals fire, and on a
 * 300 ms timer. Each change to the content reaches OnContentsChange through a queued connection,
 * which enforces the length limit and converts Symbol letters. On OK, Edited writes the text back
 * with TextDocumentToRtf, WriteRtf and StoreRtf, and accept closes the dialog only if that
 * succeeds; RunTextFormatDialog then copies Result into the object.
 */
#include "richlabel_dialogs/text_format_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform_qt/fonts.h"
#include "plotkit/format_dialog_registry.h"
#include "richlabel/rtf.h"
#include "richlabel_dialogs/rtf_qt.h"

namespace richlabel {

namespace {

// These values index buttons_, the names, the tips and MakeIcon. The code relies on the character
// formats kBold to kSub coming before the alignments, and on kLeft plus i standing for alignment
// value i.
enum Button { kBold, kItalic, kUnderline, kSuper, kSub, kLeft, kCentre, kRight };

// Used for an empty or unreadable text, and by SyncControls when a format leaves face or size
// unset.
constexpr const char* kDefaultFace = "Times New Roman";
constexpr int kDefaultPoints = 12;

// The buttons' icons, drawn here so that they look the same on every
// platform style: letters for the character formats, bars for alignment.
QIcon MakeIcon(int which) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.6));
    if (which >= kLeft) {
        // Four bars, 4 px apart from y = 4. Left starts at x = 2, centred starts at (20 − w) / 2,
        // and right ends at x = 18, so a 10 px bar starts at 5 centred and at 8 right-aligned.
        const int widths[4] = {16, 10, 16, 12};
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i];
            const int x = which == kLeft ? 2 : which == kCentre ? (20 - w) / 2 : 18 - w;
            const int y = 4 + i * 4;
            p.drawLine(x, y, x + w, y);
        }
        return QIcon(pixmap);
    }
    QFont f("Liberation Serif");
    f.setPixelSize(15);
    f.setBold(which == kBold);
    f.setItalic(which == kItalic);
    f.setUnderline(which == kUnderline);
    p.setFont(f);
    if (which <= kUnderline) {
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString("BIU").mid(which, 1));
        return QIcon(pixmap);
    }
    f.setPixelSize(13);
    p.setFont(f);
    // A large x with a small 2, raised at y = 1 for superscript or lowered at y = 10 for
    // subscript.
    p.drawText(QRect(0, 3, 12, 16), Qt::AlignCenter, "x");
    f.setPixelSize(9);
    p.setFont(f);
    p.drawText(QRect(11, which == kSuper ? 1 : 10, 8, 9), Qt::AlignCenter, "2");
    return QIcon(pixmap);
}

// Gives an empty string when the format sets no family, which callers treat as the default face.
QString FamilyOf(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

bool IsLatinLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

} // namespace

TextFormatDialog::TextFormatDialog(const TextInfo& info, QWidget* parent)
    : QDialog(parent), info_(info) {
    setWindowTitle("Text Format");
    setObjectName("textFormatDialog");

    font_ = new QComboBox;
    font_->setObjectName("fontCombo");
    for (const std::string& name : GetAvailableFontName())
        font_->addItem(QString::fromStdString(name));
    font_->setMinimumContentsLength(16);
    size_ = new QComboBox;
    size_->setObjectName("sizeCombo");
    // Item index equals points minus 6, and SyncControls looks sizes up by text.
    for (int s = 6; s <= 35; ++s)
        size_->addItem(QString::number(s));

    const char* names[8] = {"boldButton",        "italicButton",    "underlineButton",
                            "superscriptButton", "subscriptButton", "leftButton",
                            "centreButton",      "rightButton"};
    const char* tips[8] = {"Bold",      "Italic",     "Underline", "Superscript",
                           "Subscript", "Align left", "Centre",    "Align right"};
    auto* bar = new QHBoxLayout;
    bar->addWidget(font_, 1);
    bar->addWidget(size_);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QToolButton;
        b->setObjectName(names[i]);
        b->setToolTip(tips[i]);
        b->setIcon(MakeIcon(i));
        b->setIconSize(QSize(20, 20));
        b->setCheckable(true);
        // Clicking a button does not take focus from the editor, so its selection stays in place
        // for the merge.
        b->setFocusPolicy(Qt::NoFocus);
        buttons_[i] = b;
        // A gap separates the alignment group from the character buttons.
        if (i == kLeft)
            bar->addSpacing(8);
        bar->addWidget(b);
    }

    edit_ = new QTextEdit;
    edit_->setObjectName("textEdit");
    edit_->setAcceptRichText(true);
    edit_->setMinimumSize(460, 200);
    // Text with no face or size of its own is shown in this font.
    QFont defaultFont(kDefaultFace);
    defaultFont.setPointSize(kDefaultPoints);
    edit_->document()->setDefaultFont(defaultFont);

    transparent_ = new QCheckBox("Transparent");
    transparent_->setObjectName("transparentCheck");
    border_ = new QCheckBox("Show border");
    border_->setObjectName("borderCheck");
    lineWidth_ = new QLineEdit;
    lineWidth_->setObjectName("lineWidthEdit");
    lineWidth_->setMaximumWidth(70);
    auto* widthLabel = new QLabel("Line width (mm)");
    widthLabel->setBuddy(lineWidth_);
    auto* options = new QHBoxLayout;
    options->addWidget(transparent_);
    options->addWidget(border_);
    options->addSpacing(12);
    options->addWidget(widthLabel);
    options->addWidget(lineWidth_);
    options->addStretch(1);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    box->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    connect(box, &QDialogButtonBox::accepted, this, &TextFormatDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TextFormatDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(edit_, 1);
    layout->addLayout(options);
    layout->addWidget(box);

    // Load the record.
    transparent_->setChecked(info_.transparent != 0);
    border_->setChecked(info_.showBorder != 0);
    // Shown with one decimal, and Edited parses the text back. A stored width with more decimals
    // is therefore saved rounded after OK, for example 2 becomes 2.0 and stays 2.
    lineWidth_->setText(QString::asprintf("%.1f", info_.lineWidth));
    RtfDocument doc;
    // An unreadable or empty RTF starts an empty editor that types in the default face and size.
    if (ReadRtf(RtfOf(info_), doc) && !doc.paragraphs.empty()) {
        RtfToTextDocument(doc, *edit_->document());
    } else {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{kDefaultFace});
        f.setFontPointSize(kDefaultPoints);
        edit_->setCurrentCharFormat(f);
    }
    edit_->moveCursor(QTextCursor::End);

    // Queued: the document is not changed again from inside its own change
    // notification, where the editor's cursor is still being updated.
    connect(edit_->document(), &QTextDocument::contentsChange, this,
            &TextFormatDialog::OnContentsChange, Qt::QueuedConnection);
    // Character buttons toggle their own property. Alignment buttons pass 0, 1 or 2.
    for (int i = kBold; i <= kSub; ++i)
        connect(buttons_[i], &QToolButton::clicked, this, [this, i] { ToggleFlag(buttons_[i]); });
    for (int i = kLeft; i <= kRight; ++i)
        connect(buttons_[i], &QToolButton::clicked, this, [this, i] { SetAlignment(i - kLeft); });
    connect(font_, &QComboBox::textActivated, this, &TextFormatDialog::ApplyFamily);
    // Only the size is merged, so face and styles of the selection stay. With no selection it
    // applies to the text typed next.
    connect(size_, &QComboBox::textActivated, this, [this](const QString& text) {
        QTextCharFormat f;
        f.setFontPointSize(text.toInt());
        edit_->mergeCurrentCharFormat(f);
        edit_->setFocus();
    });
    connect(edit_, &QTextEdit::cursorPositionChanged, this, &TextFormatDialog::SyncControls);
    connect(edit_, &QTextEdit::currentCharFormatChanged, this, &TextFormatDialog::SyncControls);
    // The buttons follow the selection also when it changes without a signal
    // reaching us (undo, drag and drop), as often as a person would notice.
    timer_ = new QTimer(this);
    timer_->setObjectName("selectionTimer");
    timer_->setInterval(300);
    connect(timer_, &QTimer::timeout, this, &TextFormatDialog::SyncControls);
    timer_->start();
    SyncControls();
}

// Case is ignored when matching the family against the list.
void TextFormatDialog::SyncControls() {
    const QTextCharFormat f = edit_->currentCharFormat();
    const QString family = FamilyOf(f).isEmpty() ? QString(kDefaultFace) : FamilyOf(f);
    const int familyIndex = font_->findText(family, Qt::MatchFixedString);
    if (familyIndex >= 0)
        font_->setCurrentIndex(familyIndex);
    else
        font_->setEditText(family);
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : kDefaultPoints;
    // Fractional sizes are rounded, so 10.5 selects 11. A size outside 6 to 35 finds no item, and
    // index −1 leaves the size box empty.
    const int sizeIndex = size_->findText(QString::number(std::lround(points)));
    size_->setCurrentIndex(sizeIndex);
    buttons_[kBold]->setChecked(f.fontWeight() >= QFont::DemiBold);
    buttons_[kItalic]->setChecked(f.fontItalic());
    buttons_[kUnderline]->setChecked(f.fontUnderline());
    buttons_[kSuper]->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    buttons_[kSub]->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const Qt::Alignment a = edit_->alignment();
    // Same mapping as AlignOf in rtf_qt.cpp, so exactly one alignment button ends up checked.
    const int align = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
    for (int i = 0; i < 3; ++i)
        buttons_[kLeft + i]->setChecked(align == i);
}

// The click has already flipped the button's state, so isChecked is the wanted value. Superscript
// and subscript share one property, so switching one on switches the other off, which SyncControls
// then shows.
void TextFormatDialog::ToggleFlag(QToolButton* button) {
    const bool on = button->isChecked();
    QTextCharFormat f;
    if (button == buttons_[kBold]) {
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    } else if (button == buttons_[kItalic]) {
        f.setFontItalic(on);
    } else if (button == buttons_[kUnderline]) {
        f.setFontUnderline(on);
    } else {
        const auto want = button == buttons_[kSuper] ? QTextCharFormat::AlignSuperScript
                                                     : QTextCharFormat::AlignSubScript;
        f.setVerticalAlignment(on ? want : QTextCharFormat::AlignNormal);
    }
    edit_->mergeCurrentCharFormat(f);
    edit_->setFocus();
    SyncControls();
}

// 0 is left, 1 centre and 2 right, applied to the paragraphs under the cursor or selection.
void TextFormatDialog::SetAlignment(int align) {
    edit_->setAlignment(align == 1   ? Qt::AlignHCenter
                        : align == 2 ? Qt::AlignRight
                                     : Qt::AlignLeft);
    edit_->setFocus();
    SyncControls();
}

// A family chosen for the selection. Choosing "Symbol" shows the selected
// Latin letters as the Greek letters the object will draw for them.
void TextFormatDialog::ApplyFamily(const QString& family) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    edit_->mergeCurrentCharFormat(f);
    // The selection is handed on as if it had just been added, so its Latin letters become Greek
    // glyphs at once. A nested call is held off by editing_.
    if (platform::IsSymbolFace(family.toStdString())) {
        const QTextCursor selection = edit_->textCursor();
        OnContentsChange(selection.selectionStart(), 0,
                         selection.selectionEnd() - selection.selectionStart());
    }
    edit_->setFocus();
    SyncControls();
}

// Keeps the editor at kMaxCharacters (what was just typed or pasted beyond
// it is taken out again) and shows Latin letters typed in the Symbol face as
// the Greek letters they stand for.
void TextFormatDialog::OnContentsChange(int from, int removed, int added) {
    (void)removed;
    // Removals need no work. The flag stops a nested call while this one changes the document.
    if (editing_ || added <= 0)
        return;
    editing_ = true;
    QTextDocument* doc = edit_->document();
    // characterCount includes the final paragraph separator. The range is clamped because a queued
    // notice can describe text that has changed since.
    const int length = doc->characterCount() - 1;
    from = std::clamp(from, 0, length);
    added = std::min(added, length - from);
    // Only the newly added range is cut, from its end. With the limit of 1024, pasting 10
    // characters at 100 into a document that reaches 1030 gives an excess of 6. The cut runs from
    // 104 to 110, keeping 4 of the pasted characters, and added becomes 4.
    const int excess = doc->characterCount() - 1 - kMaxCharacters;
    if (excess > 0) {
        QTextCursor cut(doc);
        const int end = from + added;
        cut.setPosition(std::max(from, end - excess));
        cut.setPosition(end, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        added -= std::min(added, excess);
    }
    // Each character is checked with its own format, since the added range may mix faces. A Latin
    // letter in the Symbol face is replaced by its glyph with the same format.
    for (int pos = from; pos < from + added; ++pos) {
        const QChar c = doc->characterAt(pos);
        if (!IsLatinLetter(c))
            continue;
        QTextCursor one(doc);
        one.setPosition(pos);
        one.setPosition(pos + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat f = one.charFormat();
        if (!platform::IsSymbolFace(FamilyOf(f).toStdString()))
            continue;
        one.insertText(platform::SymbolToUnicode(std::string(1, c.toLatin1())), f);
    }
    editing_ = false;
}

// Works on a copy, so out is left unchanged on any failure. The line width is checked first: it is
// trimmed, must parse, and must be finite and from 0 to 100 inclusive.
bool TextFormatDialog::Edited(TextInfo& out, QString* why) const {
    TextInfo edited = info_;
    bool ok = false;
    const double width = lineWidth_->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(width) || width < 0.0 || width > 100.0) {
        if (why)
            *why = "Please enter a line width from 0 to 100 mm.";
        return false;
    }
    edited.lineWidth = width;
    edited.transparent = transparent_->isChecked() ? 1 : 0;
    edited.showBorder = border_->isChecked() ? 1 : 0;
    const std::string rtf = WriteRtf(TextDocumentToRtf(*edit_->document()));
    // StoreRtf refuses an RTF longer than the record can hold, and the message gives both byte
    // counts.
    if (!StoreRtf(edited, rtf)) {
        if (why)
            *why = QString("The text is too long to be kept: with its formatting it takes %1 "
                           "bytes, and a text object holds at most %2. Please shorten the text "
                           "or use fewer changes of format.")
                       .arg(rtf.size())
                       .arg(kMaxRtfBytes);
        return false;
    }
    out = edited;
    return true;
}

// On failure the warning is shown and the dialog stays open with the edits kept. Only success
// updates info_ and closes.
void TextFormatDialog::accept() {
    QString why;
    TextInfo edited;
    if (!Edited(edited, &why)) {
        QMessageBox::warning(this, windowTitle(), why);
        return;
    }
    info_ = edited;
    QDialog::accept();
}

// Modal. Cancel or closing the window returns 0 and leaves the object untouched.
int RunTextFormatDialog(CTextStructure& text) {
    TextFormatDialog dialog(text.GetInfo());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    text.SetInfo(dialog.Result());
    return 1;
}

} // namespace richlabel

void InstallRichlabelDialogs() {
    // The registry then opens this dialog for text objects of the kDisplayText type.
    plotkit::RegisterFormatDialog(kDisplayText, &richlabel::RunTextFormatDialog);
}
