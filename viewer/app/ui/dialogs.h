#pragma once
// The viewer's own dialogs: "Add ODF Object" (291), "Intensity Line File
// Open", "Export to Bitmap file" (153) and "Export page".
#include <QDialog>
#include <QString>

#include "document.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace lumeno {

// Dialog 291: which sections of the ODF to show. Section(): 1 phi1,
// 0 Phi, 2 phi2 (checked initially).
class AddOdfDialog : public QDialog {
  public:
    explicit AddOdfDialog(QWidget* parent = nullptr);
    int Section() const;

  private:
    QButtonGroup* group_;
};

// The source file, origin and free variable of an intensity line.
class IntensityLineDialog : public QDialog {
  public:
    explicit IntensityLineDialog(QWidget* parent = nullptr);
    QString FileName() const;
    LineOrigin Origin() const;
    FreeVariable Variable() const;
    double Constant1() const;
    double Constant2() const;
    void accept() override;

  private:
    QLineEdit* file_;
    QButtonGroup* origin_;
    QButtonGroup* variable_;
    QDoubleSpinBox* constant1_;
    QDoubleSpinBox* constant2_;
};

// Dialog 153: colour or black and white, the file name and the resolution.
// OK with an empty name says "Please give a file name" and stays open.
class ExportDialog : public QDialog {
  public:
    explicit ExportDialog(QWidget* parent = nullptr);
    bool BlackWhite() const;
    QString FileName() const;
    // The resolution text as an integer, clamped to 72..600.
    int Dpi() const;
    void accept() override;

  private:
    QRadioButton* blackWhite_;
    QLineEdit* file_;
    QComboBox* dpi_;
};

// The whole page as PDF, SVG or PNG (PNG at a chosen resolution).
class ExportPageDialog : public QDialog {
  public:
    explicit ExportPageDialog(QWidget* parent = nullptr);
    QString FileName() const;
    int Dpi() const;
    void accept() override;

  private:
    QLineEdit* file_;
    QSpinBox* dpi_;
};

} // namespace lumeno
