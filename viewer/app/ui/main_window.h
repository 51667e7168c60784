#pragma once
// The main frame of the viewer: document windows in an MDI area, the menus
// (one set without a document, one with), the toolbar, the status bar, the
// tool windows, the recent-file list, autosave and the hand-over of results
// from the calculation program.
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "document.h"

class C3DDisDlg2;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace lumeno {

class PageView;
class DensitometerWindow;
class CrystalWindow;

// One document window: the document, its page view and its file.
class DocumentWindow : public QWidget {
    Q_OBJECT

  public:
    DocumentWindow(std::unique_ptr<Document> doc, const QString& title, QWidget* parent = nullptr);
    ~DocumentWindow() override;
    Document* GetDocument() const { return doc_.get(); }
    PageView* View() const { return view_; }
    QString Path() const { return path_; }
    void SetPath(const QString& path);
    QString Title() const { return title_; }
    void UpdateTitle();
    // Where autosave keeps this document's copy (empty: none yet).
    QString autosavePath;

  signals:
    void closing(DocumentWindow* window, bool* accept);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Document> doc_;
    PageView* view_;
    QString path_;
    QString title_;
};

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- hooks, replaced by tests; the defaults show dialogs ---
    // A file name for command `id` (filter in Qt's form); empty: cancelled.
    std::function<QString(int id, const QString& filter, bool save)> chooseFile;
    // "Save changes to NAME?": QMessageBox::Yes, No or Cancel.
    std::function<int(const QString& name)> askSave;
    // Runs a format dialog (see Document::FormatSelected).
    FormatRunner formatRunner;
    // Runs a modal dialog; returns its result (tests answer without showing).
    std::function<int(QDialog& dialog)> runDialog;
    // The commands that reached OnCommand, in order.
    std::vector<int> handledCommands;

    // Every command of the menus, toolbar and accelerators comes here.
    void OnCommand(int id);
    QAction* Action(int id) const { return actions_.value(id); }
    void UpdateCommands();

    DocumentWindow* NewDocument(bool consumePending = true);
    // Opens a 2-D viewer window (ID_VIEWER_PF, _IPF, _ODF) on an ODF file
    // as a child window; null when the file is not a readable ODF or the
    // viewers are not built.
    QWidget* OpenViewerWindow(int id, const QString& odfFile);
    DocumentWindow* OpenDocument(const QString& path);
    // Opens a layout document, or adds a data file to a new document.
    void OpenAnyFile(const QString& path);
    DocumentWindow* ActiveDocumentWindow() const;
    QList<DocumentWindow*> DocumentWindows() const;
    QMdiArea* MdiArea() const { return mdi_; }
    ObjectClipboard& Clipboard() { return clipboard_; }
    DensitometerWindow* Densitometer() const { return densitometer_; }
    CrystalWindow* Crystal() const { return crystal_; }
    // The 3-D ODF dialog: created hidden, shown and hidden by "3D_ODF".
    QDialog* OdfView3D() const;
    QStringList RecentFiles() const;

    // A result from the calculation program (the "result KIND PATH" line):
    // kind > 0 a new document, kind < 0 the active one (or a new one).
    void DeliverResult(int kind, const QString& path, DocumentWindow* fresh = nullptr);
    // The "QueltaConnection" notice: results left in the profile, the queue
    // first (each entry once, oldest first), then the one-slot key.
    // The first result that opens a new document goes into `fresh` when
    // one is given (the document just created by New).
    void TakePendingResults(DocumentWindow* fresh = nullptr);
    // "LumenoRestore": show a minimised window normally.
    void RestoreWindow();
    // Readout from the page view to the status bar and the tool windows.
    void ShowReadout(const QString& position, const QString& value);

    // Autosave: writes every modified document into the user's data folder.
    void AutosaveNow();
    // Offers the documents a crashed run left behind; returns how many
    // were opened. ask == false recovers without asking.
    int OfferRecovery(bool ask = true);
    static QString AutosaveFolder();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Keeps the "3D_ODF" check in step when the dialog hides itself.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateActions();
    void BuildMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QString ChooseFile(int id, const QString& filter, bool save);
    int RunDialog(QDialog& dialog);
    DocumentWindow* AddDocumentWindow(std::unique_ptr<Document> doc, const QString& path);
    bool MaybeSave(DocumentWindow* window);
    bool SaveDocument(DocumentWindow* window, bool saveAs);
    void AddRecentFile(const QString& path);
    void DispatchInto(DocumentWindow* window, int kind, const QString& path);
    void AddFromCommand(int id);
    void FormatSelection(int page);
    void ExportSelectionCommand();
    void ToggleTool(QWidget* tool, int id);
    void RemoveAutosave(DocumentWindow* window);

    QMdiArea* mdi_;
    QMap<int, QAction*> actions_;
    QToolBar* toolbar_ = nullptr;
    QLabel* message_ = nullptr;
    DensitometerWindow* densitometer_ = nullptr;
    CrystalWindow* crystal_ = nullptr;
    C3DDisDlg2* odfView3D_ = nullptr;
    ObjectClipboard clipboard_;
    QTimer autosaveTimer_;
    int untitledCount_ = 0;
    int autosaveCount_ = 0;
    bool hadDocuments_ = false;
};

} // namespace lumeno
