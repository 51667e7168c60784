// The lines of the scatter and line chart: read from texture data files
// along one angle with the other two held, or appended as numbers.
#include "hiresplot/hsl_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataformats/inversepf.h"
#include "dataformats/odf.h"
#include "dataformats/polefigure.h"
#include "hires_common.h"
#include "orimath/arrays.h"
#include "orimath/orientation.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"
#include "plotkit/display_common.h"
#include "plotkit/format_dialog_registry.h"

using namespace hiresplot;
using plotkit::CopyText;

namespace hiresplot {

// Colours repeat every eight lines. The double modulo keeps negative n in range: n = -1 gives (-1
// % 8 + 8) % 8 = 7.
COLORREF LineColour(int n) {
    static const COLORREF table[8] = {RGB(0, 0, 255),   RGB(255, 0, 0),   RGB(0, 150, 0),
                                      RGB(200, 0, 200), RGB(0, 150, 200), RGB(230, 130, 0),
                                      RGB(0, 0, 0),     RGB(120, 80, 40)};
    return table[((n % 8) + 8) % 8];
}

// Gives mark types 0 to 5, matching the cases in DrawMark, repeating every six lines, with
// negative n wrapped the same way.
int LineMark(int n) {
    return ((n % 6) + 6) % 6;
}

} // namespace hiresplot

namespace {
// HSLControl stores angles and steps as rounded thousandths: 2.5 becomes 2500, and 0.0004 becomes
// 0.
int Milli(double v) {
    return static_cast<int>(std::lround(v * 1000.0));
}
// Depends on the enum order. Every kind up to kHSLOdfPhi2, and the fibre kinds from kHSLAlphaFibre
// to kHSLEtaFibre, are read from ODF files.
bool IsOdfKind(int kind) {
    return kind <= kHSLOdfPhi2 || (kind >= kHSLAlphaFibre && kind <= kHSLEtaFibre);
}
// 0 Phi free, 1 phi1 free, 2 phi2 free.
int FreeAngle(int kind) {
    // Every kind not listed, including the pole figure and number kinds, reports Phi as free.
    switch (kind) {
    case kHSLOdfPhi1:
    case kHSLGammaFibre:
    case kHSLZetaFibre:
        return 1;
    case kHSLOdfPhi2:
        return 2;
    default:
        return 0;
    }
}
} // namespace

CHSL_Line::CHSL_Line(const double* values, int count, const HSLControl& control)
    : values_(values, values + count), control_(control) {
    // pointCount is forced to the number of values copied, so Count() and the stored control
    // always agree.
    control_.pointCount = count;
}

double CHSL_Line::X(int i) const {
    // The x value is rebuilt from thousandths. For example, xStartMilli 0 and xStepMilli 5000 give
    // X(3) = 15.0.
    return control_.xStartMilli / 1000.0 + i * (control_.xStepMilli / 1000.0);
}

std::string CHSL_Line::Legend() const {
    return plotkit::TextOf(control_.legend);
}

CHSLDisplay::CHSLDisplay(int kind) {
    std::memset(&info_, 0, sizeof(info_));
    info_.selected = 0;
    info_.startX = 30;
    info_.startY = 40;
    // An out-of-range kind is clamped: negative values become 0, and anything above kHSLNumbers
    // becomes kHSLNumbers.
    info_.kind = std::clamp(kind, 0, static_cast<int>(kHSLNumbers));
    info_.height = 70.0;
    info_.width = 100.0;
    info_.lineWidth = 0.3;
    info_.borderWidth = 0.3;
    info_.showBorder = 1;
    info_.showMarks = 1;
    info_.markSize = 1.5;
    info_.xFrom = 0, info_.xTo = 90, info_.xStep = 10;
    info_.yFrom = 0, info_.yTo = 10, info_.yStep = 2;
    info_.autoAxes = 1;
    info_.showLegend = 1;
    info_.tickLength = 1.5;
    info_.tickWidth = 0.3;
    info_.showXTitle = info_.showYTitle = info_.showXLabels = info_.showYLabels = 1;
    info_.titleFontSize = 12;
    info_.labelFontSize = 10;
    info_.legendFontSize = 10;
    info_.showSpecialLabels = 1;
    const char* xTitle = "x";
    // Every kind except kHSLNumbers gets the Symbol face for its x title, so these Latin letters
    // display as Greek symbols.
    switch (info_.kind) {
    case kHSLPfAlpha:
    case kHSLIpfAlpha:
        xTitle = "a";
        break;
    case kHSLPfBeta:
    case kHSLIpfBeta:
        xTitle = "b";
        break;
    case kHSLNumbers:
        break;
    default:
        xTitle = FreeAngle(info_.kind) == 0 ? "F" : FreeAngle(info_.kind) == 1 ? "j1" : "j2";
        break;
    }
    CopyText(info_.xTitle, xTitle);
    CopyText(info_.yTitle, "Intensity");
    CopyText(info_.title, "Intensity Axis");
    CopyText(info_.xTitleFont, info_.kind == kHSLNumbers ? "Times New Roman" : "Symbol");
    CopyText(info_.labelFont, "Times New Roman");
    CopyText(info_.legendFont, "Arial");
    CopyText(info_.yTitleFont, "Times New Roman");
    info_.legendPlace = 0;
    info_.legendFrame = 1;
    info_.legendFrameWidth = 0.3;
    // -1 means no crystal is known, so SpecialLabels returns nothing until an ODF file supplies a
    // type.
    info_.crystalType = -1;
    // A unit cell with edges of 1 and angles of 90 serves as the lattice until a file provides
    // one.
    const double cubic[6] = {1, 1, 1, 90, 90, 90};
    std::memcpy(info_.lattice, cubic, sizeof(cubic));
}

