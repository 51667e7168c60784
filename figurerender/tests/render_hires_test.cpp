// --hires: data files drawn through the high-resolution objects at their
// own resolution, with the same default choice of ODF sections as the 5
// degree figures.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <string>

#include "dataformats/odf.h"
#include "figurerender/figure_render.h"
#include "hiresplot/hodf_display.h"
#include "hiresplot/hpf_display.h"
#include "orimath/grid.h"
#include "plotkit/odf_structure.h"

namespace {

// A cubic ODF with orthorhombic sample symmetry (phi1, Phi, phi2 0..90) at
// a resolution of 2.5 degrees: a peak at phi1 = 30, Phi = 45.
std::string WriteODF(const QTemporaryDir& dir, double res) {
    // Grid points covering 0 to 90 inclusive: at 2.5 degrees, 90 / 2.5 = 36 steps, so n = 37; the
    // + 0.5 rounds before truncation.
    const int n = static_cast<int>(90 / res + 0.5) + 1;
    orimath::Grid3<double> grid(orimath::Extent3{.phi1 = n, .Phi = n, .phi2 = n});
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // j runs along phi1 and i along Phi, so at a 2.5 degree step the peak sits at j =
                // 12, i = 18; k (phi2) is not used, so every section holds the same peak.
                const double d2 = std::pow(res * j - 30, 2) + std::pow(res * i - 45, 2);
                // Values run from 1 far from the peak to 6 at its centre, with a spread of 8
                // degrees.
                grid[k][i][j] = 1.0 + 5.0 * std::exp(-d2 / (2 * 8.0 * 8.0));
            }
    RawHODFInfo info{};
    info.nPF = 1;
    // One pole figure, {111}, in a cubic lattice.
    info.hkl[0][0] = info.hkl[0][1] = info.hkl[0][2] = 1;
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    std::memcpy(info.lattice, lattice, sizeof lattice);
    info.sampleSymmetry = 1;
    info.resolution = res;
    const std::string path = dir.filePath("fine.HODF").toStdString();
    // EXPECT rather than ASSERT because this helper returns a value; a failed save shows up again
    // when the figure is built.
    EXPECT_EQ(Save_ODF_File(path.c_str(), grid.Tree(), &info, n, n, n), 1);
    return path;
}

TEST(RenderHires, ODFSectionsAtTheFileResolutionWithTheDefaultChoice) {
    QTemporaryDir dir;
    const std::string path = WriteODF(dir, 2.5);
    figurerender::Options options;
    std::string error;

    figurerender::Figure fine;
    options.hires = true;
    ASSERT_EQ(figurerender::BuildFigure(path, figurerender::Family::Auto, options, &fine, &error),
              1)
        << error;
    ASSERT_EQ(fine.objects.size(), 1u);
    ASSERT_EQ(fine.objects[0]->GetType(), kDisplayHODF);
    // The cast relies on the type check just above.
    auto& hodf = static_cast<CHODFDisplay&>(*fine.objects[0]);
    const HODFInfo rec = hodf.GetInfo();
    EXPECT_DOUBLE_EQ(rec.resolution, 2.5);
    EXPECT_EQ(rec.rows, 37); // Phi 0..90 in 2.5 degree steps
    EXPECT_EQ(rec.cols, 37);

    // The same sections as the 5 degree figure: phi2 = 0, 15, ..., 90.
    figurerender::Figure coarse;
    options.hires = false;
    ASSERT_EQ(figurerender::BuildFigure(path, figurerender::Family::Auto, options, &coarse, &error),
              1)
        << error;
    const ODFInfo five = static_cast<CODFStructure&>(*coarse.objects[0]).GetInfo();
    std::vector<double> fiveAngles, fineAngles;
    // Section k of the 5 degree figure lies at 5k degrees and section number m of the hires figure
    // at 2.5m, so phi2 = 15 is 3 in one and 6 in the other.
    for (int k = 0; k < 73; ++k)
        if (five.sectionShown[k])
            fiveAngles.push_back(5.0 * k);
    for (int number : hodf.SectionNumbers())
        fineAngles.push_back(2.5 * number);
    EXPECT_EQ(fineAngles, fiveAngles);
    EXPECT_EQ(fineAngles, (std::vector<double>{0, 15, 30, 45, 60, 75, 90}));

    // Levels by hand reach the record.
    options.hires = true;
    // The same Options object is reused, so hires is switched back on before this build.
    options.levels = {1, 2, 4};
    figurerender::Figure hand;
    ASSERT_EQ(figurerender::BuildFigure(path, figurerender::Family::Auto, options, &hand, &error),
              1);
    const HODFInfo handRec = static_cast<CHODFDisplay&>(*hand.objects[0]).GetInfo();
    EXPECT_EQ(handRec.count, 3);
    EXPECT_DOUBLE_EQ(handRec.levels[7], 1);
    EXPECT_DOUBLE_EQ(handRec.levels[9], 4);
}

TEST(RenderHires, PoleFigureKeepsItsGridAndRenders) {
    QTemporaryDir dir;
    const std::string path = std::string(QUELTA_SAMPLES_DIR) + "/rolling2p5_111.HPF";
    figurerender::Options options;
    options.hires = true;
    options.dpi = 100;
    std::string error;
    figurerender::Figure figure;
    ASSERT_EQ(figurerender::BuildFigure(path, figurerender::Family::Auto, options, &figure, &error),
              1)
        << error;
    ASSERT_EQ(figure.objects.size(), 1u);
    ASSERT_EQ(figure.objects[0]->GetType(), kDisplayHPF);
    auto& pf = static_cast<CHPFDisplay&>(*figure.objects[0]);
    // 37 x 145 points fit 0..90 and 0..360 degrees in 2.5 degree steps (90 / 2.5 + 1 and 360 / 2.5
    // + 1).
    EXPECT_EQ(pf.Rows(), 37);
    EXPECT_EQ(pf.Cols(), 145);
    EXPECT_STREQ(pf.GetInfo().indexText, "{111}");
    const std::string png = dir.filePath("pf.png").toStdString();
    // The same options, with dpi 100, also render the pole figure to a PNG through
    // RenderFigureFile.
    EXPECT_EQ(figurerender::RenderFigureFile(path, png, options, &error), 1) << error;

    const std::string gbcd = std::string(QUELTA_SAMPLES_DIR) + "/random_cubic.TGB";
    // A file with no high-resolution figure is refused under --hires with 0 and an error that says
    // so.
    EXPECT_EQ(
        figurerender::RenderFigureFile(gbcd, dir.filePath("g.png").toStdString(), options, &error),
        0);
    EXPECT_NE(error.find("no high-resolution figure"), std::string::npos) << error;
}

} // namespace
