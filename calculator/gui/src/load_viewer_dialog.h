#pragma once
// "Load Viewer": asks whether a finished result goes to the viewer, in a new
// viewer document or added to the open one.
#include <QDialog>

class QRadioButton;

namespace quelta {

enum class LoadViewerChoice { NewDocument, AddToDocument, No };

class LoadViewerDialog : public QDialog {
    Q_OBJECT

  public:
    // viewerRuns enables the choice that adds to the open document.
    LoadViewerDialog(bool viewerRuns, QWidget* parent = nullptr);
    // The choice made; No unless the dialog ended with OK.
    LoadViewerChoice Choice() const;

  private:
    QRadioButton* newDocument_;
    QRadioButton* addToDocument_;
    QRadioButton* no_;
};

} // namespace quelta
