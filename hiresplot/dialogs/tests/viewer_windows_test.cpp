/*
 * Tests the pole figure, inverse pole figure and ODF section viewer windows over two small
 * in-memory ODFs. Each test builds a window over the fixture's grids and checks its display
 * object, caption and navigation. It then shows the window and runs the event loop so a layout and
 * draw happen, and checks the value readout at a pixel. Shot saves a screenshot of each window
 * along the way.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <cmath>
#include <string>
#include <vector>

#include "hiresplot_dialogs/viewer_windows.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"

namespace {

// Two cubic ODFs at 5 degrees with orthorhombic sample symmetry: a peak at
// the Goss orientation (0, 45, 0) and one at the Cube orientation.
struct TwoOdfs {
    RawHODFInfo info{};
    orimath::Grid3<double> goss, cube;
    double*** list[2] = {nullptr, nullptr};
    int count = 2;
    std::string names[2] = {"goss.HODF", "cube.HODF"};
    TwoOdfs() {
        info.crystalType = 0;
        info.resolution = 5;
        info.sampleSymmetry = 1;
        const double lattice[6] = {1, 1, 1, 90, 90, 90};
        std::copy(lattice, lattice + 6, info.lattice);
        int n1 = 0, n = 0, n2 = 0;
        // The counts come from the same crystal type, resolution and sample symmetry stored in
        // info, so the grids match the record the windows read.
        GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5, 1);
        goss = orimath::Grid3<double>(orimath::Extent3{n1, n, n2}, 0.5);
        cube = orimath::Grid3<double>(orimath::Extent3{n1, n, n2}, 0.5);
        // At a 5-degree step, index 9 on the middle axis is 9 * 5 = 45 degrees, the Goss peak of
        // 40 over a background of 0.5.
        goss[0][9][0] = 40;
        cube[0][0][0] = 40;
        // The windows receive row trees that point into goss and cube, so the fixture must outlive
        // every window built from it.
        list[0] = goss.Tree();
        list[1] = cube.Tree();
    }
};

void Shot(QWidget* w, const char* name) {
    // When the variable is unset or empty, nothing is saved and the tests run without writing
    // files.
    const QString dir = qEnvironmentVariable("HIRES_DIALOG_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QString(name) + ".png"));
}

TEST(ViewerWindows, PoleFigureWindowRecalculatesStepsAndReads) {
    TwoOdfs odfs;
    const int hkl[3] = {1, 1, 1};
    auto* w = new hiresplot::CPF_2DViewer(odfs.list, &odfs.count, odfs.names, "Pole Figure Display",
                                          &odfs.info, hkl, 1);
    ASSERT_NE(w->PoleFigure(), nullptr);
    // 19 rows follow from the 5-degree step: 90 / 5 + 1.
    EXPECT_EQ(w->PoleFigure()->Rows(), 19);
    EXPECT_EQ(w->Caption(), "(1 1 1)");
    const double firstMax = w->PoleFigure()->GetInfo().maximum;
    EXPECT_GT(firstMax, 1.0);

    std::vector<std::string> messages;
    // The handler captures a local vector, so it is reset right after the call that should report.
    platform::SetMessageHandler([&](const std::string& t) { messages.push_back(t); });
    EXPECT_FALSE(w->SetIndices(0, 0, 0));
    platform::SetMessageHandler(nullptr);
    EXPECT_EQ(messages, (std::vector<std::string>{"H, K, and L can not be all zero."}));
    EXPECT_TRUE(w->SetIndices(2, 0, 0));
    EXPECT_EQ(w->Caption(), "(2 0 0)");

    // With two ODFs, NextOdf goes 0 to 1 and then wraps to 0; the caption switches from the
    // indices to the file name.
    w->NextOdf();
    EXPECT_EQ(w->CurrentOdf(), 1);
    EXPECT_EQ(w->Caption(), "cube.HODF");
    w->NextOdf();
    EXPECT_EQ(w->CurrentOdf(), 0);

    w->resize(620, 560);
    w->show();
    // Processing events lets the window lay out and paint, so the plot square has pixel
    // coordinates before the readout is asked.
    QApplication::processEvents();
    const RECT q = w->PoleFigure()->GetPlotSquare();
    auto* canvas = w->findChild<QWidget*>("canvas");
    ASSERT_NE(canvas, nullptr);
    const QString text = w->ReadoutAt({(q.left + q.right) / 2, (q.top + q.bottom) / 2});
    EXPECT_TRUE(text.startsWith("Position = (0, 0); Intensity = ")) << text.toStdString();
    // A point 20 pixels right of the square lies outside the figure and gives an empty readout.
    EXPECT_TRUE(w->ReadoutAt({q.right + 20, q.top}).isEmpty());
    Shot(w, "poleFigureViewer");
    w->close(); // deletes itself
}

TEST(ViewerWindows, InversePoleFigureAndSectionWindows) {
    TwoOdfs odfs;
    const int hkl[3] = {0, 0, 1};
    auto* ipf = new hiresplot::CIPF_2DViewer(odfs.list, &odfs.count, odfs.names,
                                             "Inverse Pole Figure Display", &odfs.info, hkl, 1);
    ASSERT_NE(ipf->InversePoleFigure(), nullptr);
    EXPECT_EQ(ipf->AxesText(), "X = [100]    Y = [010]    Center = [001]");
    EXPECT_TRUE(ipf->SetDirection(90, 0));
    EXPECT_EQ(ipf->InversePoleFigure()->GetInfo().angle1, 90);
    ipf->resize(620, 520);
    ipf->show();
    QApplication::processEvents();
    Shot(ipf, "inversePoleFigureViewer");
    ipf->close();

    auto* odf = new hiresplot::CODF_Single_Sec_Viewer(odfs.list, &odfs.count, odfs.names,
                                                      "ODF Viewer", &odfs.info, 1, 0, 1);
    ASSERT_NE(odf->Sections(), nullptr);
    // The caption and section list show the window opens on cube.HODF with section 0 alone.
    EXPECT_EQ(odf->Caption(), "cube.HODF");
    EXPECT_EQ(odf->Sections()->SectionNumbers(), (std::vector<int>{0}));
    odf->NextSection();
    EXPECT_EQ(odf->Section(), 1);
    EXPECT_EQ(odf->Sections()->SectionNumbers(), (std::vector<int>{1}));
    odf->resize(620, 620);
    odf->show();
    QApplication::processEvents();
    const auto& cells = odf->Sections()->Cells();
    ASSERT_FALSE(cells.empty());
    // Five pixels into the first cell lands inside a section, so the readout has an orientation
    // and an intensity.
    const QString text = odf->ReadoutAt({cells[0].x + 5, cells[0].y + 5});
    EXPECT_TRUE(text.startsWith("Orientation = ")) << text.toStdString();
    EXPECT_NE(text.indexOf(";   Intensity = "), -1);
    Shot(odf, "odfViewer");
    odf->close();
}

} // namespace
