#pragma once
// The "Text Format" dialog of the formatted text object: a rich-text editor
// limited to 1024 characters with a font box, a size box (6 to 35 points),
// eight buttons (bold, italic, underline, superscript, subscript, left,
// centre, right) kept in step with the selection, "Transparent", "Show
// border" and "Line width (mm)".
//
// The text goes between the record and the editor in memory (our RTF reader
// and writer); OK refuses, with a message, a text whose RTF would not fit
// the record instead of cutting it.
#include <QDialog>

#include "richlabel/text_structure.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QTimer;
class QToolButton;

namespace richlabel {

class TextFormatDialog : public QDialog {
  public:
    // Characters the editor holds at most.
    static constexpr int kMaxCharacters = 1024;

    explicit TextFormatDialog(const TextInfo& info, QWidget* parent = nullptr);

    // The record as edited: the loaded one with the controls' values and the
    // editor's text. False, with the reason in *why, when the text's RTF is
    // too long or the line width is not a number from 0 to 100.
    bool Edited(TextInfo& out, QString* why) const;
    const TextInfo& Result() const { return info_; }

    void accept() override;

  private:
    void SyncControls();
    void OnContentsChange(int from, int removed, int added);
    void ToggleFlag(QToolButton* button);
    void SetAlignment(int align);
    void ApplyFamily(const QString& family);

    TextInfo info_;
    QTextEdit* edit_;
    QComboBox* font_;
    QComboBox* size_;
    QToolButton* buttons_[8];
    QCheckBox* transparent_;
    QCheckBox* border_;
    QLineEdit* lineWidth_;
    QTimer* timer_;
    bool editing_ = false;
};

// Opens the dialog on the object's record; on OK the object gets the edited
// record (and parses it) and 1 is returned, otherwise 0 and no change.
int RunTextFormatDialog(CTextStructure& text);

} // namespace richlabel

// Registers the "Text Format" dialog for display type 0 in the format dialog
// registry, so CTextStructure::OnFormat opens it. Programs with a GUI call
// it once at start-up.
void InstallRichlabelDialogs();
