#pragma once
// What the two "ODF Calculation Setup" dialogs share: crystal system and
// lattice, output file, the three options, resolution, engine choice, and
// OK with its checks. The dialog for pole figure files adds the pole figure
// tabs; the Siemens variant adds the ".cor" importer.
#include <QDialog>
#include <QString>

#include <array>

#include "calcjobs/job_common.h"
#include "calcjobs/measured_cells.h"
#include "dataformats/odf.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quelta {

// Everything the ODF job needs from the dialog.
struct OdfRequest {
    RawHODFInfo info{};
    calcjobs::ODFEngine engine = calcjobs::ODFEngine::kAuto;
    calcjobs::UnmeasuredRule unmeasured = calcjobs::UnmeasuredRule::kNone;
};

class OdfSetupBase : public QDialog {
    Q_OBJECT

  public:
    const OdfRequest& Request() const { return request_; }

  protected:
    OdfSetupBase(const char* objectName, const char* helpFile, QWidget* parent);

    // Where a variant puts its pole figure controls (between the lattice
    // and the output file).
    QBoxLayout* PoleFigureArea() const { return pfArea_; }
    // The variant brings its pole figure slots up to date (the tab shown).
    virtual void StoreShownPoleFigure() {}
    // Adjusts a chosen output name (the Siemens variant's rule).
    virtual QString AdjustOutputName(const QString& name) const { return name; }

    int CrystalType() const;
    // Shown lattice values as typed, a b c alpha beta gamma.
    std::array<double, 6> Lattice() const;

    // The pole figures, as loaded from the profile and changed by the
    // variant.
    int count_ = 3;
    QString files_[6];
    int hkl_[6][3] = {};

  private:
    void ApplyCrystalRule();
    void BrowseOutput();
    void Accept();

    QComboBox* crystal_;
    QLineEdit* lattice_[6];
    QString loadedLattice_[6]; // "%.2f" of the stored values: the "current" of the crystal rule
    QBoxLayout* pfArea_;
    QLineEdit* output_;
    QCheckBox* normalise_;
    QCheckBox* sampleSym_;
    QCheckBox* fiber_;
    QLineEdit* resolution_;
    QComboBox* engine_;
    QCheckBox* zeroRuns_;
    OdfRequest request_;
};

} // namespace quelta
