#pragma once
// The ODF input of the pole figure and inverse pole figure dialogs (and of
// the GBCD and property dialogs to come): an ODF file edit with a browse
// button and a line describing the ODF read from the file.
#include <QWidget>

#include "dataformats/odf.h"

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace quelta {

class OdfInputPanel : public QWidget {
    Q_OBJECT

  public:
    explicit OdfInputPanel(QWidget* parent = nullptr);

    // A new panel in an "ODF" group box of parent, the box added to layout.
    static OdfInputPanel* AddInBox(QWidget* parent, QBoxLayout* layout);

    // Puts name into the edit and reads its description; on failure says
    // "Can not open " + name and keeps the previous description.
    bool Load(const QString& name);
    // Reads the file now in the edit again when it is not the one loaded
    // (the user typed a name); false after the failure message.
    bool EnsureLoaded();
    // Loads the ODF file last used in the ODF calculation, when there is one.
    void LoadRemembered();

    QString FileName() const;
    const RawHODFInfo& Info() const { return info_; }
    bool HasInfo() const { return !loaded_.isEmpty(); }

  private:
    void Browse();

    QLineEdit* file_;
    QLabel* infoLine_;
    RawHODFInfo info_{};
    QString loaded_;
};

} // namespace quelta
