/*
 * Builds one display object of each kind with settings set by hand, and byte images of documents
 * in the two older generations, for the tests and fuzz seeds. Each Make function creates an object
 * and loads data; most then read back its info, change some fields and set it again.
 * PlotkitDocument and EveryKindDocument place the objects in DisplayLists by kind index, from 0
 * for text to 10 for the scatter/line chart. GenerationOne and GenerationTwo use Bytes to append
 * words, records cut to their older length and raw data, in the order the reader expects.
 * ReadBytes and WriteBytes move such images to and from files.
 */
#pragma once
// Documents for the tests and the fuzz seeds: one object of every kind with
// settings that differ from the defaults, and raw bytes of the layout as
// the older generations wrote it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "hiresplot/hipf_display.h"
#include "hiresplot/hodf_display.h"
#include "hiresplot/hpf_display.h"
#include "hiresplot/hsl_display.h"
#include "layoutstore/lumeno_file.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"
#include "plotkit/gbcd_structure.h"
#include "plotkit/ipf_structure.h"
#include "plotkit/legend_map.h"
#include "plotkit/odf_structure.h"
#include "plotkit/pf_structure.h"
#include "plotkit/scan_line.h"
#include "richlabel/text_structure.h"

namespace doc_fixture {

inline constexpr int kPage[3] = {5, 155, 200};

// A smooth pole-figure-like grid with a peak, so that default levels differ
// from the ones the fixture sets by hand.
inline void FillGrid(double grid[19][73], double peak) {
    // Peaks at a = 0 every 18 columns (b = 0, 18, 36, 54, 72); with peak 6 the value there is 7,
    // and it falls towards 1 away from the peak.
    for (int a = 0; a < 19; ++a)
        for (int b = 0; b < 73; ++b)
            grid[a][b] = 1.0 + peak * std::exp(-0.02 * (a * a + (b % 18) * (b % 18)));
}

inline std::unique_ptr<CODFStructure> MakeODF() {
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    auto odf = std::make_unique<CODFStructure>(0, lattice);
    // 73 x 37 x 73 = 197173 values, the flat layout that SetODFData reads as 37 x 73 blocks.
    std::vector<double> f(73 * 37 * 73);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = 1.0 + 0.5 * std::sin(0.001 * static_cast<double>(i));
    odf->SetODFData(reinterpret_cast<const double(*)[37][73]>(f.data()));
    ODFInfo info = odf->GetInfo();
    info.count = 3;
    info.levels[7] = 1.1;
    info.levels[8] = 1.2;
    info.levels[9] = 1.4;
    info.sectionsPerRow = 4;
    // A start position well inside the range of plus or minus 100000 that is checked on reading.
    info.startX = 10;
    info.startY = 120;
    odf->SetInfo(info);
    return odf;
}

inline std::unique_ptr<CPFStructure> MakePF() {
    auto pf = std::make_unique<CPFStructure>("steel(111).pf");
    double grid[19][73];
    FillGrid(grid, 6.0);
    pf->SetData(grid);
    // Only the last four entries are set, matching the count of 4.
    double levels[10] = {0, 0, 0, 0, 0, 0, 1.5, 2.5, 3.5, 4.5};
    int count = 4;
    double width = 0.7;
    pf->SetContourInfo(levels, count, width);
    pf->SetStartPos({12, 14});
    pf->SetSelection(1);
    return pf;
}

inline std::unique_ptr<CIPFStructure> MakeIPF() {
    // The same order in which the reader passes the record's texts: crystal, second text, x axis,
    // y axis and centre.
    const std::string texts[5] = {"Cubic", "ND", "[1 0 0]", "[1 1 0]", "[0 0 1]"};
    auto ipf = std::make_unique<CIPFStructure>(texts);
    double grid[19][73];
    FillGrid(grid, 3.0);
    ipf->SetData(grid);
    IPFInfo info = ipf->GetInfo();
    info.count = 6;
    info.levels[4] = 0.5;
    info.startX = 90;
    info.startY = 14;
    ipf->SetInfo(info);
    return ipf;
}

// A non-zero kind makes the chart carry CSL values, so both the 181-value and the 51-value blocks
// are written; kind 0 takes the path without them.
inline std::unique_ptr<CGBCDStructure> MakeGBCD(int kind = 1) {
    auto gbcd = std::make_unique<CGBCDStructure>(kind, "Cubic");
    double csl[51] = {}, mis[181] = {};
    // Only the first 63 misorientation values are non-zero.
    for (int d = 0; d < 63; ++d)
        mis[d] = 0.01 + 0.0002 * d;
    for (int i = 0; i < 51; ++i)
        csl[i] = 0.002 * (i % 7);
    gbcd->IniData(csl, mis);
    GBCDInfo info = gbcd->GetInfo();
    info.showCSL = kind != 0;
    info.misBin = 10;
    gbcd->SetInfo(info);
    return gbcd;
}

// Keep to at most ten lines, or saving rejects the chart's line count.
inline std::unique_ptr<CScanLine> MakeScanLine(int lines = 3) {
    auto chart = std::make_unique<CScanLine>();
    for (int k = 0; k < lines; ++k) {
        double v[73];
        for (int j = 0; j < 73; ++j)
            v[j] = 1.0 + k + std::sin(0.1 * j);
        chart->AddData(v, 90, 1, "line " + std::to_string(k + 1));
    }
    ScanLineInfo info = chart->GetInfo();
    info.yTo = 7.5; // by hand, not what the data would give
    // Clears the second line's visible flag; the line itself stays in the chart, so its data is
    // still written.
    info.visible[1] = 0;
    chart->SetInfo(info);
    return chart;
}

inline std::unique_ptr<CLegendMap> MakeLegend() {
    const double levels[10] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
    auto legend = std::make_unique<CLegendMap>(2, 0, levels, 0.4);
    legend->SetStartPos({70, 14});
    return legend;
}

inline std::unique_ptr<CTextStructure> MakeText() {
    auto text = std::make_unique<CTextStructure>();
    TextInfo info = text->GetInfo();
    info.x = 20;
    info.y = 180;
    info.showBorder = 1;
    // The label is stored as RTF text inside the record, so it travels with the record alone.
    richlabel::StoreRtf(info, "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fnil "
                              "Symbol;}}\\pard\\plain\\f0\\fs24 Rolling texture, \\f1 j\\f0\\dn "
                              "2\\plain\\f0\\fs24  = 45\\par}");
    text->SetInfo(info);
    return text;
}

// A pole figure grid of `res` degrees with a peak near the centre.
inline orimath::Grid2<double> PoleGrid(double res, double peak) {
    int nA = 0, nB = 0;
    // The grid extent comes from the resolution, so a finer res gives a larger grid.
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    orimath::Grid2<double> g(orimath::Extent2{nA, nB});
    for (int a = 0; a < nA; ++a)
        for (int b = 0; b < nB; ++b)
            g[a][b] = 1.0 + peak * std::exp(-0.002 * (a * res) * (a * res)) *
                                (1.0 + 0.3 * std::cos(4 * b * res * 3.14159265 / 180));
    return g;
}

inline std::unique_ptr<CHPFDisplay> MakeHPF(double res = 10.0) {
    auto pf = std::make_unique<CHPFDisplay>("copper(200).HPF");
    auto g = PoleGrid(res, 4.0);
    pf->SetData(res, g.Tree());
    HPFInfo info = pf->GetInfo();
    info.count = 3;
    info.legendPlace = 4;
    info.startX = 100;
    info.startY = 60;
    info.selected = 0;
    pf->SetInfo(info);
    return pf;
}

inline std::unique_ptr<CHIPFDisplay> MakeHIPF(double res = 10.0) {
    const double directions[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto ipf = std::make_unique<CHIPFDisplay>(res, 0, 0, 0, directions);
    auto g = PoleGrid(res, 2.0);
    ipf->SetData(g.Tree());
    HIPFInfo info = ipf->GetInfo();
    info.startX = 110;
    info.startY = 120;
    info.selected = 0;
    ipf->SetInfo(info);
    return ipf;
}

// Cubic ODF sections of constant phi2 at `res` degrees (orthorhombic
// sample symmetry), every third section.
inline std::unique_ptr<CHODFDisplay> MakeHODF(double res = 15.0) {
    // Crystal type 0 with a lattice of unit sides and 90 degree angles.
    RawHODFInfo raw{};
    raw.crystalType = 0;
    raw.sampleSymmetry = 1;
    raw.resolution = res;
    for (int k = 0; k < 3; ++k) {
        raw.lattice[k] = 1.0;
        raw.lattice[k + 3] = 90.0;
    }
    int n1 = 0, n = 0, n2 = 0;
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, res, 1);
    orimath::Grid3<double> f(orimath::Extent3{n1, n, n2});
    for (int k = 0; k < n2; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n1; ++j)
                f[k][i][j] = 1.0 + std::sin(0.3 * j) * std::cos(0.2 * i) + 0.1 * k;
    auto odf = std::make_unique<CHODFDisplay>();
    odf->SetData2(f.Tree(), kSectionPhi2, 3, raw);
    odf->InitializeDisplay();
    HODFInfo info = odf->GetInfo();
    info.count = 4;
    info.startX = 5;
    info.startY = 130;
    info.selected = 0;
    odf->SetInfo(info);
    return odf;
}

inline std::unique_ptr<CHSLDisplay> MakeHSL(int lines = 2) {
    auto chart = std::make_unique<CHSLDisplay>(kHSLNumbers);
    for (int k = 0; k < lines; ++k) {
        HSLControl control{};
        control.source = kHSLNumbers;
        // 19 points from 0 in steps of 5000 thousandths, so x runs from 0 to 90.
        control.pointCount = 19;
        control.xStartMilli = 0;
        control.xStepMilli = 5000;
        double v[19];
        for (int j = 0; j < 19; ++j)
            v[j] = 1.0 + k + std::cos(0.2 * j);
        // snprintf cuts the legend to fit the buffer and always terminates it.
        std::snprintf(control.legend, sizeof control.legend, "%d. line %d", k + 1, k + 1);
        chart->AppendLine(v, control);
    }
    chart->SetStartPos({20, 150});
    return chart;
}

// One object of each kind the plotkit library provides.
inline DisplayLists PlotkitDocument(bool withODF = true) {
    DisplayLists lists;
    // Without the ODF, list 1 stays empty; that is the list whose data goes through the caller's
    // ODF buffer.
    if (withODF)
        lists[1].push_back(MakeODF());
    lists[2].push_back(MakePF());
    lists[3].push_back(MakeIPF());
    lists[4].push_back(MakeGBCD());
    lists[5].push_back(MakeScanLine());
    lists[6].push_back(MakeLegend());
    return lists;
}

// One object of every kind.
inline DisplayLists EveryKindDocument(bool withODF = true) {
    DisplayLists lists = PlotkitDocument(withODF);
    lists[0].push_back(MakeText());
    // Indices 7 to 10 hold the high-resolution kinds, which only generation 3 documents may hold.
    lists[7].push_back(MakeHODF());
    lists[8].push_back(MakeHPF());
    lists[9].push_back(MakeHIPF());
    lists[10].push_back(MakeHSL());
    return lists;
}

inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Appends raw bytes of the older layouts.
struct Bytes {
    std::vector<unsigned char> b;
    void Int(std::int32_t v) { Raw(&v, 4); }
    void Raw(const void* p, std::size_t n) {
        const std::size_t at = b.size();
        b.resize(at + n);
        std::memcpy(b.data() + at, p, n);
    }
    // Copies only the first n bytes of the struct, the older record length, which is shorter than
    // the current one.
    template <typename Info> void Record(const Info& info, std::size_t n) { Raw(&info, n); }
};

// Generation 1: the page header without version words, five kinds (a pole
// figure, an inverse pole figure and a GBCD chart), the shorter records.
inline Bytes GenerationOne() {
    // There are no version words: the three page words come first, and the reader treats positive
    // first words as the header. Five kind counts follow.
    Bytes b;
    for (int w : kPage)
        b.Int(w);
    b.Int(0); // text
    b.Int(0); // ODF
    auto pf = MakePF();
    double grid[19][73];
    // This grid is written for the inverse pole figure as well.
    pf->GetData(grid);
    b.Int(1);
    b.Record(pf->GetInfo(), 248);
    b.Raw(grid, sizeof grid);
    auto ipf = MakeIPF();
    b.Int(1);
    b.Record(ipf->GetInfo(), 360);
    b.Raw(grid, sizeof grid);
    auto gbcd = MakeGBCD(1);
    double csl[51], mis[181];
    gbcd->GetData(csl, mis);
    b.Int(1);
    // The record keeps kind 1 at byte 72, so the reader expects the CSL values after the 181
    // misorientation values.
    b.Record(gbcd->GetInfo(), 376);
    b.Raw(mis, sizeof mis);
    b.Raw(csl, sizeof csl);
    return b;
}

// Generation 2: version word -123, page {3, 200, 155}, kind count 7, an
// intensity-line chart of two lines and a legend in the shorter records.
inline Bytes GenerationTwo() {
    Bytes b;
    // Only the third word is checked as the version. After it come page scale 3, width 200, height
    // 155 and the kind count 7.
    for (int w : {-123, -123, -123, 3, 200, 155, 7})
        b.Int(w);
    for (int kind = 0; kind < 5; ++kind)
        b.Int(0);
    auto chart = MakeScanLine(2);
    double lines[10][73];
    int n = 0;
    chart->GetData(lines, n);
    b.Int(1);
    b.Record(chart->GetInfo(), 744);
    // Two rows of 73 values, 1168 bytes, matching the line count of 2 in the record.
    b.Raw(lines, sizeof lines[0] * 2);
    b.Int(1);
    // The legend is a record alone, 176 bytes in the older layout.
    b.Record(MakeLegend()->GetInfo(), 176);
    return b;
}

} // namespace doc_fixture
