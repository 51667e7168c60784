#pragma once
// "Help Dialog": shows one rich-text help file of the program read-only.
#include <QDialog>
#include <QString>

class QTextEdit;

namespace quelta {

// The folder the help files are read from: beside the executable when a
// help file lies there, else the installed share/quelta/help beside its bin
// folder (which the build tree mirrors).
QString HelpFolder();

// The path of fileName in folder, matched without regard to case (the file
// names were chosen on a system that ignores case, and installers may
// change it); empty when the folder holds no such file.
QString FindHelpFile(const QString& folder, const QString& fileName);

class CHelpDlg : public QDialog {
    Q_OBJECT

  public:
    // Reads fileName from HelpFolder() (or folder, when given).
    explicit CHelpDlg(const QString& fileName, QWidget* parent = nullptr,
                      const QString& folder = {});
    // What the text control shows, as plain text (for tests).
    QString PlainText() const;

  private:
    QTextEdit* text_;
};

// Opens the help dialog on fileName, modal to parent.
void ShowHelp(QWidget* parent, const QString& fileName);

// Hook for tests: when set, ShowHelp calls it instead of running the dialog.
void SetHelpRunnerForTests(void (*runner)(CHelpDlg& dialog));

} // namespace quelta
