/*
 * Builds the viewer's four modal dialogs in code. The constructors parent every widget to the
 * dialog, so Qt deletes them together. Each widget also gets an object name such as "ok",
 * "cancel", "browse" or "fileName", so it can be found by name. Callers run exec() and then read
 * the result through getters that query the widgets directly. OkCancel connects OK to the virtual
 * accept(), so each dialog's accept override runs. Those overrides check the file name and keep
 * the dialog open with a message when the name is rejected. FileRow builds the shared file-name
 * edit with its browse button.
 */
#include "dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/message_sink.h"
#include "print_scale.h"

namespace lumeno {

namespace {

// accept() is virtual, so OK reaches the subclass override and its validation. The box is parented
// but not laid out, so the caller adds it to a layout.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->setObjectName("buttons");
    box->button(QDialogButtonBox::Ok)->setObjectName("ok");
    box->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// A file edit with a browse button.
QWidget* FileRow(QWidget* parent, QLineEdit*& edit, const QString& editName, const QString& filter,
                 bool save) {
    // edit is an out-parameter: the new line edit is stored in the caller's member before return,
    // so the constructor can keep it.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(editName);
    auto* browse = new QPushButton("Browse...", row);
    browse->setObjectName("browse");
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    // Copied into a local so the lambda captures the widget pointer by value, not the reference
    // parameter that ends when FileRow returns.
    QLineEdit* target = edit;
    // The connection's context is row, so it goes away with the row. The file dialog opens at the
    // current text. A cancelled dialog returns an empty name, and the edit is then left as it was.
    QObject::connect(browse, &QPushButton::clicked, row, [row, target, filter, save] {
        const QString name =
            save ? QFileDialog::getSaveFileName(row, QString(), target->text(), filter)
                 : QFileDialog::getOpenFileName(row, QString(), target->text(), filter);
        if (!name.isEmpty())
            target->setText(name);
    });
    return row;
}

} // namespace

AddOdfDialog::AddOdfDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("addOdfDialog");
    setWindowTitle("Add ODF Object");
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("Sections", this);
    auto* boxLayout = new QVBoxLayout(box);
    // The button ids are section numbers, not positions. The radios show in the order phi1, Phi,
    // phi2 but carry ids 1, 0, 2, so Section() returns checkedId() directly. Checking Phi gives 0.
    group_ = new QButtonGroup(this);
    // The Greek names of the section angles (the program's "Symbol" face
    // shows j1, F, j2 as these letters).
    const struct {
        const char* name;
        const char* text;
        int section;
    } choices[] = {{"phi1", "\u03c6\u2081 sections", 1},
                   {"Phi", "\u03a6 sections", 0},
                   {"phi2", "\u03c6\u2082 sections", 2}};
    for (const auto& c : choices) {
        auto* radio = new QRadioButton(QString::fromUtf8(c.text), box);
        radio->setObjectName(c.name);
        QFont f = radio->font();
        f.setPointSize(12);
        radio->setFont(f);
        group_->addButton(radio, c.section);
        boxLayout->addWidget(radio);
    }
    // Id 2 is the third radio, phi2. The group is exclusive and one button starts checked, so
    // Section() stays in 0..2.
    group_->button(2)->setChecked(true);
    layout->addWidget(box);
    layout->addWidget(OkCancel(this));
}

int AddOdfDialog::Section() const {
    return group_->checkedId();
}

IntensityLineDialog::IntensityLineDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("intensityLineDialog");
    setWindowTitle("Intensity Line File Open");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Intensity Line Source File:", this));
    layout->addWidget(FileRow(this, file_, "sourceFile",
                              "Texture Files (*.HODF *.TODF *.SEDF *.FGT *.HPF *.TPF *.MGT *.MGE "
                              "*.HIPF *.TIPF);;All Files (*)",
                              false));
    auto* originBox = new QGroupBox("Intensity Line Origin", this);
    auto* originLayout = new QVBoxLayout(originBox);
    // The ids are the positions 0..2, and Origin() casts the checked id straight to LineOrigin, so
    // the order of origins[] is the mapping.
    origin_ = new QButtonGroup(this);
    const char* origins[] = {"ODF Definition", "PF Definition / Magnetic property",
                             "IPF Definition"};
    const char* originNames[] = {"originODF", "originPF", "originIPF"};
    for (int k = 0; k < 3; ++k) {
        auto* r = new QRadioButton(origins[k], originBox);
        r->setObjectName(originNames[k]);
        origin_->addButton(r, k);
        originLayout->addWidget(r);
    }
    origin_->button(0)->setChecked(true);
    layout->addWidget(originBox);
    auto* paramBox = new QGroupBox("Intensity Line Parameters", this);
    auto* form = new QFormLayout(paramBox);
    auto* varRow = new QWidget(paramBox);
    auto* varLayout = new QHBoxLayout(varRow);
    varLayout->setContentsMargins(0, 0, 0, 0);
    // Same scheme as the origins: ids 0, 1, 2 for Fi, Fi1, Fi2, which Variable() casts to
    // FreeVariable. Fi1, id 1, starts checked.
    variable_ = new QButtonGroup(this);
    const char* vars[] = {"Fi", "Fi1", "Fi2"};
    const char* varNames[] = {"varPhi", "varPhi1", "varPhi2"};
    for (int k = 0; k < 3; ++k) {
        auto* r = new QRadioButton(vars[k], varRow);
        r->setObjectName(varNames[k]);
        variable_->addButton(r, k);
        varLayout->addWidget(r);
    }
    variable_->button(1)->setChecked(true);
    form->addRow("Free variable:", varRow);
    constant1_ = new QDoubleSpinBox(paramBox);
    constant1_->setObjectName("constant1");
    constant2_ = new QDoubleSpinBox(paramBox);
    constant2_->setObjectName("constant2");
    // Both constants are held to 0..360 with one decimal. The spin box clamps typed values outside
    // the range.
    for (auto* s : {constant1_, constant2_}) {
        s->setRange(0, 360);
        s->setDecimals(1);
    }
    form->addRow("Constant (degree):", constant1_);
    form->addRow("Constant (degree):", constant2_);
    layout->addWidget(paramBox);
    layout->addWidget(OkCancel(this));
}

