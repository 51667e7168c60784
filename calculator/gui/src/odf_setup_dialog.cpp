// "ODF Calculation Setup" for pole figure files: the number of pole
// figures, one tab per pole figure with its file and {hkl}.
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

#include "commands.h"
#include "dataformats/file_layouts.h"
#include "dialog_util.h"
#include "odf_setup_dialogs.h"

namespace quelta {

namespace {
// Slots are indexed 0..5 and tabs are added from this table, so count_ has to stay between 1 and
// 6; the count combo offers only those values.
const char* const kTabNames[] = {"1st PF", "2nd PF", "3rd PF", "4th PF", "5th PF", "6th PF"};
const char* const kHklNames[] = {"h", "k", "l"};
} // namespace

// The pole figure slots count_, files_ and hkl_ are already filled by the base constructor. The
// count combo and the initial tabs are set up before any signal is connected. Otherwise the first
// addTab would reach TabChanged, which would store the still empty edits over slot 0.
OdfSetupDialog::OdfSetupDialog(QWidget* parent)
    : OdfSetupBase("odfSetupDialog", kODFHelpFile, parent) {
    QWidget* area = PoleFigureArea()->parentWidget();
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel("Number of pole figures", area));
    countCombo_ = new QComboBox(area);
    countCombo_->setObjectName("pfCountCombo");
    countCombo_->addItems({"1", "2", "3", "4", "5", "6"});
    countRow->addWidget(countCombo_);
    countRow->addStretch();
    PoleFigureArea()->addLayout(countRow);

    tabs_ = new QTabBar(area);
    tabs_->setObjectName("pfTabs");
    tabs_->setExpanding(false);
    PoleFigureArea()->addWidget(tabs_);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("{hkl}", area), 0, 0);
    auto* hklRow = new QHBoxLayout;
    for (int j = 0; j < 3; ++j) {
        hklEdit_[j] = NamedEdit(area, kHklNames[j]);
        hklEdit_[j]->setMaximumWidth(60);
        hklRow->addWidget(hklEdit_[j]);
    }
    hklRow->addStretch();
    grid->addLayout(hklRow, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Pole figure file", area), 1, 0);
    file_ = NamedEdit(area, "pfFile");
    grid->addWidget(file_, 1, 1);
    QPushButton* browse = BrowseButton(area, "pfFile");
    grid->addWidget(browse, 1, 2);
    // A file of several pole figures (UXD, four-line rings, starred
    // keywords): the figure used is kept with the name as "FILE#N".
    grid->addWidget(new QLabel("Figure in file", area), 2, 0);
    figure_ = new QComboBox(area);
    figure_->setObjectName("pfFigureCombo");
    grid->addWidget(figure_, 2, 1, Qt::AlignLeft);
    PoleFigureArea()->addLayout(grid);
    // Any change of the file name, typed or set, lists the new file's figures and selects the
    // first one.
    connect(file_, &QLineEdit::textChanged, this, [this] { ListFigures(0); });

    // count_ is 1-based and the combo index is 0-based, so a count of 3 selects index 2.
    countCombo_->setCurrentIndex(count_ - 1);
    for (int i = 0; i < count_; ++i)
        tabs_->addTab(kTabNames[i]);
    shown_ = 0;
    ShowSlot(0);

    connect(countCombo_, &QComboBox::currentIndexChanged, this, &OdfSetupDialog::CountChanged);
    connect(tabs_, &QTabBar::currentChanged, this, &OdfSetupDialog::TabChanged);
    connect(browse, &QPushButton::clicked, this, &OdfSetupDialog::BrowsePoleFigure);
}

// Writes the edits back into slot shown_. A figure other than the first is kept as "#N" with N
// 1-based, so combo index 2 stores "name#3", while index 0 leaves a plain name.
void OdfSetupDialog::StoreShownPoleFigure() {
    for (int j = 0; j < 3; ++j)
        hkl_[shown_][j] = EditInt(hklEdit_[j]);
    files_[shown_] = file_->text();
    if (figure_->currentIndex() > 0)
        files_[shown_] += QString("#%1").arg(figure_->currentIndex() + 1);
}

// Setting the file text first lists the figures with the first one selected; the following
// ListFigures call then selects the figure taken from the stored reference. shown_ changes only at
// the end, so callers must store the previous slot before calling this.
void OdfSetupDialog::ShowSlot(int index) {
    for (int j = 0; j < 3; ++j)
        hklEdit_[j]->setText(QString::number(hkl_[index][j]));
    const dataformats::FigureReference ref =
        dataformats::SplitFigureReference(files_[index].toStdString());
    file_->setText(QString::fromStdString(ref.path));
    ListFigures(ref.numbered ? ref.index : 0);
    shown_ = index;
}

// A file that is not recognised as a pole figure layout, or that holds at most one figure, gets a
// single disabled entry. The clamp keeps an out-of-range selection inside the list: selected 4
// with 3 figures gives index 2.
void OdfSetupDialog::ListFigures(int selected) {
    int count = 1;
    const std::string path = file_->text().toStdString();
    if (const auto layout = dataformats::DetectLayout(path);
        layout && (*layout)->family == dataformats::FileFamily::PoleFigure) {
        if (const auto n = (*layout)->Count(path); n && *n > 1)
            count = *n;
    }
    const QSignalBlocker block(figure_);
    figure_->clear();
    for (int i = 1; i <= count; ++i)
        figure_->addItem(QString::number(i));
    figure_->setCurrentIndex(std::clamp(selected, 0, count - 1));
    figure_->setEnabled(count > 1);
}

// The shown slot is stored before the tabs are rebuilt. Slots beyond a smaller count keep their
// data and reappear if the count is raised again.
void OdfSetupDialog::CountChanged(int index) {
    // All tabs are rebuilt and the first is shown, as the count changes
    // what the tabs stand for.
    StoreShownPoleFigure();
    count_ = index + 1;
    // Blocking keeps removeTab and addTab from reaching TabChanged, which would store and show
    // slots while the tabs are half rebuilt.
    const QSignalBlocker block(tabs_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (int i = 0; i < count_; ++i)
        tabs_->addTab(kTabNames[i]);
    tabs_->setCurrentIndex(0);
    ShowSlot(0);
}

void OdfSetupDialog::TabChanged(int index) {
    // Removing the last tab reports index -1, and there is no slot to show for it.
    if (index < 0)
        return;
    StoreShownPoleFigure();
    ShowSlot(index);
}

// Cancelling leaves the edit unchanged; a chosen name goes through textChanged, which lists its
// figures.
void OdfSetupDialog::BrowsePoleFigure() {
    const QString name = QFileDialog::getOpenFileName(
        this, "Open", file_->text(), FileFilter(dataformats::FileFamily::PoleFigure));
    if (!name.isEmpty())
        file_->setText(name);
}

} // namespace quelta
