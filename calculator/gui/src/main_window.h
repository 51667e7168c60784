#pragma once
// The main window of the calculation program: a progress bar, one line of
// status text and the button that cancels the running calculation, a list
// of the jobs, the menus and two toolbars of the command table, and the
// status bar. Calculations are configured in modal dialogs and run by the
// JobManager; finished results go to the viewer through ViewerHandOff.
#include <QMainWindow>

#include <functional>
#include <map>

#include "calcjobs/coef_job.h"
#include "calcjobs/elastic_job.h"
#include "calcjobs/gbcd_job.h"
#include "calcjobs/magnetic_job.h"
#include "calcjobs/recalc_jobs.h"
#include "odf_setup_base.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quelta {

class JobManager;
class ViewerHandOff;

class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The action of a command id (menu and toolbar share it); nullptr for
    // an unknown id.
    QAction* Action(int id) const;
    // Runs a command as its menu entry does (disabled commands do nothing).
    void RunCommand(int id);

    // The one progress report of the program: a position 0..100 moves the
    // bar, a non-empty text replaces the status text; anything else is
    // left alone.
    void ReportProgress(const QString& text, int position);

    // Starts the jobs as the dialogs do on OK. Each returns the job id.
    int StartODF(const OdfRequest& request);
    int StartPF(const calcjobs::PFJobParams& params);
    int StartIPF(const calcjobs::IPFJobParams& params);
    int StartGBCD(const calcjobs::GBCDJobParams& params);
    int StartCoef(const calcjobs::CoefJobParams& params);
    int StartMagnetic(const calcjobs::MagneticJobParams& params);
    int StartYoungModulus(const calcjobs::ElasticParams& params, const QString& hpfFile);
    // Cancels the most recently started job that still runs (the button
    // beside the progress bar, or Esc).
    void CancelRunningJob();

    // Removes the finished, failed and cancelled jobs from the job list.
    void RemoveEndedJobs();

    // Shows the window normally and brings it to the front (a second start
    // of the program asks for this).
    void RestoreWindow();

    JobManager& Jobs() { return *jobs_; }
    ViewerHandOff& HandOff() { return *handOff_; }

    // Runs a modal dialog of a command; tests replace it. Returns the
    // dialog's result code.
    std::function<int(QDialog& dialog)> runDialog;
    // Asked when the window is closed while jobs run; true closes (the
    // jobs are cancelled and waited for). Default: a question box.
    std::function<bool(int runningJobs)> confirmClose;

  signals:
    // A command reached its handler.
    void commandHandled(int id);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildActions();
    void BuildMenus();
    void BuildToolbars();
    void BuildForm();
    void BuildStatusBar();
    void PlaceWindow();

    int RunDialog(QDialog& dialog);
    void OnODF();
    void OnPoleFigure();
    void OnInversePoleFigure();
    // Runs a GBCD dialog of type D and starts its job on Calculate.
    template <class D> void OnGBCD();
    void OnCoefficients();
    void OnElastic();
    void OnMagnetic();
    void OnODFFromOIM();

    void AddJobRow(int id);
    void UpdateJobRow(int id);
    void OnJobProgress(int id, const QString& text, int position);
    void OnJobFinished(int id, int kind, const QString& file, const QString& summary);
    void OnJobFailed(int id, const QString& message);
    void OnJobCancelled(int id);

    std::map<int, QAction*> actions_;
    QProgressBar* progress_;
    QLabel* statusText_;
    QPushButton* cancel_;
    QTreeWidget* jobList_;
    std::map<int, QTreeWidgetItem*> jobRows_;
    JobManager* jobs_;
    ViewerHandOff* handOff_;
};

} // namespace quelta