CHSLDisplay::~CHSLDisplay() = default;

int CHSLDisplay::AppendLine(const double* values, HSLControl control, bool keepStyle) {
    // X must increase along a line, so a zero or negative step is refused, as is a point count
    // outside 1 to 10,000,000.
    if (!values || control.pointCount < 1 || control.pointCount > 10000000 ||
        control.xStepMilli <= 0)
        return 0;
    // A single NaN or infinite value refuses the whole line.
    for (int i = 0; i < control.pointCount; ++i)
        if (!std::isfinite(values[i]))
            return 0;
    const int n = LineCount();
    if (keepStyle) {
        // A line as stored: kept exactly, or refused when it cannot be drawn.
        if (!CheckControl(control))
            return 0;
    } else {
        // The style follows the line's position n. For example, the third line (n = 2) gets RGB(0,
        // 150, 0) and mark type 2.
        control.visible = 1;
        control.colour = LineColour(n);
        control.markType = LineMark(n);
        // The fixed legend buffer is terminated before it is read, so a caller's unterminated text
        // cannot run past it.
        plotkit::TerminateText(control.legend);
        if (control.legend[0] == '\0')
            CopyText(control.legend, Fmt("%d. %s", n + 1, "Line"));
        // An unknown source is recorded as a plain number list, and a line style outside 0 to 2
        // falls back to 0.
        if (control.source < 0 || control.source > kHSLNumbers)
            control.source = kHSLNumbers;
        if (control.lineStyle < 0 || control.lineStyle > 2)
            control.lineStyle = 0;
    }
    // CHSL_Line copies the values, so the caller's buffer is not referenced after this call.
    lines_.push_back(std::make_unique<CHSL_Line>(values, control.pointCount, control));
    info_.lineCount = LineCount();
    // The axes are refitted to all lines only while autoAxes is set. Otherwise the user's ranges
    // are kept.
    if (info_.autoAxes)
        AdjustAxes();
    return 1;
}

int CHSLDisplay::AppendLine(const double* values, int count, HSLControl control, bool keepStyle) {
    // With keepStyle, a count that differs from the stored control means the control does not
    // describe these values, so the line is refused. Without keepStyle, count overrides the
    // control.
    if (keepStyle && control.pointCount != count)
        return 0;
    control.pointCount = count;
    return AppendLine(values, control, keepStyle);
}

// Returns copies, so editing them leaves the display unchanged until they are passed back through
// SetLines.
std::vector<CHSL_Line> CHSLDisplay::Lines() const {
    std::vector<CHSL_Line> out;
    for (const auto& l : lines_)
        out.push_back(*l);
    return out;
}

// SetLines replaces every line as given, without CheckControl and without refitting the axes.
void CHSLDisplay::SetLines(const std::vector<CHSL_Line>& lines) {
    lines_.clear();
    for (const auto& l : lines)
        lines_.push_back(std::make_unique<CHSL_Line>(l));
    info_.lineCount = LineCount();
}

int CHSLDisplay::RemoveLine(int n) {
    if (n < 0 || n >= LineCount())
        return 0;
    // The last remaining line can never be removed. The user is told and 0 is returned.
    if (LineCount() == 1) {
        platform::ShowMessage("Can not remove all datasets.");
        return 0;
    }
    lines_.erase(lines_.begin() + n);
    info_.lineCount = LineCount();
    if (info_.autoAxes)
        AdjustAxes();
    return 1;
}

