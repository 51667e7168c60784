#pragma once
// The "Input Data Format Settings" dialog and the About box.
#include <QDialog>

class QRadioButton;

namespace quelta {

// Chooses the input of the ODF command: pole figure files (0) or Siemens
// ".cor" files (1). OK stores the choice in the profile.
class InputFormatDialog : public QDialog {
    Q_OBJECT

  public:
    explicit InputFormatDialog(QWidget* parent = nullptr);

  private:
    void Store();

    QRadioButton* poleFigures_;
    QRadioButton* siemens_;
};

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace quelta
