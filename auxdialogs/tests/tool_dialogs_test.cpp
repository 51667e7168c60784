// The tool dialogs driven through their objectNames, offscreen: presets
// and modes of the volume-fraction dialog, its worker thread and its
// refusals, and the main path of every other tool.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "auxdialogs/auxdialogs.h"
#include "auxdialogs/tool_dialogs.h"
#include "dataformats/odf.h"
#include "dataformats/polefigure.h"
#include "odfengine/model_odf.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"

namespace {

// Creates the one QApplication that every test's widgets need, before the first test runs, and
// destroys it after the last.
class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // These are static because QApplication keeps references to argc and argv, which must stay
        // valid for as long as the application lives.
        static int argc = 1;
        static char name[] = "auxdialogs_tests";
        static char* argv[] = {name, nullptr};
        // Tests run on the offscreen platform, which needs no display, unless the caller has
        // already chosen a platform.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // An existing instance is reused, and then app_ stays empty and TearDown deletes nothing.
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
// Registration happens during static initialisation, so the environment is in place before
// RUN_ALL_TESTS; gtest takes ownership of the pointer.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtEnvironment);

// A missing widget records a failure naming it, but the null pointer is still returned, and the
// helpers below dereference it without a further check.
template <class T> T* Find(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void SetText(QWidget* d, const char* name, const QString& text) {
    Find<QLineEdit>(d, name)->setText(text);
}

void Click(QWidget* d, const char* name) {
    Find<QAbstractButton>(d, name)->click();
}

QString Text(QWidget* d, const char* name) {
    return Find<QLabel>(d, name)->text();
}

// Each test gets its own directory under the build tree, emptied first so files left by an earlier
// run cannot satisfy a check.
std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::path(QUELTA_TEST_BINARY_DIR) / "auxdialogs_scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A cubic ODF file of the given resolution: uniform, or the model of the
// components (no background).
std::string WriteOdf(const std::filesystem::path& dir, const std::string& name, double res,
                     const std::vector<odfengine::ModelComponent>& components = {}) {
    // The description is cubic (crystal type 0) with a unit cell of equal edges and right angles;
    // it is the same lattice that is passed to the model.
    RawHODFInfo info{};
    info.crystalType = 0;
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    std::copy(lattice, lattice + 6, info.lattice);
    info.resolution = res;
    info.sampleSymmetry = 1;
    int n1 = 0, n = 0, n2 = 0;
    // The grid counts come from the resolution, and the grid starts at 1.0 everywhere, so a call
    // with no components writes a uniform ODF of value 1.
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, res, 1);
    orimath::Grid3<double> grid({.phi1 = n1, .Phi = n, .phi2 = n2}, 1.0);
    if (!components.empty()) {
        // The model overwrites the uniform values; the last argument 0.0 is the background that
        // the comment above excludes.
        EXPECT_TRUE(odfengine::MakeModelODF(grid.Tree(), 0, lattice, res, 1, components, 0.0));
    }
    const std::string path = (dir / name).string();
    // The save function returns 1 on success.
    EXPECT_EQ(Save_ODF_File(path.c_str(), grid.Tree(), &info, n1, n, n2), 1);
    return path;
}

// Collects every message passed to the platform sink while the object is alive, so it must be
// declared before the action under test.
struct Messages {
    std::vector<std::string> seen;
    platform::ScopedMessageHandler scope{[this](const std::string& t) { seen.push_back(t); }};
};

TEST(OriVolFraction, OpeningStatePresetsAndModes) {
    std::unique_ptr<auxdialogs::COriVolFraction> d(new auxdialogs::COriVolFraction(nullptr));
    EXPECT_EQ(d->windowTitle(), "Orientation Volume Fraction");
    EXPECT_TRUE(Find<QRadioButton>(d.get(), "idealRadio")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(d.get(), "sampleSymCheck")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(d.get(), "toleranceEdit")->text(), "15");
    EXPECT_EQ(Find<QLineEdit>(d.get(), "fibreToleranceEdit")->text(), "15");
    EXPECT_EQ(Find<QProgressBar>(d.get(), "progressBar")->maximum(), 100);
    auto* list = Find<QComboBox>(d.get(), "orientationList");
    auto* phi = Find<QLineEdit>(d.get(), "idealPhiEdit");
    // Presets: values and whether the angles may be edited.
    struct Row {
        int item;
        QString Phi;
        bool editable;
    } rows[] = {{1, "45.00", false}, {0, "0.00", false}, {2, "0.00", true}, {1, "45.00", false}};
    for (const Row& r : rows) {
        list->setCurrentIndex(r.item);
        EXPECT_EQ(phi->text(), r.Phi) << r.item;
        EXPECT_EQ(phi->isEnabled(), r.editable) << r.item;
    }
    // Fibre mode: the orientation controls go off, the fibre ones on; the
    // gamma fibre fixes 1 1 1, "Other fibers" sets 1 0 0 and frees it.
    Click(d.get(), "fibreRadio");
    // In fibre mode the preset list and the sample-symmetry box are disabled, and the default
    // gamma fibre locks the hkl fields.
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(d.get(), "sampleSymCheck")->isEnabled());
    EXPECT_TRUE(Find<QComboBox>(d.get(), "fibreList")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(d.get(), "lEdit")->text(), "1");
    EXPECT_FALSE(Find<QLineEdit>(d.get(), "hEdit")->isEnabled());
    Find<QComboBox>(d.get(), "fibreList")->setCurrentIndex(1);
    EXPECT_EQ(Find<QLineEdit>(d.get(), "lEdit")->text(), "0");
    EXPECT_TRUE(Find<QLineEdit>(d.get(), "hEdit")->isEnabled());
    // Switching back to ideal mode restores the preset list and locks hkl again.
    Click(d.get(), "idealRadio");
    EXPECT_TRUE(list->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(d.get(), "hEdit")->isEnabled());
}

