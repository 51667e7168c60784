/*
 * The main window builds its actions, menus and two toolbars from the Commands table. It runs each
 * command's dialog modally and turns an accepted dialog into a job through JobManager. The
 * manager's signals feed a job list with one row per job (progress bar, status, cancel button,
 * notes as child rows) and the shared progress bar and status text above it. Finished results
 * whose kind has a profile section are offered to the viewer through ViewerHandOff. runDialog and
 * confirmClose are replaceable hooks, and closing or destroying the window cancels all jobs and
 * waits for them.
 */
#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "auxdialogs/auxdialogs.h"
#include "commands.h"
#include "dialog_util.h"
#include "gbcd_dialogs.h"
#include "hand_off.h"
#include "help_dialog.h"
#include "icons.h"
#include "job_bodies.h"
#include "job_manager.h"
#include "odf_setup_dialogs.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "property_dialogs.h"
#include "recalc_dialogs.h"
#include "small_dialogs.h"
#include "wulffplot/pf_stero.h"

namespace quelta {

namespace {

// The coefficient table is no result of the viewer: a kind of its own that
// has no profile key and is never handed over.
constexpr int kKindCoefficients = 0;

// The column order must match the header labels set in BuildForm; the cancel column has an empty
// header.
enum JobColumn { kColKind, kColInput, kColOutput, kColProgress, kColStatus, kColCancel };

// Kinds without a case show their number, so a kind 42 reads "42".
QString KindName(int kind) {
    switch (kind) {
    case calcjobs::kResultODF:
        return "ODF";
    case calcjobs::kResultPoleFigure:
        return "Pole Figure";
    case calcjobs::kResultInversePoleFigure:
        return "Inverse Pole Figure";
    case calcjobs::kResultGBCD:
        return "GBCD";
    case calcjobs::kResultGBCDFiber:
        return "GBCD Fiber";
    case calcjobs::kResultGBCDInODF:
        return "GBCD in ODF Space";
    case calcjobs::kResultMagnetic:
        return "Magnetic Property";
    // Case labels must differ, so none of the calcjobs result kinds listed above may equal 0.
    case kKindCoefficients:
        return "C Coefficients";
    default:
        return QString::number(kind);
    }
}

// Only Settings has no "&" and so no mnemonic. The empty string after the switch covers values
// outside the enum.
const char* MenuTitle(Menu menu) {
    switch (menu) {
    case Menu::File:
        return "&File";
    case Menu::Calculation:
        return "&Calculation";
    case Menu::Tools:
        return "&Tools";
    case Menu::Settings:
        return "Settings";
    case Menu::Help:
        return "&Help";
    }
    return "";
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName("mainWindow");
    // The document is always "Corvan", so the caption is fixed.
    setWindowTitle("Corvan - Quelta");
    setWindowIcon(ProgramIcon());
    // No maximise box: the window holds a fixed form.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The job manager and hand-off exist before any widget. BuildActions must run before the menus
    // and toolbars, which look up actions_ by command id.
    jobs_ = new JobManager(this);
    handOff_ = new ViewerHandOff(this);
    BuildActions();
    BuildMenus();
    BuildToolbars();
    BuildForm();
    BuildStatusBar();
    PlaceWindow();

    // The default hook asks with No as the default button and returns true only on Yes.
    confirmClose = [this](int running) {
        return QMessageBox::question(
                   this, "Quelta",
                   QString("%1 calculation(s) still running. Cancel them and exit?").arg(running),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };

    connect(jobs_, &JobManager::started, this, &CMainFrame::AddJobRow);
    connect(jobs_, &JobManager::progressed, this, &CMainFrame::OnJobProgress);
    connect(jobs_, &JobManager::finished, this, &CMainFrame::OnJobFinished);
    connect(jobs_, &JobManager::failed, this, &CMainFrame::OnJobFailed);
    connect(jobs_, &JobManager::cancelled, this, &CMainFrame::OnJobCancelled);
    // The message depends on whether the file was sent at once, or only queued and the viewer
    // started; it shows for five seconds.
    connect(handOff_, &ViewerHandOff::delivered, this,
            [this](int, const QString& path, bool sent, bool started) {
                const QString name = QFileInfo(path).fileName();
                if (sent)
                    statusBar()->showMessage(name + " sent to the viewer", 5000);
                else if (started)
                    statusBar()->showMessage(name + " queued; starting the viewer", 5000);
                else
                    statusBar()->showMessage(name + " queued for the viewer", 5000);
            });
}

// showNormal is queued so that the current state change completes before it is undone.
void CMainFrame::changeEvent(QEvent* event) {
    // The window has no maximise button; a window manager that offers one
    // anyway (or a double click on the title) does not maximise it either.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        QMetaObject::invokeMethod(
            this, [this] { showNormal(); }, Qt::QueuedConnection);
    QMainWindow::changeEvent(event);
}

// Cancelling and waiting here ensures no job thread still runs while the window's members are torn
// down.
CMainFrame::~CMainFrame() {
    jobs_->CancelAll();
    jobs_->WaitAll(-1);
}

// The prompt is split at its first newline: the part before it becomes the status tip and the part
// after it the tooltip. Without a newline, left(-1) returns the whole prompt, so both tips get the
// full text.
void CMainFrame::BuildActions() {
    for (const Command& c : Commands()) {
        auto* action = new QAction(c.text, this);
        action->setObjectName(QString("command%1").arg(c.id));
        action->setData(c.id);
        const QString prompt = c.prompt;
        const int newline = prompt.indexOf('\n');
        action->setStatusTip(prompt.left(newline));
        action->setToolTip(newline < 0 ? prompt : prompt.mid(newline + 1));
        action->setIcon(CommandIcon(c.id));
        action->setIconVisibleInMenu(false);
        action->setEnabled(c.available);
        // Triggering goes through RunCommand, which checks again that the action is enabled.
        connect(action, &QAction::triggered, this, [this, id = c.id] { RunCommand(id); });
        actions_[c.id] = action;
    }
}

void CMainFrame::BuildMenus() {
    // The menus appear in this fixed order. Within each, commands keep their order in Commands(),
    // and separatorBefore puts a separator ahead of its command.
    for (Menu m : {Menu::File, Menu::Calculation, Menu::Tools, Menu::Settings, Menu::Help}) {
        QMenu* menu = menuBar()->addMenu(MenuTitle(m));
        for (const Command& c : Commands()) {
            if (c.menu != m)
                continue;
            if (c.separatorBefore)
                menu->addSeparator();
            menu->addAction(actions_[c.id]);
        }
    }
}

void CMainFrame::BuildToolbars() {
    // An id of 0 in a toolbar list stands for a separator, so no command with id 0 can be placed
    // on a toolbar.
    const auto build = [this](const char* name, const char* title, std::span<const int> ids) {
        QToolBar* bar = addToolBar(title);
        bar->setObjectName(name);
        bar->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
        for (int id : ids) {
            if (id == 0)
                bar->addSeparator();
            else
                bar->addAction(actions_[id]);
        }
    };
    build("mainToolbar", "Calculations", MainToolbar());
    build("gbcdToolbar", "GBCD", GBCDToolbar());
}

void CMainFrame::BuildForm() {
    auto* form = new QWidget(this);
    form->setObjectName("calculationInfoForm");
    auto* layout = new QVBoxLayout(form);
    auto* row = new QHBoxLayout;
    progress_ = new QProgressBar(form);
    progress_->setObjectName("progressBar");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    row->addWidget(progress_, 1);
    cancel_ = new QPushButton(form);
    cancel_->setObjectName("cancelButton");
    cancel_->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    cancel_->setToolTip("Cancel the running calculation (Esc)");
    row->addWidget(cancel_);
    layout->addLayout(row);
    statusText_ = new QLabel("Calculation Info.", form);
    statusText_->setObjectName("statusText");
    layout->addWidget(statusText_);

    jobList_ = new QTreeWidget(form);
    jobList_->setObjectName("jobList");
    // Top-level rows are jobs; the RP error of each pole figure of a
    // finished ODF hangs below its job.
    jobList_->setRootIsDecorated(true);
    jobList_->setHeaderLabels({"Kind", "Input", "Output", "Progress", "Status", ""});
    jobList_->header()->setSectionResizeMode(kColStatus, QHeaderView::Stretch);
    jobList_->header()->setStretchLastSection(false);
    jobList_->setColumnWidth(kColKind, 160);
    jobList_->setColumnWidth(kColInput, 160);
    jobList_->setColumnWidth(kColOutput, 160);
    jobList_->setColumnWidth(kColProgress, 110);
    jobList_->setColumnWidth(kColCancel, 40);
    layout->addWidget(jobList_, 1);
    auto* removeEnded = new QAction("Remove Finished Jobs", jobList_);
    removeEnded->setObjectName("removeEndedJobsAction");
    connect(removeEnded, &QAction::triggered, this, &CMainFrame::RemoveEndedJobs);
    jobList_->addAction(removeEnded);
    jobList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    setCentralWidget(form);

    connect(cancel_, &QPushButton::clicked, this, &CMainFrame::CancelRunningJob);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape and the form's cancel button both stop the newest running job, not a chosen one.
    connect(escape, &QShortcut::activated, this, &CMainFrame::CancelRunningJob);
}

void CMainFrame::BuildStatusBar() {
    statusBar()->setObjectName("statusBar");
    // The lock-key panes of the original status bar; Qt offers no portable
    // way to read the lock keys, so they name the panes only.
    for (const char* pane : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(pane, this);
        label->setObjectName(QString(pane).toLower() + "Pane");
        label->setEnabled(false);
        label->setFrameShape(QFrame::StyledPanel);
        statusBar()->addPermanentWidget(label);
    }
    statusBar()->showMessage("Ready");
}

void CMainFrame::PlaceWindow() {
    // Three fifths of the screen's width, half its height, centred.
    const QScreen* screen = this->screen();
    // Without a screen the window keeps Qt's default size and position.
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // On a 1920 x 1080 screen the window becomes 1152 x 540 and is placed 384 and 270 pixels in
    // from the screen's left and top.
    const int w = 3 * area.width() / 5;
    const int h = area.height() / 2;
    resize(w, h);
    move(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2);
}

QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// When no hook is installed the dialog runs modally with exec.
int CMainFrame::RunDialog(QDialog& dialog) {
    return runDialog ? runDialog(dialog) : dialog.exec();
}

// Unknown or disabled ids return before commandHandled is emitted. A command with a help file
// shows that help instead of its own handler, whatever its id.
void CMainFrame::RunCommand(int id) {
    QAction* action = Action(id);
    if (!action || !action->isEnabled())
        return;
    emit commandHandled(id);
    const Command* command = FindCommand(id);
    if (command && command->helpFile) {
        CHelpDlg help(command->helpFile, this);
        RunDialog(help);
        return;
    }
    switch (id) {
    case kCmdODF:
        OnODF();
        break;
    case kCmdPoleFigure:
        OnPoleFigure();
        break;
    case kCmdInversePoleFigure:
        OnInversePoleFigure();
        break;
    case kCmdGBCD:
        OnGBCD<GBCDDialog>();
        break;
    case kCmdGBCDArbitrary:
        OnGBCD<GBCDOrientationDialog>();
        break;
    case kCmdGBCDFiber:
        OnGBCD<GBCDFiberDialog>();
        break;
    case kCmdGBCDInODF:
        OnGBCD<GBCDInODFDialog>();
        break;
    case kCmdCCoefficients:
        OnCoefficients();
        break;
    case kCmdElastic:
        OnElastic();
        break;
    case kCmdMagnetic:
        OnMagnetic();
        break;
    case kCmdODFFromOIM:
        OnODFFromOIM();
        break;
    // The tools are modeless and delete themselves when closed; each entry
    // opens a window of its own beside any already open.
    case kCmdVolumeFractionIdeal:
        auxdialogs::OpenVolumeFractionTool(this);
        break;
    case kCmdVolumeFractionArbitrary:
        auxdialogs::OpenFastVolumeFractionTool(this);
        break;
    case kCmdRotatePF:
        auxdialogs::OpenRotatePoleFigureTool(this);
        break;
    case kCmdPFPositions:
        wulffplot::OpenPoleFigurePositions(this);
        break;
    case kCmdMillerEuler:
        auxdialogs::OpenMillerEulerTool(this);
        break;
    case kCmdSymmetricalOrientations:
        auxdialogs::OpenSymmetricOrientationsTool(this);
        break;
    case kCmdRandomODF:
        auxdialogs::OpenRandomSampleTool(this);
        break;
    case kCmdMisorientation:
        auxdialogs::OpenMisorientationTool(this);
        break;
    case kCmdInputDataFormat: {
        InputFormatDialog dialog(this);
        RunDialog(dialog);
        break;
    }
    case kCmdAbout: {
        AboutDialog dialog(this);
        RunDialog(dialog);
        break;
    }
    case kCmdExit:
        close();
        break;
    default:
        break;
    }
}

void CMainFrame::OnODF() {
    // The input data format chooses the variant; a value that stands for
    // neither does nothing.
    const int format = platform::ReadProfile(kInputDataFormat);
    if (format == 0) {
        OdfSetupDialog dialog(this);
        // A job starts only when the dialog is accepted; its request is read after the dialog has
        // closed.
        if (RunDialog(dialog) == QDialog::Accepted)
            StartODF(dialog.Request());
    } else if (format == 1) {
        OdfSiemensDialog dialog(this);
        if (RunDialog(dialog) == QDialog::Accepted)
            StartODF(dialog.Request());
    }
}

void CMainFrame::OnPoleFigure() {
    PFDialog dialog(this);
    if (RunDialog(dialog) == QDialog::Accepted)
        StartPF(dialog.Params());
}

void CMainFrame::OnInversePoleFigure() {
    IPFDialog dialog(this);
    if (RunDialog(dialog) == QDialog::Accepted)
        StartIPF(dialog.Params());
}

template <class D> void CMainFrame::OnGBCD() {
    D dialog(this);
    if (RunDialog(dialog) == QDialog::Accepted)
        StartGBCD(dialog.Params());
}

void CMainFrame::OnCoefficients() {
    CoefDialog dialog(this);
    if (RunDialog(dialog) == QDialog::Accepted)
        StartCoef(dialog.Params());
}

// The elastic dialog starts Young-modulus jobs itself through this callback while it is open,
// possibly several, so its own result is ignored.
void CMainFrame::OnElastic() {
    ElasticDialog dialog(this);
    dialog.youngModulus = [this](const calcjobs::ElasticParams& params, const QString& file) {
        StartYoungModulus(params, file);
    };
    RunDialog(dialog);
}

void CMainFrame::OnMagnetic() {
    MagneticDialog dialog(this);
    if (RunDialog(dialog) == QDialog::Accepted)
        StartMagnetic(dialog.Params());
}

void CMainFrame::OnODFFromOIM() {
    // This dialog receives the job manager itself rather than returning parameters, and its result
    // is not used here.
    OimDialog dialog(*jobs_, this);
    RunDialog(dialog);
}

// The input column lists the pole figure file names joined by ", ". The engine and unmeasured rule
// go into the context, where both the ODF job and the RP recalculations in RpNote read them.
int CMainFrame::StartODF(const OdfRequest& request) {
    calcjobs::JobContext context;
    context.odfEngine = request.engine;
    context.unmeasured = request.unmeasured;
    context.threads = platform::ThreadsFromEnvironment();
    QStringList inputs;
    for (int i = 0; i < request.info.nPF; ++i)
        inputs << QFileInfo(QString::fromUtf8(request.info.pfNames[i])).fileName();
    return jobs_->Start(calcjobs::kResultODF, inputs.join(", "),
                        QString::fromUtf8(request.info.path), ODFJobBody(request.info), context);
}

int CMainFrame::StartPF(const calcjobs::PFJobParams& params) {
    calcjobs::JobContext context;
    context.threads = platform::ThreadsFromEnvironment();
    return jobs_->Start(calcjobs::kResultPoleFigure, QString::fromStdString(params.odfFile),
                        QString::fromStdString(params.pfFile), PFJobBody(params), context);
}

int CMainFrame::StartIPF(const calcjobs::IPFJobParams& params) {
    calcjobs::JobContext context;
    context.threads = platform::ThreadsFromEnvironment();
    return jobs_->Start(calcjobs::kResultInversePoleFigure, QString::fromStdString(params.odfFile),
                        QString::fromStdString(params.ipfFile), IPFJobBody(params), context);
}

int CMainFrame::StartGBCD(const calcjobs::GBCDJobParams& params) {
    calcjobs::JobContext context;
    context.threads = platform::ThreadsFromEnvironment();
    return jobs_->Start(calcjobs::GBCDResultKind(params.mode),
                        QString::fromStdString(params.odfFile),
                        QString::fromStdString(params.outputFile), GBCDJobBody(params), context);
}

// The coefficient job runs with a default context and kind 0, which has no profile key, so its
// table is never offered to the viewer.
int CMainFrame::StartCoef(const calcjobs::CoefJobParams& params) {
    return jobs_->Start(kKindCoefficients, QString::fromStdString(params.odfFile),
                        QString::fromStdString(params.coefFile), CoefJobBody(params), {});
}

int CMainFrame::StartMagnetic(const calcjobs::MagneticJobParams& params) {
    calcjobs::JobContext context;
    context.threads = platform::ThreadsFromEnvironment();
    return jobs_->Start(calcjobs::kResultMagnetic, QString::fromStdString(params.odfFile),
                        QString::fromStdString(params.energyFile), MagneticJobBody(params),
                        context);
}

// The Young-modulus job is filed under the pole figure kind, so its output is stored and offered
// like a pole figure result; the input column shows a fixed text.
int CMainFrame::StartYoungModulus(const calcjobs::ElasticParams& params, const QString& hpfFile) {
    return jobs_->Start(calcjobs::kResultPoleFigure, "Elastic constants", hpfFile,
                        YoungModulusJobBody(params, hpfFile.toStdString()), {});
}

void CMainFrame::CancelRunningJob() {
    // -2 lies outside 0..100, so only the status text changes. Nothing is shown when no job is
    // left to cancel.
    if (jobs_->CancelNewest() != 0)
        ReportProgress("Cancelling ...", -2);
}

void CMainFrame::ReportProgress(const QString& text, int position) {
    if (position >= 0 && position <= 100)
        progress_->setValue(position);
    if (!text.isEmpty())
        statusText_->setText(text);
}

// Only jobs the manager forgot lose their rows; running jobs, and ended jobs whose thread is not
// yet collected, keep theirs.
void CMainFrame::RemoveEndedJobs() {
    for (int id : jobs_->ForgetEnded()) {
        auto it = jobRows_.find(id);
        if (it != jobRows_.end()) {
            delete it->second;
            jobRows_.erase(it);
        }
    }
}

void CMainFrame::RestoreWindow() {
    showNormal();
    raise();
    activateWindow();
}

// This runs from started, which Start emits after the record is filled. A new job also resets the
// shared bar to 0.
void CMainFrame::AddJobRow(int id) {
    const JobRecord* job = jobs_->Find(id);
    if (!job)
        return;
    auto* item = new QTreeWidgetItem(jobList_);
    item->setText(kColKind, KindName(job->kind));
    item->setText(kColInput, job->input);
    item->setToolTip(kColInput, job->input);
    item->setText(kColOutput, QFileInfo(job->output).fileName());
    item->setToolTip(kColOutput, job->output);
    auto* bar = new QProgressBar(jobList_);
    bar->setRange(0, 100);
    bar->setObjectName(QString("jobProgress%1").arg(id));
    jobList_->setItemWidget(item, kColProgress, bar);
    auto* cancel = new QPushButton(jobList_);
    cancel->setObjectName(QString("jobCancel%1").arg(id));
    cancel->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    cancel->setToolTip("Cancel this calculation");
    jobList_->setItemWidget(item, kColCancel, cancel);
    // The button keeps its job's id; Cancel ignores jobs that have ended, and UpdateJobRow
    // disables the button once the job stops running.
    connect(cancel, &QPushButton::clicked, this, [this, id] { jobs_->Cancel(id); });
    jobRows_[id] = item;
    progress_->setValue(0);
    UpdateJobRow(id);
}

void CMainFrame::UpdateJobRow(int id) {
    const JobRecord* job = jobs_->Find(id);
    auto it = jobRows_.find(id);
    if (!job || it == jobRows_.end())
        return;
    QTreeWidgetItem* item = it->second;
    if (auto* bar = qobject_cast<QProgressBar*>(jobList_->itemWidget(item, kColProgress)))
        bar->setValue(job->progress);
    item->setText(kColStatus, job->status);
    item->setToolTip(kColStatus, job->status);
    if (QWidget* cancel = jobList_->itemWidget(item, kColCancel))
        cancel->setEnabled(job->running);
    // Notes are attached once, when the row has no children yet, so later updates do not duplicate
    // them; only successful jobs carry notes.
    if (item->childCount() == 0 && !job->notes.isEmpty()) {
        for (const QString& note : job->notes) {
            auto* child = new QTreeWidgetItem(item);
            child->setFirstColumnSpanned(true);
            child->setText(0, note);
        }
        item->setExpanded(true);
    }
}

// The shared bar and status text follow whichever job reported last.
void CMainFrame::OnJobProgress(int id, const QString& text, int position) {
    ReportProgress(text, position);
    UpdateJobRow(id);
}

void CMainFrame::OnJobFinished(int id, int kind, const QString& file, const QString& summary) {
    UpdateJobRow(id);
    statusBar()->showMessage(summary);
    // The hand-off question is asked here, on the window thread, never by
    // the job.
    if (calcjobs::ResultProfileKey(kind).section)
        handOff_->Offer(kind, file);
}

void CMainFrame::OnJobFailed(int id, const QString& message) {
    UpdateJobRow(id);
    // -2 leaves the shared bar where it was while the message replaces the status text.
    ReportProgress(message, -2);
    Tell(message);
}

void CMainFrame::OnJobCancelled(int id) {
    UpdateJobRow(id);
    ReportProgress("Calculation cancelled", -2);
}

// With jobs running, confirmClose decides. On No the event is ignored and the window stays open.
// On Yes every job is cancelled and the window waits without a limit before closing, so it can
// block until the engines see the cancel.
void CMainFrame::closeEvent(QCloseEvent* event) {
    const int running = jobs_->RunningCount();
    if (running > 0) {
        if (!confirmClose(running)) {
            event->ignore();
            return;
        }
        jobs_->CancelAll();
        jobs_->WaitAll(-1);
    }
    event->accept();
}

} // namespace quelta
