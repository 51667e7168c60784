/*
 * Runs the viewer's main frame, an MDI area whose document sub-windows each own a Document shown
 * by a PageView. The rows of the Commands() table become QActions. OnCommand dispatches them, and
 * UpdateCommands recomputes every enabled and checked state after nearly every change. BuildMenus
 * rebuilds the menu bar whenever sub-windows appear or vanish. Results handed over by other
 * processes go through DeliverResult and DispatchResult into the active window, a fresh one or a
 * new one. A timer writes autosave copies of modified documents under pid-prefixed names, and
 * OfferRecovery reopens copies whose process is gone. The chooseFile, runDialog, askSave and
 * formatRunner hooks can replace the interactive dialogs.
 */
#include "main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <csignal>
#include <optional>
#include <unistd.h>

#include "auxdialogs/auxdialogs.h"
#include "commands.h"
#include "dataformats/file_layouts.h"
#include "dialogs.h"
#include "eulerbox/odf_3d_view.h"
#include "icons.h"
#include "page_output.h"
#include "page_view.h"
#include "platform/message_sink.h"
#include "platform_profile/pending_results.h"
#include "platform_profile/profile.h"
#include "plotkit/display_common.h"
#include "result_dispatch.h"
#include "tool_windows.h"
#include "wulffplot/pf_stero.h"
#if LUMENO_HAVE_HIRESPLOT_DIALOGS
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "hiresplot_dialogs/viewer_windows.h"
#endif

namespace lumeno {

namespace {

// Profile section holding the recent-file list under the keys File1 to File4.
constexpr char kRecentSection[] = "Recent File List";
// Number of recent-file entries, and also the number of recent actions made ahead of time
// (ID_RECENT_FIRST up to ID_RECENT_FIRST + 3).
constexpr int kRecentCount = 4;
// Autosave period; the constructor turns it into 3 * 60 * 1000 = 180000 ms for the timer.
constexpr int kAutosaveMinutes = 3;

// Builds a QFileDialog filter from the family's filter strings, joined with the ";;" separator
// that QFileDialog expects between filters. For example, "A (*.a)" and "All Files (*)" become "A
// (*.a);;All Files (*)".
QString Filters(dataformats::FileFamily family) {
    QStringList parts;
    for (const std::string& f : dataformats::FileDialogFilters(family))
        parts << QString::fromStdString(f);
    return parts.join(";;");
}

// Used for Open and Save As; SaveDocument appends ".grdoc" when the chosen name has no suffix.
QString DocumentFilter() {
    return "Lumeno Files (*.grdoc);;All Files (*)";
}

// The list an Add command creates.
int ListOfAdd(int id) {
    // Returns -1 for every command that is not an Add command, and OnCommand and UpdateCommands
    // branch on ">= 0". Magnetic files share the pole figure list, and the intensity line and the
    // five special fibres all share kListHSL.
    switch (id) {
    case ID_ADD_TEXT:
        return kListText;
    case ID_ADD_ODF:
        return kListHODF;
    case ID_ADD_PF:
    case ID_ADD_MAGNETIC:
        return kListHPF;
    case ID_ADD_IPF:
        return kListHIPF;
    case ID_ADD_GBCD:
        return kListGBCD;
    case ID_ADD_LINE:
    case ID_FIBRE_ALPHA:
    case ID_FIBRE_GAMMA:
    case ID_FIBRE_EPSILON:
    case ID_FIBRE_ZETA:
    case ID_FIBRE_ETA:
        return kListHSL;
    default:
        return -1;
    }
}

// The format call of the page view: the whole dialog, or for the
// high-resolution objects the page chosen in context menu 292. The menu
// names the pages differently from the dialogs; "Contour Description
// Options" is the contour map page of ODF sections and the legend page of
// pole figures and inverse pole figures. The chart's dialog opens whole,
// its three pages as tabs.
int RunFormat(CDisplayStructure& object, int list, int page) {
#if LUMENO_HAVE_HIRESPLOT_DIALOGS
    using hiresplot::HiresPage;
    // A negative page (FormatSelection(-1) from the Format command) skips to the whole dialog. For
    // ODF sections, page 2 maps to ContourMap, while for pole figures and inverse pole figures
    // page 2 maps to Legend; this is the mapping the comment above describes.
    if (page >= 0) {
        if (list == kListHODF) {
            const HiresPage pages[] = {HiresPage::Plot, HiresPage::ContourLevels,
                                       HiresPage::ContourMap, HiresPage::Legend, HiresPage::Info};
            // The page bound matches the five entries of the array. An out-of-range page or a
            // failed cast drops through the list checks below to OnFormat.
            if (auto* odf = dynamic_cast<CHODFDisplay*>(&object); odf && page < 5)
                return hiresplot::HODFPageDialog(*odf, pages[page]);
        }
        // Pole figures and inverse pole figures have no contour map page, so their arrays hold
        // four pages and are bounded by page < 4.
        const HiresPage pages[] = {HiresPage::Plot, HiresPage::ContourLevels, HiresPage::Legend,
                                   HiresPage::Info};
        if (list == kListHPF)
            if (auto* pf = dynamic_cast<CHPFDisplay*>(&object); pf && page < 4)
                return hiresplot::HPFPageDialog(*pf, pages[page]);
        if (list == kListHIPF)
            if (auto* ipf = dynamic_cast<CHIPFDisplay*>(&object); ipf && page < 4)
                return hiresplot::HIPFPageDialog(*ipf, pages[page]);
    }
#else
    (void)list, (void)page;
#endif
    // Used for every object that is not a high-resolution figure, for page < 0, and whenever no
    // page dialog matched.
    return object.OnFormat();
}

// The ODF a 2-D viewer window shows, kept alive as long as the window: the
// windows take the host's list of ODFs, their count and their names.
class ViewerOdfs : public QObject {
  public:
    // The file data is moved into data_ before Tree() is called, so tree_ points into the member's
    // grid rather than into the moved-from argument. data_ must therefore live as long as the
    // viewer reads tree_.
    ViewerOdfs(dataformats::FileData data, const std::string& name, QObject* parent)
        : QObject(parent), data_(std::move(data)), name_(name) {
        tree_ = data_.grid3.Tree();
    }
    // The viewers take pointers to these members rather than copies. This is why OpenViewerWindow
    // parents the host to the viewer, so these addresses stay valid as long as the window exists.
    double**** Odfs() { return &tree_; }
    // The list always holds exactly one ODF.
    int* Count() { return &count_; }
    const std::string* Names() const { return &name_; }
    const RawHODFInfo* Info() const { return &data_.description.odf; }

