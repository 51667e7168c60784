// "Elastic Compliance Display": the Reuss, Voigt and Hill compliances of
// the nine components, and "&Save as" to the compliance table file.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_util.h"
#include "property_dialogs.h"

namespace quelta {

// Copies the compliances into values_ so that SaveAs can still write them after the caller's
// struct is gone; the labels below are filled from the argument.
ComplianceDialog::ComplianceDialog(const calcjobs::ElasticCompliances& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setObjectName("complianceDialog");
    setWindowTitle("Elastic Compliance Display");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* heads[4] = {"ijkl", "Sr(ijkl)", "Sv(ijkl)", "Sh(ijkl)"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(heads[c], this), 0, c);
    // Row labels of the nine components. Row r shows element r of each of the reuss, voigt and
    // hill arrays, so this order has to match the order of those arrays.
    const int ijkl[9] = {1111, 2222, 3333, 1122, 1133, 2233, 1212, 1313, 2323};
    // Pointers to the three arrays let one loop fill columns 1 to 3. Row 0 holds the headers, so
    // data row r goes to grid row r + 1.
    const std::array<double, 9>* columns[3] = {&values.reuss, &values.voigt, &values.hill};
    for (int r = 0; r < 9; ++r) {
        grid->addWidget(new QLabel(QString::number(ijkl[r]), this), r + 1, 0);
        // For each of the three columns, a stored 0.0123 (1/GPa) is shown as 1.2300 after the x100
        // scaling below.
        for (int c = 0; c < 3; ++c) {
            // Shown in the unit of the saved file, 1.0E-12 cm2/dyn (1/GPa x 100).
            auto* value = new QLabel(QString::asprintf("%.4f", 100 * (*columns[c])[r]), this);
            // Gives each cell a unique name of the form value<row>_<column>; for example, the Hill
            // value of 1122 is value3_2.
            value->setObjectName(QString("value%1_%2").arg(r).arg(c));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(value, r + 1, c + 1);
        }
    }
    layout->addLayout(grid);
    auto* units = new QLabel("The units of Sr, Sv and Sh are cm2/dyn with a factor of 1.0E-12 "
                             "(1.0E-2 /GPa). Sh is the average of Sr and Sv (Hill).",
                             this);
    units->setWordWrap(true);
    layout->addWidget(units);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton("&Save as", this);
    save->setObjectName("saveAsButton");
    buttons->addWidget(save);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &ComplianceDialog::SaveAs);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The file name is asked through the askSaveName member, which the elastic dialog sets to its own
// before exec().
void ComplianceDialog::SaveAs() {
    const QString name = askSaveName(this, QString(),
                                     {ShownFilter("Elastic compliance file (*.TXT)", "*.TXT"),
                                      ShownFilter("All files (*.*)", "*")},
                                     "TXT");
    // An empty name means the user cancelled, so nothing is written.
    if (name.isEmpty())
        return;
    // A failed write only tells the user; the dialog stays open, so the user can try another name.
    if (!calcjobs::WriteComplianceFile(name.toStdString(), values_))
        Tell("Cannot save file");
}

} // namespace quelta
