#pragma once
// The general x-y chart of the viewer: any number of data lines, each read
// from a texture data file as an intensity line (through an ODF, a pole
// figure or magnetic map, or an inverse pole figure) or appended as numbers,
// drawn with axes, titles, a legend of line names and, along ODF lines of
// cubic crystals, the names of the ideal orientations on them. Display type
// code 5, like the intensity-line chart (kDisplayLine).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotkit/display_structure.h"

// Chart kinds (constructor) and line sources.
enum HSLKind : int {
    kHSLOdfPhi = 0,       // ODF, Phi free; constants phi1, phi2
    kHSLOdfPhi1 = 1,      // ODF, phi1 free; constants Phi, phi2
    kHSLOdfPhi2 = 2,      // ODF, phi2 free; constants Phi, phi1
    kHSLPfAlpha = 3,      // pole figure or magnetic map along alpha; constant beta
    kHSLPfBeta = 4,       // pole figure or magnetic map along beta; constant alpha
    kHSLIpfAlpha = 5,     // inverse pole figure along alpha; constant beta
    kHSLIpfBeta = 6,      // inverse pole figure along beta; constant alpha
    kHSLAlphaFibre = 7,   // ODF phi1 = 0, phi2 = 45, Phi free
    kHSLGammaFibre = 8,   // ODF Phi = 55, phi2 = 45, phi1 free
    kHSLEpsilonFibre = 9, // ODF phi1 = 90, phi2 = 45, Phi free
    kHSLZetaFibre = 10,   // ODF Phi = 45, phi2 = 0, phi1 free
    kHSLEtaFibre = 11,    // ODF phi1 = 0, phi2 = 0, Phi free
    kHSLNumbers = 12,     // lines appended as numbers
};

// AddDataset results.
enum HSLStatus : int {
    kHSLAdded = 1,
    kHSLCannotOpen = 0,   // the file is missing or not of any readable layout
    kHSLWrongSource = -1, // the file is not of the kind the chart reads
    kHSLOutOfRange = -2,  // a constant lies outside the file's grid
    kHSLBadKind = -3,     // the chart kind takes no files
};

// Control block of one line (96 bytes: 24 32-bit words), stored raw in
// layout documents after the line's values.
struct HSLControl {
    int32_t source;         // 0: HSLKind the line was read as
    int32_t visible;        // 4
    uint32_t colour;        // 8: COLORREF
    int32_t markType;       // 12: 0 circle, 1 square, 2 triangle, 3 diamond, 4 cross, 5 plus
    int32_t lineStyle;      // 16: 0 line and marks, 1 line only, 2 marks only
    int32_t pointCount;     // 20: number of values (the line carries them)
    int32_t xStartMilli;    // 24: x of the first value, 1/1000 units
    int32_t xStepMilli;     // 28: x step between values, 1/1000 units (> 0)
    int32_t constant1Milli; // 32: the two constant angles, 1/1000 degree
    int32_t constant2Milli; // 36
    int32_t reserved40;     // 40
    int32_t reserved44;     // 44
    char legend[48];        // 48: legend text, zero-terminated
};
static_assert(sizeof(HSLControl) == 96);
static_assert(offsetof(HSLControl, source) == 0);
static_assert(offsetof(HSLControl, visible) == 4);
static_assert(offsetof(HSLControl, colour) == 8);
static_assert(offsetof(HSLControl, markType) == 12);
static_assert(offsetof(HSLControl, lineStyle) == 16);
static_assert(offsetof(HSLControl, pointCount) == 20);
static_assert(offsetof(HSLControl, xStartMilli) == 24);
static_assert(offsetof(HSLControl, xStepMilli) == 28);
static_assert(offsetof(HSLControl, constant1Milli) == 32);
static_assert(offsetof(HSLControl, constant2Milli) == 36);
static_assert(offsetof(HSLControl, legend) == 48);

// The chart block (648 bytes) stored raw in layout documents before the
// lines.
struct HSLChartInfo {
    int32_t selected;          // 0
    int32_t startX;            // 4: drawing units
    int32_t startY;            // 8
    int32_t kind;              // 12: HSLKind of the chart (constructor)
    double height;             // 16: mm, the plot area
    double width;              // 24: mm
    double lineWidth;          // 32: mm
    double borderWidth;        // 40: mm
    int32_t showBorder;        // 48
    int32_t showMarks;         // 52
    double markSize;           // 56: mm
    double xFrom, xTo, xStep;  // 64, 72, 80
    double yFrom, yTo, yStep;  // 88, 96, 104
    int32_t autoAxes;          // 112: ranges follow the data
    int32_t showLegend;        // 116
    double tickLength;         // 120: mm
    double tickWidth;          // 128: mm
    int32_t showXTitle;        // 136
    int32_t showYTitle;        // 140
    int32_t showXLabels;       // 144
    int32_t showYLabels;       // 148
    int32_t titleFontSize;     // 152: points, axis titles
    int32_t labelFontSize;     // 156: tick labels
    int32_t legendFontSize;    // 160
    int32_t showSpecialLabels; // 164: ideal orientation names along ODF lines
    char xTitle[64];           // 168: in the x title font ("Symbol": "j" phi, "F" Phi)
    char yTitle[64];           // 232: "Intensity"
    char title[64];            // 296: "Intensity Axis", above the chart when shown
    char xTitleFont[32];       // 360: "Symbol"
    char labelFont[32];        // 392: "Times New Roman"
    char legendFont[32];       // 424: "Arial"
    char yTitleFont[32];       // 456: "Times New Roman"
    int32_t legendPlace;       // 488: 0 right of the chart, 1 inside top right, 2 below
    int32_t legendFrame;       // 492
    double legendFrameWidth;   // 496: mm
    int32_t lineCount;         // 504: lines held when the record was taken
    int32_t showTitle;         // 508
    int32_t crystalType;       // 512: of the ODF the lines were read from, -1 unknown
    int32_t reserved516;       // 516
    double lattice[6];         // 520: its lattice, for the ideal orientation names
    char reserved568[80];      // 568
};
static_assert(sizeof(HSLChartInfo) == 648);
static_assert(offsetof(HSLChartInfo, height) == 16);
static_assert(offsetof(HSLChartInfo, markSize) == 56);
static_assert(offsetof(HSLChartInfo, xFrom) == 64);
static_assert(offsetof(HSLChartInfo, yStep) == 104);
static_assert(offsetof(HSLChartInfo, autoAxes) == 112);
static_assert(offsetof(HSLChartInfo, tickLength) == 120);
static_assert(offsetof(HSLChartInfo, showXTitle) == 136);
static_assert(offsetof(HSLChartInfo, showSpecialLabels) == 164);
static_assert(offsetof(HSLChartInfo, xTitle) == 168);
static_assert(offsetof(HSLChartInfo, yTitle) == 232);
static_assert(offsetof(HSLChartInfo, title) == 296);
static_assert(offsetof(HSLChartInfo, xTitleFont) == 360);
static_assert(offsetof(HSLChartInfo, labelFont) == 392);
static_assert(offsetof(HSLChartInfo, legendFont) == 424);
static_assert(offsetof(HSLChartInfo, yTitleFont) == 456);
static_assert(offsetof(HSLChartInfo, legendPlace) == 488);
static_assert(offsetof(HSLChartInfo, legendFrameWidth) == 496);
static_assert(offsetof(HSLChartInfo, lineCount) == 504);
static_assert(offsetof(HSLChartInfo, showTitle) == 508);
static_assert(offsetof(HSLChartInfo, crystalType) == 512);
static_assert(offsetof(HSLChartInfo, lattice) == 520);

