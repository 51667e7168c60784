// Jobs started from the window: results written and reported, cancel, the
// close question, and the hand-off of results to the viewer.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include <vector>

#include "calcjobs/job_common.h"
#include "gui_test_util.h"
#include "hand_off.h"
#include "job_manager.h"
#include "main_window.h"
#include "platform_profile/pending_results.h"
#include "platform_profile/profile_entry.h"
#include "platform_profile/suite_profile.h"
#include "platform_suitelink/suite_link_server.h"
#include "platform_suitelink/suite_name.h"
#include "profile_keys.h"

namespace quelta {
namespace {

using quelta_test::Click;
using quelta_test::GuiTest;
using quelta_test::Sample;
using quelta_test::SetText;
using quelta_test::WaitFor;

class QueltaJobTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Nothing of a viewer from another test may answer.
        QFile::remove(platform::SuiteSocketPath(platform::kLumenoSuite));
    }

    // A window whose dialogs press their accepting button, whose hand-off
    // question answers `choice`, and whose viewer start is recorded.
    void Prepare(CMainFrame& window, LoadViewerChoice choice = LoadViewerChoice::No) {
        window.runDialog = [](QDialog& dialog) {
            for (const char* name : {"okButton", "calculateButton"})
                if (auto* b = dialog.findChild<QPushButton*>(name))
                    b->click();
            return dialog.result();
        };
        window.HandOff().chooser = [this, choice](bool viewerRuns) {
            asked_.push_back(viewerRuns);
            return choice;
        };
        window.HandOff().startViewer = [this] {
            ++viewerStarts_;
            return true;
        };
        QObject::connect(&window.Jobs(), &JobManager::finished,
                         [this](int, int kind, const QString& file, const QString&) {
                             finished_.push_back({kind, file.toStdString()});
                         });
    }

    bool AllDone(CMainFrame& window) {
        return WaitFor([&] { return window.Jobs().RunningCount() == 0; }, 120000);
    }

    QString StatusText(CMainFrame& window) {
        return window.findChild<QLabel*>("statusText")->text();
    }

    void StoreODFSetup(const char* prefix, const char* res, const QString& output) {
        const char* hkl[3] = {"111", "200", "220"};
        platform::WriteProfile(kNumberOfPF, 3);
        for (int i = 0; i < 3; ++i) {
            platform::WriteProfile(
                kPFName[i], Sample((std::string(prefix) + hkl[i] + ".HPF").c_str()).toStdString());
            for (int j = 0; j < 3; ++j)
                platform::WriteProfile(HklEntry(i, j), hkl[i][j] - '0');
        }
        platform::WriteProfile(kResolution, res);
        platform::WriteProfile(kSampleSym, 1);
        platform::WriteProfile(kODFFileName, output.toStdString());
    }

    std::vector<bool> asked_;
    int viewerStarts_ = 0;
    std::vector<platform::PendingResult> finished_;
};

// The ODF from the sample pole figures, through the dialog: the file is
// written, the window says "Calculation finished", the job list shows the
// RP error of each pole figure, and the result name is stored.
TEST_F(QueltaJobTest, ODFFromTheDialogWritesItsFile) {
    const QString output = Path("rolling.HODF");
    StoreODFSetup("rolling_", "5", output);
    CMainFrame window;
    Prepare(window);
    window.RunCommand(101);
    ASSERT_EQ(window.Jobs().Jobs().size(), 1u) << LastMessage();
    ASSERT_TRUE(AllDone(window));
    WaitFor([&] { return !finished_.empty(); }, 2000);
    EXPECT_TRUE(messages_.empty()) << LastMessage();
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_EQ(StatusText(window), "Calculation finished");
    const JobRecord& job = window.Jobs().Jobs().begin()->second;
    EXPECT_TRUE(job.status.startsWith("Calculation finished (")) << job.status.toStdString();
    ASSERT_EQ(job.notes.size(), 3);
    for (const QString& note : job.notes)
        EXPECT_TRUE(note.contains(": RP ") && note.endsWith(" %")) << note.toStdString();
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(GetProfileString("ODFCalculation", "ODFFileName", ""), output.toStdString());
    // The hidden files of the RP recalculation are gone.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rolling.HODF"});
}

