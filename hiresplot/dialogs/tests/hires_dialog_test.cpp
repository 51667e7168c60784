/*
 * Drives the hires plot option dialogs through their real widgets in an offscreen Qt application.
 * Each test arms WhenShown with a zero-delay timer before calling the method that opens a modal
 * dialog. The timer fires inside that dialog's event loop, finds widgets by object name, edits
 * them and clicks a button, and the test then checks the returned value and the display object's
 * state. AnswerBox answers a nested message box the same way, and RecordedMessages captures text
 * sent through the platform message sink.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "hiresplot_dialogs/intensity_line_dialog.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"
#include "plotkit/scan_line.h"
#include "plotkit_dialogs/format_dialogs.h"
#include <QRadioButton>

namespace {

class QtEnvironment : public testing::Environment {
  public:
    // argc and argv are static because QApplication keeps references to them for its whole life.
    // The offscreen platform is chosen only when none is set, and an existing application is
    // reused.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "hiresplot_dialog_tests";
        static char* argv[] = {name, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc, argv);
        // Both dialog sets are installed so that OnFormat and the page functions open the dialogs
        // under test.
        plotkit::InstallFormatDialogs();
        InstallHiresplotDialogs();
    }
    // Destroys the application only if this environment created it.
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
// Registered during static initialisation so gtest runs SetUp before any test; gtest takes
// ownership of the environment.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Runs `interact` on the modal dialog once it is shown; a picture of each
// tab goes to $HIRES_DIALOG_SHOTS when that names a folder.
void WhenShown(std::function<void(QWidget*)> interact) {
    // A zero timer fires only once an event loop runs, which here is the modal dialog's exec, so
    // this must be called before the call that opens the dialog. A failing ASSERT leaves only the
    // lambda, not the test.
    QTimer::singleShot(0, [interact] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        const QString shots = qEnvironmentVariable("HIRES_DIALOG_SHOTS");
        if (!shots.isEmpty()) {
            auto* tabs = dialog->findChild<QTabWidget*>("tabs");
            for (int t = 0; tabs && t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                dialog->adjustSize();
                // Each tab is saved as objectName_tab.png, and tab 0 is restored afterwards so
                // that interact starts from the first tab.
                dialog->grab().save(
                    QDir(shots).filePath(dialog->objectName() + "_" + QString::number(t) + ".png"));
            }
            if (tabs)
                tabs->setCurrentIndex(0);
            else
                dialog->grab().save(QDir(shots).filePath(dialog->objectName() + ".png"));
        }
        interact(dialog);
    });
}

// Records a failure naming the missing widget but still returns the pointer to the caller.
template <class T> T* Find(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Answers the next message box with `button` and records its text.
void AnswerBox(QMessageBox::StandardButton button, QString* text) {
    // Must be armed before the click that opens the box; the timer fires inside the box's own
    // loop, and clicking the button closes the box.
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *text = box->text();
        box->button(button)->click();
    });
}

struct RecordedMessages {
    std::vector<std::string> texts;
    // Routes platform messages into texts for this object's lifetime. The destructor removes the
    // handler, so the object must outlive every message the test expects.
    RecordedMessages() {
        platform::SetMessageHandler([this](const std::string& t) { texts.push_back(t); });
    }
    ~RecordedMessages() { platform::SetMessageHandler(nullptr); }
};

// Fills a full pole figure grid with 1 + 3·cos(alpha in degrees), constant along beta. Row 0 gives
// 4, the maximum the tests expect in captions and info labels.
orimath::Grid2<double> PoleGrid(double res) {
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    orimath::Grid2<double> g(orimath::Extent2{nA, nB});
    for (int i = 0; i < nA; ++i)
        for (int j = 0; j < nB; ++j)
            g[i][j] = 1 + 3 * std::cos(i * res * 0.0174533);
    return g;
}

// Preview writes the dialog values into the record, and Cancel must restore it; a second run with
// OK keeps its change.
TEST(HiresDialogs, PoleFigurePreviewEditsTheRecordAndCancelRestoresIt) {
    CHPFDisplay pf("steel(111).HPF");
    auto g = PoleGrid(2.5);
    ASSERT_EQ(pf.SetData(2.5, g.Tree()), 1);
    const HPFInfo before = pf.GetInfo();
    HPFInfo previewed{};
    WhenShown([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Pole Figure Options");
        // The radius is twice the slider value: 10 gives 20 here, and 30 gives 60 below.
        Find<QSlider>(d, "radiusSlider")->setValue(10);
        Find<QComboBox>(d, "legendPlaceCombo")->setCurrentIndex(hiresplot::kLegendBottomLeft);
        Find<QLineEdit>(d, "colour9Edit")->setText("#102030");
        Find<QComboBox>(d, "levelCountCombo")->setCurrentIndex(2); // 3 levels
        EXPECT_EQ(Find<QLabel>(d, "levelsCaption")->text(),
                  "Contour Line Colors and Levels: (max = 4.0");
        Find<QAbstractButton>(d, "previewButton")->click();
        previewed = pf.GetInfo();
        Find<QAbstractButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(pf.OnFormat(), 0);
    EXPECT_EQ(previewed.radius, 20.0);
    EXPECT_EQ(previewed.legendPlace, hiresplot::kLegendBottomLeft);
    EXPECT_EQ(previewed.colours[9], RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(previewed.count, 3);
    const HPFInfo after = pf.GetInfo();
    // memcmp compares the whole record, so any field that preview touched and cancel missed fails
    // here.
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);

    WhenShown([&](QWidget* d) {
        Find<QSlider>(d, "radiusSlider")->setValue(30);
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(pf.OnFormat(), 1);
    EXPECT_EQ(pf.GetInfo().radius, 60.0);
}

// The information page shows the constructor's angles, the resolution and the grid's maximum of 4.
// In the options dialog, form combo index 0 selects the complete form.
TEST(HiresDialogs, InversePoleFigureInformationPage) {
    const double dirs[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CHIPFDisplay ipf(2.5, 0, 35, 90, dirs);
    auto g = PoleGrid(2.5);
    ASSERT_EQ(ipf.SetData(g.Tree()), 1);
    WhenShown([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Iverse PF Information");
        EXPECT_EQ(Find<QLabel>(d, "typeInfo")->text(), "Inverse PF Type: (35, 90)");
        EXPECT_EQ(Find<QLabel>(d, "resolutionInfo")->text(), "Resolution: 2.50");
        EXPECT_EQ(Find<QLabel>(d, "maximumInfo")->text(), "Maximum: 4.00");
        EXPECT_TRUE(Find<QLabel>(d, "crystalInfo")->text().startsWith("Crystal type: Cubic"));
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(hiresplot::HIPFPageDialog(ipf, hiresplot::HiresPage::Info), 1);
    WhenShown([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Inverse Pole Figure Options");
        Find<QComboBox>(d, "formCombo")->setCurrentIndex(0);
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(ipf.OnFormat(), 1);
    EXPECT_EQ(ipf.DrawnForm(), CHIPFDisplay::Form::Complete);
}

// Builds a crystal type 0 ODF at 5 degree resolution, all 1.0 except one cell of 7.0 so the level
// maximum is 7.0, then removes every section not listed.
CHODFDisplay OdfWithSections(std::vector<int> numbers) {
    RawHODFInfo info{};
    info.crystalType = 0;
    info.resolution = 5;
    info.sampleSymmetry = 1;
    int n1 = 0, n = 0, n2 = 0;
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5, 1);
    orimath::Grid3<double> odf(orimath::Extent3{n1, n, n2}, 1.0);
    odf[3][4][5] = 7.0;
    CHODFDisplay d;
    EXPECT_EQ(d.SetData2(odf.Tree(), kSectionPhi2, 0, info), 1);
    for (int k : d.SectionNumbers())
        if (std::find(numbers.begin(), numbers.end(), k) == numbers.end())
            d.RemoveSection(k);
    return d;
}

// Selecting all and removing is refused with one message, and the list stays at three. Removing
// the middle item (section 3) and previewing applies {0, 6} to the object, and Cancel brings back
// {0, 3, 6}. The OK run removes section 0.
TEST(HiresDialogs, OdfSectionListRefusesRemovingAllAndCancelRestoresSections) {
    CHODFDisplay odf = OdfWithSections({0, 3, 6});
    ASSERT_EQ(odf.SectionNumbers(), (std::vector<int>{0, 3, 6}));
    RecordedMessages messages;
    WhenShown([&](QWidget* d) {
        auto* existing = Find<QListWidget>(d, "existingList");
        EXPECT_EQ(existing->count(), 3);
        existing->selectAll();
        Find<QAbstractButton>(d, "removeSectionButton")->click();
        EXPECT_EQ(existing->count(), 3);
        existing->clearSelection();
        existing->item(1)->setSelected(true);
        Find<QAbstractButton>(d, "removeSectionButton")->click();
        EXPECT_EQ(existing->count(), 2);
        Find<QAbstractButton>(d, "previewButton")->click();
        EXPECT_EQ(odf.SectionNumbers(), (std::vector<int>{0, 6}));
        Find<QAbstractButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(odf.OnFormat(), 0);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Can not remove all sections."}));
    EXPECT_EQ(odf.SectionNumbers(), (std::vector<int>{0, 3, 6}));

    WhenShown([&](QWidget* d) {
        EXPECT_EQ(Find<QLabel>(d, "levelsCaption")->text(),
                  "Contour Colors and Levels: (max. = 7.0)");
        auto* existing = Find<QListWidget>(d, "existingList");
        existing->item(0)->setSelected(true);
        Find<QAbstractButton>(d, "removeSectionButton")->click();
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(odf.OnFormat(), 1);
    EXPECT_EQ(odf.SectionNumbers(), (std::vector<int>{3, 6}));
}

// Two datasets are added. Answering No keeps both, Yes removes dataset 2, and removing the only
// one left is refused with a message. Cancel restores both datasets; the OK run then edits dataset
// 2 and the y range.
TEST(HiresDialogs, ChartDatasetRemovalAsksAndTheLastOneStays) {
    CHSLDisplay chart(kHSLNumbers);
    for (int k = 0; k < 2; ++k) {
        const double v[4] = {1.0 + k, 2, 3, 4};
        HSLControl c{};
        c.pointCount = 4;
        c.xStepMilli = 10000;
        ASSERT_EQ(chart.AppendLine(v, c), 1);
    }
    RecordedMessages messages;
    QString question;
    WhenShown([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Graph Options");
        Find<QComboBox>(d, "datasetCombo")->setCurrentIndex(1);
        Find<QLineEdit>(d, "datasetLegendEdit")->setText("second");
        AnswerBox(QMessageBox::No, &question);
        Find<QAbstractButton>(d, "removeDatasetButton")->click();
        EXPECT_EQ(chart.LineCount(), 2);
        AnswerBox(QMessageBox::Yes, &question);
        Find<QAbstractButton>(d, "removeDatasetButton")->click();
        EXPECT_EQ(chart.LineCount(), 1);
        Find<QAbstractButton>(d, "removeDatasetButton")->click(); // the last one
        EXPECT_EQ(chart.LineCount(), 1);
        Find<QAbstractButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(chart.OnFormat(), 0);
    EXPECT_EQ(question, "Dataset No.2 will be removed.          \n  Continue ?");
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Can not remove all datasets."}));
    EXPECT_EQ(chart.LineCount(), 2);

    WhenShown([&](QWidget* d) {
        Find<QComboBox>(d, "datasetCombo")->setCurrentIndex(1);
        Find<QLineEdit>(d, "datasetLegendEdit")->setText("second");
        Find<QComboBox>(d, "datasetMarkCombo")->setCurrentIndex(3);
        Find<QLineEdit>(d, "yToEdit")->setText("50");
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(chart.OnFormat(), 1);
    EXPECT_EQ(chart.Line(1).Legend(), "second");
    EXPECT_EQ(chart.Line(1).Control().markType, 3);
    EXPECT_EQ(chart.GetInfo().yTo, 50.0);
}

// A scan line still opens its format dialog through OnFormat, and Cancel makes that return 0.
TEST(HiresDialogs, TypeFiveStillOpensTheIntensityLineDialogForItsChart) {
    CScanLine line;
    WhenShown([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Format Scatter Line ");
        Find<QAbstractButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(line.OnFormat(), 0);
}

// OK stays disabled until a file name is typed. Origin 1 with free variable 1 maps to kHSLPfBeta,
// and the table checks the other origin and free variable pairs against Kind.
TEST(HiresDialogs, IntensityLineFileOpenGivesTheChartKind) {
    hiresplot::IntensityLineChoice choice;
    WhenShown([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Intensity Line File Open");
        // OK needs a file name
        EXPECT_FALSE(Find<QAbstractButton>(d, "okButton")->isEnabled());
        Find<QLineEdit>(d, "fileEdit")->setText("a.HPF");
        Find<QRadioButton>(d, "origin1")->setChecked(true);
        Find<QRadioButton>(d, "free1")->setChecked(true);
        Find<QLineEdit>(d, "constant1Edit")->setText("35");
        Find<QAbstractButton>(d, "okButton")->click();
    });
    ASSERT_EQ(hiresplot::IntensityLineFileDialog(nullptr, choice), 1);
    EXPECT_EQ(choice.file, "a.HPF");
    EXPECT_EQ(choice.Kind(), kHSLPfBeta);
    EXPECT_EQ(choice.constant1, 35.0);
    struct Case {
        int origin, free, kind;
    };
    for (const Case c :
         {Case{0, 0, kHSLOdfPhi}, Case{0, 1, kHSLOdfPhi1}, Case{0, 2, kHSLOdfPhi2},
          Case{1, 0, kHSLPfAlpha}, Case{2, 0, kHSLIpfAlpha}, Case{2, 2, kHSLIpfBeta}}) {
        choice.origin = c.origin;
        choice.freeVariable = c.free;
        EXPECT_EQ(choice.Kind(), c.kind) << c.origin << " " << c.free;
    }
}

// Entries the display cannot use are not taken on OK: level 9 stays 0.0, the "nan" level yields
// one message naming level 8, and a zero section width leaves the width at 35.
TEST(HiresDialogs, ValuesTheObjectCannotDrawAreNotTaken) {
    CHPFDisplay pf("a.HPF");
    RecordedMessages messages;
    WhenShown([&](QWidget* d) {
        Find<QLineEdit>(d, "level9Edit")->setText("7.5");
        Find<QLineEdit>(d, "level8Edit")->setText("nan");
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(pf.OnFormat(), 1);
    EXPECT_EQ(pf.GetInfo().levels[9], 0.0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("level 8"), std::string::npos) << messages.texts[0];

    CHODFDisplay odf = OdfWithSections({0, 9});
    WhenShown([&](QWidget* d) {
        Find<QLineEdit>(d, "sectionWidthEdit")->setText("0");
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(odf.OnFormat(), 1);
    EXPECT_EQ(odf.GetInfo().sectionWidth, 35.0);
}

} // namespace
