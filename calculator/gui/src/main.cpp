// Quelta, the calculation program: one window, one instance per user.
#include <QApplication>

#include "app_setup.h"
#include "main_window.h"
#include "platform_suitelink/suite_link_server.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quelta");
    QApplication::setOrganizationName("Corvan");

    // A second start asks the running instance to show its window and
    // ends without one.
    platform::SuiteLinkServer server;
    if (quelta::ClaimQueltaInstance(server) == platform::InstanceRole::Second)
        return 0;

    quelta::InstallMessageBoxHandler();
    quelta::CMainFrame window;
    quelta::RestoreOnRequest(server, &window);
    window.show();
    return app.exec();
}
