/*
 * A three-way choice is offered after a finished calculation, and the checked button is turned
 * into a LoadViewerChoice once the dialog has closed. The new-document option starts checked. The
 * add-to-document option is enabled only when the caller says a viewer runs, so the default is
 * always selectable.
 */
#include "load_viewer_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quelta {

LoadViewerDialog::LoadViewerDialog(bool viewerRuns, QWidget* parent) : QDialog(parent) {
    setObjectName("loadViewerDialog");
    setWindowTitle("Load Viewer");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("Calculation finished successfully", this);
    text->setObjectName("finishedText");
    layout->addWidget(text);
    newDocument_ = new QRadioButton("Display it and create a new file", this);
    newDocument_->setObjectName("newDocumentRadio");
    addToDocument_ = new QRadioButton("Display it and add it to the existing file", this);
    addToDocument_->setObjectName("addToDocumentRadio");
    no_ = new QRadioButton("No, thanks", this);
    no_->setObjectName("noThanksRadio");
    newDocument_->setChecked(true);
    // When viewerRuns is false this button can never be checked, so Choice cannot return
    // AddToDocument.
    addToDocument_->setEnabled(viewerRuns);
    for (QRadioButton* r : {newDocument_, addToDocument_, no_})
        layout->addWidget(r);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    // There is only an OK button; Escape or the close box ends the dialog as Rejected, which
    // Choice maps to No.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// For example, OK with the add option checked gives AddToDocument, and OK with "No, thanks" gives
// No. Any rejected end also gives No.
LoadViewerChoice LoadViewerDialog::Choice() const {
    if (result() != QDialog::Accepted || no_->isChecked())
        return LoadViewerChoice::No;
    return addToDocument_->isChecked() ? LoadViewerChoice::AddToDocument
                                       : LoadViewerChoice::NewDocument;
}

} // namespace quelta