  private:
    dataformats::FileData data_;
    std::string name_;
    double*** tree_ = nullptr;
    int count_ = 1;
};

// Signal 0 sends nothing and only checks that the process exists; EPERM means it exists but
// belongs to another user. A pid of 0 or less counts as dead, so an autosave file whose name does
// not start with a number, such as "x-1.grdoc", is treated as an orphan.
bool ProcessAlive(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

// --- DocumentWindow ----------------------------------------------------------

DocumentWindow::DocumentWindow(std::unique_ptr<Document> doc, const QString& title, QWidget* parent)
    : QWidget(parent), doc_(std::move(doc)), title_(title) {
    setObjectName("documentWindow");
    // Closing deletes this widget, and with it the Document owned by doc_.
    setAttribute(Qt::WA_DeleteOnClose);
    // The view keeps a non-owning pointer to the document held by doc_.
    view_ = new PageView(doc_.get(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    UpdateTitle();
}

DocumentWindow::~DocumentWindow() {
    // Drops the callbacks that MainWindow installed on the document and its undo stack, so none of
    // them runs while the document is being torn down together with this window.
    doc_->onChanged = nullptr;
    doc_->History().disconnect();
}

// The title becomes the bare file name; for example, "/data/plot.grdoc" gives "plot.grdoc".
void DocumentWindow::SetPath(const QString& path) {
    path_ = path;
    title_ = QFileInfo(path).fileName();
    UpdateTitle();
}

void DocumentWindow::UpdateTitle() {
    // A modified document shows " *" after its title, as in "plot.grdoc *", and also sets the
    // widget's modified flag.
    setWindowTitle(title_ + (doc_->IsModified() ? " *" : ""));
    setWindowModified(doc_->IsModified());
}

// MainWindow connects a handler that sets accept from MaybeSave. accept starts as true, so without
// a handler the window simply closes.
void DocumentWindow::closeEvent(QCloseEvent* event) {
    bool accept = true;
    emit closing(this, &accept);
    if (accept)
        event->accept();
    else
        event->ignore();
}

// --- MainWindow: construction --------------------------------------------------

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("lumenoMainWindow");
    setWindowTitle("Lumeno");
    setWindowIcon(DrawIcon("lumeno"));
    setAcceptDrops(true);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("mdiArea");
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // Default format runner; tests or embedders may replace it before any Format command runs.
    formatRunner = RunFormat;
    // The actions must exist before the toolbar and menus, which look them up by id in actions_.
    CreateActions();
    CreateToolBar();
    CreateStatusBar();
    BuildMenus();
    densitometer_ = new DensitometerWindow(this);
    crystal_ = new CrystalWindow(this);
    densitometer_->RestorePlace();
    crystal_->RestorePlace();
    odfView3D_ = new C3DDisDlg2(this);
    odfView3D_->hide();
    // Lets eventFilter keep the 3-D ODF menu check in step when the dialog shows or hides itself.
    odfView3D_->installEventFilter(this);
    // The menus depend on whether any sub-window exists, and the enabled states depend on the
    // active document, so both are refreshed on every activation change.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        BuildMenus();
        UpdateCommands();
    });
    // Repaints synchronously, rather than queuing an update, so a format preview appears on the
    // active page while its dialog is still open; the destructor clears the handler because it
    // captures this.
    plotkit::SetPreviewHandler([this] {
        if (DocumentWindow* w = ActiveDocumentWindow())
            w->View()->viewport()->repaint();
    });
    // 3 minutes gives an interval of 180000 ms.
    autosaveTimer_.setInterval(kAutosaveMinutes * 60 * 1000);
    connect(&autosaveTimer_, &QTimer::timeout, this, &MainWindow::AutosaveNow);
    autosaveTimer_.start();
    resize(1200, 860);
    UpdateCommands();
}

MainWindow::~MainWindow() {
    // The MDI area outlives this part of the destruction: its signals must
    // not reach the half-destroyed frame.
    mdi_->disconnect(this);
    // Document windows still alive here would otherwise send closing signals back into this
    // half-destroyed frame.
    for (DocumentWindow* w : DocumentWindows())
        w->disconnect(this);
    plotkit::SetPreviewHandler(nullptr);
}

void MainWindow::CreateActions() {
    for (const CommandInfo& c : Commands()) {
        QString text = c.text;
        // Only the text before the tab is kept; for example, "&Open...\tCtrl+O" becomes
        // "&Open...", and the keys come from c.keys instead.
        const int tab = text.indexOf('\t');
        if (tab >= 0)
            text = text.left(tab);
        auto* action = new QAction(DrawIcon(c.icon), text, this);
        action->setObjectName(QString("cmd_%1").arg(c.id));
        action->setShortcuts(c.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = c.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        actions_.insert(c.id, action);
        // Each action is added to the frame itself, so its shortcut stays live even when
        // BuildMenus leaves it out of every menu.
        addAction(action);
    }
    // These ids must all be rows of Commands(); QMap::operator[] would otherwise hand back a null
    // action.
    for (int id :
         {ID_DENSITOMETER, ID_ORIENTATION_VIEWER, ID_3D_ODF, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
        actions_[id]->setCheckable(true);
    actions_[ID_VIEW_TOOLBAR]->setChecked(true);
    actions_[ID_VIEW_STATUS_BAR]->setChecked(true);
    // The recent actions get their text in BuildMenus. The click reads the list again, so action k
    // opens whatever entry k is at that moment and does nothing if the list has become shorter.
    for (int k = 0; k < kRecentCount; ++k) {
        auto* action = new QAction(this);
        action->setObjectName(QString("cmd_%1").arg(ID_RECENT_FIRST + k));
        connect(action, &QAction::triggered, this, [this, k] {
            const QStringList files = RecentFiles();
            if (k < files.size())
                OpenDocument(files[k]);
        });
        actions_.insert(ID_RECENT_FIRST + k, action);
    }
}

// The menu bar is cleared and rebuilt from actions owned by the frame, so clearing it removes the
// menus but keeps the actions.
void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->clear();
    // Counts any sub-window, 2-D viewer windows included; in a viewer window the document commands
    // are still listed, and UpdateCommands disables them.
    const bool withDocument = !mdi_->subWindowList().isEmpty();
    auto add = [this](QMenu* menu, int id) { menu->addAction(actions_[id]); };
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("menuFile");
    add(file, ID_FILE_NEW);
    add(file, ID_FILE_OPEN);
    if (withDocument) {
        add(file, ID_FILE_CLOSE);
        add(file, ID_FILE_SAVE);
        add(file, ID_FILE_SAVE_AS);
        file->addSeparator();
        add(file, ID_EXPORT);
        add(file, ID_EXPORT_PAGE);
        file->addSeparator();
        add(file, ID_FILE_PRINT);
        add(file, ID_FILE_PRINT_PREVIEW);
        add(file, ID_FILE_PRINT_DIRECT);
    }
    add(file, ID_FILE_PRINT_SETUP);
    file->addSeparator();
    const QStringList recent = RecentFiles();
    // Only the existing entries are listed. Entry k is shown as "&1 plot.grdoc" for k = 0, with
    // the full path as its tooltip.
    for (int k = 0; k < kRecentCount; ++k) {
        QAction* a = actions_[ID_RECENT_FIRST + k];
        if (k < recent.size()) {
            a->setText(QString("&%1 %2").arg(k + 1).arg(QFileInfo(recent[k]).fileName()));
            a->setToolTip(recent[k]);
            file->addAction(a);
        }
    }
    if (!recent.isEmpty())
        file->addSeparator();
    add(file, ID_APP_EXIT);
    if (withDocument) {
        QMenu* edit = bar->addMenu("&Edit");
        edit->setObjectName("menuEdit");
        add(edit, ID_EDIT_UNDO);
        add(edit, ID_EDIT_REDO);
        edit->addSeparator();
        add(edit, ID_EDIT_CUT);
        add(edit, ID_EDIT_COPY);
        add(edit, ID_EDIT_PASTE);
        add(edit, ID_DELETE);
        edit->addSeparator();
        add(edit, ID_FORMAT);
        QMenu* object = bar->addMenu("&Object");
        object->setObjectName("menuObject");
        for (int id : {ID_ADD_TEXT, ID_ADD_ODF, ID_ADD_PF, ID_ADD_IPF, ID_ADD_GBCD, ID_ADD_LINE})
            add(object, id);
        QMenu* fibres = object->addMenu("Special Fibers");
        for (int id :
             {ID_FIBRE_ALPHA, ID_FIBRE_GAMMA, ID_FIBRE_EPSILON, ID_FIBRE_ZETA, ID_FIBRE_ETA})
            add(fibres, id);
        add(object, ID_ADD_MAGNETIC);
        add(object, ID_ADD_LEGEND);
    }
    QMenu* view = bar->addMenu("&View");
    view->setObjectName("menuView");
    add(view, ID_VIEW_TOOLBAR);
    add(view, ID_VIEW_STATUS_BAR);
    if (withDocument) {
        view->addSeparator();
        add(view, ID_ZOOM_IN);
        add(view, ID_ZOOM_OUT);
    }
    QMenu* tools = bar->addMenu("&Tools");
    tools->setObjectName("menuTools");
    for (int id : {ID_DENSITOMETER, ID_ORIENTATION_VIEWER, ID_3D_ODF})
        add(tools, id);
    QMenu* viewers = tools->addMenu("2-D Viewers");
    for (int id : {ID_VIEWER_PF, ID_VIEWER_IPF, ID_VIEWER_ODF})
        add(viewers, id);
    tools->addSeparator();
    for (int id : {ID_TOOL_VOLUME_IDEAL, ID_TOOL_VOLUME_ARBITRARY, ID_TOOL_ROTATE_PF,
                   ID_TOOL_PF_POSITIONS, ID_TOOL_MILLER_EULER, ID_TOOL_SYMMETRICAL, ID_TOOL_RANDOM,
                   ID_TOOL_3D_PF, ID_TOOL_MISORIENTATION})
        add(tools, id);
    if (withDocument) {
        QMenu* window = bar->addMenu("&Window");
        window->setObjectName("menuWindow");
        add(window, ID_WINDOW_CASCADE);
        add(window, ID_WINDOW_TILE);
        add(window, ID_WINDOW_ARRANGE);
    }
    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("menuHelp");
    add(help, ID_APP_ABOUT);
}

// A 0 in the id list marks a separator, so no command may have id 0.
void MainWindow::CreateToolBar() {
    toolbar_ = addToolBar("Standard");
    toolbar_->setObjectName("toolbar128");
    toolbar_->setIconSize(QSize(24, 24));
    for (int id : std::initializer_list<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_ADD_ODF,
                                             ID_ADD_PF, ID_ADD_IPF, ID_ADD_GBCD, ID_ADD_LINE,
                                             ID_ADD_MAGNETIC, ID_ADD_TEXT, ID_EDIT_CUT, 0,
                                             ID_FILE_PRINT, ID_APP_ABOUT}) {
        if (id == 0)
            toolbar_->addSeparator();
        else
            toolbar_->addAction(actions_[id]);
    }
}

void MainWindow::CreateStatusBar() {
    message_ = new QLabel("Ready", this);
    message_->setObjectName("statusMessage");
    statusBar()->addWidget(message_, 1);
    // The keyboard indicators are added disabled, and nothing in this file enables them.
    for (const char* key : {"CAP", "NUM", "SCRL"}) {
        auto* l = new QLabel(key, this);
        l->setObjectName(QString("indicator") + key);
        l->setEnabled(false);
        statusBar()->addPermanentWidget(l);
    }
}

// --- state of the commands -------------------------------------------------------

DocumentWindow* MainWindow::ActiveDocumentWindow() const {
    // With no active sub-window, for instance while the frame itself is inactive, the last
    // sub-window stands in. The result is null when that sub-window holds a 2-D viewer rather than
    // a document.
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    if (sub == nullptr && !mdi_->subWindowList().isEmpty())
        sub = mdi_->subWindowList().last();
    return sub != nullptr ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

// 2-D viewer sub-windows are skipped, so only documents are returned.
QList<DocumentWindow*> MainWindow::DocumentWindows() const {
    QList<DocumentWindow*> out;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* w = qobject_cast<DocumentWindow*>(sub->widget()))
            out << w;
    return out;
}

// Every action starts out enabled. Add commands need a document and Document::CanCreate for their
// list, and the listed ids depend on the document, its selection, its undo stack or the internal
// clipboard. Any id not named, such as Exit or the tools, stays on.
void MainWindow::UpdateCommands() {
    DocumentWindow* w = ActiveDocumentWindow();
    Document* doc = w != nullptr ? w->GetDocument() : nullptr;
    // "selected" means one or more objects are selected, while "single" means Selected() names
    // exactly one; Format and Add Legend need the second.
    const bool selected = doc != nullptr && !doc->SelectedObjects().empty();
    const bool single = doc != nullptr && doc->Selected() != nullptr;
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        const int id = it.key();
        bool on = true;
        const int addList = ListOfAdd(id);
        if (addList >= 0)
            on = doc != nullptr && Document::CanCreate(addList);
        else
            switch (id) {
            case ID_FILE_CLOSE:
            case ID_FILE_PRINT:
            case ID_FILE_PRINT_DIRECT:
            case ID_FILE_PRINT_PREVIEW:
            case ID_EXPORT_PAGE:
            case ID_WINDOW_CASCADE:
            case ID_WINDOW_TILE:
            case ID_WINDOW_ARRANGE:
                on = doc != nullptr;
                break;
            case ID_FILE_SAVE:
            case ID_FILE_SAVE_AS:
                on = doc != nullptr && Document::CanSaveAndOpen();
                break;
            case ID_FILE_OPEN:
                on = Document::CanSaveAndOpen();
                break;
            case ID_VIEWER_PF:
            case ID_VIEWER_IPF:
            case ID_VIEWER_ODF:
                // Decided at build time: without the high-resolution dialogs, the 2-D viewers stay
                // disabled.
                on = LUMENO_HAVE_HIRESPLOT_DIALOGS != 0;
                break;
            case ID_EDIT_UNDO:
                on = doc != nullptr && doc->History().canUndo();
                break;
            case ID_EDIT_REDO:
                on = doc != nullptr && doc->History().canRedo();
                break;
            case ID_EDIT_CUT:
            case ID_EDIT_COPY:
            case ID_DELETE:
            case ID_EXPORT:
                on = selected;
                break;
            case ID_FORMAT:
                on = single;
                break;
            case ID_EDIT_PASTE:
                on = doc != nullptr && !clipboard_.IsEmpty();
                break;
            case ID_ADD_LEGEND:
                // single already implies doc is non-null, so doc->selType is read only when a
                // document exists.
                on = single && OwnsLegends(doc->selType);
                break;
            case ID_ZOOM_IN:
                on = doc != nullptr && doc->scale < kMaxScale;
                break;
            case ID_ZOOM_OUT:
                on = doc != nullptr && doc->scale > kMinScale;
                break;
            default:
                break;
            }
        it.value()->setEnabled(on);
    }
    // The check marks follow the tools' real visibility, which they can change by themselves being
    // closed.
    actions_[ID_DENSITOMETER]->setChecked(densitometer_ != nullptr && densitometer_->isVisible());
    actions_[ID_ORIENTATION_VIEWER]->setChecked(crystal_ != nullptr && crystal_->isVisible());
    actions_[ID_3D_ODF]->setChecked(odfView3D_ != nullptr && odfView3D_->isVisible());
    // Also refreshes the active window's " *" marker.
    if (w != nullptr)
        w->UpdateTitle();
}

// --- hooks -----------------------------------------------------------------------

QString MainWindow::ChooseFile(int id, const QString& filter, bool save) {
    // When the hook is set, it replaces the file dialog; id tells it which command asks. Both
    // paths return an empty string on cancel.
    if (chooseFile)
        return chooseFile(id, filter, save);
    return save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
}

// When the runDialog hook is set, it runs the dialog instead of exec(); callers compare its result
// against QDialog::Accepted.
int MainWindow::RunDialog(QDialog& dialog) {
    if (runDialog)
        return runDialog(dialog);
    return dialog.exec();
}

// --- documents -------------------------------------------------------------------

DocumentWindow* MainWindow::AddDocumentWindow(std::unique_ptr<Document> doc, const QString& path) {
    // The counter advances for every window, opened files included; for example, the third window
    // is "Lumeno3" until SetPath replaces the title with the file name.
    auto* window = new DocumentWindow(std::move(doc), QString("Lumeno%1").arg(++untitledCount_));
    if (!path.isEmpty())
        window->SetPath(path);
    Document* d = window->GetDocument();
    // The QPointer becomes null once the window is destroyed, so the callbacks below then do
    // nothing.
    QPointer<DocumentWindow> guard(window);
    // Only the active window needs the full UpdateCommands, which also updates its title; a
    // background window just refreshes its title.
    d->onChanged = [this, guard] {
        if (guard) {
            guard->View()->viewport()->update();
            if (guard == ActiveDocumentWindow())
                UpdateCommands();
            else
                guard->UpdateTitle();
        }
    };
    // An undo or redo can move or resize objects, so the page layout is recomputed. Using window
    // as the context ends the connection when the window is deleted.
    connect(&d->History(), &QUndoStack::indexChanged, window, [this, guard] {
        if (guard) {
            guard->View()->UpdateLayout();
            UpdateCommands();
        }
    });
    connect(window->View(), &PageView::formatRequested, this,
            [this](int page) { FormatSelection(page); });
    connect(window->View(), &PageView::readout, this, &MainWindow::ShowReadout);
    // MaybeSave may veto the close; the autosave copy is removed only when the close goes ahead.
    connect(window, &DocumentWindow::closing, this, [this](DocumentWindow* w, bool* accept) {
        *accept = MaybeSave(w);
        if (*accept)
            RemoveAutosave(w);
    });
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setWindowIcon(DrawIcon("pf"));
    sub->resize(760, 900);
    // The rebuild is deferred to the event loop, so it runs after the destruction has finished and
    // sees only the remaining sub-windows.
    connect(sub, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            BuildMenus();
            UpdateCommands();
        });
    });
    // A new view shows tool readouts when either tool is open, matching what ToggleTool sets on
    // existing views.
    window->View()->SetToolReadout(densitometer_->isVisible() || crystal_->isVisible());
    sub->showMaximized();
    window->View()->setFocus();
    BuildMenus();
    UpdateCommands();
    return window;
}

