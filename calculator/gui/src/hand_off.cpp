#include "hand_off.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include "platform_profile/pending_results.h"
#include "platform_profile/suite_profile.h"
#include "platform_suitelink/suite_link_client.h"
#include "platform_suitelink/suite_name.h"

namespace quelta {

namespace {

// How long the viewer has to acknowledge a result line.
constexpr int kSendTimeoutMs = 3000;
// A viewer started this recently is still coming up: results that find no
// viewer yet are queued without starting another one.
constexpr int kViewerStartGraceMs = 15000;

} // namespace

bool ViewerAnswers(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(platform::SuiteSocketPath(platform::kLumenoSuite));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

QString FindViewerExecutable() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("Lumeno");
    QFileInfo info(beside);
    if (info.isFile() && info.isExecutable())
        return info.absoluteFilePath();
    // PATH without its relative entries, so that the current folder is
    // never searched.
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable("Lumeno", folders);
}

// Delivers accepted results one after another on a thread of its own, so a
// slow or hung viewer never blocks the window.
class HandOffSender : public QObject {
    Q_OBJECT

  public:
    void Deliver(int value, const QString& path, const std::function<bool()>& startViewer) {
        if (platform::SendToSuite(platform::kLumenoSuite,
                                  platform::SuiteMessage::Result(value, path), kSendTimeoutMs)) {
            emit delivered(value, path, true, false);
            return;
        }
        // No viewer took it: keep it for the viewer, which takes the queue
        // in order when it starts. A result for "the open document" becomes
        // a new document there, since no document is open. The one-slot
        // mailbox names the newest waiting result too, for readers that
        // know only it; a viewer that reads the queue clears it. (It is not
        // written for a result a viewer took over the link: a viewer that
        // checks both would show that result twice.)
        const int kind = value < 0 ? -value : value;
        platform::AppendPendingResult({kind, path.toStdString()});
        platform::WriteProfile(platform::kAutoLoadKind, kind);
        bool started = false;
        if (!lastStart_.isValid() || lastStart_.elapsed() > kViewerStartGraceMs) {
            started = startViewer && startViewer();
            lastStart_.start();
        }
        emit delivered(value, path, false, started);
    }

  signals:
    void delivered(int value, const QString& path, bool sent, bool viewerStarted);

  private:
    QElapsedTimer lastStart_;
};

ViewerHandOff::ViewerHandOff(QWidget* window) : QObject(window), window_(window) {
    chooser = [this](bool viewerRuns) {
        LoadViewerDialog dialog(viewerRuns, window_);
        dialog.exec();
        return dialog.Choice();
    };
    startViewer = [] {
        const QString viewer = FindViewerExecutable();
        return !viewer.isEmpty() && QProcess::startDetached(viewer, {});
    };
    thread_ = new QThread(this);
    sender_ = new HandOffSender;
    sender_->moveToThread(thread_);
    connect(sender_, &HandOffSender::delivered, this, &ViewerHandOff::delivered);
    thread_->start();
}

ViewerHandOff::~ViewerHandOff() {
    // Deliveries already queued are finished first (each waits at most
    // kSendTimeoutMs for the viewer); the sender goes once its thread has
    // ended.
    Flush();
    thread_->quit();
    thread_->wait();
    delete sender_;
}

void ViewerHandOff::Offer(int kind, const QString& path) {
    offers_.emplace_back(kind, path);
    if (!asking_)
        ShowNext();
}

void ViewerHandOff::ShowNext() {
    // One question at a time: results that finish while the dialog is open
    // wait their turn, so they are offered and delivered in order.
    asking_ = true;
    while (!offers_.empty()) {
        auto [kind, path] = offers_.front();
        offers_.pop_front();
        const bool viewerRuns =
            platform::ReadProfile(platform::kViewerRunning) == 1 && ViewerAnswers();
        const LoadViewerChoice choice = chooser(viewerRuns);
        if (choice == LoadViewerChoice::No)
            continue;
        const int value = choice == LoadViewerChoice::AddToDocument ? -kind : kind;
        QMetaObject::invokeMethod(
            sender_,
            [s = sender_, value, path, start = startViewer] { s->Deliver(value, path, start); },
            Qt::QueuedConnection);
    }
    asking_ = false;
}

void ViewerHandOff::Flush() {
    // A call queued behind every delivery returns once they are done.
    QMetaObject::invokeMethod(
        sender_, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace quelta

#include "hand_off.moc"