// Cube (weight 1) and Goss (weight 3): a quarter and three quarters; the
// result shows with four decimals and the bar at 100.
TEST(OriVolFraction, CalculatesOnTheWorker) {
    const auto dir = Scratch("orivf");
    // Cube with weight 1 and Goss with weight 3 give Cube 1 / (1 + 3) = 0.25 of the volume within
    // 20 degrees.
    odfengine::ModelComponent cube, goss;
    odfengine::GetStandardComponent("Cube", 8, 1, &cube);
    odfengine::GetStandardComponent("Goss", 8, 3, &goss);
    const std::string odf = WriteOdf(dir, "cube_goss.HODF", 5, {cube, goss});
    std::unique_ptr<auxdialogs::COriVolFraction> d(new auxdialogs::COriVolFraction(nullptr));
    SetText(d.get(), "odfFileEdit", QString::fromStdString(odf));
    SetText(d.get(), "toleranceEdit", "20");
    Click(d.get(), "calculateButton");
    // The flag is already true right after the click, which shows the calculation runs off the GUI
    // thread and WaitForResult is needed before reading the label.
    EXPECT_TRUE(d->IsRunning());
    d->WaitForResult();
    EXPECT_NEAR(Text(d.get(), "resultLabel").toDouble(), 0.25, 0.02);
    // Six characters: "0.25" with four decimals is "0.2500".
    EXPECT_EQ(Text(d.get(), "resultLabel").size(), 6); // "0.2xxx"
    EXPECT_EQ(Find<QProgressBar>(d.get(), "progressBar")->value(), 100);
    Click(d.get(), "fibreRadio");
    Find<QComboBox>(d.get(), "fibreList")->setCurrentIndex(1);
    SetText(d.get(), "hEdit", "1");
    SetText(d.get(), "kEdit", "1");
    // The {110} fibre along ND includes Goss (011)[100] but not Cube, whose ND pole is {100}, so
    // the expected share is 0.75.
    SetText(d.get(), "lEdit", "0");
    Click(d.get(), "calculateButton");
    d->WaitForResult();
    EXPECT_NEAR(Text(d.get(), "resultLabel").toDouble(), 0.75, 0.02);
}