// With consumePending, the results waiting in the profile go into this new window.
DocumentWindow* MainWindow::NewDocument(bool consumePending) {
    DocumentWindow* w = AddDocumentWindow(std::make_unique<Document>(), QString());
    if (consumePending)
        TakePendingResults(w);
    return w;
}

QWidget* MainWindow::OpenViewerWindow(int id, const QString& odfFile) {
#if LUMENO_HAVE_HIRESPLOT_DIALOGS
    // The file is accepted only if its layout is detected as an ODF and reading it yields a
    // non-null grid tree; otherwise the user gets a message and null is returned.
    dataformats::FileProbe probe(odfFile.toStdString());
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::ODF);
    std::optional<dataformats::FileData> data;
    if (layout != nullptr)
        if (auto read = layout->Read(odfFile.toStdString()); read && read->grid3.Tree() != nullptr)
            data = std::move(*read);
    if (!data) {
        platform::ShowMessage("Can not open file");
        return nullptr;
    }
    const std::string name = QFileInfo(odfFile).fileName().toStdString();
    // The host is created without a parent and is parented to the viewer once the viewer exists.
    auto* host = new ViewerOdfs(std::move(*data), name, nullptr);
    const int indices111[3] = {1, 1, 1};
    const int indicesND[3] = {0, 0, 1};
    hiresplot::Hires2DViewer* viewer = nullptr;
    // Created hidden (create = 1); the MDI area shows them.
    if (id == ID_VIEWER_PF)
        viewer = new hiresplot::CPF_2DViewer(host->Odfs(), host->Count(), host->Names(), name,
                                             host->Info(), indices111, 1);
    else if (id == ID_VIEWER_IPF)
        viewer = new hiresplot::CIPF_2DViewer(host->Odfs(), host->Count(), host->Names(), name,
                                              host->Info(), indicesND, 1);
    else
        viewer = new hiresplot::CODF_Single_Sec_Viewer(host->Odfs(), host->Count(), host->Names(),
                                                       name, host->Info(), 0, 2, 1);
    // The ODF goes with the window (deleted after the window's own
    // destructor has run).
    host->setParent(viewer);
    QMdiSubWindow* sub = mdi_->addSubWindow(viewer);
    // Closing the sub-window deletes it, together with the viewer and the ODF host parented to the
    // viewer.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The same deferred rebuild as for document windows, so the menus drop the Window entries once
    // the last sub-window is gone.
    connect(sub, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            BuildMenus();
            UpdateCommands();
        });
    });
    sub->resize(620, 640);
    sub->show();
    BuildMenus();
    return viewer;
