// "OIM_ODF": an ODF from one or more orientation maps. The maps are read
// and counted by a job on a worker thread; its report lines fill the list
// box while the window stays responsive.
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands.h"
#include "dialog_util.h"
#include "help_dialog.h"
#include "job_manager.h"
#include "property_dialogs.h"

namespace quelta {

namespace {

// The maps the readers know, .ctf among them, in either case.
const QStringList kMapFilters = {
    ShownFilter("OIM files (*.ANG; *.CTF; *.TXT)", "*.ANG *.ang *.CTF *.ctf *.TXT *.txt"),
    ShownFilter("All files (*.*)", "*")};

} // namespace

// jobs_ is held by reference, so the job manager has to outlive the dialog. Its signals report
// every job and are filtered by job_, where 0 means none is running.
OimDialog::OimDialog(JobManager& jobs, QWidget* parent) : QDialog(parent), jobs_(jobs) {
    setObjectName("oimDialog");
    setWindowTitle("OIM_ODF");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("This function is to calculate ODF from one or more OIM *.ang files. "
                            "Currently, it only works for the cubic system with sample "
                            "symmetry.\n\nWhen you load files, hold SHIFT/Ctrl keys and left "
                            "click your mouse to select multiple files",
                            this);
    text->setObjectName("introText");
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    load_ = new QPushButton("Load OIM Files", this);
    load_->setObjectName("loadButton");
    row->addWidget(load_);
    row->addSpacing(16);
    row->addWidget(new QLabel("Phase", this));
    phase_ = NamedEdit(this, "phase", "0");
    phase_->setMaximumWidth(50);
    phase_->setToolTip("The number of the cubic phase to read; 0 reads the only phase of a map");
    row->addWidget(phase_);
    row->addStretch();
    layout->addLayout(row);
    log_ = new QListWidget(this);
    log_->setObjectName("logList");
    log_->setMinimumSize(420, 180);
    layout->addWidget(log_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton("Close", this);
    close->setObjectName("closeButton");
    buttons->addWidget(close);
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("helpButton");
    buttons->addWidget(help);
    layout->addLayout(buttons);

    // The default asker for the maps; it is a public member so it can be replaced before Load
    // runs.
    askMapFiles = [](QWidget* parent) {
        return QFileDialog::getOpenFileNames(parent, "Open", QString(), kMapFilters.join(";;"));
    };
    connect(load_, &QPushButton::clicked, this, &OimDialog::Load);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(this, kOIMHelpFile); });

    // Only non-empty report lines of this dialog's own job are logged; lines from other jobs of
    // the same manager are ignored.
    connect(&jobs_, &JobManager::progressed, this, [this](int id, const QString& line, int) {
        if (id == job_ && !line.isEmpty())
            Log(line);
    });
    // One handler covers all three ends. A finished job adds no line, a failed one logs its line,
    // and a cancelled one logs "Calculation cancelled". Clearing job_ and re-enabling Load is what
    // allows another run.
    const auto ended = [this](int id, const QString& line) {
        if (id != job_)
            return;
        if (!line.isEmpty())
            Log(line);
        job_ = 0;
        load_->setEnabled(true);
    };
    connect(&jobs_, &JobManager::finished, this,
            [ended](int id, int, const QString&, const QString&) { ended(id, {}); });
    connect(&jobs_, &JobManager::failed, this, ended);
    connect(&jobs_, &JobManager::cancelled, this,
            [ended](int id) { ended(id, "Calculation cancelled"); });
}

void OimDialog::Log(const QString& line) {
    log_->addItem(line);
    log_->scrollToBottom();
}

// The ODF name is asked for only after maps were chosen, and cancelling either question starts
// nothing.
void OimDialog::Load() {
    const QStringList maps = askMapFiles(this);
    if (maps.isEmpty())
        return;
    // The job writes the ODF as it ends, so its name is asked for first.
    const QString odfFile = askSaveName(
        this, QString(), {ShownFilter("ODF files (*.HODF)", "*.HODF"), kMapFilters.back()}, "HODF");
    if (odfFile.isEmpty())
        return;
    Start(maps, odfFile);
}

// The parameters are copied into the job's lambda by value, so the worker thread never reads the
// dialog's widgets. The job's description is the maps' bare file names, for example "a.ang,
// b.ang".
int OimDialog::Start(const QStringList& maps, const QString& odfFile) {
    calcjobs::EbsdOdfJobParams params;
    QStringList names;
    for (const QString& m : maps) {
        params.mapFiles.push_back(m.toStdString());
        names << QFileInfo(m).fileName();
    }
    params.odfFile = odfFile.toStdString();
    params.phase = EditInt(phase_);
    // Load stays disabled until the ended handler runs, so only one job per dialog is tracked in
    // job_.
    load_->setEnabled(false);
    job_ = jobs_.Start(calcjobs::kResultODF, names.join(", "), odfFile,
                       [params](const calcjobs::JobContext& context) {
                           return JobOutcome{calcjobs::EbsdOdfJob(params, context), {}};
                       },
                       {});
    return job_;
}

} // namespace quelta
