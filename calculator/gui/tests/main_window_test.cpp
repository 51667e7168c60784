// The main window: command table, progress report, geometry and the single
// instance.
#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QToolBar>

#include <map>

#include "app_setup.h"
#include "commands.h"
#include "gui_test_util.h"
#include "main_window.h"
#include "platform_profile/profile_entry.h"
#include "platform_suitelink/suite_link_server.h"
#include "profile_keys.h"

namespace quelta {
namespace {

using quelta_test::GuiTest;

// Adds one hook on top of GuiTest's fresh profile and message recording: every modal dialog a
// command asks for is logged and cancelled instead of waiting for a user.
class QueltaWindowTest : public GuiTest {
  protected:
    // Records the dialog each command opens and closes it at once.
    void RecordDialogs(CMainFrame& window) {
        // The hook stands in for running the dialog. It stores the dialog's object name and
        // returns Rejected without showing it, so the handler sees a cancelled dialog and goes no
        // further.
        window.runDialog = [this](QDialog& dialog) {
            opened_.push_back(dialog.objectName().toStdString());
            return int(QDialog::Rejected);
        };
    }
    // Object names in the order they were requested; tests clear it before each command so only
    // that command's dialogs count.
    std::vector<std::string> opened_;
};

// The one modeless tool window of the frame, which must be called name.
// Checks that it is shown, non-modal and a child of the frame, then closes
// it and checks that closing deletes it.
void ExpectToolOpensAndCloses(CMainFrame& window, const std::string& name) {
    // Only direct children that are visible are taken, so hidden dialogs owned by the frame do not
    // count as the tool.
    QList<QDialog*> tools;
    for (QDialog* d : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (d->isVisible())
            tools << d;
    // Exactly one visible tool is required, so tools.front() is never read on an empty list.
    ASSERT_EQ(tools.size(), 1);
    // A QPointer becomes null when its object is destroyed, which lets the check after closing
    // tell a deleted tool from one that is only hidden.
    QPointer<QDialog> tool = tools.front();
    EXPECT_EQ(tool->objectName().toStdString(), name);
    EXPECT_TRUE(tool->isWindow());
    EXPECT_FALSE(tool->isModal());
    EXPECT_EQ(tool->parentWidget(), &window);
    EXPECT_TRUE(tool->close());
    // When a widget deletes itself on close, Qt does it through a posted DeferredDelete event;
    // sending those events now makes the deletion happen before the null check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tool.isNull()) << name << " outlives its closing";
    // Closing the tool must not close or hide the frame.
    EXPECT_TRUE(window.isVisible());
}

// Every available command reaches its handler and opens its dialog; the
// others are shown disabled and do nothing.
TEST_F(QueltaWindowTest, EveryCommandReachesItsHandler) {
    // Maps each modal command to the object name its dialog must carry. The .at() lookup in the
    // loop throws for an available command missing from the table, which fails the test.
    const std::map<int, std::string> dialogOf = {
        {kCmdODF, "odfSetupDialog"},
        {kCmdPoleFigure, "pfDialog"},
        {kCmdInversePoleFigure, "ipfDialog"},
        {kCmdInputDataFormat, "inputFormatDialog"},
        {kCmdAbout, "aboutDialog"},
        {kCmdGBCD, "gbcdDialog"},
        {kCmdGBCDArbitrary, "gbcdOrientationDialog"},
        {kCmdGBCDFiber, "gbcdFiberDialog"},
        {kCmdGBCDInODF, "gbcdInODFDialog"},
        {kCmdCCoefficients, "coefDialog"},
        {kCmdElastic, "elasticDialog"},
        {kCmdMagnetic, "magneticDialog"},
        {kCmdODFFromOIM, "oimDialog"},
    };
    // The modeless tool windows of the Tools menu.
    const std::map<int, std::string> toolOf = {
        {kCmdVolumeFractionIdeal, "oriVolFractionDialog"},
        {kCmdVolumeFractionArbitrary, "fastVFDialog"},
        {kCmdRotatePF, "rotatePFDialog"},
        {kCmdPFPositions, "pfSteroDialog"},
        {kCmdMillerEuler, "millerEulerDialog"},
        {kCmdSymmetricalOrientations, "symOriDialog"},
        {kCmdRandomODF, "randomSampleDialog"},
        {kCmdMisorientation, "misOriAxisDialog"},
    };
    // A new window for each command, so a dialog or tool left over from one command cannot count
    // for the next.
    for (const Command& c : Commands()) {
        SCOPED_TRACE(c.id);
        CMainFrame window;
        RecordDialogs(window);
        window.show();
        std::vector<int> handled;
        QObject::connect(&window, &CMainFrame::commandHandled,
                         [&handled](int id) { handled.push_back(id); });
        QAction* action = window.Action(c.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.text);
        EXPECT_EQ(action->data().toInt(), c.id);
        // The table's prompt is the status tip and the tooltip joined by a newline.
        EXPECT_EQ(action->statusTip() + "\n" + action->toolTip(), c.prompt);
        EXPECT_EQ(action->isEnabled(), c.available);
        opened_.clear();
        // Triggering a disabled QAction does nothing, so unavailable commands must leave both
        // handled and opened_ empty.
        action->trigger();
        if (!c.available) {
            EXPECT_TRUE(handled.empty());
            EXPECT_TRUE(opened_.empty());
            continue;
        }
        // The branches are checked in this order: a command with a help file opens the help
        // dialog; Exit hides the window; a Tools command opens a modeless window and no modal one;
        // every other command opens exactly its mapped dialog.
        EXPECT_EQ(handled, std::vector<int>{c.id});
        if (c.helpFile)
            EXPECT_EQ(opened_, std::vector<std::string>{"helpDialog"});
        else if (c.id == kCmdExit)
            EXPECT_FALSE(window.isVisible());
        else if (c.menu == Menu::Tools) {
            EXPECT_TRUE(opened_.empty());
            ExpectToolOpensAndCloses(window, toolOf.at(c.id));
        } else
            EXPECT_EQ(opened_, std::vector<std::string>{dialogOf.at(c.id)});
    }
    // Only the menu and toolbar entries whose jobs exist are enabled; every
    // tool is.
    EXPECT_FALSE(FindCommand(kCmdStoredEnergy)->available);
    // Checked outside the triggering loop, so it still runs when a row of that loop ends early.
    for (const Command& c : Commands()) {
        if (c.menu == Menu::Tools) {
            EXPECT_TRUE(c.available) << c.id;
        }
    }
}

TEST_F(QueltaWindowTest, InputDataFormatChoosesTheODFDialog) {
    // Each row pairs a stored input data format with the dialogs the ODF command must open. 0
    // gives the setup dialog, 1 the Siemens dialog, and 2 opens none.
    const std::pair<int, std::vector<std::string>> rows[] = {
        {0, {"odfSetupDialog"}}, {1, {"odfSiemensDialog"}}, {2, {}}};
    for (const auto& [format, expected] : rows) {
        platform::WriteProfile(kInputDataFormat, format);
        // The window is built after the profile write, so it sees the new format whether it reads
        // it on construction or when the command runs.
        CMainFrame window;
        RecordDialogs(window);
        opened_.clear();
        window.RunCommand(kCmdODF);
        EXPECT_EQ(opened_, expected) << "IDFS " << format;
    }
}

TEST_F(QueltaWindowTest, MenusAndToolbarsFollowTheCommandTable) {
    CMainFrame window;
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    // The titles keep their mnemonic ampersands; Settings has none.
    EXPECT_EQ(menus, QStringList({"&File", "&Calculation", "&Tools", "Settings", "&Help"}));
    // Each bar's actions become ids, with 0 for a separator, and must equal the list from
    // MainToolbar() or GBCDToolbar().
    const std::pair<const char*, std::span<const int>> bars[] = {{"mainToolbar", MainToolbar()},
                                                                 {"gbcdToolbar", GBCDToolbar()}};
    for (const auto& [name, ids] : bars) {
        auto* bar = window.findChild<QToolBar*>(name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->iconSize(), QSize(48, 48));
        std::vector<int> shown;
        for (QAction* a : bar->actions())
            shown.push_back(a->isSeparator() ? 0 : a->data().toInt());
        EXPECT_EQ(shown, std::vector<int>(ids.begin(), ids.end())) << name;
    }
    // The lists are then pinned by value, so a change to the tables fails here even if the bars
    // follow it.
    EXPECT_EQ(std::vector<int>(MainToolbar().begin(), MainToolbar().end()),
              (std::vector<int>{101, 102, 103, 32774, 0, 32787, 32778, 32791}));
    EXPECT_EQ(std::vector<int>(GBCDToolbar().begin(), GBCDToolbar().end()),
              (std::vector<int>{104, 32776, 32783, 32788, 0, 32800}));
}

TEST_F(QueltaWindowTest, ReportProgressMovesBarAndTextSeparately) {
    CMainFrame window;
    auto* bar = window.findChild<QProgressBar*>("progressBar");
    auto* text = window.findChild<QLabel*>("statusText");
    ASSERT_TRUE(bar && text);
    EXPECT_EQ(text->text(), "Calculation Info.");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    struct Row {
        QString text;
        int position;
        int bar;
        QString status;
    };
    // The rows run in order and each one starts from the state the row before it left. For
    // example, row 2 passes 101, so the bar keeps the 50 set by row 1 while the text changes.
    const Row rows[] = {
        {"", 50, 50, "Calculation Info."}, // empty text: bar only
        {"Loop: 1", 101, 50, "Loop: 1"},   // outside 0..100: text only
        {"Saving", -2, 50, "Saving"},      // the jobs' status position
        {"", 100, 100, "Saving"},          // upper end
        {"Start", 0, 0, "Start"},          // both
    };
    for (const Row& r : rows) {
        window.ReportProgress(r.text, r.position);
        EXPECT_EQ(bar->value(), r.bar) << r.position;
        EXPECT_EQ(text->text(), r.status) << r.position;
    }
}

TEST_F(QueltaWindowTest, GeometryAndNoMaximise) {
    CMainFrame window;
    const QRect screen = window.screen()->geometry();
    // Three fifths of the screen width and half its height, centred horizontally. A 1920x1080
    // screen at x 0 gives 1152x540 at x = (1920 - 1152)/2 = 384.
    EXPECT_EQ(window.width(), 3 * screen.width() / 5);
    EXPECT_EQ(window.height(), screen.height() / 2);
    EXPECT_EQ(window.x(), screen.x() + (screen.width() - window.width()) / 2);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.windowTitle(), "Corvan - Quelta");
}

// A second start of the program asks the first to restore its window and
// exits without one.
TEST_F(QueltaWindowTest, SecondInstanceRestoresTheFirstAndExits) {
    platform::SuiteLinkServer server;
    // This process claims the instance first, so the program started below finds it and takes the
    // second role.
    ASSERT_EQ(ClaimQueltaInstance(server), platform::InstanceRole::First);
    CMainFrame window;
    RestoreOnRequest(server, &window);
    // Minimising first makes the restore observable: the last wait passes only once the window has
    // left the minimised state.
    window.showMinimized();
    ASSERT_TRUE(quelta_test::WaitFor([&] { return window.isMinimized(); }, 5000));

    QProcess second;
    second.start(QUELTA_EXECUTABLE, {});
    ASSERT_TRUE(second.waitForStarted(5000));
    // The first instance answers on this thread, so wait on the event loop.
    ASSERT_TRUE(
        quelta_test::WaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    // The second instance must end by itself, normally and with code 0.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(quelta_test::WaitFor([&] { return !window.isMinimized(); }, 5000));
}

} // namespace
} // namespace quelta