#else
    (void)id;
    (void)odfFile;
    return nullptr;
#endif
}

DocumentWindow* MainWindow::OpenDocument(const QString& path) {
    // A file that is already open is activated rather than loaded a second time; QFileInfo
    // equality compares the resolved paths, and the window's parent widget is its QMdiSubWindow.
    for (DocumentWindow* w : DocumentWindows())
        if (!w->Path().isEmpty() && QFileInfo(w->Path()) == QFileInfo(path)) {
            mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
            return w;
        }
    std::string error;
    auto doc = Document::Open(QFileInfo(path).absoluteFilePath().toStdString(), &error);
    // On failure, the recent-file list and the windows are left untouched.
    if (!doc) {
        platform::ShowMessage("Can not open file");
        return nullptr;
    }
    AddRecentFile(QFileInfo(path).absoluteFilePath());
    return AddDocumentWindow(std::move(doc), QFileInfo(path).absoluteFilePath());
}

void MainWindow::OpenAnyFile(const QString& path) {
    // The extension is matched case-insensitively, so "A.GRDOC" opens as a layout document. Any
    // other file is treated as data and passed on as a result.
    if (path.endsWith(".grdoc", Qt::CaseInsensitive)) {
        OpenDocument(path);
        return;
    }
    auto layout = dataformats::DetectLayout(path.toStdString());
    if (!layout) {
        platform::ShowMessage("Can not open file");
        return;
    }
    int kind = 0;
    // Families not named here leave kind at 0, and DeliverResult then only raises the frame.
    switch ((*layout)->family) {
    case dataformats::FileFamily::ODF:
        kind = 1;
        break;
    case dataformats::FileFamily::PoleFigure:
        kind = 2;
        break;
    case dataformats::FileFamily::InversePoleFigure:
        kind = 3;
        break;
    case dataformats::FileFamily::GBCD:
        kind = 4;
        break;
    }
    DeliverResult(kind, path);
}