// A fine ODF asks first: No leaves the result alone, Yes calculates.
// Closing the dialog while the worker runs stops it.
TEST(OriVolFraction, FineOdfAsksAndClosingStops) {
    const auto dir = Scratch("orivf_fine");
    // A resolution of 2.5 degrees is fine enough to trigger the long-calculation question.
    const std::string odf = WriteOdf(dir, "fine.HODF", 2.5);
    auto d = std::make_unique<auxdialogs::COriVolFraction>(nullptr);
    SetText(d.get(), "odfFileEdit", QString::fromStdString(odf));
    int asked = 0;
    bool answer = false;
    // The question callback replaces the message box; its return value is the user's answer.
    d->SetQuestion([&](const QString& text) {
        ++asked;
        EXPECT_TRUE(text.startsWith("Warning: calculation may take long time."));
        return answer;
    });
    Find<QLabel>(d.get(), "resultLabel")->setText("before");
    Click(d.get(), "calculateButton");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(d->IsRunning());
    EXPECT_EQ(Text(d.get(), "resultLabel"), "before");
    answer = true;
    // A tolerance of 180 degrees covers every cell of the uniform ODF, so the fraction is exactly
    // 1.
    SetText(d.get(), "toleranceEdit", "180");
    Click(d.get(), "calculateButton");
    EXPECT_EQ(asked, 2);
    d->WaitForResult();
    EXPECT_EQ(Text(d.get(), "resultLabel"), "1.0000");
    Click(d.get(), "calculateButton");
    EXPECT_TRUE(d->IsRunning());
    // The dialog is destroyed while the worker is still running; the processEvents that follows
    // delivers any queued worker signals, which must no longer reach it.
    d.reset(); // stops and waits; nothing may touch the freed dialog
    QApplication::processEvents();
}

TEST(OriVolFraction, FailuresAreShownAndNothingRuns) {
    const auto dir = Scratch("orivf_bad");
    Messages messages;
    std::unique_ptr<auxdialogs::COriVolFraction> d(new auxdialogs::COriVolFraction(nullptr));
    // With an empty file name the click is ignored without a message.
    Click(d.get(), "calculateButton"); // empty name: nothing happens
    EXPECT_TRUE(messages.seen.empty());
    const std::string junk = (dir / "junk.HODF").string();
    std::ofstream(junk) << "not an odf\n";
    SetText(d.get(), "odfFileEdit", QString::fromStdString(junk));
    Click(d.get(), "calculateButton");
    ASSERT_EQ(messages.seen.size(), 1u);
    // rfind with position 0 is a prefix test: the message starts with this text and may carry the
    // reader's reason after it.
    EXPECT_EQ(messages.seen[0].rfind("Can not read the description of ODF file", 0), 0u);
    EXPECT_FALSE(d->IsRunning());
}

TEST(FastVF, RangesAndThreshold) {
    const auto dir = Scratch("fastvf");
    // The ODF is uniform at 5 degrees, so the fraction depends only on the cell weights.
    const std::string odf = WriteOdf(dir, "uniform.HODF", 5);
    std::unique_ptr<auxdialogs::CFastVF> d(new auxdialogs::CFastVF(nullptr));
    SetText(d.get(), "odfFileEdit", QString::fromStdString(odf));
    SetText(d.get(), "phi1ToEdit", "45");
    Click(d.get(), "calculateButton");
    // phi1 0..45 of 0..90: 9.5 of 18 steps.
    EXPECT_TRUE(Text(d.get(), "resultLabel").startsWith(QString::asprintf("%.4f", 9.5 / 18)))
        << Text(d.get(), "resultLabel").toStdString();
    // The threshold 1.5 lies above the uniform value 1, so no cell is selected and the fraction is
    // 0.
    Find<QCheckBox>(d.get(), "useThresholdCheck")->setChecked(true);
    SetText(d.get(), "thresholdEdit", "1.5");
    Click(d.get(), "calculateButton");
    EXPECT_TRUE(Text(d.get(), "resultLabel").startsWith("0.0000"));
}

