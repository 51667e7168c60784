// Pole figure tools: a figure turned about the sample axes, random samples
// of orientations and their pole figures, and a pole figure on a sphere.
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <fstream>

#include "auxdialogs/tool_dialogs.h"
#include "auxdialogs/tool_widgets.h"
#include "dataformats/polefigure.h"
#include "orimath/constants.h"
#include "orimath/random_orientation.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"
#include "volfrac/pf_tools.h"
#include "volfrac/volfrac.h"

namespace auxdialogs {
namespace {

// File filter shared by the Rotate dialog's and the 3-D dialog's browse buttons. The last entry
// lets any file be picked; Get_PF_File_Type then decides whether it can be read.
const char* const kPFFilter =
    "Pole Figure (*.pol *.TPF *.HPF *.ASC *.INP *.UXD *.epf);;All files (*)";

// Creates a push button owned by parent and gives it an object name, so the button can be found by
// that name later.
QPushButton* Button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// A width of zero or less leaves the edit's width unlimited; any positive width caps the edit's
// maximum width in pixels.
QLineEdit* Edit(QWidget* parent, const QString& text, const char* name, int width = 0) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

// A pole figure file of any readable layout; false when it does not read.
bool ReadPoleFigure(const std::string& path, PFFileInfo* info, orimath::Grid2<double>* grid) {
    // A negative type means the layout is not recognised, so no open is attempted and grid is left
    // unchanged.
    const int type = Get_PF_File_Type(path);
    if (type < 0)
        return false;
    int nA = 0, nB = 0;
    // Open_PF_File reports the two grid counts through nA and nB. A null result means the read
    // failed, and grid is then left as it was.
    double** tree = Open_PF_File(path.c_str(), info, type, &nA, &nB);
    if (!tree)
        return false;
    *grid = orimath::AdoptTree(tree, {.alpha = nA, .beta = nB});
    return true;
}

// The stretch pushes Close to the right. Every dialog here sets WA_DeleteOnClose, so close() also
// deletes the dialog.
void AddCloseRow(QDialog* dialog, QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = Button(dialog, "Close", "closeButton");
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    row->addWidget(close);
    layout->addLayout(row);
}

} // namespace

// ---- rotate a pole figure -------------------------------------------------

CRotatePF::CRotatePF(QWidget* parent) : QDialog(parent), info_(std::make_shared<PFFileInfo>()) {
    setObjectName("rotatePFDialog");
    setWindowTitle("Rotate Pole Figure");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    pfFile_ = Edit(this, "", "pfFileEdit");
    auto* browse = Button(this, ">>", "browseButton");
    auto* load = Button(this, "Load", "loadButton");
    fileRow->addWidget(new QLabel("Pole figure:", this));
    fileRow->addWidget(pfFile_, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(load);
    layout->addLayout(fileRow);
    auto* anglesRow = new QHBoxLayout;
    // The three angles are kept in the order RD, TD, ND, which is the order they are passed to
    // RotatePoleFigure.
    static const char* names[3] = {"rdAngleEdit", "tdAngleEdit", "ndAngleEdit"};
    static const char* labels[3] = {"About RD:", "then TD:", "then ND:"};
    for (int i = 0; i < 3; ++i) {
        angles_[i] = Edit(this, "0", names[i], 60);
        anglesRow->addWidget(new QLabel(labels[i], this));
        anglesRow->addWidget(angles_[i]);
    }
    anglesRow->addWidget(new QLabel("degrees", this));
    auto* preview = Button(this, "Preview", "previewButton");
    anglesRow->addWidget(preview);
    layout->addLayout(anglesRow);
    auto* views = new QGridLayout;
    before_ = new PoleFigureView(this);
    before_->setObjectName("beforeView");
    after_ = new PoleFigureView(this);
    after_->setObjectName("afterView");
    views->addWidget(new QLabel("Before", this), 0, 0, Qt::AlignHCenter);
    views->addWidget(new QLabel("After", this), 0, 1, Qt::AlignHCenter);
    views->addWidget(before_, 1, 0);
    views->addWidget(after_, 1, 1);
    layout->addLayout(views, 1);
    auto* saveRow = new QHBoxLayout;
    outFile_ = Edit(this, "", "outFileEdit");
    auto* save = Button(this, "Save as HPF", "saveButton");
    saveRow->addWidget(new QLabel("Output:", this));
    saveRow->addWidget(outFile_, 1);
    saveRow->addWidget(save);
    layout->addLayout(saveRow);
    status_ = new QLabel(this);
    status_->setObjectName("statusLabel");
    layout->addWidget(status_);
    AddCloseRow(this, layout);
    connect(browse, &QPushButton::clicked, this, &CRotatePF::OnBrowse);
    connect(load, &QPushButton::clicked, this, &CRotatePF::OnLoad);
    // Pressing Enter in the file edit loads the file, just as the Load button does.
    connect(pfFile_, &QLineEdit::returnPressed, this, &CRotatePF::OnLoad);
    connect(preview, &QPushButton::clicked, this, &CRotatePF::OnPreview);
    connect(save, &QPushButton::clicked, this, &CRotatePF::OnSave);
    resize(520, 440);
}

// A cancelled dialog changes nothing; a chosen file is loaded at once.
void CRotatePF::OnBrowse() {
    const QString name =
        QFileDialog::getOpenFileName(this, "Pole Figure", pfFile_->text(), kPFFilter);
    if (name.isEmpty())
        return;
    pfFile_->setText(name);
    OnLoad();
}

void CRotatePF::OnLoad() {
    // The file is read into locals, so a failed read leaves the previous figure, header and views
    // untouched.
    PFFileInfo info;
    orimath::Grid2<double> grid;
    if (!ReadPoleFigure(pfFile_->text().toStdString(), &info, &grid)) {
        platform::ShowMessage("Can not open Pole Figure file");
        return;
    }
    *info_ = info;
    input_ = std::move(grid);
    res_ = info.resolution;
    before_->SetGrid(input_, res_);
    // The old turned figure is cleared so that a Save before the preview cannot write a turn of
    // the previous file.
    turned_ = {};
    after_->SetGrid({}, res_);
    // An output name is only proposed when the field is empty. For example, "x.pol" becomes
    // "x_rotated.HPF". A dot at position 0 is not treated as an extension, so ".pol" becomes
    // ".pol_rotated.HPF".
    if (outFile_->text().isEmpty()) {
        QString out = pfFile_->text();
        const int dot = out.lastIndexOf('.');
        outFile_->setText((dot > 0 ? out.left(dot) : out) + "_rotated.HPF");
    }
    status_->setText(QString("%1 x %2 points, resolution %3 degrees")
                         .arg(input_.alphaCount())
                         .arg(input_.betaCount())
                         .arg(res_));
    // Loading previews at once with the current angles, so the After view shows the turn straight
    // away.
    OnPreview();
}

void CRotatePF::OnPreview() {
    // With nothing loaded there is nothing to turn, and the call returns quietly.
    if (input_.empty())
        return;
    // The angles are read fresh on every call, and text that is not a number counts as 0. An empty
    // result is the only failure RotatePoleFigure reports to this code.
    turned_ = volfrac::RotatePoleFigure(input_, res_, EditValue(angles_[0]), EditValue(angles_[1]),
                                        EditValue(angles_[2]));
    if (turned_.empty()) {
        platform::ShowMessage("The pole figure grid does not match its resolution");
        return;
    }
    // Both on the scale of the input, so the turn is seen and not a rescale.
    double max = 0;
    // Both views colour against the input's maximum. For example, with an input maximum of 4.2, a
    // turned value of 5 is clamped to the top colour by ScaleColour. If the input is all zeros,
    // SetGrid falls back to each grid's own maximum.
    for (double v : input_.values())
        max = std::max(max, v);
    before_->SetGrid(input_, res_, max);
    after_->SetGrid(turned_, res_, max);
}

void CRotatePF::OnSave() {
    // Save previews first when no turned figure exists yet. If it is still empty (nothing loaded,
    // or the grid did not match its resolution), nothing is written.
    if (turned_.empty()) {
        OnPreview();
        if (turned_.empty())
            return;
    }
    const std::string out = outFile_->text().toStdString();
    if (out.empty())
        return;
    // Only the file name and comment are replaced; every other header field is taken from the
    // loaded file.
    PFFileInfo info = *info_;
    info.fileName = out;
    info.comment = QString("turned %1/%2/%3 degrees about RD/TD/ND")
                       .arg(EditValue(angles_[0]))
                       .arg(EditValue(angles_[1]))
                       .arg(EditValue(angles_[2]))
                       .toStdString();
    // The status line changes only when SaveHPFFile reports success.
    if (SaveHPFFile(out.c_str(), &info, turned_.alphaCount(), turned_.betaCount(), turned_.Tree()))
        status_->setText("Saved " + outFile_->text());
}

// The dialog is modeless and deletes itself when closed, so the returned pointer is only valid
// while the dialog is open.
QDialog* OpenRotatePoleFigureTool(QWidget* parent) {
    auto* d = new CRotatePF(parent);
    d->show();
    return d;
}

// ---- random samples -------------------------------------------------------

CRandomSample::CRandomSample(QWidget* parent) : QDialog(parent) {
    setObjectName("randomSampleDialog");
    setWindowTitle("Generate Random ODF/PF File");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    odfFile_ = Edit(this, "", "odfFileEdit");
    odfFile_->setPlaceholderText("empty: uniform (random texture)");
    auto* browse = Button(this, ">>", "browseButton");
    fileRow->addWidget(new QLabel("ODF:", this));
    fileRow->addWidget(odfFile_, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    auto* countRow = new QHBoxLayout;
    count_ = new QSpinBox(this);
    count_->setObjectName("countSpin");
    // The lower bound of 1 means Draw always has at least one orientation to fill.
    count_->setRange(1, 1000000);
    count_->setValue(1000);
    countRow->addWidget(new QLabel("Number of orientations (grains):", this));
    countRow->addWidget(count_);
    countRow->addStretch();
    layout->addLayout(countRow);
    crystal_ = new CrystalLatticeBox(this);
    layout->addWidget(crystal_);

    auto* listRow = new QHBoxLayout;
    listFile_ = Edit(this, "", "listFileEdit");
    auto* writeList = Button(this, "Write orientation list", "writeListButton");
    listRow->addWidget(new QLabel("Orientation list:", this));
    listRow->addWidget(listFile_, 1);
    listRow->addWidget(writeList);
    layout->addLayout(listRow);

    auto* pfRow = new QHBoxLayout;
    static const char* names[3] = {"hEdit", "kEdit", "lEdit"};
    pfRow->addWidget(new QLabel("Pole figure {hkl}:", this));
    for (int i = 0; i < 3; ++i) {
        // The hkl edits start as 1 0 0.
        hkl_[i] = Edit(this, i == 0 ? "1" : "0", names[i], 40);
        pfRow->addWidget(hkl_[i]);
    }
    auto* calcPF = Button(this, "Pole figure of sample", "poleFigureButton");
    pfRow->addWidget(calcPF);
    pfRow->addStretch();
    layout->addLayout(pfRow);
    view_ = new PoleFigureView(this);
    view_->setObjectName("pfView");
    layout->addWidget(view_, 1);
    auto* saveRow = new QHBoxLayout;
    pfFile_ = Edit(this, "", "pfFileEdit");
    auto* savePF = Button(this, "Save as HPF", "savePFButton");
    saveRow->addWidget(new QLabel("Pole figure file:", this));
    saveRow->addWidget(pfFile_, 1);
    saveRow->addWidget(savePF);
    layout->addLayout(saveRow);
    status_ = new QLabel(this);
    status_->setObjectName("statusLabel");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    AddCloseRow(this, layout);
    connect(browse, &QPushButton::clicked, this, &CRandomSample::OnBrowse);
    connect(writeList, &QPushButton::clicked, this, &CRandomSample::OnWriteList);
    connect(calcPF, &QPushButton::clicked, this, &CRandomSample::OnPoleFigure);
    connect(savePF, &QPushButton::clicked, this, &CRandomSample::OnSavePF);
    resize(480, 620);
}

void CRandomSample::OnBrowse() {
    const QString name = QFileDialog::getOpenFileName(
        this, "ODF File", odfFile_->text(),
        "ODF files (*.HODF *.TODF *.SEDF *.TTO *.FGT *.txt *.odf);;All files (*)");
    if (!name.isEmpty())
        odfFile_->setText(name);
}

// Draws a new sample of the chosen size: from the ODF when one is named
// (its crystal system then applies), otherwise uniformly (a 5 degree grid
// of ones over the whole triclinic region).
bool CRandomSample::Draw() {
    // flat holds n rows of three doubles, viewed as double[3] rows so GetRandOri_Ab_Res can write
    // φ1, Φ, φ2 into out[k].
    const int n = count_->value();
    std::vector<double> flat(size_t(n) * 3);
    auto* out = reinterpret_cast<double(*)[3]>(flat.data());
    const std::string path = odfFile_->text().trimmed().toStdString();
    int ok = 0;
    if (!path.empty()) {
        volfrac::LoadedODF odf;
        // LoadODF returns an empty string on success; otherwise its message is shown and the
        // previous sample is kept.
        if (std::string message = volfrac::LoadODF(path, &odf); !message.empty()) {
            platform::ShowMessage(message);
            return false;
        }
        // The ODF's crystal system replaces the box's selection, and its six lattice values become
        // those of the sample. The box's lattice edits are not rewritten.
        crystal_->SetCrystalType(odf.info.crystalType);
        crystalOfSample_ = odf.info.crystalType;
        std::copy(odf.info.lattice, odf.info.lattice + 6, latticeOfSample_.begin());
        ok = GetRandOri_Ab_Res(odf.grid.Tree(), out, n, odf.nPhi1(), odf.nPhi(), odf.nPhi2(),
                               odf.info.resolution);
    } else {
        int n1 = 0, nP = 0, n2 = 0;
        // This gives the triclinic Euler range on a 5 degree grid. Filling it with ones gives
        // every cell equal weight, which is what makes the draw uniform.
        GetEulerRangeInODFSpace(&n1, &nP, &n2, orimath::kTriclinic, 5.0, 0);
        orimath::Grid3<double> uniform({.phi1 = n1, .Phi = nP, .phi2 = n2}, 1.0);
        // In the uniform case the crystal system and lattice come from the box at draw time. They
        // are stored so the pole figure and its saved header match the sample even if the box
        // changes later.
        crystalOfSample_ = crystal_->CrystalType();
        latticeOfSample_ = crystal_->Lattice();
        ok = GetRandOri_Ab_Res(uniform.Tree(), out, n, n1, nP, n2, 5.0);
    }
    // A zero from GetRandOri_Ab_Res means failure; sample_ then keeps its previous contents.
    if (!ok) {
        platform::ShowMessage("Can not draw orientations from this ODF");
        return false;
    }
    // sample_ is only replaced after a successful draw.
    sample_.assign(size_t(n), {});
    for (int k = 0; k < n; ++k)
        sample_[k] = {out[k][0], out[k][1], out[k][2]};
    return true;
}

void CRandomSample::OnWriteList() {
    const std::string path = listFile_->text().trimmed().toStdString();
    if (path.empty()) {
        platform::ShowMessage("Give the name of the orientation list file");
        return;
    }
    // Each press draws a new sample, so the list written here is not the sample behind a pole
    // figure shown earlier.
    if (!Draw())
        return;
    std::ofstream out(path);
    // The header lines start with "%", so the data lines hold only the three angles.
    out << "% " << sample_.size() << " random orientations drawn from "
        << (odfFile_->text().isEmpty() ? std::string("a uniform distribution")
                                       : odfFile_->text().toStdString())
        << "\n% phi1 Phi phi2 (degrees, Bunge)\n";
    char line[64];
    for (const auto& e : sample_) {
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f\n", e[0], e[1], e[2]);
        out << line;
    }
    // The stream state is checked after close(), so both a failed open and a failed write are
    // reported.
    out.close();
    if (!out) {
        platform::ShowMessage("Cannot write file");
        return;
    }
    status_->setText(
        QString("%1 orientations written to %2").arg(sample_.size()).arg(listFile_->text()));
}

void CRandomSample::OnPoleFigure() {
    // A fresh sample is drawn here too, so the figure and the status line always describe the same
    // draw.
    if (!Draw())
        return;
    const double hkl[3] = {EditValue(hkl_[0]), EditValue(hkl_[1]), EditValue(hkl_[2])};
    // The sample's own crystal system and lattice are used, not the box's current ones. The figure
    // is put on a 5 degree grid.
    pf_ = volfrac::SamplePoleFigure(sample_, hkl, crystalOfSample_, latticeOfSample_.data(), 5.0);
    if (pf_.empty()) {
        platform::ShowMessage("Can not calculate the pole figure (check h k l and the lattice)");
        return;
    }
    view_->SetGrid(pf_, 5.0);
    // The maximum is read as "times random" in the status line.
    double max = 0;
    for (double v : pf_.values())
        max = std::max(max, v);
    status_->setText(QString("Pole figure of %1 orientations, maximum %2 times random")
                         .arg(sample_.size())
                         .arg(max, 0, 'f', 2));
}

void CRandomSample::OnSavePF() {
    const std::string path = pfFile_->text().trimmed().toStdString();
    // Saving does nothing without a computed figure or a file name.
    if (pf_.empty() || path.empty())
        return;
    const double hkl[3] = {EditValue(hkl_[0]), EditValue(hkl_[1]), EditValue(hkl_[2])};
    // The hkl written to the header are read from the edits at save time. The description gives
    // the sample size, e.g. "1000 random orientations".
    PFFileInfo info = DescribePoleFigure(path, crystalOfSample_, hkl, latticeOfSample_.data(), 5.0,
                                         std::to_string(sample_.size()) + " random orientations");
    if (SaveHPFFile(path.c_str(), &info, pf_.alphaCount(), pf_.betaCount(), pf_.Tree()))
        status_->setText("Saved " + pfFile_->text());
}

QDialog* OpenRandomSampleTool(QWidget* parent) {
    auto* d = new CRandomSample(parent);
    d->show();
    return d;
}

// ---- 3-D pole figure ------------------------------------------------------

// The figure on the unit sphere (the lower half by the centrosymmetry of
// pole figures), turned by yaw about ND and then pitch about the screen's
// horizontal, drawn in orthographic projection from the front.
class CMy3DPolFigDlg::SphereView : public QWidget {
  public:
    // The view has a minimum size so the sphere and its axis labels stay readable.
    explicit SphereView(QWidget* parent) : QWidget(parent) {
        setObjectName("sphereView");
        setMinimumSize(320, 320);
    }
    // The grid is taken by value and moved in. The maximum is recomputed on each load so colours
    // span this figure's range.
    void SetGrid(orimath::Grid2<double> g, double res) {
        grid_ = std::move(g);
        res_ = res;
        max_ = 0;
        for (double v : grid_.values())
            max_ = std::max(max_, v);
        update();
    }
    void SetView(double yaw, double pitch) {
        yaw_ = yaw;
        // Pitch is clamped to ±90 degrees so the sphere cannot tip over the pole; yaw is left
        // unbounded.
        pitch_ = std::clamp(pitch, -90.0, 90.0);
        update();
    }
    double Yaw() const { return yaw_; }
    double Pitch() const { return pitch_; }

  protected:
    // Screen coordinates of a sample vector: x right, y up, z to the viewer.
    void Project(const double v[3], double out[3]) const {
        // Worked example at yaw 0 and pitch 0: RD (1,0,0) maps to (0,0,1), pointing at the viewer;
        // TD maps to the right; ND maps up. At pitch 30, ND maps to (0, 0.87, 0.5), tipped towards
        // the viewer.
        const double cy = std::cos(yaw_ * orimath::kDegToRad),
                     sy = std::sin(yaw_ * orimath::kDegToRad);
        const double cp = std::cos(pitch_ * orimath::kDegToRad),
                     sp = std::sin(pitch_ * orimath::kDegToRad);
        // Yaw about ND (z), then the sample's z is tipped towards the viewer.
        const double x = cy * v[0] - sy * v[1], y = sy * v[0] + cy * v[1], z = v[2];
        // Screen x is the turned y, while the turned x and z share the pitch rotation in the
        // vertical-depth plane.
        out[0] = y;
        out[1] = cp * z - sp * x;
        out[2] = sp * z + cp * x;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(40, 40, 48));
        // The axes reach 1.25 R and carry their label beyond the tip: keep
        // room for both inside the picture.
        const double label = QFontMetricsF(font()).horizontalAdvance("RD") + 8;
        // Worked example: a 320 by 320 view with a label width of about 20 gives R = (160 − 20) /
        // 1.25 = 112. The floor of 8 keeps a tiny view drawable.
        const double R = std::max(8.0, (std::min(width(), height()) / 2.0 - label) / 1.25);
        const QPointF c(width() / 2.0, height() / 2.0);
        // The gradient centre is moved up and left of the sphere centre, giving a highlight as if
        // lit from the upper left.
        QRadialGradient shade(c - QPointF(R / 3, R / 3), R * 1.4);
        shade.setColorAt(0, QColor(235, 235, 235));
        shade.setColorAt(1, QColor(120, 120, 130));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(c, R, R);
        if (!grid_.empty()) {
            // Index i steps the angle from ND (α) and j steps the azimuth from RD (β), both in
            // steps of res_.
            const double step = res_ * orimath::kDegToRad;
            // The second pass sets s to −1, mirroring every point through the centre, so the lower
            // hemisphere shows the same values.
            for (int half = 0; half < 2; ++half)
                for (int i = 0; i < grid_.alphaCount(); ++i)
                    for (int j = 0; j + 1 < grid_.betaCount(); ++j) {
                        const double a = i * step, b = j * step, s = half ? -1.0 : 1.0;
                        const double v[3] = {s * std::sin(a) * std::cos(b),
                                             s * std::sin(a) * std::sin(b), s * std::cos(a)};
                        double q[3];
                        Project(v, q);
                        // In orthographic projection only points with q[2] ≥ 0 face the viewer.
                        if (q[2] < 0)
                            continue;
                        // Dots shrink towards the limb as the surface turns away.
                        const double size = std::max(1.5, R * step * 0.6 * (0.4 + 0.6 * q[2]));
                        QColor colour = ScaleColour(grid_[i][j], max_);
                        // The darkening factor runs from 100 (no change) facing the viewer to 160
                        // at the limb.
                        colour = colour.darker(int(100 + 60 * (1 - q[2])));
                        p.setBrush(colour);
                        p.drawEllipse(QPointF(c.x() + R * q[0], c.y() - R * q[1]), size / 2,
                                      size / 2);
                        // Row i = 0 is the pole, where every β falls on one point, so it is drawn
                        // once.
                        if (i == 0)
                            break;
                    }
        }
        // Sample axes.
        static const char* names[3] = {"RD", "TD", "ND"};
        // Each axis is 1.25 units long so it sticks out of the sphere. An axis pointing away from
        // the viewer is drawn dim.
        for (int k = 0; k < 3; ++k) {
            double v[3] = {0, 0, 0}, q[3];
            v[k] = 1.25;
            Project(v, q);
            p.setPen(QPen(q[2] >= 0 ? Qt::yellow : QColor(140, 140, 60), 2));
            p.drawLine(c, QPointF(c.x() + R * q[0], c.y() - R * q[1]));
            p.drawText(QPointF(c.x() + R * q[0] + 4, c.y() - R * q[1]), names[k]);
        }
        p.setPen(Qt::white);
        p.drawText(8, height() - 8,
                   grid_.empty() ? QString("Load a pole figure; drag to turn the sphere")
                                 : QString("maximum %1; drag to turn").arg(max_, 0, 'f', 2));
    }
    void mousePressEvent(QMouseEvent* e) override { last_ = e->position(); }
    // Each pixel of drag turns the view half a degree: horizontal drag changes yaw, and downward
    // drag raises pitch.
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF d = e->position() - last_;
        last_ = e->position();
        SetView(yaw_ + d.x() * 0.5, pitch_ + d.y() * 0.5);
    }

  private:
    orimath::Grid2<double> grid_;
    double res_ = 5, max_ = 0;
    // These defaults apply until a file is loaded or SetView is called.
    double yaw_ = 30, pitch_ = 30;
    QPointF last_;
};

CMy3DPolFigDlg::CMy3DPolFigDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("pf3DDialog");
    setWindowTitle("3D Pole Figure");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    pfFile_ = Edit(this, "", "pfFileEdit");
    auto* browse = Button(this, ">>", "browseButton");
    auto* load = Button(this, "Load", "loadButton");
    fileRow->addWidget(new QLabel("Pole figure:", this));
    fileRow->addWidget(pfFile_, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(load);
    layout->addLayout(fileRow);
    view_ = new SphereView(this);
    layout->addWidget(view_, 1);
    status_ = new QLabel(this);
    status_->setObjectName("statusLabel");
    layout->addWidget(status_);
    AddCloseRow(this, layout);
    // A chosen file is loaded at once, and on success LoadFile writes its path into the edit.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString name =
            QFileDialog::getOpenFileName(this, "Pole Figure", pfFile_->text(), kPFFilter);
        if (!name.isEmpty())
            LoadFile(name);
    });
    connect(load, &QPushButton::clicked, this, [this] { LoadFile(pfFile_->text()); });
    resize(460, 520);
}

// The path is put into the edit only after a successful read, so a failed load keeps the previous
// file and view.
bool CMy3DPolFigDlg::LoadFile(const QString& path) {
    PFFileInfo info;
    orimath::Grid2<double> grid;
    if (!ReadPoleFigure(path.toStdString(), &info, &grid)) {
        platform::ShowMessage("Can not open Pole Figure file");
        return false;
    }
    pfFile_->setText(path);
    view_->SetGrid(std::move(grid), info.resolution);
    status_->setText(QString::fromStdString(info.description));
    return true;
}

void CMy3DPolFigDlg::SetView(double yaw, double pitch) {
    // The view clamps the pitch itself.
    view_->SetView(yaw, pitch);
}

QDialog* Open3DPoleFigureTool(QWidget* parent) {
    auto* d = new CMy3DPolFigDlg(parent);
    d->show();
    return d;
}

} // namespace auxdialogs