// Without a window, or for an unmodified document, true is returned without asking. The answer,
// from the askSave hook or the message box, is compared against QMessageBox button codes.
bool MainWindow::MaybeSave(DocumentWindow* window) {
    if (window == nullptr || !window->GetDocument()->IsModified())
        return true;
    const int answer =
        askSave ? askSave(window->Title())
                : QMessageBox::question(this, "Lumeno",
                                        QString("Save changes to %1?").arg(window->Title()),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    // A failed or cancelled save returns false, so the window, or the whole frame in closeEvent,
    // stays open.
    return SaveDocument(window, false);
}

bool MainWindow::SaveDocument(DocumentWindow* window, bool saveAs) {
    QString path = window->Path();
    // Save As always asks for a name, and Save asks only for an untitled document; an empty answer
    // cancels.
    if (saveAs || path.isEmpty()) {
        path = ChooseFile(ID_FILE_SAVE_AS, DocumentFilter(), true);
        if (path.isEmpty())
            return false;
        // "plot" becomes "plot.grdoc", while "plot.v2" keeps its own suffix.
        if (QFileInfo(path).suffix().isEmpty())
            path += ".grdoc";
    }
    // On failure, the old path, the autosave copy and the recent list all stay as they were.
    if (!window->GetDocument()->Save(path.toStdString())) {
        platform::ShowMessage("Can not save file");
        return false;
    }
    // The window takes its new name, its autosave copy is dropped, and the file moves to the top
    // of the recent list.
    window->SetPath(path);
    RemoveAutosave(window);
    AddRecentFile(path);
    UpdateCommands();
    return true;
}

// Empty keys are skipped, so the list is compacted; for example, File1="a", File2="" and File3="b"
// give ["a", "b"].
QStringList MainWindow::RecentFiles() const {
    QStringList files;
    for (int k = 1; k <= kRecentCount; ++k) {
        const std::string key = "File" + std::to_string(k);
        const std::string name = GetProfileString(kRecentSection, key.c_str(), "");
        if (!name.empty())
            files << QString::fromStdString(name);
    }
    return files;
}

// The path moves to the front without duplicates and the list is cut to four entries. All four
// keys are rewritten, with blanks past the end. For example, [a, b, c, d] plus c gives [c, a, b,
// d], and plus e gives [e, a, b, c].
void MainWindow::AddRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentCount)
        files.removeLast();
    for (int k = 1; k <= kRecentCount; ++k) {
        const std::string key = "File" + std::to_string(k);
        const QString value = k <= files.size() ? files[k - 1] : QString();
        WriteProfileString(kRecentSection, key.c_str(), value.toStdString().c_str());
    }
    BuildMenus();
}

// --- results from the calculation program -----------------------------------------