// Pole figure and inverse pole figure from the sample ODF, through their
// dialogs, both running at once; each result goes to the viewer over its
// suite link, in the order the jobs finished.
TEST_F(QueltaJobTest, TwoJobsHandBothResultsToTheViewerInOrder) {
    platform::SuiteLinkServer viewer;
    ASSERT_TRUE(viewer.Listen(platform::kLumenoSuite)) << viewer.ErrorString().toStdString();
    std::vector<platform::PendingResult> received;
    QObject::connect(&viewer, &platform::SuiteLinkServer::resultDelivered,
                     [&](int kind, const QString& path) {
                         received.push_back({kind, path.toStdString()});
                     });
    platform::WriteProfile(kODFFileName, Sample("rolling_model.HODF").toStdString());
    platform::WriteProfile(kPFFileName, Path("r111.HPF").toStdString());
    platform::WriteProfile(kPFH, 1);
    platform::WriteProfile(kPFK, 1);
    platform::WriteProfile(kPFL, 1);
    platform::WriteProfile(kIPFFileName, Path("rd.HIPF").toStdString());
    platform::WriteProfile(kIPFAlpha, 90);
    platform::WriteProfile(platform::kViewerRunning, 1);

    CMainFrame window;
    Prepare(window, LoadViewerChoice::AddToDocument);
    window.RunCommand(102);
    window.RunCommand(103);
    ASSERT_EQ(window.Jobs().Jobs().size(), 2u) << LastMessage();
    ASSERT_TRUE(AllDone(window));
    ASSERT_TRUE(WaitFor([&] { return received.size() == 2; }, 10000));
    ASSERT_EQ(finished_.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(received[i].kind, -finished_[i].kind);
        EXPECT_EQ(received[i].path, finished_[i].path);
    }
    EXPECT_TRUE(QFile::exists(Path("r111.HPF")));
    EXPECT_TRUE(QFile::exists(Path("rd.HIPF")));
    auto* jobList = window.findChild<QTreeWidget*>("jobList");
    EXPECT_EQ(jobList->topLevelItemCount(), 2);
    window.RemoveEndedJobs();
    EXPECT_EQ(jobList->topLevelItemCount(), 0);
    EXPECT_TRUE(window.Jobs().Jobs().empty());
    EXPECT_EQ(StatusText(window), "Calculation finished");
    EXPECT_EQ(asked_, (std::vector<bool>{true, true}));
    EXPECT_EQ(viewerStarts_, 0);
    // Nothing waits in the mailbox for a viewer that took both results.
    EXPECT_EQ(platform::ReadProfile(platform::kAutoLoadKind), 0);
    EXPECT_EQ(GetProfileString("PFCalculation", "PFFileName", ""), Path("r111.HPF").toStdString());
    EXPECT_EQ(GetProfileString("IPFCalculation", "IPFFileName", ""), Path("rd.HIPF").toStdString());
}

// With no viewer answering (its "Running" flag left behind by a crash),
// the results are queued in order and one viewer is started.
TEST_F(QueltaJobTest, WithoutViewerResultsAreQueuedAndTheViewerStarted) {
    platform::WriteProfile(platform::kViewerRunning, 1);
    platform::WriteProfile(kODFFileName, Sample("rolling_model.HODF").toStdString());
    platform::WriteProfile(kPFFileName, Path("p.HPF").toStdString());
    platform::WriteProfile(kIPFFileName, Path("i.HIPF").toStdString());
    CMainFrame window;
    Prepare(window, LoadViewerChoice::NewDocument);
    window.RunCommand(102);
    window.RunCommand(103);
    ASSERT_TRUE(AllDone(window));
    ASSERT_TRUE(WaitFor([&] { return finished_.size() == 2; }, 5000));
    window.HandOff().Flush();
    EXPECT_EQ(asked_, (std::vector<bool>{false, false}));
    EXPECT_EQ(viewerStarts_, 1);
    for (const platform::PendingResult& expected : finished_) {
        std::optional<platform::PendingResult> taken = platform::TakePendingResult();
        ASSERT_TRUE(taken);
        EXPECT_EQ(*taken, expected);
    }
    EXPECT_FALSE(platform::TakePendingResult());
    // The one-slot mailbox names the newest of them.
    EXPECT_EQ(platform::ReadProfile(platform::kAutoLoadKind), finished_[1].kind);
}

