/*
 * Finds help files and shows one in a read-only text dialog. HelpFolder picks the folder,
 * FindHelpFile resolves the name there without regard to case, and CHelpDlg loads the file through
 * RtfIntoDocument, falling back to the raw text. ShowHelp runs the dialog modally, unless a runner
 * was set with SetHelpRunnerForTests; that runner then receives the built dialog instead.
 */
#include "help_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "help_rtf.h"

namespace quelta {

namespace {
// Null means ShowHelp runs the dialog with exec().
void (*helpRunner)(CHelpDlg&) = nullptr;
} // namespace

QString HelpFolder() {
    const QDir bin(QCoreApplication::applicationDirPath());
    // Whether ODFCalculationHelp.rtf lies beside the executable decides the folder. Both results
    // end in '/'.
    if (!FindHelpFile(bin.path(), "ODFCalculationHelp.rtf").isEmpty())
        return bin.path() + '/';
    // For example, a program in /opt/q/bin reads from /opt/q/share/quelta/help/.
    return QDir::cleanPath(bin.filePath("../share/quelta/help")) + '/';
}

QString FindHelpFile(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    // The exact name is tried first; the folder is scanned only when it is absent, and the first
    // case-insensitive match in entryList order wins.
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

CHelpDlg::CHelpDlg(const QString& fileName, QWidget* parent, const QString& folder)
    : QDialog(parent) {
    setObjectName("helpDialog");
    setWindowTitle("Help Dialog");
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    text_ = new QTextEdit(this);
    text_->setObjectName("helpText");
    text_->setReadOnly(true);
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // The trailing slash lets dir + fileName form a path. The messages show that requested path,
    // not the spelling actually found.
    QString dir = folder.isEmpty() ? HelpFolder() : folder;
    if (!dir.endsWith('/'))
        dir += '/';
    const QString path = dir + fileName;
    const QString found = FindHelpFile(dir, fileName);
    if (found.isEmpty()) {
        text_->setPlainText("Can not find help file: " + path);
        return;
    }
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly)) {
        text_->setPlainText(path + " has been opened by other application");
        return;
    }
    const QByteArray bytes = file.readAll();
    // A file that does not read as rich text is shown as it stands rather
    // than not at all.
    if (!RtfIntoDocument(bytes, *text_->document()))
        text_->setPlainText(QString::fromUtf8(bytes));
    // Puts the cursor at the start so the text opens at its top.
    text_->moveCursor(QTextCursor::Start);
}

QString CHelpDlg::PlainText() const {
    return text_->toPlainText();
}

void ShowHelp(QWidget* parent, const QString& fileName) {
    CHelpDlg dialog(fileName, parent);
    if (helpRunner)
        helpRunner(dialog);
    else
        dialog.exec();
}

void SetHelpRunnerForTests(void (*runner)(CHelpDlg& dialog)) {
    helpRunner = runner;
}

} // namespace quelta
