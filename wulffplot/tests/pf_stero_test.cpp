// The pole position dialog offscreen: projection, calculation with the
// sample-symmetric blocks, the equivalents, the mouse readout and loading
// a background pole figure (a failed load keeps the one shown).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cmath>
#include <memory>

#include "platform/message_sink.h"
#include "wulffplot/pf_stero.h"

namespace {

// Global gtest environment that creates one QApplication for all tests, choosing the offscreen
// platform unless QT_QPA_PLATFORM is already set, so widgets can be built without a display.
class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // argc and argv are static because QApplication keeps references to them for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "wulffplot_tests";
        static char* argv[] = {name, nullptr};
        // The platform variable has to be set before the QApplication is constructed, since it is
        // read at construction.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // An existing instance is reused but not owned, so TearDown only destroys an application
        // this environment made.
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
// Registering during static initialisation makes gtest run SetUp before any test; the pointer is
// kept only so the registration happens.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Looks up a child widget by object name; a missing one is reported as a test failure naming it,
// and null is returned.
template <class T> T* Find(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void Set(QWidget* d, const char* name, const char* text) {
    Find<QLineEdit>(d, name)->setText(text);
}

// Each test builds its own parentless dialog, destroyed when the unique_ptr goes out of scope.
std::unique_ptr<CPFStero> Dialog() {
    return std::make_unique<CPFStero>(nullptr);
}

// beta 0 points up, beta grows counter-clockwise, alpha 90 on the circle.
TEST(PFStero, Projection) {
    auto d = Dialog();
    // R is half the plot width; the expected points below are offsets from the plot's top-left
    // corner, so (R, R) is the centre and alpha 90 lands on the circle of radius R.
    const QRect r = d->PlotRect();
    const int R = r.width() / 2;
    struct Row {
        double alpha, beta;
        int x, y;
    } rows[] = {
        {0, 123, R, R}, {90, 0, R, 0}, {90, 90, 0, R}, {90, 180, R, 2 * R}, {90, 270, 2 * R, R}};
    for (const Row& row : rows)
        EXPECT_EQ(d->Project(row.alpha, row.beta), QPoint(r.left() + row.x, r.top() + row.y))
            << row.alpha << " " << row.beta;
    // Stereographic radius: alpha 60 at R tan 30.
    const QPoint p = d->Project(60, 0);
    // For alpha 60 the radius is R tan(60/2); beta 0 points up, so y is the centre minus that
    // radius, rounded to the nearest pixel.
    EXPECT_EQ(p.y(), r.top() + int(std::lround(R - R * std::tan(30 * 3.14159265358979 / 180))));
}

TEST(PFStero, SampleSymmetricBlocksAndEquivalents) {
    auto d = Dialog();
    Set(d.get(), "Phi1Edit", "17");
    Set(d.get(), "PhiEdit", "33");
    Set(d.get(), "Phi2Edit", "51");
    Set(d.get(), "hEdit", "1");
    Set(d.get(), "kEdit", "2");
    Set(d.get(), "lEdit", "3");
    Find<QAbstractButton>(d.get(), "calculateButton")->click();
    // Copied by value, because the next calculation replaces the dialog's list.
    const auto plain = d->Poles();
    ASSERT_EQ(plain.size(), 24u);
    Find<QCheckBox>(d.get(), "sampleSymCheck")->setChecked(true);
    Find<QAbstractButton>(d.get(), "calculateButton")->click();
    // Index [1] of a pole is its beta; with sample symmetry the list holds four blocks of 24 in
    // order: unchanged, beta+180, 360-beta and 180-beta.
    const auto& all = d->Poles();
    ASSERT_EQ(all.size(), 96u); // the largest case
    // Folds a beta back into 0..360 by one turn either way, which covers every shift used below on
    // a 0..360 input.
    auto wrap = [](double b) { return b < 0 ? b + 360 : b > 360 ? b - 360 : b; };
    for (size_t k = 0; k < 24; ++k) {
        EXPECT_DOUBLE_EQ(all[k][1], plain[k][1]);
        EXPECT_DOUBLE_EQ(all[24 + k][1], wrap(plain[k][1] + 180));
        EXPECT_DOUBLE_EQ(all[48 + k][1], wrap(360 - plain[k][1]));
        EXPECT_DOUBLE_EQ(all[72 + k][1], wrap(180 - plain[k][1]));
    }
    // The positions text has one line per pole.
    EXPECT_EQ(Find<QPlainTextEdit>(d.get(), "positionsText")->toPlainText().count('\n'), 96);
    // calc2Button recalculates from the same inputs and again yields all 96 poles.
    Find<QAbstractButton>(d.get(), "calc2Button")->click();
    EXPECT_EQ(d->Poles().size(), 96u);
    // A reflection of all zeros has no poles: the list is emptied.
    Set(d.get(), "hEdit", "0");
    Set(d.get(), "kEdit", "0");
    Set(d.get(), "lEdit", "0");
    Find<QAbstractButton>(d.get(), "calculateButton")->click();
    EXPECT_TRUE(d->Poles().empty());
}

// Cube {100}: centre, RD and TD; the rim poles answer at both ends.
TEST(PFStero, MouseReadout) {
    auto d = Dialog();
    // The default fields give cube {100}, whose three poles are the centre, RD and TD.
    Find<QAbstractButton>(d.get(), "calculateButton")->click();
    ASSERT_EQ(d->Poles().size(), 3u);
    struct Row {
        double alpha, beta;
        QString text;
    } rows[] = {{0, 0, "(0, 0)"},
                {90, 0, "(90, 0)"},
                {90, 180, "(90, 180)"},
                {90, 90, "(90, 90)"},
                {90, 270, "(90, 270)"}};
    for (const Row& row : rows) {
        const QPoint at = d->Project(row.alpha, row.beta);
        EXPECT_EQ(d->ReadoutAt(at), row.text) << row.alpha << " " << row.beta;
        // A point one pixel off still matches, so the readout uses a hit tolerance rather than
        // exact equality.
        EXPECT_EQ(d->ReadoutAt(at + QPoint(1, -1)), row.text); // within a pixel
    }
    // Halfway between the poles nothing is near, so the readout is empty.
    EXPECT_EQ(d->ReadoutAt(d->Project(45, 45)), "");
    // Through a real mouse move on the plot; elsewhere the text stays.
    auto* label = Find<QLabel>(d.get(), "readoutLabel");
    // Sends a real MouseMove with local and global positions and no buttons pressed, as hovering
    // would.
    auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), d->PlotWidget()->mapToGlobal(QPointF(at)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d->PlotWidget(), &e);
    };
    move(d->Project(90, 90));
    EXPECT_EQ(label->text(), "(90, 90)");
    move(d->Project(45, 45));
    // Moving over empty space leaves the previous readout instead of clearing it.
    EXPECT_EQ(label->text(), "(90, 90)");
}

