// "ODF Calculation Setup" for Siemens ".cor" measurements: the browse button
// imports the chosen file into pole figure files, which become the pole
// figures of the calculation.
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calcjobs/cor_import.h"
#include "commands.h"
#include "dialog_util.h"
#include "odf_setup_dialogs.h"

namespace quelta {

QString AdjustSiemensODFName(const QString& path) {
    // Only the file name is looked at, so dots in folder names stay.
    const int slash = path.lastIndexOf('/');
    QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    const int first = name.indexOf('.');
    if (first < 0)
        return path;
    const int second = name.indexOf('.', first + 1);
    if (second >= 0)
        name.truncate(second);
    const QString extension = name.mid(first + 1);
    if (extension.size() == 3 && extension.compare("tod", Qt::CaseInsensitive) == 0)
        name = name.left(first + 1) + "TODF";
    return folder + name;
}

OdfSiemensDialog::OdfSiemensDialog(QWidget* parent)
    : OdfSetupBase("odfSiemensDialog", kODFSiemensHelpFile, parent) {
    QWidget* area = PoleFigureArea()->parentWidget();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Siemens file", area), 0, 0);
    corFile_ = NamedEdit(area, "corFile");
    corFile_->setReadOnly(true);
    grid->addWidget(corFile_, 0, 1);
    QPushButton* browse = BrowseButton(area, "corFile");
    grid->addWidget(browse, 0, 2);
    imported_ = new QLabel(area);
    imported_->setObjectName("importedText");
    imported_->setWordWrap(true);
    grid->addWidget(imported_, 1, 0, 1, 3);
    PoleFigureArea()->addLayout(grid);
    ShowImported();
    connect(browse, &QPushButton::clicked, this, &OdfSiemensDialog::BrowseCor);
}

QString OdfSiemensDialog::AdjustOutputName(const QString& name) const {
    return AdjustSiemensODFName(name);
}

void OdfSiemensDialog::BrowseCor() {
    const QString name = QFileDialog::getOpenFileName(this, "Open", corFile_->text(),
                                                      "Siemens Cor Files(*.cor);;All Files (*)");
    if (!name.isEmpty())
        Import(name);
}

void OdfSiemensDialog::Import(const QString& corFile) {
    corFile_->setText(corFile);
    const std::array<double, 6> lattice = Lattice();
    const calcjobs::CorImportResult result =
        calcjobs::ImportCorFile(corFile.toStdString(), {}, CrystalType(), lattice.data());
    // The pole figures written before a failure are used all the same, as
    // they are on disk.
    if (!result.poleFigures.empty()) {
        count_ = static_cast<int>(result.poleFigures.size());
        for (int i = 0; i < count_; ++i) {
            const calcjobs::PoleFigureInput& pf = result.poleFigures[i];
            files_[i] = QString::fromStdString(pf.file);
            // Indices rounded to the nearest integer, as the dialog keeps
            // them.
            const double values[3] = {pf.h, pf.k, pf.l};
            for (int j = 0; j < 3; ++j)
                hkl_[i][j] = static_cast<int>(values[j] + (values[j] < 0 ? -0.5 : 0.5));
        }
    }
    ShowImported();
    if (!result.message.empty())
        Tell(QString::fromStdString(result.message));
}

void OdfSiemensDialog::ShowImported() {
    QStringList lines;
    for (int i = 0; i < count_; ++i) {
        if (files_[i].isEmpty())
            continue;
        lines << QString("{%1 %2 %3}  %4")
                     .arg(hkl_[i][0])
                     .arg(hkl_[i][1])
                     .arg(hkl_[i][2])
                     .arg(QFileInfo(files_[i]).fileName());
    }
    imported_->setText(lines.isEmpty() ? QString("No pole figures imported")
                                       : QString("Pole figures: ") + lines.join(", "));
}

} // namespace quelta