void MainWindow::DispatchInto(DocumentWindow* window, int kind, const QString& path) {
    // A null window is ignored.
    if (window == nullptr)
        return;
    // The document gets the result, and the view recomputes its layout for the objects it added.
    DispatchResult(*window->GetDocument(), kind, path.toStdString());
    window->View()->UpdateLayout();
    UpdateCommands();
}

void MainWindow::DeliverResult(int kind, const QString& path, DocumentWindow* fresh) {
    // The frame is raised even when there is nothing to deliver.
    RestoreWindow();
    if (kind == 0 || path.isEmpty())
        return;
    // A negative kind goes to the active document window, and a positive kind to fresh. When that
    // gives null, a new document is made; NewDocument(false) is used so that it does not read the
    // pending queue again.
    DocumentWindow* target = kind < 0 ? ActiveDocumentWindow() : fresh;
    if (target == nullptr)
        target = NewDocument(false);
    DispatchInto(target, kind, path);
}

void MainWindow::TakePendingResults(DocumentWindow* fresh) {
    bool any = false;
    // Drains the queue in order. Only the first positive-kind result uses fresh; each later one
    // gets a new document, while negative kinds go to the active window. For example, with fresh W
    // and kinds [2, -1, 3], 2 goes to W, -1 to the active window and 3 to a new document.
    while (auto r = platform::TakePendingResult()) {
        any = true;
        DeliverResult(r->kind, QString::fromStdString(r->path), fresh);
        if (r->kind > 0)
            fresh = nullptr;
    }
    // The one-slot key names the last result once more when the queue held
    // it; it is only cleared then.
    if (any) {
        // Clears the one-slot key so that its copy of the last result is not delivered a second
        // time.
        WriteProfileInt("AutoLoad", "AutoLoad", 0);
        return;
    }
    if (auto r = TakeSlotResult())
        DeliverResult(r->kind, QString::fromStdString(r->path), fresh);
}

void MainWindow::RestoreWindow() {
    // A minimised frame is restored first; raise and activateWindow alone would leave it
    // minimised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::ShowReadout(const QString& position, const QString& value) {
    // Both strings empty restores "Ready"; otherwise, position and value are shown separated by
    // four spaces.
    message_->setText(position.isEmpty() && value.isEmpty()
                          ? QString("Ready")
                          : QString("%1    %2").arg(position, value));
    // The tools receive the readout only while they are shown.
    if (densitometer_->isVisible())
        densitometer_->ShowReadout(position, value);
    if (crystal_->isVisible())
        crystal_->ShowReadout(position, value);
}

// --- commands ----------------------------------------------------------------------

void MainWindow::AddFromCommand(int id) {
    // Without an active document window, nothing happens. A cancelled file choice or dialog adds
    // nothing, but the layout is still recomputed at the end.
    DocumentWindow* w = ActiveDocumentWindow();
    if (w == nullptr)
        return;
    Document& doc = *w->GetDocument();
    using dataformats::FileFamily;
    switch (id) {
    case ID_ADD_TEXT:
        doc.AddText(formatRunner);
        break;
    case ID_ADD_PF: {
        const QString f = ChooseFile(id, Filters(FileFamily::PoleFigure), false);
        if (!f.isEmpty())
            doc.AddPoleFigureFile(f.toStdString());
        break;
    }
    case ID_ADD_MAGNETIC: {
        const QString f = ChooseFile(
            id, "Magnetic Property Files (*.MGE *.MGT *.mge *.mgt);;All Files (*)", false);
        if (!f.isEmpty())
            doc.AddMagneticFile(f.toStdString());
        break;
    }
    case ID_ADD_IPF: {
        const QString f = ChooseFile(id, Filters(FileFamily::InversePoleFigure), false);
        if (!f.isEmpty())
            doc.AddInversePoleFigureFile(f.toStdString());
        break;
    }
    case ID_ADD_GBCD: {
        const QString f = ChooseFile(id, Filters(FileFamily::GBCD), false);
        if (!f.isEmpty())
            doc.AddGBCDFile(f.toStdString());
        break;
    }
    // The ODF file is chosen first, and the section dialog is shown only after that.
    case ID_ADD_ODF: {
        const QString f = ChooseFile(id, Filters(FileFamily::ODF), false);
        if (f.isEmpty())
            break;
        AddOdfDialog dialog(this);
        if (RunDialog(dialog) == QDialog::Accepted)
            doc.AddODFFile(f.toStdString(), dialog.Section());
        break;
    }
    case ID_ADD_LINE: {
        IntensityLineDialog dialog(this);
        if (RunDialog(dialog) == QDialog::Accepted)
            doc.AddIntensityLine(dialog.FileName().toStdString(), dialog.Origin(),
                                 dialog.Variable(), dialog.Constant1(), dialog.Constant2());
        break;
    }
    default:
        // Special fibres are found by id in the FibreCommands table, which supplies the chart kind
        // and both constants.
        for (const FibreCommand& fibre : FibreCommands())
            if (fibre.id == id) {
                const QString f = ChooseFile(id, Filters(FileFamily::ODF), false);
                if (!f.isEmpty())
                    doc.AddFibre(f.toStdString(), fibre.chartKind, fibre.constant1,
                                 fibre.constant2);
            }
        break;
    }
    w->View()->UpdateLayout();
}

void MainWindow::FormatSelection(int page) {
    DocumentWindow* w = ActiveDocumentWindow();
    if (w == nullptr)
        return;
    // Records ID_FORMAT even for context-menu calls; OnCommand pops its own entry first, so a menu
    // Format leaves exactly one.
    handledCommands.push_back(ID_FORMAT);
    w->GetDocument()->FormatSelected(formatRunner, page);
    w->View()->viewport()->update();
    UpdateCommands();
}