TEST(PFStero, LoadPoleFigureKeepsTheOldOneOnFailure) {
    double levels[10];
    // With a maximum of 1 all ten levels are 1; with a maximum of 3 the last level is 2.8.
    CPFStero::ContourLevels(1.0, levels);
    for (double l : levels)
        EXPECT_EQ(l, 1.0);
    CPFStero::ContourLevels(3.0, levels);
    EXPECT_DOUBLE_EQ(levels[9], 2.8);

    auto d = Dialog();
    std::vector<std::string> messages;
    // Collects messages sent to the platform sink for this scope instead of showing them.
    platform::ScopedMessageHandler scope([&](const std::string& t) { messages.push_back(t); });
    EXPECT_FALSE(d->LoadPoleFigure("/nonexistent/none.HPF"));
    EXPECT_FALSE(d->HasPoleFigure());
    ASSERT_TRUE(d->LoadPoleFigure(QUELTA_SAMPLES_DIR "/rolling_111.HPF"));
    // Only the first failed load has reported by now; the successful load adds no message.
    EXPECT_TRUE(messages.size() == 1 && messages[0] == "Can not open Pole Figure file");
    // A second failed load returns false but keeps the figure just loaded.
    EXPECT_FALSE(d->LoadPoleFigure("/nonexistent/none.HPF"));
    EXPECT_TRUE(d->HasPoleFigure());
    // Painting after the failed load draws the kept figure: the plot is
    // filled inside the circle (grey background or contour lines).
    d->PlotWidget()->resize(d->PlotWidget()->sizeHint());
    const QImage image = d->PlotWidget()->grab().toImage();
    const QRect r = d->PlotRect();
    // Samples a point left of the centre and 7 pixels below it, inside the circle; it differs from
    // the window colour only if the kept figure was painted.
    const QColor inside = image.pixelColor(r.left() + r.width() / 4, r.top() + r.height() / 2 + 7);
    EXPECT_NE(inside, d->PlotWidget()->palette().window().color());
}

} // namespace
