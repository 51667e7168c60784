// "Orientation Volume Fraction": the share of an ODF near an ideal
// orientation or along a fibre.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include "auxdialogs/tool_dialogs.h"
#include "auxdialogs/tool_widgets.h"
#include "platform/message_sink.h"
#include "volfrac/volfrac.h"

namespace auxdialogs {
namespace {

// Asked through question_ before an ideal-orientation calculation on a grid finer than
// kFineResolution. "No" abandons the calculation before the full ODF is loaded.
const char* const kLongTimeQuestion =
    "Warning: calculation may take long time. If you calculate the volume fraction of this "
    "orientation frequently, you should contact Corvan for the specific Orientation Map Libary "
    "to speed up the calculation. Select Yes to continue, No to quit.";

// Below this resolution a grid is fine enough for the orientation test to
// take long (the check of every cell against every symmetric equivalent).
constexpr double kFineResolution = 4.9;

// Same filter string as the one CFastVF::OnBrowse passes.
QString OdfFilter() {
    return "ODF files (*.HODF *.TODF *.SEDF *.TTO *.FGT *.txt *.odf);;All files (*)";
}

} // namespace

// The ideal and fibre settings each sit in their own group box. The two radio buttons are joined
// across the boxes by a QButtonGroup, which gives them exclusivity and the ids that SetMode
// receives.
COriVolFraction::COriVolFraction(QWidget* parent) : QDialog(parent) {
    setObjectName("oriVolFractionDialog");
    setWindowTitle("Orientation Volume Fraction");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* idealBox = new QGroupBox(this);
    auto* ideal = new QGridLayout(idealBox);
    idealRadio_ = new QRadioButton("Ideal Orientations", idealBox);
    idealRadio_->setObjectName("idealRadio");
    orientationList_ = new QComboBox(idealBox);
    orientationList_->setObjectName("orientationList");
    orientationList_->addItems({"Cube texture", "Goss texture", "Other ideal orientations"});
    angles_ = new EulerEdits(idealBox, "ideal");
    tolerance_ = new QLineEdit("15", idealBox);
    tolerance_->setObjectName("toleranceEdit");
    sampleSym_ = new QCheckBox("With sample symmetrical orientations (4 fold)", idealBox);
    sampleSym_->setObjectName("sampleSymCheck");
    ideal->addWidget(idealRadio_, 0, 0);
    ideal->addWidget(orientationList_, 0, 1, 1, 3);
    ideal->addWidget(angles_, 1, 0, 1, 4);
    ideal->addWidget(new QLabel("Tolerance (degrees):", idealBox), 2, 0);
    ideal->addWidget(tolerance_, 2, 1);
    ideal->addWidget(sampleSym_, 3, 0, 1, 4);
    layout->addWidget(idealBox);

    auto* fibreBox = new QGroupBox(this);
    auto* fibre = new QGridLayout(fibreBox);
    fibreRadio_ = new QRadioButton("Fibers", fibreBox);
    fibreRadio_->setObjectName("fibreRadio");
    fibreList_ = new QComboBox(fibreBox);
    fibreList_->setObjectName("fibreList");
    fibreList_->addItems({"gama fiber (phi = 55, phi2 = 45)", "Other fibers"});
    fibre->addWidget(fibreRadio_, 0, 0);
    fibre->addWidget(fibreList_, 0, 1, 1, 6);
    static const char* hklNames[3] = {"hEdit", "kEdit", "lEdit"};
    static const char* hklLabels[3] = {"h", "k", "l"};
    for (int i = 0; i < 3; ++i) {
        hkl_[i] = new QLineEdit(fibreBox);
        hkl_[i]->setObjectName(hklNames[i]);
        hkl_[i]->setMaximumWidth(60);
        fibre->addWidget(new QLabel(hklLabels[i], fibreBox), 1, 2 * i);
        fibre->addWidget(hkl_[i], 1, 2 * i + 1);
    }
    fibreTolerance_ = new QLineEdit("15", fibreBox);
    fibreTolerance_->setObjectName("fibreToleranceEdit");
    fibre->addWidget(new QLabel("Tolerance (degrees):", fibreBox), 2, 0, 1, 2);
    fibre->addWidget(fibreTolerance_, 2, 2, 1, 2);
    layout->addWidget(fibreBox);

    // Ids 0 and 1 are exactly the mode values SetMode tests: 0 is ideal, anything else is fibre.
    auto* modes = new QButtonGroup(this);
    modes->addButton(idealRadio_, 0);
    modes->addButton(fibreRadio_, 1);
    connect(modes, &QButtonGroup::idClicked, this, &COriVolFraction::SetMode);

    auto* fileRow = new QHBoxLayout;
    odfFile_ = new QLineEdit(this);
    odfFile_->setObjectName("odfFileEdit");
    browse_ = new QPushButton(">>", this);
    browse_->setObjectName("browseButton");
    fileRow->addWidget(new QLabel("ODF file:", this));
    fileRow->addWidget(odfFile_, 1);
    fileRow->addWidget(browse_);
    layout->addLayout(fileRow);

    auto* resultRow = new QHBoxLayout;
    result_ = new QLabel(this);
    result_->setObjectName("resultLabel");
    result_->setMinimumWidth(120);
    result_->setFrameShape(QFrame::Panel);
    result_->setFrameShadow(QFrame::Sunken);
    resultRow->addWidget(new QLabel("Volume fraction:", this));
    resultRow->addWidget(result_, 1);
    layout->addLayout(resultRow);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("progressBar");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    calculate_ = new QPushButton("Calculate", this);
    calculate_->setObjectName("calculateButton");
    calculate_->setDefault(true);
    stop_ = new QPushButton("Stop", this);
    stop_->setObjectName("stopButton");
    stop_->setEnabled(false);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("closeButton");
    buttons->addStretch();
    buttons->addWidget(calculate_);
    buttons->addWidget(stop_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(orientationList_, &QComboBox::currentIndexChanged, this,
            &COriVolFraction::OnOrientationItem);
    connect(fibreList_, &QComboBox::currentIndexChanged, this, &COriVolFraction::OnFibreItem);
    connect(browse_, &QPushButton::clicked, this, &COriVolFraction::OnBrowse);
    connect(calculate_, &QPushButton::clicked, this, &COriVolFraction::OnCalculate);
    // Stop only raises the shared flag. The worker sees it when the progress callback returns
    // false, and the buttons are reset later in OnWorkerDone once the thread finishes.
    connect(stop_, &QPushButton::clicked, this, [this] {
        if (stopFlag_)
            stopFlag_->store(true);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Default Yes/No prompt, which SetQuestion can replace.
    question_ = [this](const QString& text) {
        return QMessageBox::question(this, "Orientation Volume Fraction", text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    // Opening state: mode 0, the first item of each list, both tolerances
    // 15, the sample-symmetry box checked, centred on the screen.
    idealRadio_->setChecked(true);
    // addItems made index 0 current before the currentIndexChanged connections existed, so these
    // explicit calls are what fill the angle and hkl edits. SetMode runs last so the enabling
    // matches the chosen mode.
    sampleSym_->setChecked(true);
    OnOrientationItem(0);
    OnFibreItem(0);
    SetMode(0);
    adjustSize();
    // Centring uses the size computed by adjustSize just above.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// A running calculation gets the stop flag and is waited for. The lambda holds its own copies of
// the ODF, flag and result pointers, so these stay alive until it returns.
COriVolFraction::~COriVolFraction() {
    if (worker_) {
        stopFlag_->store(true);
        worker_->wait();
    }
}

// Only the selected mode's controls are enabled. Angle edits become editable only for "Other ideal
// orientations" (index 2) and hkl edits only for "Other fibers" (index 1). Example: mode 0 with
// index 2 gives editable angles and every fibre control disabled.
void COriVolFraction::SetMode(int mode) {
    const bool ideal = mode == 0;
    idealRadio_->setChecked(ideal);
    fibreRadio_->setChecked(!ideal);
    orientationList_->setEnabled(ideal);
    tolerance_->setEnabled(ideal);
    sampleSym_->setEnabled(ideal);
    const bool anglesFree = ideal && orientationList_->currentIndex() == 2;
    for (int i = 0; i < 3; ++i)
        angles_->Edit(i)->setEnabled(anglesFree);
    fibreList_->setEnabled(!ideal);
    fibreTolerance_->setEnabled(!ideal);
    const bool hklFree = !ideal && fibreList_->currentIndex() == 1;
    for (QLineEdit* e : hkl_)
        e->setEnabled(hklFree);
}

void COriVolFraction::OnOrientationItem(int item) {
    // Cube (0,0,0), Goss (0,45,0), and a 0,0,0 starting point for a user-entered orientation.
    // Indices outside 0..2, such as −1 from an emptied combo, are ignored.
    static const std::array<double, 3> values[3] = {{0, 0, 0}, {0, 45, 0}, {0, 0, 0}};
    if (item < 0 || item > 2)
        return;
    angles_->SetAngles(values[item]);
    for (int i = 0; i < 3; ++i)
        angles_->Edit(i)->setEnabled(item == 2 && idealRadio_->isChecked());
}

void COriVolFraction::OnFibreItem(int item) {
    if (item < 0 || item > 1)
        return;
    // The gamma fibre uses {111} and "Other fibers" starts from {100}. Values are written with no
    // decimals.
    const double values[2][3] = {{1, 1, 1}, {1, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SetEditValue(hkl_[i], values[item][i], 0);
        hkl_[i]->setEnabled(item == 1 && fibreRadio_->isChecked());
    }
}

void COriVolFraction::OnBrowse() {
    const QString name =
        QFileDialog::getOpenFileName(this, "ODF File", odfFile_->text(), OdfFilter());
    if (!name.isEmpty())
        odfFile_->setText(name);
}

// Only one calculation runs at a time. The cheap header read comes first, so the long-time
// question can be asked before the whole grid is loaded. The question applies only in ideal mode;
// for example, a resolution of 2.5 triggers it but 5 does not.
void COriVolFraction::OnCalculate() {
    if (worker_)
        return;
    const std::string path = odfFile_->text().trimmed().toStdString();
    if (path.empty())
        return;
    const bool ideal = idealRadio_->isChecked();
    RawHODFInfo info{};
    if (std::string message = volfrac::ReadODFDescription(path, &info); !message.empty()) {
        platform::ShowMessage(message);
        return;
    }
    if (ideal && info.resolution < kFineResolution && !question_(kLongTimeQuestion))
        return;
    auto odf = std::make_shared<volfrac::LoadedODF>();
    if (std::string message = volfrac::LoadODF(path, odf.get()); !message.empty()) {
        platform::ShowMessage(message);
        return;
    }
    // Inputs are read now, on the dialog's thread.
    const std::array<double, 3> angles = angles_->Angles();
    const double tolerance = EditValue(ideal ? tolerance_ : fibreTolerance_);
    const bool withSampleSym = sampleSym_->isChecked();
    const double hkl[3] = {EditValue(hkl_[0]), EditValue(hkl_[1]), EditValue(hkl_[2])};
    std::array<double, 3> hklCopy{hkl[0], hkl[1], hkl[2]};

    // Each run gets a new flag and result cell. The result starts at kInvalidGrid and keeps that
    // value unless the calculation assigns one.
    stopFlag_ = std::make_shared<std::atomic<bool>>(false);
    workerResult_ = std::make_shared<double>(volfrac::kInvalidGrid);
    auto stop = stopFlag_;
    auto out = workerResult_;
    QProgressBar* bar = progress_;
    // The callback runs on the worker thread. The queued invokeMethod posts setValue to the
    // progress bar's thread, and the return value tells the calculation whether to continue.
    auto progress = [stop, bar](int percent) {
        QMetaObject::invokeMethod(bar, "setValue", Qt::QueuedConnection, Q_ARG(int, percent));
        return !stop->load();
    };
    progress_->setValue(0);
    result_->setText("Calculating...");
    calculate_->setEnabled(false);
    stop_->setEnabled(true);
    // finished is connected with this as context, so OnWorkerDone runs on the dialog's thread
    // after the worker's lambda has returned.
    worker_ = QThread::create([=] {
        if (ideal)
            *out = volfrac::CalculateIdealOri(odf->grid.Tree(), &odf->info, odf->nPhi1(),
                                              odf->nPhi(), odf->nPhi2(), angles.data(), tolerance,
                                              withSampleSym ? 1 : 0, progress);
        else
            *out =
                volfrac::CalculateFiberVol(odf->grid.Tree(), &odf->info, odf->nPhi1(), odf->nPhi(),
                                           odf->nPhi2(), hklCopy.data(), tolerance, progress);
    });
    connect(worker_, &QThread::finished, this, &COriVolFraction::OnWorkerDone);
    worker_->start();
}

// The worker_ check makes a second call harmless. Clearing worker_ makes IsRunning false and lets
// OnCalculate start again; deleteLater frees the finished thread object.
void COriVolFraction::OnWorkerDone() {
    if (!worker_)
        return;
    worker_->deleteLater();
    worker_ = nullptr;
    calculate_->setEnabled(true);
    stop_->setEnabled(false);
    const double v = *workerResult_;
    // kCancelled is tested before the general negative case, so a stopped run shows "Stopped"
    // without an error message. calculationFinished carries the raw value in all three cases.
    if (v == volfrac::kCancelled) {
        result_->setText("Stopped");
    } else if (v < 0) {
        result_->clear();
        platform::ShowMessage("The volume fraction could not be calculated (check h k l)");
    } else {
        result_->setText(QString::asprintf("%.4f", v));
        progress_->setValue(100);
    }
    emit calculationFinished(v);
}

// Polls in 50 ms steps and processes events so the queued finished signal can reach OnWorkerDone,
// which is what clears worker_ and ends the loop.
void COriVolFraction::WaitForResult() {
    while (worker_) {
        worker_->wait(50);
        QCoreApplication::processEvents();
    }
}

// Parented to the given widget; the dialog deletes itself on close, so the returned pointer is
// only valid while it is open.
QDialog* OpenVolumeFractionTool(QWidget* parent) {
    auto* dialog = new COriVolFraction(parent);
    dialog->show();
    return dialog;
}

} // namespace auxdialogs