TEST(OrientationTools, MisorientationOfTwinAndRotation) {
    std::unique_ptr<auxdialogs::CMisOriAxis> d(new auxdialogs::CMisOriAxis(nullptr));
    SetText(d.get(), "grain2Phi1Edit", "30");
    Click(d.get(), "calculateButton");
    EXPECT_TRUE(Text(d.get(), "angleLabel").startsWith("30.00"))
        << Text(d.get(), "angleLabel").toStdString();
    // The cubic axis is reported in the standard form |u| >= |v| >= |w|.
    EXPECT_TRUE(Text(d.get(), "axisLabel").contains("<1 0 0>"))
        << Text(d.get(), "axisLabel").toStdString();
    // Hexagonal: a 30 degree turn about c is not an equivalent one.
    Find<QComboBox>(d.get(), "CrystalCombo")->setCurrentIndex(1);
    Click(d.get(), "calculateButton");
    EXPECT_TRUE(Text(d.get(), "angleLabel").startsWith("30.00"));
    // For the hexagonal crystal a 60 degree turn about c is a symmetry operation, so the
    // misorientation drops to 0.
    SetText(d.get(), "grain2Phi1Edit", "60");
    Click(d.get(), "calculateButton");
    EXPECT_TRUE(Text(d.get(), "angleLabel").startsWith("0.00"))
        << Text(d.get(), "angleLabel").toStdString();
    // The CSL label says cubic crystals only while a hexagonal crystal is selected.
    EXPECT_TRUE(Text(d.get(), "cslLabel").contains("cubic crystals only"));
    // Cubic Sigma 3: 60 degrees about <111>.
    Find<QComboBox>(d.get(), "CrystalCombo")->setCurrentIndex(0);
    SetText(d.get(), "grain2Phi1Edit", "45");
    SetText(d.get(), "grain2PhiEdit", "70.53");
    SetText(d.get(), "grain2Phi2Edit", "45");
    Click(d.get(), "calculateButton");
    EXPECT_TRUE(Text(d.get(), "cslLabel").contains("Σ3"))
        << Text(d.get(), "cslLabel").toStdString();
}

TEST(OrientationTools, MillerEulerBothWays) {
    std::unique_ptr<auxdialogs::CMillerEuler> d(new auxdialogs::CMillerEuler(nullptr));
    SetText(d.get(), "eulerPhiEdit", "45");
    // Euler angles (0, 45, 0) give Goss, (011)[100].
    Click(d.get(), "eulerToMillerButton"); // Goss (011)[100]
    QString miller;
    for (const char* n : {"hEdit", "kEdit", "lEdit", "uEdit", "vEdit", "wEdit"})
        miller += Find<QLineEdit>(d.get(), n)->text() + " ";
    EXPECT_EQ(miller, "0 1 1 1 0 0 ") << miller.toStdString();
    // The equivalents list is checked by its count of line breaks, 25.
    EXPECT_EQ(Find<QPlainTextEdit>(d.get(), "equivalentsText")->toPlainText().count('\n'), 25);
    // Copper (112)[11-1] back to Euler angles, then forward again.
    const char* copper[6] = {"1", "1", "2", "1", "1", "-1"};
    const char* names[6] = {"hEdit", "kEdit", "lEdit", "uEdit", "vEdit", "wEdit"};
    for (int i = 0; i < 6; ++i)
        SetText(d.get(), names[i], copper[i]);
    Click(d.get(), "millerToEulerButton");
    // Copper has Phi = 35.26 degrees; the round trip that follows must give back exactly the
    // integer indices.
    EXPECT_NEAR(Find<QLineEdit>(d.get(), "eulerPhiEdit")->text().toDouble(), 35.26, 0.01);
    Click(d.get(), "eulerToMillerButton");
    QString back;
    for (const char* n : names)
        back += Find<QLineEdit>(d.get(), n)->text() + " ";
    EXPECT_EQ(back, "1 1 2 1 1 -1 ");
    // Not perpendicular: refused with a message, angles kept.
    Messages messages;
    // With w = 1 the plane (112) and the direction (111) have dot product 1 + 1 + 2 = 4, not 0, so
    // the conversion is refused with exactly one message.
    SetText(d.get(), "wEdit", "1");
    Click(d.get(), "millerToEulerButton");
    EXPECT_EQ(messages.seen.size(), 1u);
}

