/*
 * Shows an ODF file name with a browse button and a wrapped line describing the ODF read from that
 * file. Browse and LoadRemembered both go through Load, which fills the description only when the
 * file reads without error. EnsureLoaded lets a dialog re-read a name typed by hand before it uses
 * Info.
 */
#include "odf_input_panel.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calcjobs/odf_info.h"
#include "calcjobs/recalc_jobs.h"
#include "dialog_util.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"

namespace quelta {

OdfInputPanel::OdfInputPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("odfInputPanel");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("ODF file", this), 0, 0);
    file_ = NamedEdit(this, "odfFile");
    grid->addWidget(file_, 0, 1);
    QPushButton* browse = BrowseButton(this, "odfFile");
    grid->addWidget(browse, 0, 2);
    infoLine_ = new QLabel("ODF Info.: ", this);
    infoLine_->setObjectName("odfInfoText");
    infoLine_->setWordWrap(true);
    // Two text lines plus 4 pixels are reserved so that a description wrapping onto a second line
    // fits without growing the label.
    infoLine_->setMinimumHeight(infoLine_->fontMetrics().height() * 2 + 4);
    infoLine_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(infoLine_, 1, 0, 1, 3);
    connect(browse, &QPushButton::clicked, this, &OdfInputPanel::Browse);
}

OdfInputPanel* OdfInputPanel::AddInBox(QWidget* parent, QBoxLayout* layout) {
    auto* box = new QGroupBox("ODF", parent);
    auto* boxLayout = new QVBoxLayout(box);
    auto* panel = new OdfInputPanel(box);
    boxLayout->addWidget(panel);
    layout->addWidget(box);
    return panel;
}

void OdfInputPanel::Browse() {
    const QString name = QFileDialog::getOpenFileName(this, "Open", file_->text(),
                                                      FileFilter(dataformats::FileFamily::ODF));
    if (!name.isEmpty())
        Load(name);
}

bool OdfInputPanel::Load(const QString& name) {
    // The name goes into the edit before reading. After a failure the edit therefore shows the
    // failed name while info_ and loaded_ still hold the previous file, and EnsureLoaded then sees
    // the mismatch and retries.
    file_->setText(name);
    RawHODFInfo info{};
    const std::string failure = calcjobs::LoadODFInfo(name.toStdString(), &info);
    if (!failure.empty()) {
        Tell(QString::fromStdString(failure));
        return false;
    }
    info_ = info;
    loaded_ = name;
    infoLine_->setText(QString::fromStdString(calcjobs::FormatODFInfoLine(info_)));
    return true;
}

bool OdfInputPanel::EnsureLoaded() {
    // Skips the reread only when some file has loaded and the edit still holds exactly that name.
    if (HasInfo() && loaded_ == file_->text())
        return true;
    return Load(file_->text());
}

void OdfInputPanel::LoadRemembered() {
    const QString odfFile = QString::fromStdString(platform::ReadProfile(kODFFileName));
    if (!odfFile.isEmpty())
        Load(odfFile);
}

QString OdfInputPanel::FileName() const {
    return file_->text();
}

} // namespace quelta