// The viewer is looked for beside the program and on the absolute folders
// of PATH, never in the current folder.
TEST_F(QueltaJobTest, ViewerIsNeverTakenFromTheCurrentFolder) {
    QFile fake(Path("Lumeno"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString previousFolder = QDir::currentPath();
    const QByteArray previousPath = qgetenv("PATH");
    QDir::setCurrent(dir_.path());
    qputenv("PATH", ".:bin:" + previousPath);
    const QString found = FindViewerExecutable();
    QDir::setCurrent(previousFolder);
    qputenv("PATH", previousPath);
    EXPECT_FALSE(found.startsWith(dir_.path())) << found.toStdString();
}

// "No, thanks" leaves the mailbox alone and sends nothing.
TEST_F(QueltaJobTest, NoThanksHandsNothingOver) {
    platform::WriteProfile(kODFFileName, Sample("rolling_model.HODF").toStdString());
    platform::WriteProfile(kPFFileName, Path("p.HPF").toStdString());
    CMainFrame window;
    Prepare(window, LoadViewerChoice::No);
    window.RunCommand(102);
    ASSERT_TRUE(AllDone(window));
    ASSERT_TRUE(WaitFor([&] { return asked_.size() == 1; }, 5000));
    window.HandOff().Flush();
    EXPECT_EQ(platform::ReadProfile(platform::kAutoLoadKind), 0);
    EXPECT_FALSE(platform::TakePendingResult());
    EXPECT_EQ(viewerStarts_, 0);
}

// The cancel button stops an ODF within a second, whether the engine is
// still setting up or already iterating, and nothing is left in the output
// folder.
TEST_F(QueltaJobTest, CancelStopsAnODFQuicklyAndLeavesNoFile) {
    for (const bool waitForLoops : {false, true}) {
        SCOPED_TRACE(waitForLoops ? "while iterating" : "at once");
        StoreODFSetup("rolling2p5_", "2.5", Path("fine.HODF"));
        CMainFrame window;
        Prepare(window);
        int cancelled = 0;
        QObject::connect(&window.Jobs(), &JobManager::cancelled, [&](int) { ++cancelled; });
        window.RunCommand(101);
        ASSERT_EQ(window.Jobs().Jobs().size(), 1u) << LastMessage();
        const JobRecord& job = window.Jobs().Jobs().begin()->second;
        if (waitForLoops)
            ASSERT_TRUE(WaitFor([&] { return job.status.startsWith("Loop"); }, 60000))
                << job.status.toStdString();
        QElapsedTimer timer;
        timer.start();
        Click(&window, "cancelButton");
        ASSERT_TRUE(WaitFor([&] { return cancelled == 1; }, 5000));
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_TRUE(finished_.empty());
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
    EXPECT_EQ(GetProfileString("ODFCalculation", "ODFFileName", ""),
              Path("fine.HODF").toStdString());
}

// Closing while a job runs asks; declining keeps the window and the job,
// accepting cancels the job and waits for it.
TEST_F(QueltaJobTest, CloseWhileRunningAsksThenCancelsAndWaits) {
    StoreODFSetup("rolling2p5_", "2.5", Path("fine.HODF"));
    CMainFrame window;
    Prepare(window);
    window.show();
    std::vector<int> asked;
    bool answer = false;
    window.confirmClose = [&](int running) {
        asked.push_back(running);
        return answer;
    };
    window.RunCommand(101);
    ASSERT_EQ(window.Jobs().RunningCount(), 1);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(window.Jobs().RunningCount(), 1);
    answer = true;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(asked, (std::vector<int>{1, 1}));
    EXPECT_TRUE(window.Jobs().WaitAll(0));
    EXPECT_FALSE(QFile::exists(Path("fine.HODF")));
}

} // namespace
} // namespace quelta