TEST(OrientationTools, SymmetricOrientationsCountAndCopy) {
    std::unique_ptr<auxdialogs::CSymOri> d(new auxdialogs::CSymOri(nullptr));
    SetText(d.get(), "eulerPhi1Edit", "10");
    SetText(d.get(), "eulerPhiEdit", "20");
    SetText(d.get(), "eulerPhi2Edit", "30");
    struct Row {
        int crystal;
        bool sampleSym;
        int lines;
    } rows[] = {{0, false, 24}, {0, true, 96}, {1, false, 12}, {6, true, 4}};
    for (const Row& r : rows) {
        Find<QComboBox>(d.get(), "CrystalCombo")->setCurrentIndex(r.crystal);
        Find<QCheckBox>(d.get(), "sampleSymCheck")->setChecked(r.sampleSym);
        Click(d.get(), "calculateButton");
        EXPECT_EQ(d->Text().count('\n'), r.lines) << r.crystal << r.sampleSym;
    }
    // The copy button puts exactly the dialog's text on the clipboard.
    Click(d.get(), "copyButton");
    EXPECT_EQ(QApplication::clipboard()->text(), d->Text());
}

TEST(PoleFigureTools, RotateSaveAndReadBack) {
    const auto dir = Scratch("rotate");
    std::unique_ptr<auxdialogs::CRotatePF> d(new auxdialogs::CRotatePF(nullptr));
    SetText(d.get(), "pfFileEdit", QUELTA_SAMPLES_DIR "/rolling_111.HPF");
    Click(d.get(), "loadButton");
    // A 90 degree turn about ND only, with no RD or TD turn.
    SetText(d.get(), "ndAngleEdit", "90");
    Click(d.get(), "previewButton");
    const std::string out = (dir / "turned.HPF").string();
    SetText(d.get(), "outFileEdit", QString::fromStdString(out));
    Click(d.get(), "saveButton");
    // The turned file reads back; a quarter turn about ND moves beta by 90.
    PFFileInfo before, after;
    int nA = 0, nB = 0, mA = 0, mB = 0;
    double** in = Open_PF_File(QUELTA_SAMPLES_DIR "/rolling_111.HPF", &before, 1, &nA, &nB);
    double** turned = Open_PF_File(out.c_str(), &after, Get_PF_File_Type(out), &mA, &mB);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(nA, mA);
    ASSERT_EQ(nB, mB);
    // The nB - 1 distinct columns span 360 degrees, so a quarter of them is 90 degrees; at 5
    // degrees nB is 73 and quarter is 18.
    const int quarter = (nB - 1) / 4;
    // Every third alpha and every seventh beta is checked; j + quarter < nB keeps the shifted
    // column from wrapping past 360.
    for (int i = 0; i < nA; i += 3)
        for (int j = 0; j + quarter < nB; j += 7)
            EXPECT_NEAR(turned[i][j + quarter], in[i][j], 1e-3) << i << " " << j;
    FreeMem2D(in, nA, nB);
    FreeMem2D(turned, mA, mB);
    Messages messages;
    // Loading a missing file must produce exactly the one fixed message.
    SetText(d.get(), "pfFileEdit", (dir / "missing.HPF").string().c_str());
    Click(d.get(), "loadButton");
    EXPECT_EQ(messages.seen, std::vector<std::string>{"Can not open Pole Figure file"});
}

