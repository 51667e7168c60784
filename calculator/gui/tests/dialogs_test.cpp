// The calculation dialogs: their checks and messages, the profile they
// restore, the crystal-system rule, the Siemens import and the help viewer.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTextDocument>

#include <fstream>

#include "calcjobs/odf_job.h"
#include "gui_test_util.h"
#include "help_dialog.h"
#include "load_viewer_dialog.h"
#include "odf_setup_dialogs.h"
#include "platform_profile/profile_entry.h"
#include "profile_keys.h"
#include "recalc_dialogs.h"
#include "small_dialogs.h"

namespace quelta {
namespace {

using quelta_test::Click;
using quelta_test::Find;
using quelta_test::GuiTest;
using quelta_test::Sample;
using quelta_test::SetText;
using quelta_test::Text;

// The fixture adds nothing of its own; the tests use what GuiTest provides, such as the message
// log messages_ that each case clears before it acts and checks afterwards.
class QueltaDialogTest : public GuiTest {};

// Sets the index only when Find gives a non-null combo, so a dialog without a combo of that name
// is left unchanged and the call does nothing.
void SetCombo(QObject* parent, const char* name, int index) {
    if (auto* combo = Find<QComboBox>(parent, name))
        combo->setCurrentIndex(index);
}

// The tab is switched before the edits are written because the dialog shows one set of file and h,
// k, l edits for the figure of the current tab (see the restore test, where switching to tab 1
// shows the second file). Writing first and then switching would change the wrong figure.
void SetPoleFigure(QObject* dialog, int tab, const QString& file, int h, int k, int l) {
    // The tab bar is dereferenced without a check, so every dialog passed here must have a
    // "pfTabs" child.
    Find<QTabBar>(dialog, "pfTabs")->setCurrentIndex(tab);
    SetText(dialog, "pfFileEdit", file);
    SetText(dialog, "hEdit", QString::number(h));
    SetText(dialog, "kEdit", QString::number(k));
    SetText(dialog, "lEdit", QString::number(l));
}

// The ODF setup refuses its inputs in the order of its checks, with the
// program's own words, and stays open.
TEST_F(QueltaDialogTest, ODFSetupValidationMessages) {
    // A readable sample file lets a row get past the file-name check, so that the check it targets
    // is the one that reports.
    const QString pf = Sample("rolling_111.HPF");
    // Each row sets just enough to pass the checks before the one it targets. For example, "zero
    // indices" gives a real file, so its h, k and l of 0, 0, 0 reach the Miller index check.
    struct Row {
        const char* name;
        int count;
        QString file1;
        int h1;
        QString file2;
        int h2;
        QString output;
        const char* resolution;
        int engine;
        std::string message;
    };
    // "file before indices" has both an empty file and zero indices, and expects the file message,
    // which shows the file check runs first. The last row keeps every other input valid, so only
    // resolution 2.5 with engine index 1 can raise the engine's resolution text; the other rows
    // use 5 with engine 0.
    const Row rows[] = {
        {"no file", 1, "", 1, "", 0, "o.HODF", "5", 0, "Input the file names of all pole figurrs"},
        {"file before indices", 1, "", 0, "", 0, "o.HODF", "5", 0,
         "Input the file names of all pole figurrs"},
        {"zero indices", 1, pf, 0, "", 0, "o.HODF", "5", 0, "Invalid Miller indices"},
        {"second file missing", 2, pf, 1, "", 1, "o.HODF", "5", 0,
         "Input the file names of all pole figurrs"},
        {"second indices zero", 2, pf, 1, pf, 0, "o.HODF", "5", 0, "Invalid Miller indices"},
        {"no output", 1, pf, 1, "", 0, "", "5", 0, "Must give an ODF file name"},
        {"classic engine off 5 degrees", 1, pf, 1, "", 0, "o.HODF", "2.5", 1,
         calcjobs::kClassicEngineResolutionText},
    };
    // SCOPED_TRACE labels a failure with the row's name, and clearing messages_ makes each row's
    // expectation cover only its own messages.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        messages_.clear();
        OdfSetupDialog dialog;
        // The count combo is zero-based, so a count of 2 selects index 1.
        SetCombo(&dialog, "pfCountCombo", r.count - 1);
        // The first figure gets h1 for all three indices: h1 = 1 gives (1 1 1), and h1 = 0 gives
        // (0 0 0), which is refused.
        SetPoleFigure(&dialog, 0, r.file1, r.h1, r.h1, r.h1);
        if (r.count > 1)
            SetPoleFigure(&dialog, 1, r.file2, r.h2, 0, 0);
        SetText(&dialog, "odfFileEdit", r.output);
        SetText(&dialog, "resolutionEdit", r.resolution);
        SetCombo(&dialog, "engineCombo", r.engine);
        Click(&dialog, "okButton");
        // Exactly one message is expected, so a second complaint, or none at all, fails the row.
        EXPECT_EQ(messages_, std::vector<std::string>{r.message});
        // A refused input must leave the dialog open; any result but Accepted passes.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

// The pole figure rows show the index check runs before the output-name check: (0 0 0) with an
// empty name reports the indices. They also show that one non-zero index, as in (0 0 1), is enough
// to pass.
TEST_F(QueltaDialogTest, RecalcDialogValidationMessages) {
    struct Row {
        int h, k, l;
        QString output;
        std::string message;
    };
    const Row pfRows[] = {
        {0, 0, 0, "p.HPF", "Invalid h, k, l values"},
        {0, 0, 1, "", "Must give an PF file name"},
        {0, 0, 0, "", "Invalid h, k, l values"},
    };
    for (const Row& r : pfRows) {
        messages_.clear();
        PFDialog dialog;
        SetText(&dialog, "hEdit", QString::number(r.h));
        SetText(&dialog, "kEdit", QString::number(r.k));
        SetText(&dialog, "lEdit", QString::number(r.l));
        SetText(&dialog, "pfFileEdit", r.output);
        Click(&dialog, "calculateButton");
        EXPECT_EQ(messages_, std::vector<std::string>{r.message});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    {
        messages_.clear();
        IPFDialog dialog;
        // Only the output edit is cleared, so the inverse pole figure dialog reports a missing
        // output name before it reads anything from its ODF edit.
        SetText(&dialog, "ipfFileEdit", "");
        Click(&dialog, "calculateButton");
        EXPECT_EQ(messages_,
                  std::vector<std::string>{"Must give an inverse pole figure file name"});
    }
    {
        // An ODF that cannot be read is named, and the dialog stays open.
        messages_.clear();
        IPFDialog dialog;
        // The message names the full path it could not open, so the expected text is built from
        // the same Path result.
        const QString missing = Path("missing.HODF");
        SetText(&dialog, "odfFileEdit", missing);
        SetText(&dialog, "ipfFileEdit", Path("x.HIPF"));
        Click(&dialog, "calculateButton");
        EXPECT_EQ(messages_, std::vector<std::string>{"Can not open " + missing.toStdString()});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

// What OK stored is what the next dialog shows.
TEST_F(QueltaDialogTest, ODFSetupRestoresItsInputs) {
    {
        // The dialog lives in its own scope so that it is gone before the profile is read and a
        // second dialog opens.
        OdfSetupDialog dialog;
        SetCombo(&dialog, "crystalSystemCombo", 3); // orthorhombic: a, b, c free
        SetText(&dialog, "aEdit", "2.5");
        SetText(&dialog, "bEdit", "3");
        SetText(&dialog, "cEdit", "4.25");
        // Index 1 of the count combo means two pole figures, and this matches nPF == 2 below.
        SetCombo(&dialog, "pfCountCombo", 1);
        SetPoleFigure(&dialog, 0, Sample("rolling_111.HPF"), 1, 1, 1);
        SetPoleFigure(&dialog, 1, Sample("rolling_200.HPF"), 2, 0, 0);
        SetText(&dialog, "odfFileEdit", Path("out.HODF"));
        SetText(&dialog, "resolutionEdit", "2.5");
        Find<QCheckBox>(&dialog, "normaliseCheck")->setChecked(true);
        Find<QCheckBox>(&dialog, "fiberCheck")->setChecked(true);
        SetCombo(&dialog, "engineCombo", 2);
        Click(&dialog, "okButton");
        // On failure, LastMessage shows the message that refused the inputs.
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
        const RawHODFInfo& info = dialog.Request().info;
        EXPECT_EQ(info.nPF, 2);
        EXPECT_EQ(info.crystalType, 3);
        EXPECT_DOUBLE_EQ(info.lattice[2], 4.25);
        EXPECT_DOUBLE_EQ(info.hkl[1][0], 2);
        // sampleSymCheck is never set here; checking fiberCheck alone is what makes sampleSymmetry
        // 1.
        EXPECT_EQ(info.sampleSymmetry, 1); // forced by the fibre option
        // maxLoops, stopMode and tolerance are not touched here, so these values come from what
        // the dialog opened with on a fresh profile.
        EXPECT_EQ(info.maxLoops, 15);
        EXPECT_EQ(info.stopMode, 2);
        EXPECT_DOUBLE_EQ(info.tolerance, 0.01);
        EXPECT_DOUBLE_EQ(info.resolution, 2.5);
        // Engine combo index 2 maps to kArbitrary.
        EXPECT_EQ(dialog.Request().engine, calcjobs::ODFEngine::kArbitrary);
    }
    // The profile keeps text: the c edge stays "4.25", while resolution 2.5 is stored as "2.50",
    // with two decimals. The index h of the second figure (hkl[1][0] = 2) is stored under "HKL10".
    EXPECT_EQ(GetProfileString("ODFCalculation", "CrystalPar3", ""), "4.25");
    EXPECT_EQ(GetProfileString("ODFCalculation", "Resolution", ""), "2.50");
    EXPECT_EQ(GetProfileInt("ODFCalculation", "HKL10", -1), 2);
    OdfSetupDialog again;
    EXPECT_EQ(Find<QComboBox>(&again, "crystalSystemCombo")->currentIndex(), 3);
    // "2.5" typed for a returns as "2.50", because reloaded lattice edges are shown with two
    // decimals.
    EXPECT_EQ(Text(&again, "aEdit"), "2.50");
    EXPECT_EQ(Text(&again, "cEdit"), "4.25");
    EXPECT_EQ(Find<QComboBox>(&again, "pfCountCombo")->currentIndex(), 1);
    EXPECT_EQ(Text(&again, "pfFileEdit"), Sample("rolling_111.HPF"));
    // Switching to tab 1 makes the shared edits show the second figure's file and h, which proves
    // both figures were stored.
    Find<QTabBar>(&again, "pfTabs")->setCurrentIndex(1);
    EXPECT_EQ(Text(&again, "pfFileEdit"), Sample("rolling_200.HPF"));
    EXPECT_EQ(Text(&again, "hEdit"), "2");
    EXPECT_EQ(Text(&again, "odfFileEdit"), Path("out.HODF"));
    EXPECT_EQ(Text(&again, "resolutionEdit"), "2.50");
    EXPECT_TRUE(Find<QCheckBox>(&again, "normaliseCheck")->isChecked());
    // The sample symmetry that the fibre option forced is stored, so on reload the sample symmetry
    // box is checked.
    EXPECT_TRUE(Find<QCheckBox>(&again, "sampleSymCheck")->isChecked());
    EXPECT_EQ(Find<QComboBox>(&again, "engineCombo")->currentIndex(), 2);
}

// Two figures of four-line rings, one after another (the layout of
// several figures in one file), uniform values.
void WriteTwoFigureRingFile(const QString& path) {
    // Binary mode writes each "\r\n" as given, so the file has the same line ends on every
    // platform.
    std::ofstream out(path.toStdString(), std::ios::binary);
    for (const char* hkl : {"(111)", "(200)"}) {
        out << "figure " << hkl << "\r\n" << hkl << "  5.0 90.0  5.0360.0 1 1 2-1 3  100    2\r\n";
        // Each figure has 19 × 4 = 76 data lines of 18 values, so each four-line ring holds 72
        // values, all 100.
        for (int line = 0; line < 19 * 4; ++line) {
            out << ' ';
            for (int f = 0; f < 18; ++f)
                out << " 100";
            out << "\r\n";
        }
        // A blank line ends each figure before the next title line.
        out << "\r\n";
    }
}

// A file of several pole figures offers its figures; the one chosen goes
// to the job as "FILE#N" and comes back from the profile.
TEST_F(QueltaDialogTest, ODFSetupPicksAFigureOfAMultiFigureFile) {
    const QString file = Path("two.epf");
    WriteTwoFigureRingFile(file);
    {
        OdfSetupDialog dialog;
        SetCombo(&dialog, "pfCountCombo", 0);
        // With a single-figure sample file the figure combo is disabled, and that is checked
        // before the switch.
        SetPoleFigure(&dialog, 0, Sample("rolling_111.HPF"), 1, 1, 1);
        auto* figure = Find<QComboBox>(&dialog, "pfFigureCombo");
        EXPECT_FALSE(figure->isEnabled());
        // Changing the file to the two-figure file fills the combo with its two figures and
        // enables it.
        SetPoleFigure(&dialog, 0, file, 2, 0, 0);
        ASSERT_EQ(figure->count(), 2);
        EXPECT_TRUE(figure->isEnabled());
        // The numbering is one-based: combo index 1 goes to the job as "#2".
        figure->setCurrentIndex(1);
        SetText(&dialog, "odfFileEdit", Path("out.HODF"));
        Click(&dialog, "okButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
        EXPECT_EQ(QString(dialog.Request().info.pfNames[0]), file + "#2");
    }
    OdfSetupDialog again;
    // The file edit shows the bare path without "#2", while the figure combo gets index 1 back
    // from the profile.
    EXPECT_EQ(Text(&again, "pfFileEdit"), file);
    EXPECT_EQ(Find<QComboBox>(&again, "pfFigureCombo")->currentIndex(), 1);
}

TEST_F(QueltaDialogTest, RecalcDialogsRestoreTheirInputs) {
    const QString odf = Sample("rolling_model.HODF");
    {
        PFDialog dialog;
        SetText(&dialog, "odfFileEdit", odf);
        SetText(&dialog, "hEdit", "2");
        SetText(&dialog, "kEdit", "2");
        SetText(&dialog, "lEdit", "0");
        SetText(&dialog, "pfFileEdit", Path("p.HPF"));
        Click(&dialog, "calculateButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
        // The resolution of 5.0 is not typed anywhere; it is read from the chosen ODF into
        // odfInfo.
        EXPECT_DOUBLE_EQ(dialog.Params().odfInfo.resolution, 5.0);
    }
    {
        PFDialog dialog;
        EXPECT_EQ(Text(&dialog, "odfFileEdit"), odf);
        // The info label is filled when the dialog opens, from the ODF path it restored, and it
        // starts with the crystal system read from that file.
        EXPECT_TRUE(Find<QLabel>(&dialog, "odfInfoText")->text().startsWith("ODF Info.: Cubic"));
        // Joining the three edits checks h, k and l at once: "2", "2" and "0" give "220".
        EXPECT_EQ(Text(&dialog, "hEdit") + Text(&dialog, "kEdit") + Text(&dialog, "lEdit"), "220");
        EXPECT_EQ(Text(&dialog, "pfFileEdit"), Path("p.HPF"));
    }
    {
        IPFDialog dialog;
        // A fresh profile gives 0 for both angles.
        EXPECT_EQ(Text(&dialog, "alphaEdit") + Text(&dialog, "betaEdit"), "00");
        SetText(&dialog, "alphaEdit", "90");
        SetText(&dialog, "betaEdit", "45");
        SetText(&dialog, "ipfFileEdit", Path("i.HIPF"));
        Click(&dialog, "calculateButton");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
    }
    IPFDialog dialog;
    EXPECT_EQ(Text(&dialog, "alphaEdit"), "90");
    EXPECT_EQ(Text(&dialog, "betaEdit"), "45");
    EXPECT_EQ(Text(&dialog, "ipfFileEdit"), Path("i.HIPF"));
}

// The lattice each crystal system shows; "current" is what the dialog
// opened with, not what was typed meanwhile.
TEST_F(QueltaDialogTest, CrystalSystemRule) {
    // The profile is written before the dialog is built, because the dialog reads its lattice
    // values when it opens. Slot 4 holds beta, as the rows below show.
    platform::WriteProfile(kCrystalPar[0], "2");
    platform::WriteProfile(kCrystalPar[1], "3");
    platform::WriteProfile(kCrystalPar[2], "4");
    platform::WriteProfile(kCrystalPar[4], "100");
    platform::WriteProfile(kCrystalType, 3);
    OdfSetupDialog dialog;
    const auto lattice = [&] {
        QStringList values;
        for (const char* name : {"aEdit", "bEdit", "cEdit", "alphaEdit", "betaEdit", "gammaEdit"})
            values << Text(&dialog, name);
        return values.join(' ');
    };
    // Edges come from the profile with two decimals, while the fixed angles show a plain 90.
    EXPECT_EQ(lattice(), "2.00 3.00 4.00 90 90 90");
    // The typed 7 never shows again: each row below that shows stored edges shows 2.00, the value
    // the dialog opened with.
    SetText(&dialog, "aEdit", "7");
    // Each row pairs a combo index with the six values shown. Row 1 keeps the stored c of 4.00
    // with gamma 120. Row 4 keeps the stored beta of 100.00. Row 5 copies that beta into all three
    // angles and sets each edge to 1. Row 6 shows every value from the profile, with angles given
    // two decimals.
    const std::pair<int, QString> rows[] = {
        {0, "1 1 1 90 90 90"},
        {1, "1 1 4.00 90 90 120"},
        {2, "1 1 4.00 90 90 90"},
        {3, "2.00 3.00 4.00 90 90 90"},
        {4, "2.00 3.00 4.00 90 100.00 90"},
        {5, "1 1 1 100.00 100.00 100.00"},
        {6, "2.00 3.00 4.00 90.00 100.00 90.00"},
    };
    for (const auto& [crystal, expected] : rows) {
        SetCombo(&dialog, "crystalSystemCombo", crystal);
        EXPECT_EQ(lattice(), expected) << crystal;
    }
    // In system 5 the three angles are tied, so typing 60 into beta changes alpha and gamma too,
    // and the edges stay fixed, so aEdit is disabled.
    SetCombo(&dialog, "crystalSystemCombo", 5);
    SetText(&dialog, "betaEdit", "60");
    EXPECT_EQ(lattice(), "1 1 1 60 60 60");
    EXPECT_FALSE(Find<QLineEdit>(&dialog, "aEdit")->isEnabled());
    // Fibre texture implies sample symmetry; clearing it leaves that alone.
    auto* fiber = Find<QCheckBox>(&dialog, "fiberCheck");
    auto* sample = Find<QCheckBox>(&dialog, "sampleSymCheck");
    // The link goes one way only: checking the fibre box checks sample symmetry, and unchecking it
    // leaves sample symmetry checked.
    fiber->setChecked(true);
    EXPECT_TRUE(sample->isChecked());
    fiber->setChecked(false);
    EXPECT_TRUE(sample->isChecked());
}

// Two reflections of a .cor file become two pole figure files and the
// pole figures of the calculation.
TEST_F(QueltaDialogTest, SiemensImportFeedsTheCalculation) {
    // The text is one header line, then for each reflection a title line and 17 blocks for CHI 0
    // to 80 in steps of 5. Each block is a PHI-circle line, a line to skip, and 72 values of 100 +
    // CHI, eight per line (9 lines).
    std::string text = "Siemens measurement\n";
    for (const char* hkl : {"111", "1-10"}) {
        text += std::string("    Intensity values for ") + hkl + " reflection\n";
        for (int chi = 0; chi <= 80; chi += 5) {
            char line[64];
            // %4d pads CHI to four characters, as in "CHI=   5".
            std::snprintf(line, sizeof line, "    PHI-circle at CHI=%4d\n", chi);
            text += line;
            text += "    skipped\n";
            for (int n = 0; n < 72; ++n)
                text += std::to_string(100 + chi) + (n % 8 == 7 ? "\n" : " ");
        }
    }
    const QString cor = Path("scan.cor");
    // The temporary stream is flushed and closed at the end of this statement, before Import reads
    // the file.
    std::ofstream(cor.toStdString()) << text;
    OdfSiemensDialog dialog;
    // Import is called directly, so no file dialog is shown.
    dialog.Import(cor);
    EXPECT_TRUE(messages_.empty()) << LastMessage();
    // Each reflection is written beside the .cor file, named as its base name plus the
    // reflection's indices: "scan" + "111" + ".HPF".
    EXPECT_TRUE(QFile::exists(Path("scan111.HPF")));
    EXPECT_TRUE(QFile::exists(Path("scan1-10.HPF")));
    // "1-10" is read as three indices with a negative middle one, and shown as "{1 -1 0}".
    EXPECT_TRUE(Find<QLabel>(&dialog, "importedText")->text().contains("{1 -1 0}"));
    SetText(&dialog, "odfFileEdit", Path("s.HODF"));
    Click(&dialog, "okButton");
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage();
    EXPECT_EQ(dialog.Request().info.nPF, 2);
    EXPECT_DOUBLE_EQ(dialog.Request().info.hkl[1][1], -1);
    // The import writes the figure count and names under the keys the ODF setup reads, so the
    // second name is the "1-10" file.
    EXPECT_EQ(platform::ReadProfile(kNumberOfPF), 2);
    EXPECT_EQ(QString::fromStdString(platform::ReadProfile(kPFName[1])), Path("scan1-10.HPF"));
}

TEST_F(QueltaDialogTest, SiemensOutputNameRule) {
    // Each pair maps an input to the expected output. Extension "tod" in any case becomes "TODF".
    // "odf.a.b" loses only its last part, but "odf.tod.bak" becomes "odf.TODF". ".HODF" is kept,
    // and a dot in a folder name is not taken for an extension.
    const std::pair<QString, QString> rows[] = {
        {"/d/odf.tod", "/d/odf.TODF"}, {"/d/odf.ToD", "/d/odf.TODF"},
        {"/d/odf.a.b", "/d/odf.a"},    {"/d/odf.HODF", "/d/odf.HODF"},
        {"/d.v1/odf", "/d.v1/odf"},    {"/d/odf.tod.bak", "/d/odf.TODF"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(AdjustSiemensODFName(in), out) << in.toStdString();
}

TEST_F(QueltaDialogTest, InputFormatDialogStoresTheChoice) {
    InputFormatDialog dialog;
    // On a fresh profile the pole figure files option is checked.
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "poleFigureFilesRadio")->isChecked());
    Find<QRadioButton>(&dialog, "siemensFilesRadio")->setChecked(true);
    Click(&dialog, "okButton");
    // OK stores the Siemens choice as 1, and a new dialog opens with it.
    EXPECT_EQ(platform::ReadProfile(kInputDataFormat), 1);
    InputFormatDialog again;
    EXPECT_TRUE(Find<QRadioButton>(&again, "siemensFilesRadio")->isChecked());
}

TEST_F(QueltaDialogTest, LoadViewerDialogChoices) {
    {
        // With false, the add-to-document option is disabled and a new document is preselected.
        LoadViewerDialog dialog(false);
        EXPECT_FALSE(Find<QRadioButton>(&dialog, "addToDocumentRadio")->isEnabled());
        EXPECT_TRUE(Find<QRadioButton>(&dialog, "newDocumentRadio")->isChecked());
        EXPECT_EQ(Find<QLabel>(&dialog, "finishedText")->text(),
                  "Calculation finished successfully");
        // Rejecting gives No even though the new-document radio is checked.
        dialog.reject();
        EXPECT_EQ(dialog.Choice(), LoadViewerChoice::No);
    }
    const std::pair<const char*, LoadViewerChoice> rows[] = {
        {"newDocumentRadio", LoadViewerChoice::NewDocument},
        {"addToDocumentRadio", LoadViewerChoice::AddToDocument},
        {"noThanksRadio", LoadViewerChoice::No}};
    // With true, each radio in turn maps to its own choice on OK.
    for (const auto& [radio, choice] : rows) {
        LoadViewerDialog dialog(true);
        Find<QRadioButton>(&dialog, radio)->setChecked(true);
        Click(&dialog, "okButton");
        EXPECT_EQ(dialog.Choice(), choice) << radio;
    }
}

TEST_F(QueltaDialogTest, HelpDialogFindsFilesWithoutRegardToCase) {
    // The folder ends in a slash because the names are appended to it directly, both in the lookup
    // and in the expected message.
    const QString folder = dir_.path() + "/";
    // When no file matches, the viewer's text is the message with the full path that was looked
    // for.
    CHelpDlg missing("ODFCalculationHelp.rtf", nullptr, folder);
    EXPECT_EQ(missing.PlainText(), "Can not find help file: " + folder + "ODFCalculationHelp.rtf");
    // The file's name differs in case from the one requested, so it is found only by a match that
    // ignores case. FindHelpFile returns the name as it is on disk.
    QFile file(folder + "odfcalculationhelp.RTF");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal RTF file: the plain text must keep the words and drop control words such as
    // "rtf1".
    file.write("{\\rtf1\\ansi {\\b Bold} plain\\par}");
    file.close();
    EXPECT_EQ(FindHelpFile(folder, "ODFCalculationHelp.rtf"), folder + "odfcalculationhelp.RTF");
    CHelpDlg found("ODFCalculationHelp.rtf", nullptr, folder);
    EXPECT_TRUE(found.PlainText().contains("Bold plain")) << found.PlainText().toStdString();
    EXPECT_FALSE(found.PlainText().contains("rtf1"));
}

// Every help file of the program reads as rich text with its sections.
TEST_F(QueltaDialogTest, HelpFilesRead) {
    for (const char* name :
         {"ODFCalculationHelp.rtf", "ODFCalculationHelp1.rtf", "PFCalculationHelp.rtf",
          "IPFCalculationHelp.rtf", "GBCDCalculationHelp.rtf", "GBCDAOCalculationHelp.rtf",
          "GBCDFiberCalculationHelp.rtf", "GBCDInODFHelp.rtf", "CoefCalculationHelp.rtf",
          "ElasticCalculationHelp.rtf", "MagCalculationHelp.rtf", "OIM2ODF.rtf"}) {
        // Each file is read from the source help folder. Finding it, having no "\par" left over
        // and containing an "example" section together show it was parsed as rich text.
        CHelpDlg help(name, nullptr, QUELTA_HELP_SOURCE_DIR);
        const QString text = help.PlainText();
        EXPECT_FALSE(text.startsWith("Can not find help file")) << name;
        EXPECT_FALSE(text.contains("\\par")) << name;
        EXPECT_TRUE(text.contains("example", Qt::CaseInsensitive)) << name;
        // The copy beside the program (in the build tree as installed) is
        // the one the program shows.
        CHelpDlg installed(name);
        EXPECT_EQ(installed.PlainText(), text) << name;
    }
}

} // namespace
} // namespace quelta
