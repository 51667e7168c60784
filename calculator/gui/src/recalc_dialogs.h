#pragma once
// The pole figure ("Pole Figue Calculation") and inverse pole figure
// ("Inverse Pole Figure Calculation") dialogs. Each reads its last inputs
// from the profile when it opens, checks its inputs on "&Calculate", writes
// them back and closes with Accepted; Params() is then the job's block.
#include <QDialog>

#include "calcjobs/recalc_jobs.h"

class QLineEdit;

namespace quelta {

class OdfInputPanel;

class PFDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PFDialog(QWidget* parent = nullptr);
    const calcjobs::PFJobParams& Params() const { return params_; }

  private:
    void Calculate();
    void BrowseOutput();

    OdfInputPanel* odf_;
    QLineEdit* h_;
    QLineEdit* k_;
    QLineEdit* l_;
    QLineEdit* output_;
    calcjobs::PFJobParams params_;
};

class IPFDialog : public QDialog {
    Q_OBJECT

  public:
    explicit IPFDialog(QWidget* parent = nullptr);
    const calcjobs::IPFJobParams& Params() const { return params_; }

  private:
    void Calculate();
    void BrowseOutput();

    OdfInputPanel* odf_;
    QLineEdit* alpha_;
    QLineEdit* beta_;
    QLineEdit* output_;
    calcjobs::IPFJobParams params_;
};

} // namespace quelta
