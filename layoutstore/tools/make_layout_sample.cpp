// Builds the sample layout document of data/samples: one page holding one
// object of every kind, made from the demo's results (the ODF, the
// recalculated pole figures, the inverse pole figure of the sample normal)
// and the sample GBCD file.
//   layout-sample DEMO_OUT_DIR GBCD_FILE OUTPUT.grdoc
// data/samples/make-layout-sample.sh runs it after the demo.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dataformats/file_layouts.h"
#include "dataformats/gbcd.h"
#include "hiresplot/hipf_display.h"
#include "hiresplot/hires_legend.h"
#include "hiresplot/hodf_display.h"
#include "hiresplot/hpf_display.h"
#include "hiresplot/hsl_display.h"
#include "layoutstore/lumeno_file.h"
#include "plotkit/display_common.h"
#include "plotkit/plotkit.h"
#include "richlabel/text_structure.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "layout-sample: %s\n", why.c_str());
    std::exit(1);
}

dataformats::FileData Read(const fs::path& path) {
    auto data = dataformats::ReadAnyFile(path.string());
    if (!data)
        Die(path.string() + ": " + data.error().Text());
    return std::move(*data);
}

// A 5 degree grid (19 x 73) of a file read at 5 degrees.
void FiveDegreeGrid(const dataformats::FileData& data, const fs::path& path, double out[19][73]) {
    if (data.grid2.alphaCount() != 19 || data.grid2.betaCount() != 73)
        Die(path.string() + " is not on the 5 degree grid");
    for (int a = 0; a < 19; ++a)
        for (int b = 0; b < 73; ++b)
            out[a][b] = data.grid2[a][b];
}

// Fixed levels for the ODF sections: the automatic ones run up to the
// ODF's maximum, a narrow peak at Phi = 0, and leave the rest of the
// sections with only the lowest line.
void SetODFLevels(double levels[10], int32_t& count) {
    const double fixed[5] = {1, 2, 3, 5, 8};
    std::fill(levels, levels + 10, 0.0);
    std::copy(fixed, fixed + 5, levels + 5);
    count = 5;
}

