/*
 * Connects program start-up to the platform layer. Platform messages become warning boxes on the
 * GUI thread, the single-instance claim goes through the suite-link server under the Quelta suite
 * name, and that server's restore requests reach the main window.
 */
#include "app_setup.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "main_window.h"
#include "platform/message_sink.h"
#include "platform_suitelink/suite_name.h"

namespace quelta {

void InstallMessageBoxHandler() {
    platform::SetMessageHandler([](const std::string& text) {
        const QString message = QString::fromStdString(text);
        auto show = [message] {
            QMessageBox::warning(QApplication::activeWindow(), "Quelta", message);
        };
        // Other threads queue the box on the application's thread, because widgets may only be
        // made there.
        if (QThread::currentThread() == qApp->thread())
            show();
        else
            QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
    });
}

platform::InstanceRole ClaimQueltaInstance(platform::SuiteLinkServer& server) {
    return platform::ClaimSingleInstance(server, platform::kQueltaSuite);
}

void RestoreOnRequest(platform::SuiteLinkServer& server, CMainFrame* window) {
    QObject::connect(&server, &platform::SuiteLinkServer::restoreRequested, window,
                     &CMainFrame::RestoreWindow);
}

} // namespace quelta
