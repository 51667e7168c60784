// The kinds of the 5 degree display objects: ODF sections, pole figure,
// inverse pole figure, GBCD chart, intensity-line chart and contour legend.
#include <cmath>
#include <memory>
#include <string>

#include "kinds.h"
#include "plotkit/display_common.h"
#include "plotkit/gbcd_structure.h"
#include "plotkit/ipf_structure.h"
#include "plotkit/legend_map.h"
#include "plotkit/odf_structure.h"
#include "plotkit/pf_structure.h"
#include "plotkit/scan_line.h"

namespace layoutstore {

namespace {

// 19 rows of 73 values on the 5 degree grid: 1387 doubles, or 11096 bytes, per pole figure or
// inverse pole figure.
constexpr std::size_t kGridValues = 19 * 73;
// Byte offsets of the count fields that decide how much data follows.
constexpr std::size_t kGBCDKindAt = 72;
constexpr std::size_t kLineCountAt = 344;

// Yields null when the object is of another class; each writer turns that into an error instead of
// writing the wrong layout.
template <typename T> T* As(CDisplayStructure& object) {
    return dynamic_cast<T*>(&object);
}

// Writes sizeof(Info) bytes as the struct lies in memory; each codec below declares that as the
// current record size, so the reader gets back a whole record.
template <typename Info> void WriteRecord(DocWriter& out, const Info& info) {
    out.Write(&info, sizeof info);
}

// --- kind 1: ODF sections on the 5 degree grid -------------------------

std::string ReadODF(DocReader& in, const Record& record, Scratch& scratch,
                    std::unique_ptr<CDisplayStructure>* object) {
    // The values go into the scratch ODF buffer rather than a local array; a non-empty reason
    // stops the read before any object is built.
    if (std::string why = ReadValues(in, scratch.ODF(), kODFValues, "the ODF"); !why.empty())
        return why;
    // The record already has the current size, zero-filled past the end of an older record, so
    // every ODFInfo field is defined.
    ODFInfo info = RecordAs<ODFInfo>(record);
    auto odf = std::make_unique<CODFStructure>(info.crystalType, info.lattice);
    // Views the flat buffer as consecutive 37 x 73 blocks, the shape SetODFData takes.
    odf->SetODFData(reinterpret_cast<const double(*)[37][73]>(scratch.ODF()));
    // Applied after the data, so the settings stored in the record are the ones the object keeps.
    odf->SetInfo(info);
    *object = std::move(odf);
    return {};
}

std::string WriteODF(CDisplayStructure& object, DocWriter& out, Scratch& scratch) {
    auto* odf = As<CODFStructure>(object);
    if (!odf)
        return "not an ODF section object";
    // Fills the same scratch buffer the reader uses; the values are checked before the record goes
    // out, so a rejected object adds nothing of its own.
    odf->GetData(reinterpret_cast<double(*)[37][73]>(scratch.ODF()));
    if (std::string why = CheckValues(scratch.ODF(), kODFValues, "the ODF"); !why.empty())
        return why;
    WriteRecord(out, odf->GetInfo());
    // The data follows the record: kODFValues doubles, the same byte count the codec gives as the
    // least data per object.
    out.Write(scratch.ODF(), kODFValues * sizeof(double));
    return {};
}

// --- kind 2: pole figure ---------------------------------------------------

std::string ReadPF(DocReader& in, const Record& record, Scratch&,
                   std::unique_ptr<CDisplayStructure>* object) {
    // Kept on the stack; this kind leaves the scratch buffer untouched.
    double grid[19][73];
    if (std::string why = ReadValues(in, &grid[0][0], kGridValues, "the pole figure"); !why.empty())
        return why;
    PFInfo info = RecordAs<PFInfo>(record);
    // The object is built from the file name text stored in the record itself.
    auto pf = std::make_unique<CPFStructure>(plotkit::TextOf(info.fileName));
    pf->SetData(grid);
    pf->SetInfo(info);
    *object = std::move(pf);
    return {};
}

std::string WritePF(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* pf = As<CPFStructure>(object);
    if (!pf)
        return "not a pole figure object";
    double grid[19][73];
    pf->GetData(grid);
    if (std::string why = CheckValues(&grid[0][0], kGridValues, "the pole figure"); !why.empty())
        return why;
    WriteRecord(out, pf->GetInfo());
    // sizeof grid is 11096 bytes, equal to this codec's least data.
    out.Write(grid, sizeof grid);
    return {};
}

// --- kind 3: inverse pole figure ---------------------------------------------

std::string ReadIPF(DocReader& in, const Record& record, Scratch&,
                    std::unique_ptr<CDisplayStructure>* object) {
    double grid[19][73];
    if (std::string why = ReadValues(in, &grid[0][0], kGridValues, "the inverse pole figure");
        !why.empty())
        return why;
    IPFInfo info = RecordAs<IPFInfo>(record);
    // The record's five texts are passed in the order the constructor takes them: crystal, second
    // text, x axis, y axis and centre.
    const std::string texts[5] = {plotkit::TextOf(info.crystal), plotkit::TextOf(info.text2),
                                  plotkit::TextOf(info.xAxis), plotkit::TextOf(info.yAxis),
                                  plotkit::TextOf(info.centre)};
    auto ipf = std::make_unique<CIPFStructure>(texts);
    ipf->SetData(grid);
    ipf->SetInfo(info);
    *object = std::move(ipf);
    return {};
}

std::string WriteIPF(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* ipf = As<CIPFStructure>(object);
    if (!ipf)
        return "not an inverse pole figure object";
    double grid[19][73];
    ipf->GetData(grid);
    if (std::string why = CheckValues(&grid[0][0], kGridValues, "the inverse pole figure");
        !why.empty())
        return why;
    WriteRecord(out, ipf->GetInfo());
    out.Write(grid, sizeof grid);
    return {};
}

// --- kind 4: GBCD chart ------------------------------------------------------
// 181 misorientation values, then the 51 CSL values when the record's kind
// word says a CSL distribution is held.

std::string ReadGBCD(DocReader& in, const Record& record, Scratch&,
                     std::unique_ptr<CDisplayStructure>* object) {
    double mis[181];
    // When no CSL values follow, csl goes unused and nullptr is passed in its place.
    double csl[51] = {};
    if (std::string why = ReadValues(in, mis, 181, "the misorientation distribution"); !why.empty())
        return why;
    // A non-zero word at byte 72 means 51 CSL values follow. With them the object's data is 232
    // doubles (1856 bytes); without them it is 181 doubles (1448 bytes), the codec's least data.
    const bool withCSL = IntAt(record, kGBCDKindAt) != 0;
    if (withCSL) {
        if (std::string why = ReadValues(in, csl, 51, "the CSL distribution"); !why.empty())
            return why;
    }
    // The writer decides on info.kind, so a written chart reads back with the same data only if
    // GBCDInfo keeps kind at byte 72.
    GBCDInfo info = RecordAs<GBCDInfo>(record);
    auto gbcd = std::make_unique<CGBCDStructure>(info.kind, plotkit::TextOf(info.crystal));
    gbcd->IniData(withCSL ? csl : nullptr, mis);
    gbcd->SetInfo(info);
    *object = std::move(gbcd);
    return {};
}

std::string WriteGBCD(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* gbcd = As<CGBCDStructure>(object);
    if (!gbcd)
        return "not a GBCD chart object";
    double mis[181];
    double csl[51];
    // Both arrays are filled, but the CSL values are checked and written only for a non-zero kind,
    // matching the reader's test.
    gbcd->GetData(csl, mis);
    const GBCDInfo info = gbcd->GetInfo();
    if (std::string why = CheckValues(mis, 181, "the misorientation distribution"); !why.empty())
        return why;
    if (info.kind != 0) {
        if (std::string why = CheckValues(csl, 51, "the CSL distribution"); !why.empty())
            return why;
    }
    WriteRecord(out, info);
    out.Write(mis, sizeof mis);
    if (info.kind != 0)
        out.Write(csl, sizeof csl);
    return {};
}

// --- kind 5: intensity-line chart --------------------------------------------
// n rows of 73 values, n being the record's line count (the chart holds at
// most ten lines). The lines are added first and the record set last: the
// record's count then states the lines held instead of adding to them.

std::string ReadScanLine(DocReader& in, const Record& record, Scratch&,
                         std::unique_ptr<CDisplayStructure>* object) {
    // The count is taken from the record before any line is read, since it fixes how many bytes
    // follow.
    const std::int32_t n = IntAt(record, kLineCountAt);
    // Ten is also the row count of the local lines array, so a larger count would overrun it.
    if (n < 0 || n > 10)
        return "line count " + std::to_string(n) + " (byte 344 of the record) is outside 0..10";
    // Checked up front in 64 bits: 3 lines ask for 3 x 73 x 8 = 1752 bytes before the first value
    // is read.
    if (std::string why =
            NeedBytes(in, std::int64_t{n} * 73 * 8, std::to_string(n) + " lines of 73 values");
        !why.empty())
        return why;
    double lines[10][73];
    for (int k = 0; k < n; ++k) {
        const std::string what = "line " + std::to_string(k + 1);
        if (std::string why = ReadValues(in, lines[k], 73, what.c_str()); !why.empty())
            return why;
    }
    ScanLineInfo info = RecordAs<ScanLineInfo>(record);
    auto chart = std::make_unique<CScanLine>();
    for (int k = 0; k < n; ++k)
        chart->AddData(lines[k], 360, info.lineType, plotkit::TextOf(info.names[k]));
    chart->SetInfo(info);
    *object = std::move(chart);
    return {};
}

std::string WriteScanLine(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* chart = As<CScanLine>(object);
    if (!chart)
        return "not an intensity-line chart object";
    const ScanLineInfo info = chart->GetInfo();
    // Checked first, because the count sizes the written data and has to fit the ten rows.
    if (info.lineCount < 0 || info.lineCount > 10)
        return "line count " + std::to_string(info.lineCount) + " is outside 0..10";
    double lines[10][73];
    int n = 0;
    chart->GetData(lines, n);
    // The reader takes its line count from the record, so a mismatch would make the data length in
    // the file disagree with its record.
    if (n != info.lineCount)
        return "the chart holds " + std::to_string(n) + " lines but its record says " +
               std::to_string(info.lineCount);
    if (std::string why = CheckValues(&lines[0][0], std::size_t(n) * 73, "the lines"); !why.empty())
        return why;
    WriteRecord(out, info);
    // Only the rows held go out, at 584 bytes each: 3 lines give 1752 bytes.
    out.Write(lines, std::size_t(n) * sizeof lines[0]);
    return {};
}

// --- kind 6: contour legend (record only) --------------------------------

std::string ReadLegend(DocReader&, const Record& record, Scratch&,
                       std::unique_ptr<CDisplayStructure>* object) {
    // The legend is built from the record's ids, levels and contour width alone; no data follows
    // the record.
    LenMap info = RecordAs<LenMap>(record);
    auto legend =
        std::make_unique<CLegendMap>(info.firstId, info.secondId, info.levels, info.contourWidth);
    legend->SetInfo(info);
    *object = std::move(legend);
    return {};
}

std::string WriteLegend(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* legend = As<CLegendMap>(object);
    if (!legend)
        return "not a contour legend object";
    // Record only, matching the reader, which reads nothing past it.
    WriteRecord(out, legend->GetInfo());
    return {};
}

// The fields cleared on reading lie in the records' reserved tails, where
// older programs kept state of their own. The pole figure's table would
// clear bytes 312, 316 and 320, which lie inside its index text (248..575):
// the text is kept, and the pole figure has no reset.
} // namespace

// Older records are 808 bytes. Bytes 812 to 820 are cleared in every generation, and the two bytes
// at 808 only when an older record is read. The least data is the full ODF.
KindCodec ODFCodec() {
    return {"ODF sections",
            sizeof(ODFInfo),
            808,
            {{812, 4, false}, {816, 4, false}, {820, 1, false}, {808, 2, true}},
            std::int64_t{kODFValues} * 8,
            ReadODF,
            WriteODF};
}
// Older records are 248 bytes and the data is the full 5 degree grid; byte 248 is cleared only in
// older records.
KindCodec PFCodec() {
    return {"pole figure", sizeof(PFInfo), 248, {{248, 1, true}}, kGridValues * 8, ReadPF, WritePF};
}
KindCodec IPFCodec() {
    return {"inverse pole figure",
            sizeof(IPFInfo),
            360,
            {{360, 4, false}, {364, 4, false}, {368, 1, false}},
            kGridValues * 8,
            ReadIPF,
            WriteIPF};
}
// The least data counts only the 181 misorientation values, because the CSL values are optional.
KindCodec GBCDCodec() {
    return {"GBCD chart", sizeof(GBCDInfo),
            376,          {{372, 4, false}, {376, 4, false}, {380, 1, false}},
            181 * 8,      ReadGBCD,
            WriteGBCD};
}
// No least data: a chart with zero lines is a record alone.
KindCodec ScanLineCodec() {
    return {"intensity-line chart",
            sizeof(ScanLineInfo),
            744,
            {{740, 4, false}, {744, 4, false}, {748, 1, false}},
            0,
            ReadScanLine,
            WriteScanLine};
}
// Record only, so there is no least data; bytes 176 to 184 are cleared on every read.
KindCodec LegendCodec() {
    return {"contour legend",
            sizeof(LenMap),
            176,
            {{176, 4, false}, {180, 4, false}, {184, 1, false}},
            0,
            ReadLegend,
            WriteLegend};
}

} // namespace layoutstore