std::unique_ptr<CTextStructure> Title() {
    auto text = std::make_unique<CTextStructure>();
    TextInfo info = text->GetInfo();
    info.x = 6;
    info.y = 3;
    info.transparent = 1;
    info.showBorder = 0;
    // Arial 14 pt bold title, then a line with phi1 and Phi in the Symbol face.
    const char* rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech Symbol;}}"
                      "\\pard\\plain\\f0\\fs28\\b Model fcc rolling texture\\par"
                      "\\plain\\f0\\fs20 ODF from the pole figures \\{111\\}, \\{200\\}, "
                      "\\{220\\}; sections of constant \\f1 j\\f0\\dn 2\\plain\\f0\\fs20 \\par"
                      "\\plain\\f0\\fs20 Alpha fibre of the ODF of the classic (1) and the "
                      "arbitrary-resolution (2) engine\\par}";
    if (!richlabel::StoreRtf(info, rtf))
        Die("title text too long");
    text->SetInfo(info);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: layout-sample DEMO_OUT_DIR GBCD_FILE OUTPUT.grdoc\n");
        return 2;
    }
    const fs::path demo = argv[1];
    const fs::path gbcdFile = argv[2];
    const fs::path output = argv[3];
    DisplayLists lists;

    // 0: the title.
    lists[0].push_back(Title());

    // 2 and 6: the recalculated {111} pole figure on the 5 degree grid, and
    // its contour legend beside it.
    const fs::path pf111 = demo / "recalc_111.HPF";
    double grid[19][73];
    FiveDegreeGrid(Read(pf111), pf111, grid);
    auto pf = std::make_unique<CPFStructure>("recalc(111).HPF");
    pf->SetData(grid);
    PFInfo pfInfo = pf->GetInfo();
    pfInfo.radius = 18.0;
    pfInfo.fontSize = 10;
    pfInfo.startX = 10;
    pfInfo.startY = 24;
    pfInfo.selected = 0;
    pf->SetInfo(pfInfo);
    {
        double levels[10];
        int count = 5;
        double width = 0.5;
        pf->GetContourInfo(levels, count, width);
        auto legend = std::make_unique<CLegendMap>(2, 0, levels, width);
        LenMap info = legend->GetInfo();
        info.startX = 42;
        info.startY = 25;
        info.fontSize = 8;
        info.selected = 0;
        legend->SetInfo(info);
        lists[6].push_back(std::move(legend));
    }
    lists[2].push_back(std::move(pf));

    // 8: the recalculated {200} pole figure as the high-resolution object,
    // its legend on the right.
    {
        const fs::path path = demo / "recalc_200.HPF";
        auto data = Read(path);
        auto hpf = std::make_unique<CHPFDisplay>("recalc(200).HPF");
        if (!hpf->SetData(data.description.pf.resolution, data.grid2.Tree()))
            Die(path.string() + ": grid does not fit its resolution");
        HPFInfo info = hpf->GetInfo();
        info.radius = 18.0;
        info.fontSize = 10;
        info.legendFontSize = 8;
        info.legendPlace = hiresplot::kLegendRightCenter;
        info.startX = 80;
        info.startY = 24;
        info.selected = 0;
        std::string why;
        if (!hpf->SetInfo(info, &why))
            Die(why);
        lists[8].push_back(std::move(hpf));
    }

    // 3 and 9: the inverse pole figure of the sample normal, on the 5
    // degree grid and as the high-resolution object.
    {
        const fs::path path = demo / "rolling_ND.HIPF";
        auto data = Read(path);
        FiveDegreeGrid(data, path, grid);
        const std::string texts[5] = {"Cubic", "ND", "[1 0 0]", "[1 1 0]", "[0 0 1]"};
        auto ipf = std::make_unique<CIPFStructure>(texts);
        ipf->SetData(grid);
        IPFInfo info = ipf->GetInfo();
        info.triangleSize = 32.0;
        info.fontSize = 10;
        info.startX = 6;
        info.startY = 62;
        info.selected = 0;
        ipf->SetInfo(info);
        lists[3].push_back(std::move(ipf));

        std::unique_ptr<CHIPFDisplay> hipf(CHIPFDisplay::FromFileInfo(data.description.ipf));
        if (!hipf->SetData(data.grid2.Tree()))
            Die(path.string() + ": grid does not fit its resolution");
        HIPFInfo hinfo = hipf->GetInfo();
        hinfo.triangleSize = 32.0;
        hinfo.fontSize = 10;
        hinfo.legendFontSize = 8;
        hinfo.legendPlace = hiresplot::kLegendRightCenter;
        hinfo.startX = 80;
        hinfo.startY = 62;
        hinfo.selected = 0;
        std::string why;
        if (!hipf->SetInfo(hinfo, &why))
            Die(why);
        lists[9].push_back(std::move(hipf));
    }

    // 1: the ODF on the 5 degree grid, four sections of constant phi2.
    const fs::path odfFile = demo / "rolling.HODF";
    {
        auto data = Read(odfFile);
        std::vector<double> full(73 * 37 * 73);
        auto* f = reinterpret_cast<double(*)[37][73]>(full.data());
        if (auto unfolded = dataformats::UnfoldToFiveDegrees(data, f); !unfolded)
            Die(odfFile.string() + ": " + unfolded.error().Text());
        auto odf = std::make_unique<CODFStructure>(0, data.description.odf.lattice);
        odf->SetODFData(f);
        ODFInfo info = odf->GetInfo();
        std::fill(std::begin(info.sectionShown), std::end(info.sectionShown), 0);
        for (int k : {0, 9, 13, 18}) // phi2 = 0, 45, 65, 90
            info.sectionShown[k] = 1;
        info.sectionsPerRow = 5; // the key ends the row
        SetODFLevels(info.levels, info.count);
        info.sectionWidth = 14.0;
        info.titleOn = 1;
        info.hNameFontSize = info.vNameFontSize = info.titleFontSize = 9;
        info.keyFontSize = 8;
        info.startX = 6;
        info.startY = 96;
        info.selected = 0;
        odf->SetInfo(info);
        lists[1].push_back(std::move(odf));
    }

    // 7: the same ODF as high-resolution sections of constant phi2 (the
    // default choice: 0, 15, ..., 90), seven in a row.
    {
        auto hodf = std::make_unique<CHODFDisplay>();
        if (!hodf->SetData(odfFile.string(), kSectionPhi2))
            Die(odfFile.string() + ": cannot make ODF sections");
        hodf->InitializeDisplay();
        HODFInfo info = hodf->GetInfo();
        // The source ODF and its pole figures by their names only: the sample
        // does not depend on the folder it was made in (the viewer asks for the file when it adds
        // sections and cannot find it).
        plotkit::CopyText(info.odf.path, odfFile.filename().string());
        for (auto& name : info.odf.pfNames)
            if (name[0] != '\0')
                plotkit::CopyText(name, fs::path(plotkit::TextOf(name)).filename().string());
        info.sectionsPerRow = 7;
        SetODFLevels(info.levels, info.count);
        info.sectionWidth = 13.0;
        info.titleFontSize = 8;
        info.keyFontSize = 8;
        info.legendFontSize = 8;
        info.showKey = 0;
        info.legendPlace = hiresplot::kLegendRightCenter;
        info.startX = 6;
        info.startY = 136;
        info.selected = 0;
        std::string why;
        if (!hodf->SetInfo(info, &why))
            Die(why);
        lists[7].push_back(std::move(hodf));
    }

    // 4: the GBCD chart of the sample GBCD file.
    {
        GBCDFileInfo info;
        double angle[kGBCDAngleCount] = {};
        double csl[kCSLClassCount] = {};
        if (!Open_GBCD_File(gbcdFile.c_str(), &info, 0, angle, csl))
            Die(gbcdFile.string() + ": cannot read the GBCD file");
        auto chart = std::make_unique<CGBCDStructure>(info.cslCalculated, "Cubic");
        chart->IniData(csl, angle);
        GBCDInfo rec = chart->GetInfo();
        rec.showCSL = info.cslCalculated;
        rec.width = 80.0;
        rec.height = 20.0;
        rec.barWidth = 2.0;
        rec.titleFontSize = rec.xLabelFontSize = rec.yLabelFontSize = rec.valueFontSize = 7;
        rec.titleDistance = 17.0;
        rec.misBin = 10;
        rec.yMax = 80;
        rec.yLabelEvery = 20;
        rec.startX = 6;
        rec.startY = 168;
        rec.selected = 0;
        chart->SetInfo(rec);
        lists[4].push_back(std::move(chart));
    }

    // 5: intensity lines of the two recalculated pole figures around the
    // ring alpha = 55 degrees (beta 0..360).
    {
        auto chart = std::make_unique<CScanLine>();
        for (const char* name : {"111", "200"}) {
            const fs::path path = demo / ("recalc_" + std::string(name) + ".HPF");
            FiveDegreeGrid(Read(path), path, grid);
            chart->AddData(grid[11], 360, 0, std::string("{") + name + "}");
        }
        ScanLineInfo info = chart->GetInfo();
        info.width = 38.0;
        info.height = 20.0;
        plotkit::CopyText(info.xTitle, "b");
        info.xTitleFontSize = 10;
        info.xLabelFontSize = info.yLabelFontSize = info.legendFontSize = 8;
        info.xStep = 90;
        info.yFrom = 0;
        info.yTo = 2.5;
        info.yStep = 0.5;
        info.showLegend = 1;
        info.startX = 100;
        info.startY = 168;
        info.selected = 0;
        chart->SetInfo(info);
        lists[5].push_back(std::move(chart));
    }

    // 10: the alpha fibre (phi1 = 0, phi2 = 45, Phi free) of the ODF of each
    // engine.
    {
        auto chart = std::make_unique<CHSLDisplay>(kHSLAlphaFibre);
        for (const char* name : {"rolling.HODF", "rolling_arbitrary.HODF"}) {
            const fs::path path = demo / name;
            if (chart->AddDataset(path.string(), 0, 45) != kHSLAdded)
                Die(path.string() + ": cannot read the alpha fibre");
        }
        HSLChartInfo info = chart->GetInfo();
        info.width = 40.0;
        info.height = 22.0;
        info.labelFontSize = info.legendFontSize = 8;
        info.titleFontSize = 10;
        info.legendPlace = 2;
        info.startX = 95;
        info.startY = 96;
        info.showSpecialLabels = 0;
        info.selected = 0;
        std::string why;
        if (!chart->SetInfo(info, &why))
            Die(why);
        lists[10].push_back(std::move(chart));
    }

    const int page[3] = {5, 155, 200};
    std::string why;
    if (!SaveLumenoFile(page, lists, output.c_str(), nullptr, &why))
        Die(output.string() + ": " + why);
    std::printf("layout document: %s\n", output.c_str());
    return 0;
}