void MainWindow::ExportSelectionCommand() {
    DocumentWindow* w = ActiveDocumentWindow();
    if (w == nullptr)
        return;
    Document& doc = *w->GetDocument();
    // This check repeats UpdateCommands' rule in case the command is reached while nothing is
    // selected.
    if (doc.SelectedObjects().empty()) {
        platform::ShowMessage("Select an object first");
        return;
    }
    ExportDialog dialog(this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int ok =
        ExportSelection(doc, dialog.FileName(), dialog.Dpi(), dialog.BlackWhite(), &error);
    QApplication::restoreOverrideCursor();
    // The objects' rectangles were computed at the export scale.
    w->View()->viewport()->repaint();
    if (!ok)
        platform::ShowMessage(error.isEmpty() ? std::string("Out of memory") : error.toStdString());
}

// Flips visibility and syncs the check mark. Views show tool readouts while the densitometer or
// the crystal window is visible; the 3-D ODF view does not count.
void MainWindow::ToggleTool(QWidget* tool, int id) {
    tool->setVisible(!tool->isVisible());
    actions_[id]->setChecked(tool->isVisible());
    const bool readout = densitometer_->isVisible() || crystal_->isVisible();
    for (DocumentWindow* w : DocumentWindows())
        w->View()->SetToolReadout(readout);
}

QDialog* MainWindow::OdfView3D() const {
    return odfView3D_;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only non-spontaneous show and hide events, which come from show() or hide() calls inside the
    // program, update the check. The event is always passed on.
    if (watched == odfView3D_ && !event->spontaneous() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        actions_[ID_3D_ODF]->setChecked(event->type() == QEvent::Show);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::OnCommand(int id) {
    // Every triggered command is recorded in handledCommands before it runs.
    handledCommands.push_back(id);
    DocumentWindow* w = ActiveDocumentWindow();
    Document* doc = w != nullptr ? w->GetDocument() : nullptr;
    // Add commands take their own path but still refresh the command states afterwards.
    if (ListOfAdd(id) >= 0) {
        AddFromCommand(id);
        UpdateCommands();
        return;
    }
    switch (id) {
    case ID_FILE_NEW:
        NewDocument(true);
        break;
    case ID_FILE_OPEN: {
        const QString f = ChooseFile(id, DocumentFilter(), false);
        if (!f.isEmpty())
            OpenDocument(f);
        break;
    }
    case ID_FILE_CLOSE:
        // Closes whatever sub-window is active, 2-D viewers included; document windows can veto
        // this through MaybeSave.
        if (QMdiSubWindow* sub = mdi_->activeSubWindow())
            sub->close();
        break;
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        if (w != nullptr)
            SaveDocument(w, id == ID_FILE_SAVE_AS);
        break;
    case ID_APP_EXIT:
        // Goes through closeEvent, where unsaved documents can stop the exit.
        close();
        break;
    case ID_APP_ABOUT: {
        QMessageBox about(QMessageBox::Information, "About Lumeno",
                          "<b>Lumeno</b><br>Texture figure viewer: pole figures, ODF sections, "
                          "inverse pole figures, charts and text laid out on a page, printed "
                          "and exported.<br>Version " +
                              QApplication::applicationVersion(),
                          QMessageBox::Ok, this);
        about.setObjectName("aboutBox");
        about.setIconPixmap(DrawIcon("lumeno").pixmap(64, 64));
        RunDialog(about);
        break;
    }
    case ID_EDIT_UNDO:
        if (doc)
            doc->History().undo();
        break;
    case ID_EDIT_REDO:
        if (doc)
            doc->History().redo();
        break;
    case ID_EDIT_CUT:
        if (doc) {
            // The system clipboard gets the selection as MIME data before Cut removes it. Paste
            // reads only the internal clipboard_.
            QApplication::clipboard()->setMimeData(SelectionMimeData(*doc));
            doc->Cut(clipboard_);
        }
        break;
    case ID_EDIT_COPY:
        if (doc) {
            QApplication::clipboard()->setMimeData(SelectionMimeData(*doc));
            doc->Copy(clipboard_);
        }
        break;
    case ID_EDIT_PASTE:
        if (doc)
            doc->Paste(clipboard_);
        break;
    case ID_DELETE:
        if (doc)
            doc->DeleteSelected();
        break;
    case ID_FORMAT:
        // Removes the entry pushed above, because FormatSelection records ID_FORMAT itself.
        handledCommands.pop_back();
        FormatSelection(-1);
        break;
    case ID_ADD_LEGEND:
        if (doc)
            doc->AddLegendForSelection();
        break;
    case ID_ZOOM_IN:
        if (w)
            w->View()->ZoomIn();
        break;
    case ID_ZOOM_OUT:
        if (w)
            w->View()->ZoomOut();
        break;
    case ID_EXPORT:
        ExportSelectionCommand();
        break;
    case ID_EXPORT_PAGE:
        if (doc) {
            ExportPageDialog dialog(this);
            if (RunDialog(dialog) == QDialog::Accepted) {
                QString error;
                if (!ExportPage(*doc, dialog.FileName(), dialog.Dpi(), &error))
                    platform::ShowMessage(error.toStdString());
            }
        }
        break;
    case ID_FILE_PRINT:
        if (doc) {
            QPrinter printer(QPrinter::HighResolution);
            QPrintDialog dialog(&printer, this);
            if (RunDialog(dialog) == QDialog::Accepted)
                PrintPage(*doc, printer);
        }
        break;
    case ID_FILE_PRINT_DIRECT:
        if (doc) {
            QString f = ChooseFile(id, "PDF (*.pdf)", true);
            if (!f.isEmpty()) {
                if (QFileInfo(f).suffix().isEmpty())
                    f += ".pdf";
                if (!PrintPageToPdf(*doc, f))
                    platform::ShowMessage("Can not write " + f.toStdString());
            }
        }
        break;
    case ID_FILE_PRINT_PREVIEW:
        if (doc) {
            QPrinter printer(QPrinter::HighResolution);
            // The preview's orientation follows the page: wider than tall means landscape.
            printer.setPageOrientation(doc->pageWidth > doc->pageHeight ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
            QPrintPreviewDialog preview(&printer, this);
            connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                    [doc](QPrinter* p) { PrintPage(*doc, *p); });
            RunDialog(preview);
        }
        break;
    case ID_FILE_PRINT_SETUP: {
        QPrinter printer(QPrinter::HighResolution);
        if (doc)
            printer.setPageOrientation(doc->pageWidth > doc->pageHeight ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
        QPageSetupDialog dialog(&printer, this);
        // The orientation is applied only when the dialog is accepted and a document exists; doc
        // being non-null also guarantees w. Landscape swaps the portrait dimensions, so the width
        // becomes kPortraitHeight and the height kPortraitWidth. Nothing changes if the width
        // already matches.
        if (RunDialog(dialog) == QDialog::Accepted && doc) {
            // The page takes the chosen orientation.
            const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
            const int width = landscape ? kPortraitHeight : kPortraitWidth;
            if (width != doc->pageWidth) {
                doc->pageWidth = width;
                doc->pageHeight = landscape ? kPortraitWidth : kPortraitHeight;
                doc->SetModified();
                w->View()->UpdateLayout();
            }
        }
        break;
    }
    case ID_DENSITOMETER:
        ToggleTool(densitometer_, id);
        break;
    case ID_ORIENTATION_VIEWER:
        ToggleTool(crystal_, id);
        break;
    case ID_3D_ODF:
        ToggleTool(odfView3D_, id);
        break;
    // The tool dialogs are modeless and delete themselves when closed; each
    // entry opens a window of its own beside any already open.
    case ID_TOOL_VOLUME_IDEAL:
        auxdialogs::OpenVolumeFractionTool(this);
        break;
    case ID_TOOL_VOLUME_ARBITRARY:
        auxdialogs::OpenFastVolumeFractionTool(this);
        break;
    case ID_TOOL_ROTATE_PF:
        auxdialogs::OpenRotatePoleFigureTool(this);
        break;
    case ID_TOOL_PF_POSITIONS:
        wulffplot::OpenPoleFigurePositions(this);
        break;
    case ID_TOOL_MILLER_EULER:
        auxdialogs::OpenMillerEulerTool(this);
        break;
    case ID_TOOL_SYMMETRICAL:
        auxdialogs::OpenSymmetricOrientationsTool(this);
        break;
    case ID_TOOL_RANDOM:
        auxdialogs::OpenRandomSampleTool(this);
        break;
    case ID_TOOL_3D_PF:
        auxdialogs::Open3DPoleFigureTool(this);
        break;
    case ID_TOOL_MISORIENTATION:
        auxdialogs::OpenMisorientationTool(this);
        break;
    case ID_VIEW_TOOLBAR:
        toolbar_->setVisible(!toolbar_->isVisible());
        actions_[id]->setChecked(toolbar_->isVisible());
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        actions_[id]->setChecked(statusBar()->isVisible());
        break;
    case ID_VIEWER_PF:
    case ID_VIEWER_IPF:
    case ID_VIEWER_ODF: {
        // All three 2-D viewers start from an ODF file.
        const QString f = ChooseFile(id, Filters(dataformats::FileFamily::ODF), false);
        if (!f.isEmpty())
            OpenViewerWindow(id, f);
        break;
    }
    case ID_WINDOW_CASCADE:
        mdi_->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE:
        mdi_->tileSubWindows();
        break;
    case ID_WINDOW_ARRANGE: {
        // Minimised windows line up along the bottom edge, left to right.
        int x = 0;
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            if (sub->isMinimized()) {
                const QSize size = sub->size();
                sub->move(x, mdi_->viewport()->height() - size.height());
                x += size.width();
            }
        break;
    }
    default:
        break;
    }
    // Runs after every command except the Add commands, which return early after their own
    // refresh.
    UpdateCommands();
}

// --- window events --------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every document is asked before anything closes, so a Cancel in any of them keeps all of them
    // open.
    for (DocumentWindow* w : DocumentWindows())
        if (!MaybeSave(w)) {
            event->ignore();
            return;
        }
    // Once everyone has answered, autosave copies are removed, since an answered No means the
    // changes are to be dropped, and each document is marked saved.
    for (DocumentWindow* w : DocumentWindows()) {
        RemoveAutosave(w);
        w->GetDocument()->MarkSaved();
    }
    // The tool windows' places are stored for RestorePlace at the next start.
    densitometer_->SavePlace();
    crystal_->SavePlace();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    // Each local file goes through OpenAnyFile, as from the command line; non-local URLs are
    // skipped.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenAnyFile(url.toLocalFile());
    event->acceptProposedAction();
}

// --- autosave ---------------------------------------------------------------------

QString MainWindow::AutosaveFolder() {
    // Falls back to the home folder's .local/share when Qt reports no data location;
    // "Corvan/Lumeno/autosave" is appended either way.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    return base + "/Corvan/Lumeno/autosave";
}

// Does nothing when documents cannot be saved. Only modified documents are written.
void MainWindow::AutosaveNow() {
    if (!Document::CanSaveAndOpen())
        return;
    QDir().mkpath(AutosaveFolder());
    for (DocumentWindow* w : DocumentWindows()) {
        Document* doc = w->GetDocument();
        if (!doc->IsModified())
            continue;
        // Each window's name is fixed on its first autosave as "<pid>-<n>.grdoc"; for example, pid
        // 4321 and the third name give "4321-3.grdoc". Later ticks overwrite that same file, and
        // the pid prefix is what OfferRecovery checks.
        if (w->autosavePath.isEmpty())
            w->autosavePath = QString("%1/%2-%3.grdoc")
                                  .arg(AutosaveFolder())
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(++autosaveCount_);
        // A copy: the document stays modified.
        doc->SaveCopy(w->autosavePath.toStdString());
    }
}

void MainWindow::RemoveAutosave(DocumentWindow* window) {
    // Clearing the path makes the next autosave pick a new number.
    if (window != nullptr && !window->autosavePath.isEmpty()) {
        QFile::remove(window->autosavePath);
        window->autosavePath.clear();
    }
}

int MainWindow::OfferRecovery(bool ask) {
    if (!Document::CanSaveAndOpen())
        return 0;
    QDir dir(AutosaveFolder());
    QStringList orphans;
    // Files are listed by modification time. The pid is the text before the first '-' of the base
    // name, so "4321-3.grdoc" gives 4321. Files whose process is still alive, this one included,
    // are left alone.
    for (const QFileInfo& f : dir.entryInfoList({"*.grdoc"}, QDir::Files, QDir::Time)) {
        const qint64 pid = f.baseName().section('-', 0, 0).toLongLong();
        if (!ProcessAlive(pid))
            orphans << f.absoluteFilePath();
    }
    if (orphans.isEmpty())
        return 0;
    // With ask false, as in automated runs, the orphans are recovered without a question; a
    // declined question deletes them all.
    if (ask &&
        QMessageBox::question(this, "Lumeno",
                              QString("Lumeno did not end normally last time. Recover %1 unsaved "
                                      "document(s)?")
                                  .arg(orphans.size())) != QMessageBox::Yes) {
        for (const QString& f : orphans)
            QFile::remove(f);
        return 0;
    }
    int opened = 0;
    for (const QString& f : orphans) {
        // Each orphan is deleted once read, even when it fails to open, so a bad file is not
        // offered again.
        auto doc = Document::Open(f.toStdString());
        QFile::remove(f);
        if (!doc)
            continue;
        // A recovered document is untitled and marked modified, so closing it asks to save it.
        doc->SetModified();
        DocumentWindow* w = AddDocumentWindow(std::move(doc), QString());
        w->UpdateTitle();
        ++opened;
    }
    // Writes fresh autosave copies under this process's pid right away, because the orphan files
    // were deleted above.
    if (opened > 0)
        AutosaveNow();
    return opened;
}

} // namespace lumeno
