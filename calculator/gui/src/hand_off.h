#pragma once
// Hand-off of finished results to the viewer. Each result is offered in the
// order the jobs finished, one "Load Viewer" question at a time; an accepted
// result is sent as "result KIND PATH" over the viewer's suite link. When
// no viewer answers, the result is appended to the profile's queue of
// pending results, the one-slot key "AutoLoad"/"AutoLoad" names it as well
// (for readers that know only that key), and the viewer is started, which
// takes the queue in order.
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

#include "load_viewer_dialog.h"

class QThread;
class QWidget;

namespace quelta {

// True when a viewer instance accepts connections on its suite link now
// (a viewer that crashed leaves its "Running" flag behind, but nobody
// listens on its socket).
bool ViewerAnswers(int timeoutMs = 300);

// The viewer executable: "Lumeno" in the folder of the running program,
// else on the absolute folders of PATH; never the current folder. Empty
// when not found.
QString FindViewerExecutable();

class HandOffSender;

class ViewerHandOff : public QObject {
    Q_OBJECT

  public:
    explicit ViewerHandOff(QWidget* window);
    ~ViewerHandOff() override;

    // Offers a finished result (kind 6..12, the file written).
    void Offer(int kind, const QString& path);

    // Asks the user; by default the "Load Viewer" dialog. viewerRuns tells
    // whether adding to the open document is possible.
    std::function<LoadViewerChoice(bool viewerRuns)> chooser;
    // Starts the viewer; by default a detached FindViewerExecutable().
    // Returns false when it could not be started. Called on the sender's
    // thread.
    std::function<bool()> startViewer;

    // Waits until every accepted result was delivered or queued.
    void Flush();

  signals:
    // After an accepted result went out: sent = true when a viewer took it
    // over the link, false when it was queued (viewerStarted: whether a
    // viewer start was attempted and succeeded).
    void delivered(int value, const QString& path, bool sent, bool viewerStarted);

  private:
    void ShowNext();

    QWidget* window_;
    std::deque<std::pair<int, QString>> offers_;
    bool asking_ = false;
    QThread* thread_;
    HandOffSender* sender_;
};

} // namespace quelta
