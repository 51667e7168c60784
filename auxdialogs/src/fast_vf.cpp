// "Volume Fraction (Arbitrary Orientations)": cells of an ODF chosen by
// Euler-angle ranges and/or an intensity threshold.
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "auxdialogs/tool_dialogs.h"
#include "auxdialogs/tool_widgets.h"
#include "orimath/symmetry.h"
#include "platform/message_sink.h"
#include "volfrac/volfrac.h"

namespace auxdialogs {

// Each angle row has a "from" edit starting at 0 and a "to" edit starting at the value in to[]
// below. Ranges start switched on and the threshold starts switched off. The enable lambda at the
// end keeps each group of edits in step with its checkbox.
CFastVF::CFastVF(QWidget* parent) : QDialog(parent) {
    setObjectName("fastVFDialog");
    setWindowTitle("Volume Fraction (Arbitrary Orientations)");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    odfFile_ = new QLineEdit(this);
    odfFile_->setObjectName("odfFileEdit");
    auto* browse = new QPushButton(">>", this);
    browse->setObjectName("browseButton");
    fileRow->addWidget(new QLabel("ODF file:", this));
    fileRow->addWidget(odfFile_, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);

    useRanges_ = new QCheckBox("Euler angle ranges (degrees)", this);
    useRanges_->setObjectName("useRangesCheck");
    useRanges_->setChecked(true);
    layout->addWidget(useRanges_);
    auto* grid = new QGridLayout;
    static const char* names[3] = {"phi1", "Phi", "phi2"};
    static const char* labels[3] = {"φ1", "Φ", "φ2"};
    // Default upper bound of each Euler range, so a fresh dialog selects 0–90 on phi1, Phi and
    // phi2.
    const double to[3] = {90, 90, 90};
    grid->addWidget(new QLabel("from", this), 0, 1);
    grid->addWidget(new QLabel("to", this), 0, 2);
    for (int i = 0; i < 3; ++i) {
        from_[i] = new QLineEdit("0", this);
        from_[i]->setObjectName(QString(names[i]) + "FromEdit");
        to_[i] = new QLineEdit(QString::number(to[i]), this);
        to_[i]->setObjectName(QString(names[i]) + "ToEdit");
        grid->addWidget(new QLabel(labels[i], this), i + 1, 0);
        grid->addWidget(from_[i], i + 1, 1);
        grid->addWidget(to_[i], i + 1, 2);
    }
    layout->addLayout(grid);

    auto* thresholdRow = new QHBoxLayout;
    useThreshold_ = new QCheckBox("Intensity above", this);
    useThreshold_->setObjectName("useThresholdCheck");
    threshold_ = new QLineEdit("1", this);
    threshold_->setObjectName("thresholdEdit");
    thresholdRow->addWidget(useThreshold_);
    thresholdRow->addWidget(threshold_);
    thresholdRow->addWidget(new QLabel("(multiples of random)", this));
    layout->addLayout(thresholdRow);

    info_ = new QLabel(this);
    info_->setObjectName("odfInfoLabel");
    info_->setWordWrap(true);
    layout->addWidget(info_);
    result_ = new QLabel(this);
    result_->setObjectName("resultLabel");
    result_->setFrameShape(QFrame::Panel);
    result_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(result_);

    auto* buttons = new QHBoxLayout;
    auto* calculate = new QPushButton("Calculate", this);
    calculate->setObjectName("calculateButton");
    calculate->setDefault(true);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("closeButton");
    buttons->addStretch();
    buttons->addWidget(calculate);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &CFastVF::OnBrowse);
    connect(calculate, &QPushButton::clicked, this, &CFastVF::OnCalculate);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The lambda reads both checkboxes on every call, so one lambda serves both toggled signals.
    // The call after the connects sets the opening state: range edits enabled, threshold edit
    // disabled because its box starts unchecked.
    auto enable = [this] {
        for (int i = 0; i < 3; ++i) {
            from_[i]->setEnabled(useRanges_->isChecked());
            to_[i]->setEnabled(useRanges_->isChecked());
        }
        threshold_->setEnabled(useThreshold_->isChecked());
    };
    connect(useRanges_, &QCheckBox::toggled, this, enable);
    connect(useThreshold_, &QCheckBox::toggled, this, enable);
    enable();
}

void CFastVF::OnBrowse() {
    const QString name = QFileDialog::getOpenFileName(
        this, "ODF File", odfFile_->text(),
        "ODF files (*.HODF *.TODF *.SEDF *.TTO *.FGT *.txt *.odf);;All files (*)");
    if (!name.isEmpty())
        odfFile_->setText(name);
}

void CFastVF::OnCalculate() {
    // The path is trimmed, and an empty field returns without a message, leaving both labels as
    // they were.
    const std::string path = odfFile_->text().trimmed().toStdString();
    if (path.empty())
        return;
    volfrac::LoadedODF odf;
    // LoadODF reports failure as a non-empty message. It is shown, and info_ and result_ keep
    // their earlier text.
    if (std::string message = volfrac::LoadODF(path, &odf); !message.empty()) {
        platform::ShowMessage(message);
        return;
    }
    const double res = odf.info.resolution;
    // Each extent is (points − 1) × resolution. For example, 19 points on phi1 at 5 degrees gives
    // "φ1 0-90".
    info_->setText(QString("%1, resolution %2 degrees, region φ1 0-%3, Φ 0-%4, φ2 0-%5")
                       .arg(QString::fromStdString(orimath::CrystalName(odf.info.crystalType)))
                       .arg(res)
                       .arg((odf.nPhi1() - 1) * res)
                       .arg((odf.nPhi() - 1) * res)
                       .arg((odf.nPhi2() - 1) * res));
    // All bounds and the threshold are read even when their box is unchecked; the two flags tell
    // BoxVolumeFraction which tests to apply. Text that is not a number reads as 0.
    volfrac::BoxSelection sel;
    sel.useRanges = useRanges_->isChecked();
    sel.phi1From = EditValue(from_[0]);
    sel.phi1To = EditValue(to_[0]);
    sel.PhiFrom = EditValue(from_[1]);
    sel.PhiTo = EditValue(to_[1]);
    sel.phi2From = EditValue(from_[2]);
    sel.phi2To = EditValue(to_[2]);
    sel.useThreshold = useThreshold_->isChecked();
    sel.threshold = EditValue(threshold_);
    long cells = 0;
    // cells receives the number of cells counted. A negative return clears the result without a
    // message, while info_ already shows the file just read.
    const double v = volfrac::BoxVolumeFraction(odf.grid.Tree(), odf.nPhi1(), odf.nPhi(),
                                                odf.nPhi2(), res, sel, &cells);
    if (v < 0) {
        result_->clear();
        return;
    }
    // Four decimals plus the cell count, e.g. "0.1234 (57 cells)".
    result_->setText(QString::asprintf("%.4f (%ld cells)", v, cells));
}

// The dialog is parented to the given widget and deletes itself on close (WA_DeleteOnClose), so
// the returned pointer must not be used after the user closes it.
QDialog* OpenFastVolumeFractionTool(QWidget* parent) {
    auto* dialog = new CFastVF(parent);
    dialog->show();
    return dialog;
}

} // namespace auxdialogs
