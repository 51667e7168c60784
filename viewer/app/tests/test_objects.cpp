/*
 * Builds display objects with smooth synthetic data for the viewer tests, each at its own start
 * position on the page. Plotkit kinds are made in memory and returned with their list number.
 * AddFileObjects instead goes through the document's Add commands, using sample files and an
 * inverse pole figure file it writes. Kinds this build cannot create are skipped, so
 * AddFileObjects returns a different count from build to build.
 */
#include "test_objects.h"

#include <cmath>

#include <filesystem>

#include "dataformats/inversepf.h"
#include "document.h"
#include "orimath/grid.h"
#include "plotkit/plotkit.h"

namespace lumeno::testing {

namespace {
// A smooth peak on the 5 degree pole figure grid.
void FillPoleFigure(double grid[19][73], double shift) {
    // The peak sits at row 8 and at each column where b % 18 equals 9 - shift. With shift 0 it
    // lies at columns 9, 27, 45 and 63 with value 1 + 3 = 4, and falls to about 3.15 two rows away
    // (exp(-4/12) ≈ 0.72).
    for (int a = 0; a < 19; ++a)
        for (int b = 0; b < 73; ++b)
            grid[a][b] = 1.0 + 3.0 * std::exp(-((a - 8.0) * (a - 8.0) +
                                                (b % 18 - 9.0 + shift) * (b % 18 - 9.0 + shift)) /
                                              12.0);
}
} // namespace

std::unique_ptr<CDisplayStructure> MakeTestPoleFigure(int x, int y) {
    auto pf = std::make_unique<CPFStructure>("model.TPF");
    double grid[19][73];
    FillPoleFigure(grid, 0);
    pf->SetData(grid);
    pf->SetStartPos({x, y});
    return pf;
}

std::vector<TestObject> MakePlotkitObjects() {
    std::vector<TestObject> out;
    {
        const double lattice[6] = {1, 1, 1, 90, 90, 90};
        auto odf = std::make_unique<CODFStructure>(0, lattice);
        // 73 * 37 * 73 = 197173 values, read below as 73 blocks of [37][73]. The squared sine
        // keeps every value between 1 and 3.
        std::vector<double> data(73 * 37 * 73);
        for (size_t k = 0; k < data.size(); ++k)
            data[k] = 1.0 + 2.0 * std::sin(k * 0.001) * std::sin(k * 0.001);
        odf->SetODFData(reinterpret_cast<double(*)[37][73]>(data.data()));
        odf->SetStartPos({5, 5});
        out.push_back({kListODF, std::move(odf)});
    }
    out.push_back({kListPF, MakeTestPoleFigure(10, 90)});
    {
        const std::string texts[5] = {"Cubic", "", "[100]", "[110]", "[001]"};
        auto ipf = std::make_unique<CIPFStructure>(texts);
        double grid[19][73];
        FillPoleFigure(grid, 2);
        ipf->SetData(grid);
        ipf->SetStartPos({80, 90});
        out.push_back({kListIPF, std::move(ipf)});
    }
    {
        auto gbcd = std::make_unique<CGBCDStructure>(1, "Cubic");
        double csl[51];
        double mis[181];
        // csl cycles through 0.5, 0.8, ..., 2.3 every 7 entries. mis holds 2 sin(0.05 k) up to k =
        // 62 and zero from 63 on.
        for (int k = 0; k < 51; ++k)
            csl[k] = 0.5 + (k % 7) * 0.3;
        for (int k = 0; k < 181; ++k)
            mis[k] = k < 63 ? std::sin(k * 0.05) * 2 : 0;
        gbcd->IniData(csl, mis);
        gbcd->SetStartPos({10, 140});
        out.push_back({kListGBCD, std::move(gbcd)});
    }
    {
        auto line = std::make_unique<CScanLine>();
        double values[73];
        for (int k = 0; k < 73; ++k)
            values[k] = 1 + std::cos(k * 0.2);
        line->AddData(values, 0, 0, "phi1 line");
        for (int k = 0; k < 73; ++k)
            values[k] = 2 + std::sin(k * 0.1);
        line->AddData(values, 0, 0, "second");
        line->SetStartPos({80, 140});
        out.push_back({kListScanLine, std::move(line)});
    }
    return out;
}

std::string WriteTestInversePoleFigure(const std::string& dir) {
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/model_ND.HIPF";
    orimath::Grid2<double> grid(orimath::Extent2{19, 73});
    // A single peak of 3 above a floor of 1 at row 4, column 9. Unlike FillPoleFigure, it does not
    // repeat along the columns.
    for (int a = 0; a < 19; ++a)
        for (int b = 0; b < 73; ++b)
            grid[a][b] =
                1.0 + 2.0 * std::exp(-((a - 4.0) * (a - 4.0) + (b - 9.0) * (b - 9.0)) / 20.0);
    const double directions[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SaveHIPF(path.c_str(), 0, 0, 0, directions, 5.0, 19, 73, grid.Tree());
    return path;
}

int AddFileObjects(Document& doc, const std::string& dir) {
    int added = 0;
    const std::string odf = SamplePath("rolling_model.HODF");
    const std::string pf = SamplePath("rolling_111.HPF");
    // Called only after an Add succeeded. It moves the last object of the list, taken to be the
    // one just added, and counts it. An empty list leaves the count unchanged.
    auto place = [&](int list, int x, int y) {
        if (doc.Count(list) > 0) {
            doc.At(list, doc.Count(list) - 1)->SetStartPos({x, y});
            ++added;
        }
    };
    if (Document::CanCreate(kListHPF) && doc.AddPoleFigureFile(pf))
        place(kListHPF, 5, 60);
    if (Document::CanCreate(kListHODF) && doc.AddODFFile(odf, 2))
        place(kListHODF, 5, 5);
    if (Document::CanCreate(kListHIPF) &&
        doc.AddInversePoleFigureFile(WriteTestInversePoleFigure(dir)))
        place(kListHIPF, 75, 60);
    if (Document::CanCreate(kListGBCD) && doc.AddGBCDFile(SamplePath("random_cubic.TGB")))
        place(kListGBCD, 5, 115);
    if (Document::CanCreate(kListHSL) && doc.AddFibre(odf, 7, 0, 45))
        place(kListHSL, 80, 115);
    if (Document::CanCreate(kListText) &&
        doc.AddText([](CDisplayStructure&, int, int) { return 1; }))
        place(kListText, 5, 170);
    return added;
}

} // namespace lumeno::testing