namespace hiresplot {
bool CheckRecord(HSLChartInfo& info, std::string* why = nullptr);
bool CheckControl(HSLControl& control, std::string* why = nullptr);
// Colour and mark of the n-th line added (n from 0), cycling.
COLORREF LineColour(int n);
int LineMark(int n);
} // namespace hiresplot

// One line of the chart: its values, control block and legend text.
class CHSL_Line {
  public:
    CHSL_Line(const double* values, int count, const HSLControl& control);
    int Count() const { return static_cast<int>(values_.size()); }
    const double* Values() const { return values_.data(); }
    double X(int i) const;
    HSLControl& Control() { return control_; }
    const HSLControl& Control() const { return control_; }
    std::string Legend() const;

  private:
    std::vector<double> values_;
    HSLControl control_{};
};

class CHSLDisplay : public CDisplayStructure {
  public:
    explicit CHSLDisplay(int kind);
    ~CHSLDisplay() override;

    // Reads the line of the chart's kind through the two constant angles
    // (degrees) from a texture data file and adds it with its default
    // legend text; HSLStatus.
    int AddDataset(const std::string& file, double constant1, double constant2);
    // Adds a line of control.pointCount values (copied). The chart assigns
    // colour, mark and (when empty) the legend text; with keepStyle the
    // control is kept exactly as given (a line read back from a document)
    // and refused when CheckControl fails. 0 when the count, the x step or
    // a value is unusable.
    int AppendLine(const double* values, HSLControl control, bool keepStyle = false);
    // The same with the point count given apart (as a document stores it
    // before the values): with keepStyle the control's own count must
    // agree, otherwise the control takes it.
    int AppendLine(const double* values, int count, HSLControl control, bool keepStyle = false);
    // Removes line n (from 0); removing the last one is refused with "Can
    // not remove all datasets.". 1 when removed.
    int RemoveLine(int n);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    const CHSL_Line& Line(int n) const { return *lines_[static_cast<std::size_t>(n)]; }
    CHSL_Line& LineRef(int n) { return *lines_[static_cast<std::size_t>(n)]; }
    // Copies of the lines, and putting such copies back (a dialog that is
    // cancelled restores the lines it removed or changed).
    std::vector<CHSL_Line> Lines() const;
    void SetLines(const std::vector<CHSL_Line>& lines);

    HSLChartInfo GetInfo() const;
    int SetInfo(const HSLChartInfo& info, std::string* why = nullptr);
    HSLChartInfo& InfoRef() { return info_; }
    // Axis ranges from the lines' data (when autoAxes is set).
    void AdjustAxes();

    int GetType() override { return kDisplayLine; }
    int OnFormat() override;
    CPoint GetStartPos() override { return {info_.startX, info_.startY}; }
    int GetSelection() override { return info_.selected; }
    void SetSelection(int selected) override { info_.selected = selected; }
    void SetStartPos(CPoint pos) override {
        info_.startX = pos.x;
        info_.startY = pos.y;
    }
    // Nearest point within the hit radius: its x ("%.1f") and value ("%.2f").
    int ReadValuePos(CPoint pixel, std::string out[2]) override;
    int IsIn(CPoint pixel, int* distance) override;
    RECT GetRect() override { return rect_; }
    void Draw(CDC* dc, CPoint origin, int scale, const COLORREF colours[10]) override;

    RECT GetChartRect() const { return chart_; }
    RECT GetLegendRect() const { return legend_; }
    // Ideal orientation names along the line (x of each, label), for cubic
    // ODF lines; empty otherwise.
    std::vector<std::pair<double, std::string>> SpecialLabels(int n) const;

  private:
    CPoint Pixel(double x, double y) const;

    HSLChartInfo info_{};
    std::vector<std::unique_ptr<CHSL_Line>> lines_;
    int scale_ = 1;
    RECT chart_{};
    RECT legend_{};
    RECT rect_{};
};
