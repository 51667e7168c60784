// The viewer's end of the suite link between processes: results sent in
// quick succession all arrive, a second start hands its file over and
// exits, and a killed viewer does not lock the next one out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "lumeno_app.h"
#include "main_window.h"
#include "platform/message_sink.h"
#include "platform_profile/pending_results.h"
#include "platform_profile/profile.h"
#include "platform_suitelink/suite_link_client.h"
#include "platform_suitelink/suite_link_server.h"
#include "platform_suitelink/suite_name.h"

namespace lumeno {
namespace {

const QString kGbcd = QStringLiteral(QUELTA_SAMPLES_DIR "/random_cubic.TGB");

class LinkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A private runtime folder: the sockets of this test are not those
        // of a viewer the user may be running.
        static QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // So is the profile (the queue and the "Running" flag).
        qputenv("XDG_CONFIG_HOME", (runtime.path() + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (runtime.path() + "/data").toLocal8Bit());
        static int argc = 1;
        static char name[] = "lumeno_link_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }
    void SetUp() override {
        previous_ = platform::SetMessageHandler([](const std::string&) {});
        while (platform::TakePendingResult()) {
        }
    }
    void TearDown() override { platform::SetMessageHandler(previous_); }

    static QProcessEnvironment ViewerEnvironment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LUMENO_NO_MESSAGE_BOXES", "1");
        return env;
    }
    // Runs the event loop until done() or the timeout.
    static bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return done();
    }
    static int GbcdCharts(MainWindow& w) {
        int n = 0;
        for (DocumentWindow* d : w.DocumentWindows())
            n += d->GetDocument()->Count(kListGBCD);
        return n;
    }

    platform::MessageHandler previous_;
};

TEST_F(LinkTest, TwoResultsSentInQuickSuccessionBothArrive) {
    MainWindow window;
    window.askSave = [](const QString&) { return int(QMessageBox::No); };
    platform::SuiteLinkServer server;
    ASSERT_TRUE(server.Listen(platform::kLumenoSuite)) << server.ErrorString().toStdString();
    ConnectSuiteLink(server, window);
    QProcess sender;
    sender.start(LUMENO_SENDER, {"9", kGbcd, "-9", kGbcd});
    ASSERT_TRUE(WaitFor([&] { return sender.state() == QProcess::NotRunning; }));
    EXPECT_EQ(sender.exitCode(), 0);
    // The first opens a document, the second adds to it.
    ASSERT_TRUE(WaitFor([&] { return GbcdCharts(window) == 2; }));
    EXPECT_EQ(window.DocumentWindows().size(), 1);
    server.Close();

    // With nobody listening both go into the queue and are taken in order
    // by the next New.
    QProcess late;
    late.start(LUMENO_SENDER, {"9", kGbcd, "9", kGbcd});
    ASSERT_TRUE(late.waitForFinished(15000));
    EXPECT_EQ(late.exitCode(), 0);
    window.NewDocument(true);
    EXPECT_EQ(GbcdCharts(window), 4);
    EXPECT_EQ(window.DocumentWindows().size(), 3);
    for (DocumentWindow* d : window.DocumentWindows())
        d->GetDocument()->MarkSaved();
}

TEST_F(LinkTest, ASecondStartHandsItsFileToTheFirstAndExits) {
    MainWindow window;
    platform::SuiteLinkServer server;
    ASSERT_TRUE(server.Listen(platform::kLumenoSuite));
    ConnectSuiteLink(server, window);
    QProcess second;
    second.setProcessEnvironment(ViewerEnvironment());
    second.start(LUMENO_PROGRAM, {kGbcd});
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(WaitFor([&] { return GbcdCharts(window) == 1; }));
    for (DocumentWindow* d : window.DocumentWindows())
        d->GetDocument()->MarkSaved();
}

TEST_F(LinkTest, AKilledViewerLeavesNoLockThatBlocksTheNextStart) {
    const QString socket = platform::SuiteSocketPath(platform::kLumenoSuite);
    auto answers = [] {
        return platform::SendToSuite(platform::kLumenoSuite, platform::SuiteMessage::Restore(),
                                     500);
    };
    QProcess first;
    first.setProcessEnvironment(ViewerEnvironment());
    first.start(LUMENO_PROGRAM, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor(answers));
    EXPECT_EQ(GetProfileInt("AutoLoad", "Running", 0), 1);
    // The socket is for this user only.
    const QFile::Permissions perms = QFileInfo(socket).permissions();
    EXPECT_FALSE(perms &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_TRUE(QFile::exists(socket)); // left behind by the crash
    EXPECT_FALSE(answers());

    QProcess next;
    next.setProcessEnvironment(ViewerEnvironment());
    next.start(LUMENO_PROGRAM, {});
    ASSERT_TRUE(next.waitForStarted());
    EXPECT_TRUE(WaitFor(answers));
    EXPECT_EQ(next.state(), QProcess::Running);
    next.terminate();
    next.waitForFinished(5000);
    if (next.state() != QProcess::NotRunning) {
        next.kill();
        next.waitForFinished(5000);
    }
}

} // namespace
} // namespace lumeno
