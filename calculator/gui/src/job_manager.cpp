/*
 * One JobRecord per started job is kept in a map ordered by id. The map is touched only from this
 * object's thread, never from the job threads. Start runs the body on a new QThread, which on
 * success stores the output file under the kind's profile key. Progress comes back through queued
 * calls to OnProgress. The thread's finished signal drives OnThreadDone, which settles the record
 * and emits cancelled, failed or finished. Records stay until ForgetEnded drops those whose thread
 * has been collected.
 */
#include "job_manager.h"

#include <QDeadlineTimer>
#include <QThread>

#include "platform_profile/profile.h"

namespace quelta {

JobManager::JobManager(QObject* parent) : QObject(parent) {}

// Cancelling before the unlimited wait makes the wait end at the engines' next check. Records
// whose thread was already collected hold null, and deleting null does nothing.
JobManager::~JobManager() {
    CancelAll();
    WaitAll(-1);
    for (auto& [id, record] : jobs_)
        delete record.thread;
}

int JobManager::Start(int kind, const QString& input, const QString& output, JobBody body,
                      calcjobs::JobContext context) {
    // Ids start at 1 and only grow, so 0 never names a job; CancelNewest returns 0 for "none".
    const int id = nextId_++;
    JobRecord& record = jobs_[id];
    record.id = id;
    record.kind = kind;
    record.input = input;
    record.output = output;
    record.status = "Starting";
    // The context gets this record's token in place of any token the caller set, so Cancel(id) is
    // aimed at this job alone.
    context.cancel = record.cancel;
    // The job never calls the window; the hand-off follows the finished
    // signal on the window thread.
    context.launchViewer = nullptr;
    // Emitting from the job thread queues the call into this object's
    // thread (the window thread), where the receivers live.
    context.progress = [this, id](const std::string& text, int position) {
        QMetaObject::invokeMethod(
            this,
            [this, id, t = QString::fromStdString(text), position] { OnProgress(id, t, position); },
            Qt::QueuedConnection);
    };
    // The outcome is shared by the thread body, which fills it before the thread ends, and the
    // finished handler, which reads it afterwards.
    auto outcome = std::make_shared<JobOutcome>();
    QThread* thread = QThread::create([body = std::move(body), context, outcome, kind] {
        *outcome = body(context);
        // The profile write runs on the job thread and happens only when the result is ok, names
        // an output file, and ResultProfileKey gives the kind a section. The coefficient kind 0
        // used by the window gets none.
        if (outcome->result.ok() && !outcome->result.outputFile.empty()) {
            const calcjobs::ProfileKey key = calcjobs::ResultProfileKey(kind);
            if (key.section)
                WriteProfileString(key.section, key.key, outcome->result.outputFile.c_str());
        }
    });
    record.thread = thread;
    // With this as the context object, the lambda runs on the window thread after the job thread
    // has ended.
    connect(thread, &QThread::finished, this, [this, id, outcome] { OnThreadDone(id, outcome); });
    thread->start();
    // started is emitted only after the record is complete, so a receiver such as
    // CMainFrame::AddJobRow can look the job up with Find.
    emit started(id);
    return id;
}

void JobManager::OnProgress(int id, const QString& text, int position) {
    auto it = jobs_.find(id);
    // Progress for a forgotten or ended job is dropped. A position outside 0..100 (the window uses
    // -2) leaves the bar, and empty text leaves the status.
    if (it == jobs_.end() || !it->second.running)
        return;
    if (position >= 0 && position <= 100)
        it->second.progress = position;
    if (!text.isEmpty())
        it->second.status = text;
    emit progressed(id, text, position);
}

void JobManager::OnThreadDone(int id, std::shared_ptr<JobOutcome> outcome) {
    auto it = jobs_.find(id);
    if (it == jobs_.end())
        return;
    JobRecord& record = it->second;
    record.running = false;
    // The thread has already emitted finished, so wait returns promptly. deleteLater is used
    // because this slot runs from that thread's own signal. The null pointer then marks the record
    // collectable for ForgetEnded and skipped by WaitAll.
    record.thread->wait();
    record.thread->deleteLater();
    record.thread = nullptr;
    const calcjobs::JobResult& result = outcome->result;
    // Cancelled is tested before ok, so a cancelled job is never reported as failed. Notes are
    // copied into the record only on success.
    if (result.status == calcjobs::JobStatus::kCancelled) {
        record.status = "Cancelled";
        emit cancelled(id);
    } else if (!result.ok()) {
        record.status = QString::fromStdString(result.message);
        emit failed(id, record.status);
    } else {
        record.progress = 100;
        record.status = JobSummary(record.kind, *outcome);
        record.notes = outcome->notes;
        emit finished(id, record.kind, QString::fromStdString(result.outputFile), record.status);
    }
}

void JobManager::Cancel(int id) {
    auto it = jobs_.find(id);
    if (it != jobs_.end() && it->second.running)
        it->second.cancel.Cancel();
}

// Reverse iteration starts at the highest id, which is the newest job. Jobs already asked to stop
// are skipped, so repeated presses walk back to older running jobs.
int JobManager::CancelNewest() {
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
        if (it->second.running && !it->second.cancel.Cancelled()) {
            it->second.cancel.Cancel();
            return it->first;
        }
    }
    return 0;
}

void JobManager::CancelAll() {
    for (auto& [id, record] : jobs_)
        if (record.running)
            record.cancel.Cancel();
}

// One deadline covers all threads, so msecs bounds the whole wait rather than each thread; a
// negative value waits forever. The first thread not done in time makes it return false.
bool JobManager::WaitAll(int msecs) {
    QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    for (auto& [id, record] : jobs_)
        if (record.thread && !record.thread->wait(deadline))
            return false;
    return true;
}

std::vector<int> JobManager::ForgetEnded() {
    std::vector<int> ended;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // A job whose thread has not been collected yet stays.
        if (!it->second.running && !it->second.thread) {
            ended.push_back(it->first);
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

int JobManager::RunningCount() const {
    int n = 0;
    for (const auto& [id, record] : jobs_)
        n += record.running ? 1 : 0;
    return n;
}

const JobRecord* JobManager::Find(int id) const {
    auto it = jobs_.find(id);
    return it == jobs_.end() ? nullptr : &it->second;
}

// Only ODF results add their loop count and deviation; 12 loops at 0.0314 give "Calculation
// finished (12 loops, deviation 0.0314)".
QString JobSummary(int kind, const JobOutcome& outcome) {
    QString text = "Calculation finished";
    if (kind == calcjobs::kResultODF)
        text += QString::asprintf(" (%d loops, deviation %.4f)", outcome.result.loops,
                                  outcome.result.deviation);
    return text;
}

} // namespace quelta