// Trimmed, so a name of only spaces counts as empty in accept().
QString IntensityLineDialog::FileName() const {
    return file_->text().trimmed();
}
LineOrigin IntensityLineDialog::Origin() const {
    return static_cast<LineOrigin>(origin_->checkedId());
}
FreeVariable IntensityLineDialog::Variable() const {
    return static_cast<FreeVariable>(variable_->checkedId());
}
double IntensityLineDialog::Constant1() const {
    return constant1_->value();
}
double IntensityLineDialog::Constant2() const {
    return constant2_->value();
}
// An empty name shows the message and returns without closing the dialog, so the fields keep what
// was entered.
void IntensityLineDialog::accept() {
    if (FileName().isEmpty()) {
        platform::ShowMessage("Please give a file name");
        return;
    }
    QDialog::accept();
}

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("exportDialog153");
    setWindowTitle("Export to Bitmap file");
    auto* layout = new QVBoxLayout(this);
    auto* colourBox = new QGroupBox(this);
    auto* colourLayout = new QHBoxLayout(colourBox);
    // Only blackWhite_ is kept as a member. The two radios share colourBox as their parent, so
    // they are auto-exclusive, and BlackWhite() alone tells the choice.
    blackWhite_ = new QRadioButton("Black && white", colourBox);
    blackWhite_->setObjectName("blackWhite");
    auto* colour = new QRadioButton("Color", colourBox);
    colour->setObjectName("colour");
    colour->setChecked(true);
    colourLayout->addWidget(blackWhite_);
    colourLayout->addWidget(colour);
    layout->addWidget(colourBox);
    // Created without a parent; addLayout below reparents it into the dialog's layout.
    auto* form = new QFormLayout();
    form->addRow("Save as", FileRow(this, file_, "fileName",
                                    "Image Files(*.JPG *.bmp *.png *.svg);;All Files (*)", true));
    dpi_ = new QComboBox(this);
    dpi_->setObjectName("dpi");
    // The combo is editable, so any text can be entered. Dpi() parses and clamps whatever is
    // there.
    dpi_->setEditable(true);
    dpi_->addItems({"72", "144", "216", "300", "600"});
    form->addRow("Resolution (dpi)", dpi_);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

bool ExportDialog::BlackWhite() const {
    return blackWhite_->isChecked();
}
QString ExportDialog::FileName() const {
    return file_->text().trimmed();
}
int ExportDialog::Dpi() const {
    // toInt() gives 0 for text that is not a whole number, for example "72.5" or "300dpi". That 0
    // then goes through ClampExportDpi.
    return ClampExportDpi(dpi_->currentText().trimmed().toInt());
}
void ExportDialog::accept() {
    if (FileName().isEmpty()) {
        platform::ShowMessage("Please give a file name");
        return;
    }
    QDialog::accept();
}

ExportPageDialog::ExportPageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("exportPageDialog");
    setWindowTitle("Export page");
    auto* form = new QFormLayout(this);
    form->addRow("Save as",
                 FileRow(this, file_, "fileName", "PDF (*.pdf);;SVG (*.svg);;PNG (*.png)", true));
    dpi_ = new QSpinBox(this);
    dpi_->setObjectName("dpi");
    // The spin box keeps the value in 72..1200, starting at 300, and Dpi() returns it unchanged.
    dpi_->setRange(72, 1200);
    dpi_->setValue(300);
    form->addRow("Resolution of PNG (dpi)", dpi_);
    form->addRow(OkCancel(this));
}

QString ExportPageDialog::FileName() const {
    return file_->text().trimmed();
}
int ExportPageDialog::Dpi() const {
    return dpi_->value();
}
void ExportPageDialog::accept() {
    // The lower-cased copy is used only for the checks, and FileName() keeps the typed case.
    // "Page.PDF" passes as ".pdf".
    const QString name = FileName().toLower();
    if (name.isEmpty()) {
        platform::ShowMessage("Please give a file name");
        return;
    }
    if (!name.endsWith(".pdf") && !name.endsWith(".svg") && !name.endsWith(".png")) {
        platform::ShowMessage(
            "The page is exported as PDF, SVG or PNG: give one of these extensions");
        return;
    }
    QDialog::accept();
}

} // namespace lumeno
