#pragma once
// The property and orientation-map dialogs: texture coefficients
// ("Calculate C coefficients from ODF"), elastic constants ("Calculate
// Elastic constants for Textured Polycrystalline materials" with its
// "Elastic Compliance Display"), the magnetocrystalline property
// ("Magnetocrystaline Property Calculation") and the ODF from orientation
// maps ("OIM_ODF").
#include <QDialog>
#include <QStringList>

#include <functional>

#include "calcjobs/coef_job.h"
#include "calcjobs/ebsd_odf_job.h"
#include "calcjobs/elastic_job.h"
#include "calcjobs/magnetic_job.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quelta {

class JobManager;
class OdfInputPanel;

// How the dialogs ask for a file name; tests replace it. Arguments: the
// parent, the suggested name, the filters (shown without their patterns),
// the default suffix. Empty when the user cancelled.
using SaveNameAsker = std::function<QString(QWidget* parent, const QString& suggested,
                                            const QStringList& filters, const QString& suffix)>;
// The file dialog of the program.
QString AskSaveName(QWidget* parent, const QString& suggested, const QStringList& filters,
                    const QString& suffix);

// Filters whose shown text is the program's own while Qt matches by the
// patterns given: "text (patterns)", for QFileDialog::HideNameFilterDetails.
QString ShownFilter(const QString& text, const QString& patterns);

class CoefDialog : public QDialog {
    Q_OBJECT

  public:
    explicit CoefDialog(QWidget* parent = nullptr);
    const calcjobs::CoefJobParams& Params() const { return params_; }

    SaveNameAsker askSaveName = AskSaveName;

  private:
    void Accept();
    void BrowseODF();

    QLineEdit* lmax_;
    QLineEdit* odf_;
    QLineEdit* output_;
    calcjobs::CoefJobParams params_;
};

// The elastic dialog computes on the window thread (the averages take
// microseconds); the Young's modulus map is written by a job, which
// youngModulus starts (the window's job manager; tests record it).
class ElasticDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ElasticDialog(QWidget* parent = nullptr);

    SaveNameAsker askSaveName = AskSaveName;
    std::function<void(const calcjobs::ElasticParams& params, const QString& hpfFile)> youngModulus;
    // Shows the compliance display; tests replace it.
    std::function<void(const calcjobs::ElasticCompliances& values)> showCompliances;

    // The constants and coefficients as typed (atof), after storing them.
    calcjobs::ElasticParams ReadParams();

  private:
    void ChooseInput();
    void GetCompliances();
    void CalculateModulus();

    QRadioButton* compliance_;
    QRadioButton* stiffness_;
    QLineEdit* s_[3];
    QLineEdit* c_[3];
    QLineEdit* c4_[3];
};

class ComplianceDialog : public QDialog {
    Q_OBJECT

  public:
    ComplianceDialog(const calcjobs::ElasticCompliances& values, QWidget* parent = nullptr);

    SaveNameAsker askSaveName = AskSaveName;

  private:
    void SaveAs();

    calcjobs::ElasticCompliances values_;
};

class MagneticDialog : public QDialog {
    Q_OBJECT

  public:
    explicit MagneticDialog(QWidget* parent = nullptr);
    const calcjobs::MagneticJobParams& Params() const { return params_; }

    SaveNameAsker askSaveName = AskSaveName;

  private:
    void Calculate();
    void BrowseOutput();

    OdfInputPanel* odf_;
    QLineEdit* k4_;
    QLineEdit* k6_;
    QLineEdit* energy_;
    QLineEdit* torque_;
    calcjobs::MagneticJobParams params_;
};

// "Load OIM Files" asks for the maps and the ODF file to write, then runs
// the job on a worker thread of jobs; its report lines fill the list box.
class OimDialog : public QDialog {
    Q_OBJECT

  public:
    OimDialog(JobManager& jobs, QWidget* parent = nullptr);

    // Asks for the maps; tests replace it.
    std::function<QStringList(QWidget* parent)> askMapFiles;
    SaveNameAsker askSaveName = AskSaveName;

    // Starts the job on maps (the window's Load button does this after
    // asking); the job's id, or 0 when nothing was started.
    int Start(const QStringList& maps, const QString& odfFile);
    int RunningJob() const { return job_; }

  private:
    void Load();
    void Log(const QString& line);

    JobManager& jobs_;
    QPushButton* load_;
    QLineEdit* phase_;
    QListWidget* log_;
    int job_ = 0;
};

} // namespace quelta
