#pragma once
// Runs calculation jobs, each on a thread of its own with its own copy of
// its parameters, and reports back to the window thread through queued
// signals. Jobs of any kinds may run side by side; each has its own cancel
// token. Nothing here shows anything: the window reacts to the signals.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "calcjobs/job_common.h"

class QThread;

namespace quelta {

// What a job body hands back: the job's result and extra lines for the job
// list (the ODF job's RP errors).
struct JobOutcome {
    calcjobs::JobResult result;
    QStringList notes;
};

using JobBody = std::function<JobOutcome(const calcjobs::JobContext& context)>;

struct JobRecord {
    int id = 0;
    int kind = 0;   // result kind (calcjobs::ResultKind)
    QString input;  // what the job reads, for the job list
    QString output; // the file it writes
    int progress = 0;
    QString status;
    QStringList notes; // after success: the outcome's notes
    bool running = true;
    platform::CancelToken cancel;
    QThread* thread = nullptr;
};

class JobManager : public QObject {
    Q_OBJECT

  public:
    explicit JobManager(QObject* parent = nullptr);
    ~JobManager() override; // cancels and waits for every job

    // Starts body on a new thread; context is copied into the job and given
    // a cancel token of its own. On success the job writes output under the
    // profile key of kind (the result name is stored at success only, so a
    // failed or cancelled job never points the viewer at a file it did not
    // write). Returns the job's id.
    int Start(int kind, const QString& input, const QString& output, JobBody body,
              calcjobs::JobContext context = {});

    // Asks a job to stop; its thread ends at the engine's next check.
    void Cancel(int id);
    // Cancels the most recently started job that still runs; its id, or 0.
    int CancelNewest();
    void CancelAll();
    // Waits for every job thread to end; false when msecs passed first.
    bool WaitAll(int msecs);

    // Drops the records of jobs that have ended; their ids are returned.
    std::vector<int> ForgetEnded();

    int RunningCount() const;
    const JobRecord* Find(int id) const;
    const std::map<int, JobRecord>& Jobs() const { return jobs_; }

  signals:
    void started(int id);
    // position 0..100 moves a progress bar; text, when not empty, replaces
    // the status text.
    void progressed(int id, const QString& text, int position);
    void finished(int id, int kind, const QString& file, const QString& summary);
    void failed(int id, const QString& message);
    void cancelled(int id);

  private:
    void OnProgress(int id, const QString& text, int position);
    void OnThreadDone(int id, std::shared_ptr<JobOutcome> outcome);

    std::map<int, JobRecord> jobs_;
    int nextId_ = 1;
};

// Summary line of a finished job for the job list and status bar (the
// notes are listed apart).
QString JobSummary(int kind, const JobOutcome& outcome);

} // namespace quelta
