/*
 * Drives each plot's format dialog headlessly. A test first queues an interaction with WhenShown
 * and then calls OnFormat, which opens the modal dialog. The queued callback finds widgets by
 * object name, changes them and clicks Preview, OK or Cancel, and the test then checks the record.
 * QtEnvironment creates the QApplication and installs the dialogs once, before any test runs. The
 * tests cover a preview followed by cancel restoring the record, refusals reported through the
 * message sink, the inverted GBCD value flag, volume-fraction modes with text export, and
 * confirmed line deletion.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include "platform/message_sink.h"
#include "plotkit/plotkit.h"
#include "plotkit_dialogs/plotkit_dialogs.h"

namespace {

// Registered as a global environment, so SetUp runs once before all tests and TearDown runs once
// after them.
class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "plotkit_dialog_tests";
        static char* argv[] = {name, nullptr};
        // Headless whatever the environment says.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // An existing application is reused and app_ stays empty, so TearDown destroys only an
        // application made here.
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc, argv);
        // As a GUI program does at start-up: OnFormat opens these dialogs.
        plotkit::InstallFormatDialogs();
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
// The static exists so registration happens during static initialisation, ahead of the test run.
// gtest owns the environment from then on.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Runs `interact` on the modal dialog once it is shown.
void WhenShown(std::function<void(QWidget*)> interact) {
    // A zero-delay timer fires once an event loop runs, which here is the modal loop started by
    // OnFormat, so the dialog is already the active modal widget. The call must come before
    // OnFormat, because OnFormat does not return until the dialog closes.
    QTimer::singleShot(0, [interact] {
        QWidget* dialog = QApplication::activeModalWidget();
        // ASSERT_NE inside a void lambda returns only from the lambda, so interact is skipped.
        ASSERT_NE(dialog, nullptr);
        interact(dialog);
    });
}

template <class T> T* Find(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(name);
    // EXPECT rather than ASSERT, so the template can still return a value. A missing name is
    // reported and nullptr is returned.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(FormatDialogs, PoleFigurePreviewChangesTheRecordAndCancelRestoresIt) {
    CPFStructure pf("steel(111).pf");
    int previews = 0;
    plotkit::SetPreviewHandler([&] { ++previews; });
    double previewed = 0;
    WhenShown([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Pole Figure Format");
        Find<QSlider>(d, "radiusSlider")->setValue(10);
        Find<QLineEdit>(d, "level9Edit")->setText("abc");
        Find<QAbstractButton>(d, "previewButton")->click();
        // Preview has already written the slider into the record: slider position 10 is read as
        // radius 20.
        previewed = pf.GetInfo().radius;
        EXPECT_EQ(pf.GetInfo().levels[9], 0.0); // non-numeric text reads as 0
        Find<QAbstractButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(pf.OnFormat(), 0);
    EXPECT_EQ(previewed, 20.0);
    EXPECT_EQ(previews, 1);
    // Cancel puts back the radius the record held before the dialog opened (40), even though a
    // preview had changed it.
    EXPECT_EQ(pf.GetInfo().radius, 40.0);

    WhenShown([&](QWidget* d) {
        Find<QSlider>(d, "contourWidthSlider")->setValue(7);
        Find<QComboBox>(d, "fontSizeCombo")->setCurrentText("20");
        Find<QLineEdit>(d, "indexTextEdit")->setText("{200}");
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(pf.OnFormat(), 1);
    // Slider position 7 is stored as 0.7, which is 0.1 per position.
    EXPECT_NEAR(pf.GetInfo().contourWidth, 0.7, 1e-12);
    EXPECT_EQ(pf.GetInfo().fontSize, 20);
    EXPECT_STREQ(pf.GetInfo().indexText, "{200}");
    plotkit::SetPreviewHandler(nullptr);
}

TEST(FormatDialogs, OdfSectionsCannotAllBeRemovedAndRangesStayOrdered) {
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    CODFStructure odf(0, lattice);
    std::vector<std::string> messages;
    platform::ScopedMessageHandler sink([&](const std::string& t) { messages.push_back(t); });
    WhenShown([&](QWidget* d) {
        auto* existing = Find<QListWidget>(d, "existingList");
        existing->selectAll();
        Find<QAbstractButton>(d, "removeSectionButton")->click();
        // Removing every section is refused with the message checked below, and the list keeps all
        // 10 entries. Removing only the first entry then leaves 9.
        EXPECT_EQ(existing->count(), 10);
        existing->clearSelection();
        existing->item(0)->setSelected(true);
        Find<QAbstractButton>(d, "removeSectionButton")->click();
        EXPECT_EQ(existing->count(), 9);
        Find<QComboBox>(d, "hFromCombo")->setCurrentIndex(30);
        // From index 30 with To index 4 is a reversed range. After OK, the record must still have
        // hTo above hFrom.
        Find<QComboBox>(d, "hToCombo")->setCurrentIndex(4);
        Find<QAbstractButton>(d, "okButton")->click();
    });
    EXPECT_EQ(odf.OnFormat(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Can not remove all sections"});
    const ODFInfo info = odf.GetInfo();
    // Section 0 was removed, so it is hidden, and section 2 stays shown.
    EXPECT_EQ(info.sectionShown[0], 0);
    EXPECT_EQ(info.sectionShown[2], 1);
    EXPECT_GT(info.hTo, info.hFrom);
}

// "Show value at the top of bar" shows the inverse of the record's hide
// flag and writes it back inverted.
TEST(FormatDialogs, GbcdValueCheckBoxKeepsTheHideFlagInverted) {
    CGBCDStructure gbcd(1, "Cubic");
    // The record is not reset between passes, so the second pass starts from the flag written by
    // the first. This checks the box's initial state against both flag values.
    for (bool show : {false, true}) {
        WhenShown([&](QWidget* d) {
            auto* box = Find<QAbstractButton>(d, "showValuesCheck");
            EXPECT_EQ(box->text(), "Show value at the top of bar");
            EXPECT_EQ(box->isChecked(), gbcd.GetInfo().hideValues == 0);
            box->setChecked(show);
            Find<QAbstractButton>(d, "okButton")->click();
        });
        EXPECT_EQ(gbcd.OnFormat(), 1);
        EXPECT_EQ(gbcd.GetInfo().hideValues, show ? 0 : 1);
    }
}

TEST(FormatDialogs, LegendCancelKeepsTheLevels) {
    const double levels[10] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
    CLegendMap legend(1, 2, levels, 0.5);
    WhenShown([&](QWidget* d) {
        Find<QLineEdit>(d, "level5Edit")->setText("9.5");
        Find<QComboBox>(d, "styleChoice")->setCurrentIndex(3);
        Find<QAbstractButton>(d, "previewButton")->click();
        // Preview writes the edits into the record, and Cancel must then restore level 1.0 and
        // style 0.
        EXPECT_EQ(legend.GetInfo().levels[5], 9.5);
        EXPECT_EQ(legend.GetInfo().style, 3);
        Find<QAbstractButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(legend.OnFormat(), 0);
    EXPECT_EQ(legend.GetInfo().levels[5], 1.0);
    EXPECT_EQ(legend.GetInfo().style, 0);
}

TEST(FormatDialogs, VolumeFractionModesAndTextExport) {
    using Odf = double[73][37][73];
    // One flat block of doubles is viewed as a 73x37x73 array. Rows i ≤ 18 hold 2 and the rest
    // hold 0.5.
    std::unique_ptr<Odf> odf(reinterpret_cast<Odf*>(new double[73 * 37 * 73]));
    for (int k = 0; k < 73; ++k)
        for (int i = 0; i < 37; ++i)
            for (int j = 0; j < 73; ++j)
                (*odf)[k][i][j] = i <= 18 ? 2.0 : 0.5;
    plotkit::VolumeFractionDialog v(*odf);
    // Rows 0..18 hold 2: their volume share is (1 - cos 92.5 deg) / 2, the
    // last row reaching half a step past 90 degrees.
    const double w = 1.0 - std::cos(92.5 * std::numbers::pi / 180.0);
    // Whole space, no threshold: the mean of the ODF.
    EXPECT_NEAR(v.Calculate(), 2.0 * w / 2 + 0.5 * (2.0 - w) / 2, 1e-8);
    // Intensity above 1 over the whole space: only the rows holding 2.
    v.findChild<QComboBox*>("modeCombo")->setCurrentIndex(1);
    v.findChild<QLineEdit*>("thresholdEdit")->setText("1");
    // With threshold 1, only the rows holding 2 count, giving 2 · w/2 = w ≈ 1.0436, the figure the
    // result label starts with. The whole-space mean above is 2·0.5218 + 0.5·0.4782 ≈ 1.283.
    EXPECT_NEAR(v.Calculate(), w, 1e-8);
    EXPECT_TRUE(
        v.findChild<QLabel*>("resultLabel")
            ->text()
            .startsWith(
                "The volume fraction of the orientations within the selected range is: 1.0436"));

    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    ODFInfo info;
    plotkit::DefaultODFInfo(info, 0, lattice);
    plotkit::SaveODFTextDialog t(*odf, info);
    QTemporaryDir dir;
    const std::string good = dir.filePath("odf.TXT").toStdString();
    // Save returns 1 on success. On failure it returns 0 and posts the message checked below.
    EXPECT_EQ(t.Save(good), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(good)));
    std::vector<std::string> messages;
    platform::ScopedMessageHandler sink([&](const std::string& m) { messages.push_back(m); });
    // A path under a missing directory cannot be opened, so Save gives 0 and the message.
    EXPECT_EQ(t.Save(dir.filePath("no/such/dir/odf.TXT").toStdString()), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Can not save text ODF file");
}

TEST(FormatDialogs, DeletingALineAsksFirstAndCancelBringsItBack) {
    CScanLine chart;
    double v[3][73];
    const char* names[3] = {"rd", "td", "nd"};
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 73; ++j)
            v[k][j] = k + 1.0;
        // Every value of a line equals its index plus one, so rd, td and nd hold 1, 2 and 3.
        ASSERT_EQ(chart.AddData(v[k], 90, 1, names[k]), 1);
    }
    // Deletes the line shown at `index`, answering the confirmation with `answer`.
    auto deleteLine = [](QWidget* d, int index, QMessageBox::StandardButton answer,
                         QString* asked) {
        Find<QComboBox>(d, "lineSelector")->setCurrentIndex(index);
        // The confirmation box is modal too, so the click below does not return until it is
        // answered. Its answer is therefore queued first on a zero-delay timer that finds the box
        // as the active modal widget.
        QTimer::singleShot(0, [answer, asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            *asked = box->text();
            box->button(answer)->click();
        });
        Find<QAbstractButton>(d, "deleteLineButton")->click();
    };

    QString asked;
    int shownAfterNo = 0, shownAfterYes = 0;
    WhenShown([&](QWidget* d) {
        deleteLine(d, 1, QMessageBox::No, &asked);
        shownAfterNo = Find<QComboBox>(d, "lineSelector")->count();
        deleteLine(d, 1, QMessageBox::Yes, &asked);
        shownAfterYes = Find<QComboBox>(d, "lineSelector")->count();
        Find<QAbstractButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(chart.OnFormat(), 0);
    EXPECT_EQ(asked, "Delete line 2");
    EXPECT_EQ(shownAfterNo, 3);
    // Answering No keeps all three entries, and Yes removes the selected one from the selector.
    // Cancel must then bring all three back, with td again at index 1.
    EXPECT_EQ(shownAfterYes, 2);
    double got[10][73];
    int count = 0;
    chart.GetData(got, count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(chart.GetInfo().names[1], "td");
    EXPECT_EQ(got[1][0], 2.0);

    WhenShown([&](QWidget* d) {
        deleteLine(d, 0, QMessageBox::Yes, &asked);
        Find<QAbstractButton>(d, "okButton")->click();
    });
    // After OK, the deletion of rd stays: td and nd move down one place, and the maximum is 3, the
    // largest value left.
    EXPECT_EQ(chart.OnFormat(), 1);
    chart.GetData(got, count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(chart.GetInfo().names[0], "td");
    EXPECT_STREQ(chart.GetInfo().names[1], "nd");
    EXPECT_EQ(got[0][0], 2.0);
    EXPECT_EQ(got[1][72], 3.0);
    EXPECT_EQ(chart.GetInfo().maximum, 3.0);
}

} // namespace