// Returns kHSLAdded on success, or a status naming the reason for refusal. No line is added unless
// the result is kHSLAdded.
int CHSLDisplay::AddDataset(const std::string& file, double c1, double c2) {
    const int kind = info_.kind;
    // Number charts take their lines only through AppendLine.
    if (kind == kHSLNumbers)
        return kHSLBadKind;
    if (!std::isfinite(c1) || !std::isfinite(c2))
        return kHSLOutOfRange;
    std::vector<double> values;
    double res = 5.0;
    std::string legend;
    const int n = LineCount() + 1;
    if (IsOdfKind(kind)) {
        const int type = GetODFFileType(file);
        if (type < 0)
            return kHSLWrongSource;
        RawHODFInfo oi{};
        int nPhi1 = 0, nPhi = 0, nPhi2 = 0;
        double*** odf = nullptr;
        // The file is opened only after its header has been read successfully. Either failure
        // returns kHSLCannotOpen.
        if (Get_ODF_File_Info(file.c_str(), &oi, type))
            odf = Open_ODF_File(file.c_str(), &oi, type, &nPhi1, &nPhi, &nPhi2);
        if (!odf)
            return kHSLCannotOpen;
        // The file's resolution becomes the x step of the new line and the divisor for the
        // constant angles.
        res = oi.resolution;
        const int free = FreeAngle(kind);
        // Constants: phi1 and phi2 (Phi free), Phi and phi2 (phi1 free), Phi
        // and phi1 (phi2 free); whole-circle angles up to 360, Phi up to 180.
        const bool c1IsPhi = free != 0;
        const double c1Max = c1IsPhi ? 180.0 : 360.0;
        int status = kHSLAdded;
        if (c1 < 0 || c1 > c1Max || c2 < 0 || c2 > 360.0) {
            status = kHSLOutOfRange;
        } else {
            // Constants are rounded to the nearest grid index. For example, at 5 degrees, c1 = 47
            // gives 9.4, which becomes index 9, the 45 degree row.
            const int k1 = static_cast<int>(std::lround(c1 / res));
            const int k2 = static_cast<int>(std::lround(c2 / res));
            // The line has one point per cell along the free angle.
            const int count = free == 0 ? nPhi : free == 1 ? nPhi1 : nPhi2;
            for (int t = 0; t < count; ++t) {
                int i1 = 0, iPhi = 0, i2 = 0;
                if (free == 0)
                    i1 = k1, iPhi = t, i2 = k2;
                else if (free == 1)
                    iPhi = k1, i1 = t, i2 = k2;
                else
                    iPhi = k1, i2 = t, i1 = k2;
                // A cell outside the stored ranges is mapped by ReduceODFSpace to an equivalent
                // cell, using the file's crystal type and sample symmetry. If it is still outside,
                // the whole dataset is refused.
                if (i1 >= nPhi1 || iPhi >= nPhi || i2 >= nPhi2)
                    ReduceODFSpace(&i1, &iPhi, &i2, oi.crystalType, res, oi.sampleSymmetry);
                if (i1 < 0 || i1 >= nPhi1 || iPhi < 0 || iPhi >= nPhi || i2 < 0 || i2 >= nPhi2) {
                    status = kHSLOutOfRange;
                    break;
                }
                // The grid is indexed as [phi2][Phi][phi1].
                values.push_back(odf[i2][iPhi][i1]);
            }
        }
        // The ODF grid is freed on every path after a successful open, including the out-of-range
        // one.
        FreeMem3D(odf, nPhi2, nPhi, nPhi1);
        if (status != kHSLAdded)
            return status;
        // The crystal type and lattice of the latest ODF file replace the chart's own.
        // SpecialLabels relies on them.
        info_.crystalType = oi.crystalType;
        std::memcpy(info_.lattice, oi.lattice, sizeof(info_.lattice));
        // The legend uses letters that the Symbol face shows as Greek. For example, free Phi with
        // c1 = 45 and c2 = 30 on the second line gives "2. j1 = 45, j2 = 30".
        legend = free == 0   ? Fmt("%d. j1 = %.0f, j2 = %.0f", n, c1, c2)
                 : free == 1 ? Fmt("%d. F = %.0f, j2 = %.0f", n, c1, c2)
                             : Fmt("%d. F = %.0f, j1 = %.0f", n, c1, c2);
    } else {
        // Along alpha, values run over the first grid index at the fixed beta column given by c1.
        // Otherwise they run over beta at the fixed alpha row given by c1.
        const bool pf = kind == kHSLPfAlpha || kind == kHSLPfBeta;
        const bool alongAlpha = kind == kHSLPfAlpha || kind == kHSLIpfAlpha;
        double** grid = nullptr;
        int nA = 0, nB = 0;
        if (pf) {
            const int type = Get_PF_File_Type(file);
            if (type < 0)
                return kHSLWrongSource;
            PFFileInfo pi;
            grid = Open_PF_File(file.c_str(), &pi, type, &nA, &nB);
            res = pi.resolution;
        } else {
            const int type = Get_IPF_File_Type(file);
            if (type < 0)
                return kHSLWrongSource;
            IPFFileInfo ii;
            grid = Open_IPF_File(file.c_str(), &ii, type, &nA, &nB);
            res = ii.resolution;
        }
        if (!grid)
            return kHSLCannotOpen;
        // c1 is a beta up to 360 degrees when running along alpha, and an alpha up to 90 degrees
        // otherwise. Its rounded index must also lie within the grid.
        const double cMax = alongAlpha ? 360.0 : 90.0;
        int status = kHSLAdded;
        const int k = static_cast<int>(std::lround(c1 / res));
        if (c1 < 0 || c1 > cMax || k >= (alongAlpha ? nB : nA)) {
            status = kHSLOutOfRange;
        } else if (alongAlpha) {
            for (int i = 0; i < nA; ++i)
                values.push_back(grid[i][k]);
        } else {
            for (int j = 0; j < nB; ++j)
                values.push_back(grid[k][j]);
        }
        FreeMem2D(grid, nA, nB);
        if (status != kHSLAdded)
            return status;
        legend = alongAlpha ? Fmt("%d. b = %.0f", n, c1) : Fmt("%d. a = %.0f", n, c1);
        // Pole figure lines use only one constant, so the second is stored as zero.
        c2 = 0;
    }
    // A grid with no cells along the chosen direction gives no values and counts as unreadable.
    if (values.empty())
        return kHSLCannotOpen;
    HSLControl control{};
    control.source = kind;
    control.pointCount = static_cast<int>(values.size());
    control.xStartMilli = 0;
    // The x axis starts at 0 and steps by the file resolution: 5 degrees becomes xStepMilli 5000.
    control.xStepMilli = Milli(res);
    control.constant1Milli = Milli(c1);
    control.constant2Milli = Milli(c2);
    CopyText(control.legend, legend);
    // Any refusal by AppendLine is reported as kHSLCannotOpen.
    return AppendLine(values.data(), control) ? kHSLAdded : kHSLCannotOpen;
}

