// "Input Data Format Settings".
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "small_dialogs.h"

namespace quelta {

// The stored input data format is read once here to check the matching button, and Store, wired to
// OK, writes the choice back; CMainFrame::OnODF reads the same key to choose between its two setup
// dialogs.
InputFormatDialog::InputFormatDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("inputFormatDialog");
    setWindowTitle("Input Data Format Settings");
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox("Input data format of the ODF calculation", this);
    auto* boxLayout = new QVBoxLayout(box);
    poleFigures_ = new QRadioButton("*.HPF; *.POL files", box);
    poleFigures_->setObjectName("poleFigureFilesRadio");
    siemens_ = new QRadioButton("Siemens *.Cor files", box);
    siemens_->setObjectName("siemensFilesRadio");
    boxLayout->addWidget(poleFigures_);
    boxLayout->addWidget(siemens_);
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    layout->addWidget(buttons);
    // A stored 0 checks the pole-figure-files button and a stored 1 the second button; any other
    // value checks neither, and OnODF then opens no dialog for it.
    const int format = platform::ReadProfile(kInputDataFormat);
    poleFigures_->setChecked(format == 0);
    siemens_->setChecked(format == 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &InputFormatDialog::Store);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void InputFormatDialog::Store() {
    // A stored value neither button stands for stays unless one is chosen.
    if (poleFigures_->isChecked())
        platform::WriteProfile(kInputDataFormat, 0);
    else if (siemens_->isChecked())
        platform::WriteProfile(kInputDataFormat, 1);
    // accept() is reached whichever button is checked, so the dialog closes as Accepted even when
    // nothing was written.
    accept();
}

} // namespace quelta
