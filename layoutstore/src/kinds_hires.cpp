// The high-resolution kinds (generation 3 only): ODF sections, pole figure,
// inverse pole figure and the scatter/line chart. Their grids are sized by
// counts in the records, so every count is checked against the bytes left
// in the file before anything is allocated, and the objects copy what they
// are given (each owns its grids).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hiresplot/hipf_display.h"
#include "hiresplot/hodf_display.h"
#include "hiresplot/hpf_display.h"
#include "hiresplot/hsl_display.h"
#include "kinds.h"
#include "plotkit/display_common.h"

namespace layoutstore {

namespace {

// Byte offsets of the count fields that decide how much data follows.
constexpr std::size_t kHPFRowsAt = 520, kHPFColsAt = 524;
// Like the pole figure's pair above, these offsets only name fields in messages; the counts
// themselves are read through the record structs' fields.
constexpr std::size_t kHIPFRowsAt = 96, kHIPFColsAt = 100;
constexpr std::size_t kHODFColsAt = 2560, kHODFRowsAt = 2564;
// Fewest bytes one scatter/line chart line takes: its count, one value and
// its control block.
constexpr std::int64_t kLeastLine = 4 + 8 + static_cast<std::int64_t>(sizeof(HSLControl));

// %g keeps messages short: 0.5 prints as 0.5 and 1e-7 as 1e-07.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The record's grid step, before anything is sized from it.
std::string CheckResolution(double res, std::size_t at) {
    // NaN and infinities fail isfinite. The bounds are inclusive, so 0.1 and 45 pass and 0.05 is
    // refused. Callers pass byte 0 as the field's place in the record.
    if (std::isfinite(res) && res >= 0.1 && res <= 45.0)
        return {};
    return "resolution " + Num(res) + " (byte " + std::to_string(at) +
           " of the record) is not a grid step of 0.1 to 45 degrees";
}

// A rows x cols grid of doubles read into one block, with row pointers.
struct Block {
    std::vector<double> values;
    // These are pointers into values, one per row. They hold only while values is not resized, so
    // ReadBlock rebuilds them after each read.
    std::vector<const double*> rows;
};

// R and C from the record (at the given offsets), checked to be positive
// and, times the `repeat` grids that follow, to fit into the bytes left.
std::string CheckShape(const DocReader& in, std::int32_t rows, std::int32_t cols,
                       std::size_t rowsAt, std::size_t colsAt, std::int64_t repeat) {
    const std::string shape = std::to_string(rows) + " x " + std::to_string(cols) + " (bytes " +
                              std::to_string(rowsAt) + " and " + std::to_string(colsAt) +
                              " of the record)";
    // Counts of zero or below are refused before any product is formed.
    if (rows < 1 || cols < 1)
        return "grid of " + shape + " has no cells";
    // Compared by division: rows x cols x 8 of two int32 counts can pass the
    // int64 range.
    const std::int64_t cellsLeft = in.Left() / 8 / std::max<std::int64_t>(repeat, 1);
    // This is the number of cells the bytes left can hold per grid, and rows is compared with it
    // divided by cols. With 800 bytes left and repeat 1, 100 cells fit: 10 x 10 passes, and 11 x
    // 10 fails since 11 > 100 / 10. Rounding down never lets through a grid that does not fit, and
    // repeat 0 skips the check.
    if (repeat > 0 && std::int64_t{rows} > cellsLeft / cols)
        return "grid of " + shape + (repeat > 1 ? ", " + std::to_string(repeat) + " times," : "") +
               " needs more bytes than the " + std::to_string(in.Left()) +
               " left in the file after byte " + std::to_string(in.Offset());
    return {};
}

// Expects counts that CheckShape accepted, so the resize is bounded by the bytes left. The values
// are checked to be finite before the row pointers are set.
std::string ReadBlock(DocReader& in, int rows, int cols, const char* what, Block* block) {
    block->values.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    if (std::string why = ReadValues(in, block->values.data(), block->values.size(), what);
        !why.empty())
        return why;
    block->rows.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        block->rows[static_cast<std::size_t>(r)] =
            block->values.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
    return {};
}

// Each row is checked and then written, so a non-finite row returns its message after the rows
// before it have reached the writer. Write failures are not returned here but are kept in the
// writer.
std::string WriteRows(DocWriter& out, double** rows, int nRows, int nCols, const char* what) {
    if (!rows)
        return std::string("holds no ") + what;
    for (int r = 0; r < nRows; ++r) {
        if (std::string why = CheckValues(rows[r], static_cast<std::size_t>(nCols), what);
            !why.empty())
            return why;
        out.Write(rows[r], sizeof(double) * static_cast<std::size_t>(nCols));
    }
    return {};
}

// --- kind 8: high-resolution pole figure ------------------------------------

std::string ReadHPF(DocReader& in, const Record& record, Scratch&,
                    std::unique_ptr<CDisplayStructure>* object) {
    // Kept non-const because plotkit::TerminateText is given its file name below.
    HPFInfo info = RecordAs<HPFInfo>(record);
    if (std::string why = CheckResolution(info.resolution, 0); !why.empty())
        return why;
    // Repeat 1: one grid follows the record.
    if (std::string why = CheckShape(in, info.rows, info.cols, kHPFRowsAt, kHPFColsAt, 1);
        !why.empty())
        return why;
    Block grid;
    if (std::string why = ReadBlock(in, info.rows, info.cols, "the pole figure", &grid);
        !why.empty())
        return why;
    plotkit::TerminateText(info.fileName);
    auto pf = std::make_unique<CHPFDisplay>(info.fileName);
    // The data go in before SetInfo. SetData can still refuse a grid whose shape does not match
    // the resolution, and the message reports that.
    if (!pf->SetData(info.resolution, grid.rows.data(), info.rows, info.cols))
        return "grid of " + std::to_string(info.rows) + " x " + std::to_string(info.cols) +
               " is not that of its " + Num(info.resolution) + " degree resolution";
    std::string why;
    // SetInfo can refuse the record's settings even after the grid was accepted, and says why.
    if (!pf->SetInfo(info, &why))
        return why;
    *object = std::move(pf);
    return {};
}

std::string WriteHPF(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* pf = dynamic_cast<CHPFDisplay*>(&object);
    if (!pf)
        return "not a high-resolution pole figure object";
    const HPFInfo info = pf->GetInfo();
    // The reader sizes the grid from the record's rows and cols, so the record must agree with the
    // grid for the data to be read back as written.
    if (info.rows != pf->Rows() || info.cols != pf->Cols())
        return "its record and its grid differ in size";
    // The record goes out as its raw struct bytes, sizeof(HPFInfo), the size the codec table gives
    // the reader.
    out.Write(&info, sizeof info);
    return WriteRows(out, pf->GetData(), pf->Rows(), pf->Cols(), "the pole figure");
}

// --- kind 9: high-resolution inverse pole figure ---------------------------

std::string ReadHIPF(DocReader& in, const Record& record, Scratch&,
                     std::unique_ptr<CDisplayStructure>* object) {
    const HIPFInfo info = RecordAs<HIPFInfo>(record);
    if (std::string why = CheckResolution(info.resolution, 0); !why.empty())
        return why;
    if (std::string why = CheckShape(in, info.rows, info.cols, kHIPFRowsAt, kHIPFColsAt, 1);
        !why.empty())
        return why;
    Block grid;
    if (std::string why = ReadBlock(in, info.rows, info.cols, "the inverse pole figure", &grid);
        !why.empty())
        return why;
    auto ipf = std::make_unique<CHIPFDisplay>(info.resolution, info.crystalType, info.angle1,
                                              info.angle2, info.directions);
    // SetData gets no resolution here; the resolution given to the constructor is what the message
    // reports against.
    if (!ipf->SetData(grid.rows.data(), info.rows, info.cols))
        return "grid of " + std::to_string(info.rows) + " x " + std::to_string(info.cols) +
               " is not that of its " + Num(info.resolution) + " degree resolution";
    std::string why;
    if (!ipf->SetInfo(info, &why))
        return why;
    *object = std::move(ipf);
    return {};
}

std::string WriteHIPF(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* ipf = dynamic_cast<CHIPFDisplay*>(&object);
    if (!ipf)
        return "not a high-resolution inverse pole figure object";
    const HIPFInfo info = ipf->GetInfo();
    if (info.rows != ipf->Rows() || info.cols != ipf->Cols())
        return "its record and its grid differ in size";
    out.Write(&info, sizeof info);
    return WriteRows(out, ipf->GetData(), ipf->Rows(), ipf->Cols(), "the inverse pole figure");
}

// --- kind 7: high-resolution ODF sections -------------------------------------
// A section count S, then per section its number and R rows of C values.

std::string ReadHODF(DocReader& in, const Record& record, Scratch&,
                     std::unique_ptr<CDisplayStructure>* object) {
    const HODFInfo info = RecordAs<HODFInfo>(record);
    std::int32_t count = 0;
    // The section count follows the record directly, before any grid.
    if (!in.ReadInt(&count))
        return "the file ends at byte " + std::to_string(in.Offset()) + " before its section count";
    if (count < 0)
        return "section count " + std::to_string(count) + " is negative";
    // With no sections, the record's rows and cols size nothing and are not checked.
    if (count > 0) {
        if (std::string why = CheckShape(in, info.rows, info.cols, kHODFRowsAt, kHODFColsAt, count);
            !why.empty())
            return "section count " + std::to_string(count) + ": " + why;
        // The section numbers take four bytes each besides the grids.
        const std::int64_t total =
            std::int64_t{count} * (4 + std::int64_t{info.rows} * info.cols * 8);
        // CheckShape bounded count x rows x cols x 8 by the bytes left, so this product stays in
        // range. Two sections of 3 x 4 need 2 x (4 + 96) = 200 bytes.
        if (std::string why = NeedBytes(in, total, std::to_string(count) + " sections");
            !why.empty())
            return why;
    }
    auto odf = std::make_unique<CHODFDisplay>();
    // Section numbers must be 0 or more, and each may appear only once; insert reports a duplicate
    // through .second.
    std::set<std::int32_t> seen;
    // One block is reused for every section: each read resizes it to the same rows x cols and
    // rebuilds its row pointers.
    Block grid;
    for (int k = 0; k < count; ++k) {
        std::int32_t number = 0;
        if (!in.ReadInt(&number))
            return "cannot read the number of section " + std::to_string(k + 1);
        if (number < 0 || !seen.insert(number).second)
            return "section " + std::to_string(k + 1) + " has the number " +
                   std::to_string(number) + (number < 0 ? ", below 0" : ", held twice");
        const std::string what = "section " + std::to_string(number);
        if (std::string why = ReadBlock(in, info.rows, info.cols, what.c_str(), &grid);
            !why.empty())
            return why;
        // A refused section ends the read with a message naming its number.
        if (!odf->AppendSection(grid.rows.data(), number, info.rows, info.cols))
            return what + " of " + std::to_string(info.rows) + " x " + std::to_string(info.cols) +
                   " values is not a section the object can hold";
    }
    std::string why;
    if (!odf->SetInfo(info, &why))
        return why;
    *object = std::move(odf);
    return {};
}

std::string WriteHODF(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* odf = dynamic_cast<CHODFDisplay*>(&object);
    if (!odf)
        return "not a high-resolution ODF section object";
    const HODFInfo info = odf->GetInfo();
    int count = 0;
    // First asked with no buffer, for the count alone, then asked again to fill ids.
    odf->GetSectionID(&count, nullptr);
    std::vector<int> ids(static_cast<std::size_t>(count));
    odf->GetSectionID(&count, ids.data());
    out.Write(&info, sizeof info);
    // Written in the order the reader expects: the record, the count, then each section's number
    // and its rows.
    out.WriteInt(count);
    for (int i = 0; i < count; ++i) {
        out.WriteInt(ids[static_cast<std::size_t>(i)]);
        const std::string what = "section " + std::to_string(ids[static_cast<std::size_t>(i)]);
        if (std::string why =
                WriteRows(out, odf->GetSectionData(i), info.rows, info.cols, what.c_str());
            !why.empty())
            return why;
    }
    return {};
}

// --- kind 10: scatter/line chart ---------------------------------------------
// The chart block, a line count L, then per line its point count N, N
// values and its control block. The count in the control block must be N:
// the line carries its count, so a difference means a damaged file.

constexpr std::size_t kChartLinesAt = 504;

std::string ReadHSL(DocReader& in, const Record& record, Scratch&,
                    std::unique_ptr<CDisplayStructure>* object) {
    const HSLChartInfo info = RecordAs<HSLChartInfo>(record);
    std::int32_t lines = 0;
    if (!in.ReadInt(&lines))
        return "the file ends at byte " + std::to_string(in.Offset()) + " before its line count";
    // Each line takes at least kLeastLine bytes, so the line count is bounded by the bytes left
    // before any line is read. The product is taken in int64, so a large count cannot overflow.
    if (lines < 0 || std::int64_t{lines} * kLeastLine > in.Left())
        return "line count " + std::to_string(lines) +
               (lines < 0 ? " is negative"
                          : " is more than the " + std::to_string(in.Left()) +
                                " bytes left in the file can hold");
    // Both counts must agree; neither one is taken over the other.
    if (info.lineCount != lines)
        return "its chart block counts " + std::to_string(info.lineCount) + " lines (byte " +
               std::to_string(kChartLinesAt) + "), the file holds " + std::to_string(lines);
    auto chart = std::make_unique<CHSLDisplay>(info.kind);
    std::vector<double> values;
    for (int k = 0; k < lines; ++k) {
        const std::string name = "line " + std::to_string(k + 1);
        std::int32_t n = 0;
        if (!in.ReadInt(&n))
            return "the file ends before the point count of " + name;
        // A line needs its n values and its control block still in the file; an n of 0 or below is
        // refused.
        if (n < 1 || std::int64_t{n} * 8 + std::int64_t{sizeof(HSLControl)} > in.Left())
            return "point count " + std::to_string(n) + " of " + name +
                   (n < 1 ? " is below 1" : " is more than the file holds");
        // One value buffer is reused across lines and resized to each line's count.
        values.resize(static_cast<std::size_t>(n));
        if (std::string why =
                ReadValues(in, values.data(), values.size(), (name + " values").c_str());
            !why.empty())
            return why;
        // The control block is read as raw struct bytes, right after the values.
        HSLControl control;
        if (!in.Read(&control, sizeof control))
            return "cannot read the control block of " + name;
        if (control.pointCount != n)
            return "the control block of " + name + " counts " +
                   std::to_string(control.pointCount) + " points, the file holds " +
                   std::to_string(n);
        std::string why;
        // CheckControl vets the rest of the block before the line is appended.
        if (!hiresplot::CheckControl(control, &why))
            return name + ": " + why;
        if (!chart->AppendLine(values.data(), n, control, true))
            return name + " is not a line the chart can hold";
    }
    std::string why;
    if (!chart->SetInfo(info, &why))
        return why;
    *object = std::move(chart);
    return {};
}

// Every line is checked before anything is written, so a bad line leaves the writer untouched.
std::string WriteHSL(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* chart = dynamic_cast<CHSLDisplay*>(&object);
    if (!chart)
        return "not a scatter/line chart object";
    const HSLChartInfo info = chart->GetInfo();
    const int lines = chart->LineCount();
    for (int k = 0; k < lines; ++k) {
        const CHSL_Line& line = chart->Line(k);
        const std::string what = "line " + std::to_string(k + 1);
        if (std::string why =
                CheckValues(line.Values(), static_cast<std::size_t>(line.Count()), what.c_str());
            !why.empty())
            return why;
        // The writer stores each line's own count before its values, so a control block holding
        // another count would be refused when read back.
        if (line.Control().pointCount != line.Count())
            return what + " counts " + std::to_string(line.Control().pointCount) +
                   " points in its control block but holds " + std::to_string(line.Count());
    }
    // Written in the reader's order: the chart block, the line count, then each line's count,
    // values and control block.
    out.Write(&info, sizeof info);
    out.WriteInt(lines);
    for (int k = 0; k < lines; ++k) {
        const CHSL_Line& line = chart->Line(k);
        out.WriteInt(line.Count());
        out.Write(line.Values(), sizeof(double) * static_cast<std::size_t>(line.Count()));
        const HSLControl control = line.Control();
        out.Write(&control, sizeof control);
    }
    return {};
}

} // namespace

// No older record size and no resets, because these kinds occur only in generation 3. The least
// data is the 4-byte section count.
KindCodec HODFCodec() {
    return {"high-resolution ODF sections", sizeof(HODFInfo), 0, {}, 4, ReadHODF, WriteHODF};
}
// At least 8 data bytes, one double, since a grid has at least one cell.
KindCodec HPFCodec() {
    return {"high-resolution pole figure", sizeof(HPFInfo), 0, {}, 8, ReadHPF, WriteHPF};
}
KindCodec HIPFCodec() {
    return {"high-resolution inverse pole figure", sizeof(HIPFInfo), 0, {}, 8, ReadHIPF, WriteHIPF};
}
// At least 4 data bytes: the line count.
KindCodec HSLCodec() {
    return {"scatter/line chart", sizeof(HSLChartInfo), 0, {}, 4, ReadHSL, WriteHSL};
}

} // namespace layoutstore
