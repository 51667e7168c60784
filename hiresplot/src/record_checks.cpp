// Checks of the high-resolution records as they arrive from layout
// documents or the clipboard. Text fields are terminated first; every field
// that Draw uses must then hold a value it can draw, or the record is
// refused with the first field that cannot.
#include <cmath>

#include "hires_common.h"
#include "hiresplot/hipf_display.h"
#include "hiresplot/hodf_display.h"
#include "hiresplot/hpf_display.h"
#include "hiresplot/hsl_display.h"
#include "orimath/ranges.h"

namespace hiresplot {

namespace {
constexpr int kMaxStart = 100000; // drawing units, about 140 m
}

namespace {
// Start positions far off any page would overflow pixel arithmetic.
template <typename Info> void StartPosition(RecordCheck& c, const Info& info) {
    c.Range("start x", info.startX, -kMaxStart, kMaxStart);
    c.Range("start y", info.startY, -kMaxStart, kMaxStart);
}
// isfinite is tested first, so NaN and infinities are refused before the comparisons, which would
// be false for NaN. For example 0.05 and 50 fail, while 2.5 passes.
void Resolution(RecordCheck& c, double res) {
    if (!std::isfinite(res) || res < 0.1 || res > 45.0)
        c.Fail("resolution", Fmt("%g is not a grid step (0.1 to 45 degrees)", res));
}
// Grid counts of a pole-figure-shaped grid at the resolution.
void PoleGrid(RecordCheck& c, double res, int rows, int cols) {
    // The grid is skipped once any earlier check has failed. Get_AB_Range_In_Full_PF_Space then
    // only sees a resolution that passed, and a bad resolution is not reported a second time as a
    // grid mismatch.
    if (!c.ok())
        return;
    int nA = 0, nB = 0;
    // This fills the row and column counts of a full pole-figure grid at this resolution, and the
    // record's rows and cols must equal them exactly. For example, the tests expect 91 rows at 1
    // degree.
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    if (rows != nA || cols != nB)
        c.Fail("grid",
               Fmt("%d x %d is not the %d x %d of a %g degree grid", rows, cols, nA, nB, res));
}
// Checks the fields that the pole-figure and inverse-pole-figure records share: fonts, sizes, line
// widths, contour levels, the data range and the legend. Because both Info types use the same
// field names, one template serves both.
template <typename Info> void CircleFields(RecordCheck& c, Info& info) {
    c.Face("font", info.fontName);
    c.FontSize("font size", info.fontSize);
    c.Size("radius", info.radius);
    c.Width("contour line width", info.contourWidth);
    c.Width("border line width", info.borderWidth);
    c.Width("axis line width", info.axisWidth);
    c.Levels(info.count, info.levels);
    c.Finite("maximum", info.maximum);
    c.Finite("minimum", info.minimum);
    CheckLegendFields(c, info);
}
} // namespace

// The two text fields are terminated before the RecordCheck is built, so this happens even when
// the record is then refused.
bool CheckRecord(HPFInfo& info, std::string* why) {
    plotkit::TerminateText(info.fileName);
    plotkit::TerminateText(info.indexText);
    RecordCheck c("HPFInfo");
    StartPosition(c, info);
    Resolution(c, info.resolution);
    PoleGrid(c, info.resolution, info.rows, info.cols);
    CircleFields(c, info);
    return c.Result(why);
}

// This record has no text fields to terminate. Besides the shared fields, it bounds the crystal
// type, the form, the triangle size and every direction and lattice value.
bool CheckRecord(HIPFInfo& info, std::string* why) {
    RecordCheck c("HIPFInfo");
    StartPosition(c, info);
    Resolution(c, info.resolution);
    PoleGrid(c, info.resolution, info.rows, info.cols);
    c.Range("crystal type", info.crystalType, 0, 6);
    c.Range("form", info.form, 0, 1);
    c.Size("triangle size", info.triangleSize);
    // Every entry of the directions matrix must be finite, so a single NaN refuses the record.
    for (const auto& row : info.directions)
        for (double v : row)
            c.Finite("direction", v);
    for (int k = 0; k < 6; ++k)
        c.Finite("lattice", info.lattice[k]);
    // Each lattice length k is paired with angle k + 3. Lengths must be positive, and angles must
    // lie strictly between 0 and 180 degrees. The negated comparisons make NaN fail as well. For
    // example, {1, 1, 1.6, 90, 90, 90} passes, and a zero first length fails.
    for (int k = 0; k < 3; ++k)
        if (!(info.lattice[k] > 0.0) || !(info.lattice[k + 3] > 0.0 && info.lattice[k + 3] < 180.0))
            c.Fail("lattice", "has a length or angle out of range");
    CircleFields(c, info);
    return c.Result(why);
}

// Every pole-figure name and the path inside the nested odf record are terminated before checking.
// There is no pole-figure grid here; the Euler counts and the section shape are checked instead,
// in two guarded stages below.
bool CheckRecord(HODFInfo& info, std::string* why) {
    for (auto& name : info.odf.pfNames)
        plotkit::TerminateText(name);
    plotkit::TerminateText(info.odf.path);
    RecordCheck c("HODFInfo");
    StartPosition(c, info);
    Resolution(c, info.resolution);
    c.Range("section angle", info.sectionAngle, 0, 2);
    c.Range("crystal type", info.odf.crystalType, 0, 6);
    c.Levels(info.count, info.levels);
    c.Finite("maximum", info.maximum);
    c.Finite("minimum", info.minimum);
    c.Finite("section angle of the maximum", info.maxAngle);
    c.Width("contour line width", info.contourWidth);
    c.Size("section width", info.sectionWidth);
    c.Distance("horizontal name distance", info.hNameDistance);
    c.Distance("vertical name distance", info.vNameDistance);
    c.Distance("title space", info.titleSpace);
    c.FontSize("horizontal name font size", info.hNameFontSize);
    c.FontSize("vertical name font size", info.vNameFontSize);
    c.FontSize("title font size", info.titleFontSize);
    c.FontSize("key font size", info.keyFontSize);
    c.FontSize("horizontal tick font size", info.hTickFontSize);
    c.FontSize("vertical tick font size", info.vTickFontSize);
    c.Face("horizontal name font", info.hNameFont);
    c.Face("vertical name font", info.vNameFont);
    c.Face("title font", info.titleFont);
    c.Face("key font", info.keyFont);
    c.Face("horizontal tick font", info.hTickFont);
    c.Face("vertical tick font", info.vTickFont);
    c.Range("title alignment", info.titleAlign, 0, 2);
    c.Range("horizontal tick step", info.hTickStep, 1, 360);
    c.Range("vertical tick step", info.vTickStep, 1, 360);
    c.Width("border line width", info.borderWidth);
    c.Width("tick width", info.tickWidth);
    c.Width("tick length", info.tickLength);
    c.Range("sections per row", info.sectionsPerRow, 1, 1000);
    CheckLegendFields(c, info);
    // Runs only when every plain field passed, because the Euler ranges depend on the crystal type
    // and resolution checked above.
    if (c.ok()) {
        int nPhi1 = 0, nPhi = 0, nPhi2 = 0;
        // Each stored count must be at least 1 and at most four times the range for this crystal
        // type, resolution and sample symmetry.
        GetEulerRangeInODFSpace(&nPhi1, &nPhi, &nPhi2, info.odf.crystalType, info.resolution,
                                info.odf.sampleSymmetry);
        c.Range("phi1 count", info.nPhi1, 1, 4 * nPhi1);
        c.Range("Phi count", info.nPhi, 1, 4 * nPhi);
        c.Range("phi2 count", info.nPhi2, 1, 4 * nPhi2);
    }
    // This is the second guard: SectionShape only receives counts that passed their bounds.
    if (c.ok()) {
        int rows = 0, cols = 0;
        // Derives the section rows and columns from the section angle code and the three counts;
        // the stored rows and cols must match exactly.
        SectionShape(info.sectionAngle, info.nPhi1, info.nPhi, info.nPhi2, rows, cols);
        if (info.rows != rows || info.cols != cols)
            c.Fail("section shape", Fmt("%d x %d is not the %d x %d of the ODF's sections",
                                        info.rows, info.cols, rows, cols));
        // The range must be non-empty and lie inside the columns. With 91 columns, hFrom may be 0
        // and hTo at most 90, and hFrom equal to hTo fails.
        if (!(0 <= info.hFrom && info.hFrom < info.hTo && info.hTo < info.cols))
            c.Fail("horizontal range",
                   Fmt("%d to %d is outside 0 to %d", info.hFrom, info.hTo, info.cols - 1));
        if (!(0 <= info.vFrom && info.vFrom < info.vTo && info.vTo < info.rows))
            c.Fail("vertical range",
                   Fmt("%d to %d is outside 0 to %d", info.vFrom, info.vTo, info.rows - 1));
    }
    return c.Result(why);
}

// The three titles are terminated first. Then the layout fields, the crystal type (which may also
// be -1) and the six axis values are checked.
bool CheckRecord(HSLChartInfo& info, std::string* why) {
    plotkit::TerminateText(info.xTitle);
    plotkit::TerminateText(info.yTitle);
    plotkit::TerminateText(info.title);
    RecordCheck c("chart");
    StartPosition(c, info);
    c.Range("kind", info.kind, 0, kHSLNumbers);
    c.Size("height", info.height);
    c.Size("width", info.width);
    c.Width("line width", info.lineWidth);
    c.Width("border line width", info.borderWidth);
    c.Width("mark size", info.markSize);
    c.Width("tick length", info.tickLength);
    c.Width("tick width", info.tickWidth);
    c.FontSize("title font size", info.titleFontSize);
    c.FontSize("label font size", info.labelFontSize);
    c.FontSize("legend font size", info.legendFontSize);
    c.Face("x title font", info.xTitleFont);
    c.Face("y title font", info.yTitleFont);
    c.Face("label font", info.labelFont);
    c.Face("legend font", info.legendFont);
    c.Range("legend place", info.legendPlace, 0, 2);
    c.Width("legend frame width", info.legendFrameWidth);
    c.Range("crystal type", info.crystalType, -1, 6);
    // Pointers to the six axis values let one loop apply the same Finite check to each.
    const double* axes[6] = {&info.xFrom, &info.xTo, &info.xStep,
                             &info.yFrom, &info.yTo, &info.yStep};
    for (const double* v : axes)
        c.Finite("axis range", *v);
    // Checked only after every field passed, so these comparisons never see NaN.
    if (c.ok() && !(info.xFrom < info.xTo && info.yFrom < info.yTo))
        c.Fail("axis range", "is empty");
    // Because || short-circuits, a step that is not positive is refused before any division by it.
    // For example, x from 0 to 10 with step 0.001 gives 10000 ticks and is refused, while step 0.5
    // gives 20 and passes.
    if (c.ok() && (!(info.xStep > 0) || (info.xTo - info.xFrom) / info.xStep > 1000 ||
                   !(info.yStep > 0) || (info.yTo - info.yFrom) / info.yStep > 1000))
        c.Fail("tick step", "gives no ticks or more than 1000");
    return c.Result(why);
}

// Checks one chart line: its legend text is terminated, then the source, mark type, line style,
// point count and x step are bounded.
bool CheckControl(HSLControl& control, std::string* why) {
    plotkit::TerminateText(control.legend);
    RecordCheck c("line");
    c.Range("source", control.source, 0, kHSLNumbers);
    c.Range("mark type", control.markType, 0, 5);
    c.Range("line style", control.lineStyle, 0, 2);
    c.Range("point count", control.pointCount, 1, 10000000);
    c.Range("x step", control.xStepMilli, 1, 1000000000);
    return c.Result(why);
}

} // namespace hiresplot
