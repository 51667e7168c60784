// The four GBCD dialogs: their checks and messages, the inputs they
// restore, the CSL list and orientation edits that must map to the right
// values, and jobs run from them through the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <memory>

#include "calcjobs/gbcd_job.h"
#include "commands.h"
#include "gbcd_dialogs.h"
#include "gui_test_util.h"
#include "hand_off.h"
#include "job_manager.h"
#include "main_window.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"

namespace quelta {
namespace {

using quelta_test::Click;
using quelta_test::Find;
using quelta_test::GuiTest;
using quelta_test::Sample;
using quelta_test::SetText;
using quelta_test::Text;
using quelta_test::WaitFor;

// This fixture adds nothing to GuiTest; it only groups the GBCD dialog cases.
class QueltaGBCDDialogTest : public GuiTest {};

using MakeDialog = std::function<std::unique_ptr<QDialog>()>;

// Each row keeps a factory rather than a dialog, so each row builds a fresh dialog from the
// profile as it stands at that point. The unique_ptr<D> converts to unique_ptr<QDialog>.
template <class D> MakeDialog Make() {
    return [] { return std::make_unique<D>(); };
}

// Each dialog refuses what the job cannot run, in the job's words, and
// stays open; the edits not named in a row keep valid values.
TEST_F(QueltaGBCDDialogTest, ValidationMessages) {
    // Each row starts from a readable ODF and an output name, so only the row's own edits can make
    // it fail.
    const QString odf = Sample("rolling_model.HODF");
    const QString missing = Path("missing.HODF");
    struct Row {
        const char* name;
        MakeDialog make;
        std::vector<std::pair<const char*, QString>> edits;
        std::string message; // "" = accepted
    };
    const std::string noFile = "An GBCD file name must be specified.";
    const std::string noPairs = "The number of grain pairs must be at least 1";
    const std::string range = "The range of misorientation incorrect.";
    const std::string tolerance = "The fiber tolerance must be above 0 and at most 90 degrees";
    // Pairs of 0, of -5 and of "many" all give the same message, so text that is not a number
    // counts as below 1. For GBCDInODF, from -1 and to 180 are refused, to below from is refused,
    // and equal ends or 0 to 179 are accepted. "to 180" leaves from at its loaded value.
    const Row rows[] = {
        {"147 no file", Make<GBCDDialog>(), {{"gbcdFileEdit", ""}}, noFile},
        {"147 zero pairs", Make<GBCDDialog>(), {{"pairsEdit", "0"}}, noPairs},
        {"147 negative pairs", Make<GBCDDialog>(), {{"pairsEdit", "-5"}}, noPairs},
        {"147 pairs not a number", Make<GBCDDialog>(), {{"pairsEdit", "many"}}, noPairs},
        {"147 missing ODF",
         Make<GBCDDialog>(),
         {{"odfFileEdit", missing}},
         "Can not open " + missing.toStdString()},
        {"147 fine", Make<GBCDDialog>(), {}, ""},
        {"172 no file", Make<GBCDOrientationDialog>(), {{"gbcdFileEdit", ""}}, noFile},
        {"172 zero pairs", Make<GBCDOrientationDialog>(), {{"pairsEdit", "0"}}, noPairs},
        {"172 fine", Make<GBCDOrientationDialog>(), {{"PhiEdit", "45"}}, ""},
        {"178 no file", Make<GBCDFiberDialog>(), {{"gbcdFileEdit", ""}}, noFile},
        {"178 zero pairs", Make<GBCDFiberDialog>(), {{"pairsEdit", "0"}}, noPairs},
        {"178 zero tolerance", Make<GBCDFiberDialog>(), {{"toleranceEdit", "0"}}, tolerance},
        {"178 negative tolerance", Make<GBCDFiberDialog>(), {{"toleranceEdit", "-3"}}, tolerance},
        {"178 axis 0 0 0",
         Make<GBCDFiberDialog>(),
         {{"hEdit", "0"}, {"kEdit", "0"}, {"lEdit", "0"}},
         "The fiber axis h k l must not be 0 0 0"},
        {"178 fine", Make<GBCDFiberDialog>(), {{"toleranceEdit", "0.5"}}, ""},
        {"184 no file", Make<GBCDInODFDialog>(), {{"gbcdFileEdit", ""}}, noFile},
        {"184 from below 0", Make<GBCDInODFDialog>(), {{"fromEdit", "-1"}}, range},
        {"184 to 180", Make<GBCDInODFDialog>(), {{"toEdit", "180"}}, range},
        {"184 to below from",
         Make<GBCDInODFDialog>(),
         {{"fromEdit", "40"}, {"toEdit", "39"}},
         range},
        {"184 equal ends", Make<GBCDInODFDialog>(), {{"fromEdit", "30"}, {"toEdit", "30"}}, ""},
        {"184 to 179", Make<GBCDInODFDialog>(), {{"fromEdit", "0"}, {"toEdit", "179"}}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        messages_.clear();
        std::unique_ptr<QDialog> dialog = r.make();
        // The shared edits are written before the row's own edits, so a row that names them, such
        // as "no file", overrides them.
        SetText(dialog.get(), "odfFileEdit", odf);
        SetText(dialog.get(), "gbcdFileEdit", Path("out.TGB"));
        for (const auto& [edit, text] : r.edits)
            SetText(dialog.get(), edit, text);
        Click(dialog.get(), "calculateButton");
        // An empty message means the row must be accepted with no message at all.
        if (r.message.empty()) {
            EXPECT_TRUE(messages_.empty()) << LastMessage();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(messages_, std::vector<std::string>{r.message});
            EXPECT_NE(dialog->result(), QDialog::Accepted);
        }
    }
}

// A fresh profile gives the defaults; what Calculate stored is what the
// next dialog shows, under the keys the other programs of the suite read.
TEST_F(QueltaGBCDDialogTest, DefaultsAndRestoredInputs) {
    const QString odf = Sample("rolling_model.HODF");
    {
        GBCDOrientationDialog dialog;
        // A fresh profile gives 100 pairs, CSL off and angles of 0 0 0.
        EXPECT_EQ(Text(&dialog, "pairsEdit"), "100");
        EXPECT_FALSE(Find<QCheckBox>(&dialog, "cslCheck")->isChecked());
        EXPECT_EQ(Text(&dialog, "phi1Edit") + Text(&dialog, "PhiEdit") + Text(&dialog, "phi2Edit"),
                  "000");
        SetText(&dialog, "odfFileEdit", odf);
        SetText(&dialog, "pairsEdit", "250");
        Find<QCheckBox>(&dialog, "cslCheck")->setChecked(true);
        SetText(&dialog, "phi1Edit", "10");
        SetText(&dialog, "PhiEdit", "20");
        SetText(&dialog, "phi2Edit", "30");
        SetText(&dialog, "gbcdFileEdit", Path("a.TGB"));
        Click(&dialog, "calculateButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
        const calcjobs::GBCDJobParams& p = dialog.Params();
        EXPECT_EQ(p.mode, calcjobs::GBCDMode::kOrientation);
        EXPECT_EQ(p.pairs, 250);
        EXPECT_TRUE(p.csl);
        // The edits go into orientation in the order phi1, Phi, phi2.
        EXPECT_EQ((std::vector<double>{p.orientation[0], p.orientation[1], p.orientation[2]}),
                  (std::vector<double>{10, 20, 30}));
        EXPECT_EQ(p.odfFile, odf.toStdString());
    }
    // Phi is stored under "EULER" and phi2 under "EULER2", whatever order
    // the edits are laid out in; each label names its own edit.
    EXPECT_EQ(GetProfileString("GBCDCalculation", "EULER1", ""), "10");
    EXPECT_EQ(GetProfileString("GBCDCalculation", "EULER", ""), "20");
    EXPECT_EQ(GetProfileString("GBCDCalculation", "EULER2", ""), "30");
    {
        GBCDOrientationDialog dialog;
        EXPECT_EQ(Text(&dialog, "phi1Edit") + Text(&dialog, "PhiEdit") + Text(&dialog, "phi2Edit"),
                  "102030");
        // Each label's buddy is checked against its own edit, so each label moves focus to the
        // right field.
        for (const char* name : {"phi1", "Phi", "phi2"})
            EXPECT_EQ(Find<QLabel>(&dialog, (std::string(name) + "Label").c_str())->buddy(),
                      Find<QLineEdit>(&dialog, (std::string(name) + "Edit").c_str()));
        EXPECT_EQ(Find<QLabel>(&dialog, "PhiLabel")->text(), QString::fromUtf8("\u03a6"));
        // The plain GBCD dialog shares its section.
        GBCDDialog plain;
        // These values were stored by the orientation dialog above, which shows that both dialogs
        // read the same profile section.
        EXPECT_EQ(Text(&plain, "pairsEdit"), "250");
        EXPECT_TRUE(Find<QCheckBox>(&plain, "cslCheck")->isChecked());
        EXPECT_EQ(Text(&plain, "gbcdFileEdit"), Path("a.TGB"));
        EXPECT_EQ(Text(&plain, "odfFileEdit"), odf);
    }
    {
        GBCDFiberDialog dialog;
        // The fibre dialog has its own section: it ignores the 250 pairs stored above and opens
        // with 5000 pairs, axis 111, tolerance 15 and no output name.
        EXPECT_EQ(Text(&dialog, "pairsEdit"), "5000");
        EXPECT_EQ(Text(&dialog, "hEdit") + Text(&dialog, "kEdit") + Text(&dialog, "lEdit"), "111");
        EXPECT_EQ(Text(&dialog, "toleranceEdit"), "15");
        EXPECT_EQ(Text(&dialog, "gbcdFileEdit"), "");
        SetText(&dialog, "hEdit", "1");
        SetText(&dialog, "kEdit", "1");
        SetText(&dialog, "lEdit", "0");
        SetText(&dialog, "toleranceEdit", "7.5");
        SetText(&dialog, "gbcdFileEdit", Path("f.TGB"));
        Click(&dialog, "calculateButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
        EXPECT_DOUBLE_EQ(dialog.Params().tolerance, 7.5);
        EXPECT_EQ(dialog.Params().hkl[2], 0);
    }
    {
        GBCDFiberDialog dialog;
        EXPECT_EQ(Text(&dialog, "hEdit") + Text(&dialog, "kEdit") + Text(&dialog, "lEdit"), "110");
        EXPECT_EQ(Text(&dialog, "toleranceEdit"), "7.5");
        EXPECT_EQ(Text(&dialog, "gbcdFileEdit"), Path("f.TGB"));
    }
    {
        GBCDInODFDialog dialog;
        // The defaults are a range of 25 to 40 with the misorientation option and list item "3"
        // selected, and the warning text is drawn in pure red.
        EXPECT_EQ(Text(&dialog, "fromEdit") + " " + Text(&dialog, "toEdit"), "25 40");
        EXPECT_TRUE(Find<QRadioButton>(&dialog, "misorientationRadio")->isChecked());
        EXPECT_EQ(Find<QListWidget>(&dialog, "cslList")->currentItem()->text(), "3");
        EXPECT_EQ(Find<QLabel>(&dialog, "warningText")->palette().color(QPalette::WindowText),
                  QColor(0xFF, 0, 0));
        Find<QRadioButton>(&dialog, "cslRadio")->setChecked(true);
        // Row 3 of the list reopens as the item named "9". The profile stores the row, 3, and the
        // mode, 1, for the CSL option.
        Find<QListWidget>(&dialog, "cslList")->setCurrentRow(3);
        SetText(&dialog, "gbcdFileEdit", Path("s.HODF"));
        Click(&dialog, "calculateButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
    }
    GBCDInODFDialog dialog;
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "cslRadio")->isChecked());
    EXPECT_EQ(Find<QListWidget>(&dialog, "cslList")->currentItem()->text(), "9");
    EXPECT_EQ(GetProfileInt("GBCDInODF", "CSL Value", -1), 3);
    EXPECT_EQ(GetProfileInt("GBCDInODF", "Mis Or CSL", -1), 1);
    EXPECT_EQ(Text(&dialog, "gbcdFileEdit"), Path("s.HODF"));
}

// The CSL list names classes; the job receives each class's table index
// (by raw position "9" would count Sigma 7), and the radio buttons switch
// between the angle edits and the list.
TEST_F(QueltaGBCDDialogTest, CSLListMapsToTheClassItNames) {
    const QString odf = Sample("rolling_model.HODF");
    GBCDInODFDialog dialog;
    auto* list = Find<QListWidget>(&dialog, "cslList");
    auto* csl = Find<QRadioButton>(&dialog, "cslRadio");
    auto* range = Find<QRadioButton>(&dialog, "misorientationRadio");
    // The radios enable one input at a time: the range edits in misorientation mode, the list in
    // CSL mode.
    EXPECT_TRUE(Find<QLineEdit>(&dialog, "fromEdit")->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    csl->setChecked(true);
    EXPECT_FALSE(Find<QLineEdit>(&dialog, "fromEdit")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(&dialog, "toEdit")->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    SetText(&dialog, "odfFileEdit", odf);
    SetText(&dialog, "gbcdFileEdit", Path("s.HODF"));
    // The job gets each row's table index looked up from the row's text, not the row number
    // itself.
    ASSERT_EQ(list->count(), 5);
    for (int row = 0; row < list->count(); ++row) {
        const std::string name = list->item(row)->text().toStdString();
        SCOPED_TRACE(name);
        list->setCurrentRow(row);
        Click(&dialog, "calculateButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
        EXPECT_TRUE(dialog.Params().cslMode);
        EXPECT_EQ(dialog.Params().cslIndex, calcjobs::CSLTableIndexByName(name));
        // The result is reset so that the next click's acceptance is checked again; otherwise the
        // Accepted from the row before would still show.
        dialog.setResult(QDialog::Rejected);
    }
    range->setChecked(true);
    EXPECT_TRUE(Find<QLineEdit>(&dialog, "toEdit")->isEnabled());
    EXPECT_FALSE(list->isEnabled());
}

// The save dialogs show the program's filter texts and match by the
// registry's patterns.
TEST_F(QueltaGBCDDialogTest, SaveFiltersShowTheirTexts) {
    const std::pair<QStringList, QStringList> rows[] = {
        {GBCDSaveFilters(), {"GBCD files (*.TGB, *.HGB)", "All files (*.*)"}},
        {GBCDInODFSaveFilters(), {"GBCD in ODF space files (*.HODF)", "All files (*.*)"}},
    };
    for (const auto& [filters, shown] : rows) {
        // The non-native dialog exposes the filter combo under Qt's child name "fileTypeCombo".
        // HideNameFilterDetails drops each filter's trailing pattern group, so the combo shows the
        // descriptive text with its commas.
        QFileDialog dialog(nullptr, "Save As", dir_.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(combo, nullptr);
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        EXPECT_EQ(texts, shown);
    }
    // The filter string itself must end in the space-separated pattern group that the dialog
    // matches files by.
    EXPECT_TRUE(GBCDSaveFilters().front().endsWith("(*.TGB *.HGB)"))
        << GBCDSaveFilters().front().toStdString();
}

// GBCD jobs started from their dialogs through the window, three at once:
// each writes its own file, the window says "Calculation finished", and
// each result goes to the viewer with the kind of its command.
class QueltaGBCDJobTest : public GuiTest {};

TEST_F(QueltaGBCDJobTest, JobsFromTheDialogsWriteTheirFiles) {
    // Each dialog will open with valid inputs from this profile, so clicking Calculate is enough
    // to start each job.
    platform::WriteProfile(kODFFileName, Sample("rolling_model.HODF").toStdString());
    platform::WriteProfile(kGBCDPairs, 300);
    platform::WriteProfile(kGBCDCSL, 1);
    platform::WriteProfile(kGBCDFileName, Path("pairs.TGB").toStdString());
    platform::WriteProfile(kGBCDFiberPairs, 200);
    platform::WriteProfile(kGBCDFiberFileName, Path("fiber.TGB").toStdString());
    platform::WriteProfile(kGBCDInODFFileName, Path("space.HODF").toStdString());
    CMainFrame window;
    // Instead of being shown, each dialog is clicked and its result returned, so commands run
    // without user input.
    window.runDialog = [](QDialog& dialog) {
        Click(&dialog, "calculateButton");
        return dialog.result();
    };
    std::vector<std::pair<int, QString>> offered;
    // The chooser always declines, so no result is loaded into the viewer. The finished signal
    // records each job's kind and file instead.
    window.HandOff().chooser = [](bool) { return LoadViewerChoice::No; };
    QObject::connect(&window.Jobs(), &JobManager::finished,
                     [&offered](int, int kind, const QString& file, const QString&) {
                         offered.push_back({kind, file});
                     });
    // The three commands are started without waiting between them, so the jobs run at the same
    // time.
    window.RunCommand(kCmdGBCD);
    window.RunCommand(kCmdGBCDFiber);
    window.RunCommand(kCmdGBCDInODF);
    ASSERT_EQ(window.Jobs().Jobs().size(), 3u) << LastMessage();
    // Waits up to two minutes for every job to stop, then up to two seconds for the three finished
    // signals, which may arrive later.
    ASSERT_TRUE(WaitFor([&] { return window.Jobs().RunningCount() == 0; }, 120000));
    WaitFor([&] { return offered.size() == 3; }, 2000);
    EXPECT_TRUE(messages_.empty()) << LastMessage();
    EXPECT_EQ(window.findChild<QLabel*>("statusText")->text(), "Calculation finished");
    // Sorting removes the dependence on finish order; each pair is compared by kind, then by file.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered,
              (std::vector<std::pair<int, QString>>{
                  {9, Path("pairs.TGB")}, {11, Path("fiber.TGB")}, {12, Path("space.HODF")}}));
    for (const auto& [id, job] : window.Jobs().Jobs()) {
        EXPECT_EQ(job.status, "Calculation finished");
        EXPECT_TRUE(QFile::exists(job.output)) << job.output.toStdString();
        // Only the jobs of the other two kinds must carry a note, and the kind-12 job is skipped.
        if (job.kind == 12)
            continue;
        ASSERT_FALSE(job.notes.isEmpty());
        EXPECT_TRUE(job.notes.front().startsWith("Boundaries under 15 degrees: "));
    }
    // The fibre dialog's output name is stored under its own section, "GBCDFiber".
    EXPECT_EQ(GetProfileString("GBCDFiber", "GBCDFileName", ""), Path("fiber.TGB").toStdString());
}

// The cancel button stops a long run at once; nothing is written or
// handed over.
TEST_F(QueltaGBCDJobTest, CancelLeavesNoFile) {
    platform::WriteProfile(kODFFileName, Sample("rolling_model.HODF").toStdString());
    // Two billion pairs, which still fits in an int, keep the job running long enough for it to be
    // cancelled.
    platform::WriteProfile(kGBCDPairs, 2000000000);
    platform::WriteProfile(kGBCDFileName, Path("long.TGB").toStdString());
    CMainFrame window;
    window.runDialog = [](QDialog& dialog) {
        Click(&dialog, "calculateButton");
        return dialog.result();
    };
    int offers = 0;
    window.HandOff().chooser = [&offers](bool) {
        ++offers;
        return LoadViewerChoice::No;
    };
    window.RunCommand(kCmdGBCD);
    ASSERT_EQ(window.Jobs().RunningCount(), 1) << LastMessage();
    Click(&window, "cancelButton");
    ASSERT_TRUE(WaitFor([&] { return window.Jobs().RunningCount() == 0; }, 10000));
    // Processing events delivers the queued status change and any hand-off before the checks run.
    QApplication::processEvents();
    EXPECT_EQ(window.Jobs().Jobs().begin()->second.status, "Cancelled");
    EXPECT_EQ(offers, 0);
    // Hidden files are listed too, so a temporary or partial output left behind would show here.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A job whose ODF vanished after the dialog closed reports the failure and
// hands nothing over.
TEST_F(QueltaGBCDJobTest, FailedJobHandsNothingOver) {
    const QString odf = Path("gone.HODF");
    // The sample is copied so that this copy can be deleted without touching the sample.
    ASSERT_TRUE(QFile::copy(Sample("rolling_model.HODF"), odf));
    platform::WriteProfile(kODFFileName, odf.toStdString());
    platform::WriteProfile(kGBCDFileName, Path("pairs.TGB").toStdString());
    CMainFrame window;
    window.runDialog = [&odf](QDialog& dialog) {
        Click(&dialog, "calculateButton");
        // The file is removed after Calculate has accepted it and before the job runs, so the
        // failure comes from the job rather than the dialog.
        QFile::remove(odf);
        return dialog.result();
    };
    int offers = 0;
    window.HandOff().chooser = [&offers](bool) {
        ++offers;
        return LoadViewerChoice::No;
    };
    window.RunCommand(kCmdGBCD);
    ASSERT_EQ(window.Jobs().Jobs().size(), 1u) << LastMessage();
    ASSERT_TRUE(WaitFor([&] { return window.Jobs().RunningCount() == 0; }, 60000));
    QApplication::processEvents();
    EXPECT_EQ(LastMessage(), "Can not open ODF file");
    EXPECT_EQ(offers, 0);
    EXPECT_FALSE(QFile::exists(Path("pairs.TGB")));
}

} // namespace
} // namespace quelta
