// The property and orientation-map dialogs: their checks and messages, what
// they restore, and their jobs run through the window.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <cstdio>

#include "commands.h"
#include "gui_test_util.h"
#include "hand_off.h"
#include "job_manager.h"
#include "main_window.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "property_dialogs.h"

namespace quelta {
namespace {

using quelta_test::Click;
using quelta_test::Find;
using quelta_test::GuiTest;
using quelta_test::Sample;
using quelta_test::SetText;
using quelta_test::Text;
using quelta_test::WaitFor;

// Adds nothing to GuiTest: each test starts from an empty profile, with the user messages
// recorded.
class QueltaPropertyDialogTest : public GuiTest {};

TEST_F(QueltaPropertyDialogTest, CoefficientChecksInTheirOrder) {
    const QString odf = Sample("rolling_model.HODF");
    const QString missing = Path("missing.HODF");
    struct Row {
        const char* lmax;
        QString odf;
        QString output;
        std::string message; // "" = accepted
        // The lMax value the dialog's parameters and the profile must both hold once the dialog is
        // accepted.
        int storedOrder;
    };
    // The rows show the order of the checks, one message per click. The lMax bound comes first (33
    // fails even with a missing ODF and no output), then the output name, then opening the ODF. A
    // value of -4 is accepted and stored as 0.
    const Row rows[] = {
        {"33", missing, "", "lMax value can not exceed 32", 0},
        {"22", missing, "", "Coef file name must be specified.", 0},
        {"22", missing, Path("c.COEF"), "Can not open " + missing.toStdString(), 0},
        {"32", odf, Path("c.COEF"), "", 32},
        {"-4", odf, Path("c.COEF"), "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lmax);
        // Cleared for each row, so the comparison sees only this row's message.
        messages_.clear();
        CoefDialog dialog;
        SetText(&dialog, "lmaxEdit", r.lmax);
        SetText(&dialog, "odfFileEdit", r.odf);
        SetText(&dialog, "coefFileEdit", r.output);
        Click(&dialog, "okButton");
        if (r.message.empty()) {
            ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
            EXPECT_EQ(dialog.Params().lmax, r.storedOrder);
            // The default of -1 makes a missing "Coef"/"ODF Order" entry fail the check.
            EXPECT_EQ(GetProfileInt("Coef", "ODF Order", -1), r.storedOrder);
        } else {
            EXPECT_EQ(messages_, std::vector<std::string>{r.message});
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        }
    }
    // The ODF name comes back only while the file exists.
    EXPECT_EQ(Text(std::make_unique<CoefDialog>().get(), "odfFileEdit"), odf);
    // The fresh dialog above restores the sample ODF name used by the accepted rows. Once the
    // stored ODF name points at a file that does not exist, a fresh dialog leaves the field empty.
    platform::WriteProfile(kODFFileName, missing.toStdString());
    EXPECT_EQ(Text(std::make_unique<CoefDialog>().get(), "odfFileEdit"), "");
}

TEST_F(QueltaPropertyDialogTest, MagneticChecksAndRestore) {
    const QString odf = Sample("rolling_model.HODF");
    // Each torque name must produce exactly its message: an empty name, then a name equal to the
    // energy file's.
    const std::pair<QString, std::string> rows[] = {
        {"", "Must give an output file name"},
        {Path("e.MGE"), "The torque file must not be the energy file"},
    };
    for (const auto& [torque, message] : rows) {
        messages_.clear();
        MagneticDialog dialog;
        SetText(&dialog, "odfFileEdit", odf);
        SetText(&dialog, "energyFileEdit", Path("e.MGE"));
        SetText(&dialog, "torqueFileEdit", torque);
        Click(&dialog, "calculateButton");
        EXPECT_EQ(messages_, std::vector<std::string>{message});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    {
        MagneticDialog dialog;
        // The defaults shown on an empty profile.
        EXPECT_EQ(Text(&dialog, "k4Edit") + " " + Text(&dialog, "k6Edit"), "35.0 10.6");
        // Browsing for the energy map names the torque map after it.
        dialog.askSaveName = [this](QWidget*, const QString&, const QStringList&,
                                    const QString& suffix) {
            EXPECT_EQ(suffix, "MGE");
            return Path("iron.MGE");
        };
        Click(&dialog, "energyFileBrowse");
        // The torque name is the chosen energy name with its suffix changed: iron.MGE gives
        // iron.MGT.
        EXPECT_EQ(Text(&dialog, "torqueFileEdit"), Path("iron.MGT"));
        SetText(&dialog, "odfFileEdit", odf);
        SetText(&dialog, "k4Edit", "48.123");
        Click(&dialog, "calculateButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
        // The parameters keep the full 48.123; only the restored field below is rounded.
        EXPECT_DOUBLE_EQ(dialog.Params().K4, 48.123);
    }
    MagneticDialog dialog;
    // A new dialog restores K4 with two decimals, so 48.123 shows as 48.12, and it restores both
    // browsed file names.
    EXPECT_EQ(Text(&dialog, "k4Edit"), "48.12");
    EXPECT_EQ(Text(&dialog, "energyFileEdit"), Path("iron.MGE"));
    EXPECT_EQ(Text(&dialog, "torqueFileEdit"), Path("iron.MGT"));
}

// Copper's constants in GPa give the compliances shown; the inputs are
// stored for the next time; refused constants are named.
TEST_F(QueltaPropertyDialogTest, ElasticComplianceAndModulus) {
    {
        ElasticDialog dialog;
        // Compliance input is the default, with the stiffness fields disabled. Choosing stiffness
        // enables them and disables the compliance fields.
        EXPECT_TRUE(Find<QRadioButton>(&dialog, "complianceRadio")->isChecked());
        EXPECT_FALSE(Find<QLineEdit>(&dialog, "c1111Edit")->isEnabled());
        Find<QRadioButton>(&dialog, "stiffnessRadio")->setChecked(true);
        EXPECT_TRUE(Find<QLineEdit>(&dialog, "c1111Edit")->isEnabled());
        EXPECT_FALSE(Find<QLineEdit>(&dialog, "s1111Edit")->isEnabled());
        SetText(&dialog, "c1111Edit", "168.4");
        SetText(&dialog, "c1122Edit", "121.4");
        SetText(&dialog, "c1212Edit", "75.4");
        for (const char* name : {"c411Edit", "c412Edit", "c413Edit"})
            SetText(&dialog, name, "0");
        std::vector<calcjobs::ElasticCompliances> shown;
        // Replaces the result display: each computed set is collected instead of being shown.
        dialog.showCompliances = [&shown](const calcjobs::ElasticCompliances& v) {
            shown.push_back(v);
        };
        Click(&dialog, "complianceButton");
        ASSERT_EQ(shown.size(), 1u) << LastMessage();
        // Random texture: the Voigt shear modulus is (C11 - C12 + 3 C44)/5,
        // and S1212 of an isotropic solid is 1/(4G).
        EXPECT_NEAR(shown[0].voigt[6], 1 / (4 * (168.4 - 121.4 + 3 * 75.4) / 5), 1e-6);
        ComplianceDialog display(shown[0]);
        // The display shows the value times 100 with four decimals, so about 0.0045754 appears as
        // 0.4575.
        EXPECT_EQ(Find<QLabel>(&display, "value6_1")->text(),
                  QString::asprintf("%.4f", 100 * shown[0].voigt[6]));
        QString saved;
        display.askSaveName = [&](QWidget*, const QString&, const QStringList&, const QString&) {
            // Assigning to saved and returning it lets the existence check use the very name the
            // dialog was given.
            return saved = Path("cu.TXT");
        };
        Click(&display, "saveAsButton");
        EXPECT_TRUE(QFile::exists(saved));

        std::vector<QString> maps;
        dialog.askSaveName = [this](QWidget*, const QString&, const QStringList& filters,
                                    const QString& suffix) {
            EXPECT_EQ(suffix, "HPF");
            EXPECT_TRUE(filters.front().startsWith("YOUNG's modulus file (*.HPF)"));
            return Path("young.HPF");
        };
        // Replaces the modulus map calculation and records its output file; stiffness is set
        // because the stiffness radio is checked.
        dialog.youngModulus = [&maps](const calcjobs::ElasticParams& p, const QString& file) {
            EXPECT_TRUE(p.stiffness);
            maps.push_back(file);
        };
        Click(&dialog, "modulusButton");
        EXPECT_EQ(maps, std::vector<QString>{Path("young.HPF")});

        messages_.clear();
        // With C1122 at 200 above C1111 at 168.4, C11 - C12 is negative. The constants are refused
        // with one message, and no new set is collected.
        SetText(&dialog, "c1122Edit", "200");
        Click(&dialog, "complianceButton");
        EXPECT_EQ(messages_, std::vector<std::string>{
                                 "The elastic constants do not describe a stable crystal"});
        EXPECT_EQ(shown.size(), 1u);
    }
    // The stored constants are written with four decimals, and the stiffness choice is stored as
    // InputType 1, which a new dialog turns back into the checked stiffness radio.
    EXPECT_EQ(GetProfileString("Elastic", "C1111", ""), "168.4000");
    EXPECT_EQ(GetProfileInt("Elastic", "InputType", -1), 1);
    ElasticDialog dialog;
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "stiffnessRadio")->isChecked());
    EXPECT_EQ(Text(&dialog, "c1212Edit"), "75.4000");
}

// The magnetic maps and the coefficient table from their dialogs through
// the window; only the magnetic result goes to the viewer.
TEST_F(QueltaPropertyDialogTest, JobsFromTheDialogsWriteTheirFiles) {
    platform::WriteProfile(kODFFileName, Sample("rolling_model.HODF").toStdString());
    platform::WriteProfile(kMagFileName, Path("m.MGE").toStdString());
    platform::WriteProfile(kTorFileName, Path("m.MGT").toStdString());
    platform::WriteProfile(kCoefFileName, Path("c.COEF").toStdString());
    platform::WriteProfile(kCoefOrder, 8);
    CMainFrame window;
    // Clicks whichever accepting button the dialog has, so each command runs with the values read
    // from the profile written above.
    window.runDialog = [](QDialog& dialog) {
        for (const char* name : {"okButton", "calculateButton"})
            if (auto* b = dialog.findChild<QPushButton*>(name))
                b->click();
        return dialog.result();
    };
    std::vector<bool> offers;
    // Records whether a viewer is reported running and always declines, so the count shows how
    // many finished jobs offered a hand-off.
    window.HandOff().chooser = [&offers](bool running) {
        offers.push_back(running);
        return LoadViewerChoice::No;
    };
    window.RunCommand(kCmdMagnetic);
    window.RunCommand(kCmdCCoefficients);
    ASSERT_EQ(window.Jobs().Jobs().size(), 2u) << LastMessage();
    ASSERT_TRUE(WaitFor([&] { return window.Jobs().RunningCount() == 0; }, 120000));
    // One more pass of the event loop lets signals queued as the jobs end reach the window before
    // the statuses are read.
    QApplication::processEvents();
    EXPECT_TRUE(messages_.empty()) << LastMessage();
    for (const auto& [id, job] : window.Jobs().Jobs())
        EXPECT_EQ(job.status, "Calculation finished") << job.output.toStdString();
    for (const char* name : {"m.MGE", "m.MGT", "c.COEF"})
        EXPECT_TRUE(QFile::exists(Path(name))) << name;
    EXPECT_EQ(offers.size(), 1u);
}

// A single-phase copper map through "Load OIM Files": the list box logs the
// job's steps and the ODF is written and named in the profile.
TEST_F(QueltaPropertyDialogTest, ODFFromAnOrientationMap) {
    // A channel text file header with one phase line, followed by the column names of the point
    // rows.
    QString text = "Channel Text File\nPrj\ttest\nPhases\t1\n"
                   "3.61;3.61;3.61\t90;90;90\tCopper\t11\t225\n"
                   "Phase\tX\tY\tBands\tError\tEuler1\tEuler2\tEuler3\tMAD\tBC\tBS\n";
    // Euler1 cycles through 34.0, 34.5, 35.0, 35.5 and 36.0, because (n % 5 - 2) * 0.5 runs from
    // -1 to 1 around 35. Euler2 stays at 45 and Euler3 at 0 for all 200 points.
    for (int n = 0; n < 200; ++n)
        text += QString::asprintf("1\t0\t0\t8\t0\t%.3f\t45.000\t0.000\t0.3\t100\t100\n",
                                  35 + (n % 5 - 2) * 0.5);
    const QString map = Path("brass.ctf");
    QFile file(map);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();

    // A job manager of its own: the dialog starts its job there, with no main window.
    JobManager jobs;
    OimDialog dialog(jobs);
    // Both hooks stand in for file pickers, so loading needs no user.
    dialog.askMapFiles = [&map](QWidget*) { return QStringList{map}; };
    dialog.askSaveName = [this](QWidget*, const QString&, const QStringList&, const QString&) {
        return Path("brass.HODF");
    };
    Click(&dialog, "loadButton");
    // A nonzero RunningJob means the job is running; the load button stays disabled until it ends,
    // and the last check sees it enabled again.
    ASSERT_NE(dialog.RunningJob(), 0);
    EXPECT_FALSE(Find<QPushButton>(&dialog, "loadButton")->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return dialog.RunningJob() == 0; }, 60000));
    QStringList lines;
    auto* log = Find<QListWidget>(&dialog, "logList");
    for (int i = 0; i < log->count(); ++i)
        lines << log->item(i)->text();
    EXPECT_TRUE(lines.contains("Reading ...")) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.back(), "Calculation Finished") << lines.join(" | ").toStdString();
    EXPECT_TRUE(QFile::exists(Path("brass.HODF")));
    EXPECT_EQ(GetProfileString("ODFCalculation", "ODFFileName", ""),
              Path("brass.HODF").toStdString());
    EXPECT_TRUE(Find<QPushButton>(&dialog, "loadButton")->isEnabled());
}

} // namespace
} // namespace quelta