TEST(PoleFigureTools, RandomSampleListAndPoleFigure) {
    const auto dir = Scratch("random");
    std::unique_ptr<auxdialogs::CRandomSample> d(new auxdialogs::CRandomSample(nullptr));
    Find<QSpinBox>(d.get(), "countSpin")->setValue(300);
    const std::string list = (dir / "sample.txt").string();
    SetText(d.get(), "listFileEdit", QString::fromStdString(list));
    Click(d.get(), "writeListButton");
    std::ifstream in(list);
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        // Empty lines and lines starting with '%' are headers, not orientations.
        if (line.empty() || line[0] == '%')
            continue;
        double a, b, c;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &a, &b, &c), 3) << line;
        // The second angle is Phi, which must lie within 0..180.
        EXPECT_TRUE(b >= 0 && b <= 180) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 300);
    // From a Cube ODF every {100} pole lies near the centre, RD or TD.
    odfengine::ModelComponent cube;
    odfengine::GetStandardComponent("Cube", 8, 1, &cube);
    SetText(d.get(), "odfFileEdit", QString::fromStdString(WriteOdf(dir, "cube.HODF", 5, {cube})));
    Click(d.get(), "poleFigureButton");
    // The sample is drawn from the ODF with the spin-box count of 300 set earlier.
    ASSERT_EQ(d->Sample().size(), 300u);
    EXPECT_TRUE(Text(d.get(), "statusLabel").contains("300 orientations"));
    const std::string pf = (dir / "sample100.HPF").string();
    SetText(d.get(), "pfFileEdit", QString::fromStdString(pf));
    Click(d.get(), "savePFButton");
    PFFileInfo info;
    int nA = 0, nB = 0;
    double** grid = Open_PF_File(pf.c_str(), &info, Get_PF_File_Type(pf), &nA, &nB);
    ASSERT_NE(grid, nullptr);
    // {100} poles of Cube orientations gather at the centre, well above the random level 1.
    EXPECT_GT(grid[0][0], 5.0);
    // At 5 degrees row 9 and column 9 are alpha 45 and beta 45, far from every Cube pole, so that
    // cell counts nothing.
    EXPECT_EQ(grid[9][9], 0.0); // 45 degrees out, 45 degrees round: no Cube pole
    FreeMem2D(grid, nA, nB);
}

TEST(PoleFigureTools, SphereLoadsAndRefuses) {
    std::unique_ptr<auxdialogs::CMy3DPolFigDlg> d(new auxdialogs::CMy3DPolFigDlg(nullptr));
    EXPECT_TRUE(d->LoadFile(QUELTA_SAMPLES_DIR "/rolling_200.HPF"));
    Messages messages;
    // A failed load returns false and reports exactly one message.
    EXPECT_FALSE(d->LoadFile("/nonexistent/x.HPF"));
    EXPECT_EQ(messages.seen.size(), 1u);
    d->SetView(10, 80);
    d->resize(400, 460);
    EXPECT_FALSE(d->grab().isNull());
    // Seen from RD, TD points right: its axis and label (yellow) stay clear
    // of the right edge, in a wide and in a tall picture.
    d->SetView(0, 0);
    QWidget* view = d->findChild<QWidget*>("sphereView");
    ASSERT_NE(view, nullptr);
    for (const QSize size : {QSize(360, 330), QSize(330, 420)}) {
        view->resize(size);
        const QImage image = view->grab().toImage();
        int rightmost = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Strong red and green with little blue picks out yellow pixels, the colour of the
                // TD axis and its label.
                if (c.red() > 200 && c.green() > 200 && c.blue() < 80)
                    rightmost = std::max(rightmost, x);
            }
        // The yellow must reach past the middle yet stop at least 3 pixels before the right edge.
        EXPECT_GT(rightmost, image.width() / 2) << size.width();
        EXPECT_LT(rightmost, image.width() - 3) << size.width();
    }
}

// The menu entry points open modeless dialogs that delete themselves.
TEST(EntryPoints, OpenModelessAndDeleteOnClose) {
    using Open = QDialog* (*)(QWidget*);
    const Open entries[] = {
        auxdialogs::OpenVolumeFractionTool,        auxdialogs::OpenFastVolumeFractionTool,
        auxdialogs::OpenMisorientationTool,        auxdialogs::OpenMillerEulerTool,
        auxdialogs::OpenSymmetricOrientationsTool, auxdialogs::OpenRotatePoleFigureTool,
        auxdialogs::OpenRandomSampleTool,          auxdialogs::Open3DPoleFigureTool};
    QWidget frame;
    for (Open open : entries) {
        // QPointer becomes null when the dialog is deleted, which is what the check after the
        // close relies on.
        QPointer<QDialog> d = open(&frame);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->isModal());
        EXPECT_EQ(d->parentWidget(), &frame);
        EXPECT_FALSE(d->windowTitle().isEmpty());
        d->close();
        // Runs the pending deleteLater events, so a dialog that deletes itself on close is gone
        // before the isNull check.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull());
    }
}

} // namespace