namespace {
// A step of 1, 2 or 5 times a power of ten giving at most ten ticks.
double NiceStep(double range) {
    // Zero, negative and NaN ranges get a step of 1.
    if (!(range > 0))
        return 1.0;
    const double raw = range / 10.0;
    // p is the largest power of ten not above raw. A range of 37 gives raw 3.7 and p 1; steps 1
    // and 2 are too small, so 5 is chosen. A range of 90 gives 10.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw - 1e-12)
            return m * p;
    return 10.0 * p;
}
} // namespace

void CHSLDisplay::AdjustAxes() {
    if (lines_.empty())
        return;
    // yMin starts at 0, so the fitted y axis never begins above zero.
    double xMin = 1e300, xMax = -1e300, yMin = 0.0, yMax = -1e300;
    for (const auto& line : lines_) {
        for (int i = 0; i < line->Count(); ++i) {
            xMin = std::min(xMin, line->X(i));
            xMax = std::max(xMax, line->X(i));
            yMin = std::min(yMin, line->Values()[i]);
            yMax = std::max(yMax, line->Values()[i]);
        }
    }
    // A single x value or a flat line is widened by 1, so step sizes and Pixel never divide by
    // zero.
    if (!(xMax > xMin))
        xMax = xMin + 1;
    if (!(yMax > yMin))
        yMax = yMin + 1;
    info_.xFrom = xMin;
    info_.xTo = xMax;
    info_.xStep = NiceStep(xMax - xMin);
    // Leaves 5% headroom above the highest value. For values from 0 to 8.3, the step is
    // NiceStep(8.715) = 1, and yTo = ceil(8.715) = 9.
    info_.yStep = NiceStep((yMax - yMin) * 1.05);
    // A negative minimum is rounded down to a whole number of steps: yMin -2.3 with step 1 gives
    // -3.
    info_.yFrom = yMin < 0 ? std::floor(yMin / info_.yStep) * info_.yStep : 0.0;
    info_.yTo = std::ceil(yMax * 1.05 / info_.yStep) * info_.yStep;
    if (!(info_.yTo > info_.yFrom))
        info_.yTo = info_.yFrom + info_.yStep;
}

HSLChartInfo CHSLDisplay::GetInfo() const {
    HSLChartInfo copy = info_;
    // lineCount is recounted from the held lines rather than taken from the stored field.
    copy.lineCount = LineCount();
    return copy;
}

int CHSLDisplay::SetInfo(const HSLChartInfo& info, std::string* why) {
    HSLChartInfo copy = info;
    if (!CheckRecord(copy, why))
        return 0;
    // The caller's lineCount is ignored, so the record always matches the lines actually held.
    copy.lineCount = LineCount();
    info_ = copy;
    return 1;
}

int CHSLDisplay::OnFormat() {
    return plotkit::OpenFormatDialog(*this);
}
