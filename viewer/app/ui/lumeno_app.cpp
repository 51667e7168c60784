#include "lumeno_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <cstdio>

#include "main_window.h"
#include "platform/message_sink.h"
#include "platform_profile/suite_profile.h"
#include "platform_suitelink/single_instance.h"
#include "platform_suitelink/suite_link_client.h"
#include "platform_suitelink/suite_name.h"

#if LUMENO_HAVE_HIRESPLOT_DIALOGS
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#endif
#if LUMENO_HAVE_RICHLABEL_DIALOGS
#include "richlabel_dialogs/text_format_dialog.h"
#endif
#include "plotkit_dialogs/format_dialogs.h"

namespace lumeno {

namespace {

// Messages of the libraries and of the viewer: a message box on the user
// interface thread, and stderr. LUMENO_NO_MESSAGE_BOXES=1 (used by
// automated runs) keeps only stderr so that nothing waits for a click.
void InstallMessageBoxes(QWidget* parent) {
    const bool boxes = qEnvironmentVariableIntValue("LUMENO_NO_MESSAGE_BOXES") == 0;
    platform::SetMessageHandler([parent, boxes](const std::string& text) {
        std::fprintf(stderr, "Lumeno: %s\n", text.c_str());
        if (!boxes)
            return;
        const QString message = QString::fromStdString(text);
        QMetaObject::invokeMethod(
            parent, [parent, message] { QMessageBox::information(parent, "Lumeno", message); },
            Qt::AutoConnection);
    });
}

} // namespace

void ConnectSuiteLink(platform::SuiteLinkServer& server, MainWindow& window) {
    MainWindow* w = &window;
    QObject::connect(&server, &platform::SuiteLinkServer::restoreRequested, w,
                     &MainWindow::RestoreWindow);
    QObject::connect(&server, &platform::SuiteLinkServer::resultDelivered, w,
                     [w](int kind, const QString& path) {
                         w->DeliverResult(kind, path);
                         // Results left in the profile meanwhile come along.
                         w->TakePendingResults();
                     });
    QObject::connect(&server, &platform::SuiteLinkServer::openRequested, w,
                     [w](const QString& path) {
                         w->RestoreWindow();
                         w->OpenAnyFile(path);
                     });
}

int RunLumeno(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Corvan");
    QApplication::setApplicationName("Lumeno");
    QApplication::setApplicationVersion("0.1.0");

    QStringList files;
    for (const QString& a : QApplication::arguments().mid(1))
        if (!a.startsWith('-'))
            files << QFileInfo(a).absoluteFilePath();

    // The lock is tested at every start, whatever the profile says: a
    // live viewer answers on its socket, a crashed one's socket is removed.
    platform::SuiteLinkServer server;
    const platform::InstanceRole role =
        platform::ClaimSingleInstance(server, platform::kLumenoSuite);
    if (role == platform::InstanceRole::Second) {
        // The running viewer was asked to show itself; it opens our files.
        for (const QString& f : files)
            platform::SendToSuite(platform::kLumenoSuite, platform::SuiteMessage::Open(f), 5000);
        return 0;
    }

    plotkit::InstallFormatDialogs();
#if LUMENO_HAVE_HIRESPLOT_DIALOGS
    InstallHiresplotDialogs();
#endif
#if LUMENO_HAVE_RICHLABEL_DIALOGS
    InstallRichlabelDialogs();
#endif

    MainWindow window;
    InstallMessageBoxes(&window);
    ConnectSuiteLink(server, window);
    platform::WriteProfile(platform::kViewerRunning, 1);

    window.showMaximized();
    const bool recovered =
        window.OfferRecovery(qEnvironmentVariableIntValue("LUMENO_NO_MESSAGE_BOXES") == 0) > 0;
    if (files.isEmpty()) {
        if (!recovered)
            window.NewDocument(true);
        else
            window.TakePendingResults();
    } else {
        window.TakePendingResults();
        for (const QString& f : files)
            window.OpenAnyFile(f);
    }

    const int code = app.exec();
    platform::WriteProfile(platform::kViewerRunning, 0);
    platform::SetMessageHandler(nullptr);
    server.Close();
    return code;
}

} // namespace lumeno
