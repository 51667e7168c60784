#pragma once
// The four grain boundary misorientation dialogs. Each reads its last inputs
// from the profile when it opens, checks its inputs on "&Calculate" through
// the GBCD job's own validation, writes them back and closes with Accepted;
// Params() is then the job's block.
//
// GBCDDialog ("Grain Boundary Character Distribution Calculation") pairs two
// grains drawn from the ODF; GBCDOrientationDialog adds the fixed
// orientation of grain 1; GBCDFiberDialog draws grain 1 near a fibre.
// GBCDInODFDialog maps the misorientation range or CSL fraction of every
// ODF cell.
#include <QDialog>
#include <QStringList>

#include <cstdint>

#include "calcjobs/gbcd_job.h"
#include "platform_profile/profile_entry.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace quelta {

class OdfInputPanel;

// The save filters of the GBCD dialogs. Each shows the program's own
// filter text ("GBCD files (*.TGB, *.HGB)", "All files (*.*)") while the
// patterns come from the file layout registry: Qt takes a filter's patterns
// from its last parentheses, where "*.TGB," would never match a file. Use
// with QFileDialog::HideNameFilterDetails so only the text shows.
QStringList GBCDSaveFilters();
QStringList GBCDInODFSaveFilters();

// Seed of a run started from a dialog: the clock, so that runs differ.
uint64_t ClockSeed();

// What the three pair dialogs share: the ODF panel, "Number of grain
// pairs", "Calculate CSL distribution", the GBCD file and the buttons. A
// subclass adds its own inputs to Inputs() and fills its part of the block
// in Read().
class GBCDPairDialogBase : public QDialog {
    Q_OBJECT

  public:
    const calcjobs::GBCDJobParams& Params() const { return params_; }

  protected:
    struct Keys {
        platform::ProfileInt pairs;
        platform::ProfileInt csl;
        platform::ProfileText file;
        const char* help;
    };
    GBCDPairDialogBase(QWidget* parent, const char* objectName, const QString& title,
                       calcjobs::GBCDMode mode, const Keys& keys);
    // Called once the subclass has added its inputs: loads the ODF last used.
    void Finish();
    // The box a subclass adds its rows to (below the pair count).
    QGridLayout* Inputs() const { return inputs_; }

    // Fills the subclass's part of params_ from its edits.
    virtual void Read() {}
    // Stores the subclass's inputs once the block was accepted.
    virtual void Store() {}

    calcjobs::GBCDJobParams params_;

  private:
    void Calculate();
    void BrowseOutput();

    Keys keys_;
    OdfInputPanel* odf_;
    QLineEdit* pairs_;
    QCheckBox* csl_;
    QLineEdit* output_;
    QGridLayout* inputs_;
};

class GBCDDialog : public GBCDPairDialogBase {
    Q_OBJECT

  public:
    explicit GBCDDialog(QWidget* parent = nullptr);
};

class GBCDOrientationDialog : public GBCDPairDialogBase {
    Q_OBJECT

  public:
    explicit GBCDOrientationDialog(QWidget* parent = nullptr);

  private:
    void Read() override;
    void Store() override;

    // phi1, Phi, phi2: each edit sits beside its own label and is stored
    // under its own key.
    QLineEdit* euler_[3];
};

class GBCDFiberDialog : public GBCDPairDialogBase {
    Q_OBJECT

  public:
    explicit GBCDFiberDialog(QWidget* parent = nullptr);

  private:
    void Read() override;
    void Store() override;

    QLineEdit* hkl_[3];
    QLineEdit* tolerance_;
};

class GBCDInODFDialog : public QDialog {
    Q_OBJECT

  public:
    explicit GBCDInODFDialog(QWidget* parent = nullptr);
    const calcjobs::GBCDJobParams& Params() const { return params_; }

  private:
    void Calculate();
    void BrowseOutput();
    void ChooseMode();

    OdfInputPanel* odf_;
    QLineEdit* output_;
    QLineEdit* from_;
    QLineEdit* to_;
    QRadioButton* misorientation_;
    QRadioButton* csl_;
    QListWidget* cslList_;
    calcjobs::GBCDJobParams params_;
};

} // namespace quelta
