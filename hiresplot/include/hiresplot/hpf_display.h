#pragma once
// High-resolution pole figure: a stereographic contour plot of a pole
// figure grid at any resolution (alpha rows from the centre outwards, beta
// columns 0..360 with the last repeating beta 0), with outer circle,
// cross-hair, "SD"/"TD" labels, index text and a built-in contour legend.
// Type code 8. The display owns a copy of its grid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orimath/grid.h"
#include "plotkit/display_structure.h"

// Format record stored raw in layout documents (1248 bytes, little-endian).
struct HPFInfo {
    double resolution;       // 0: grid step in degrees (from SetData)
    char fileName[256];      // 8: source file of the data
    char indexText[256];     // 264: text at the lower left, "{111}" from "x(111).HPF"
    int32_t rows;            // 520: alpha rows of the grid (from SetData)
    int32_t cols;            // 524: beta columns of the grid (from SetData)
    double radius;           // 528: mm
    int32_t showLabels;      // 536: "SD" and "TD"
    int32_t fontSize;        // 540: points, labels and index text
    char fontName[32];       // 544
    int32_t count;           // 576: contour levels in use (the last `count`)
    int32_t reserved580;     // 580
    double levels[10];       // 584
    COLORREF colours[10];    // 664: the display's own contour colours
    double contourWidth;     // 704: mm
    int32_t showBorder;      // 712
    int32_t reserved716;     // 716
    double borderWidth;      // 720: mm
    int32_t reserved728;     // 728
    int32_t showAxes;        // 732
    double axisWidth;        // 736: mm
    double maximum;          // 744: of the data (from SetData)
    double minimum;          // 752
    int32_t legendPlace;     // 760: 0..11, hiresplot::LegendPlace
    int32_t legendFrame;     // 764
    double legendFrameWidth; // 768: mm
    double legendLineLength; // 776: mm
    int32_t legendFontSize;  // 784: points
    int32_t reserved788;     // 788
    char reserved792[20];    // 792
    int32_t showIndexText;   // 812
    char legendFont[32];     // 816
    int32_t reserved848;     // 848
    int32_t showLegend;      // 852
    char reserved856[100];   // 856
    int32_t startX;          // 956: drawing units
    int32_t startY;          // 960
    int32_t selected;        // 964
    char reserved968[280];   // 968
};
static_assert(sizeof(HPFInfo) == 1248);
static_assert(offsetof(HPFInfo, resolution) == 0);
static_assert(offsetof(HPFInfo, fileName) == 8);
static_assert(offsetof(HPFInfo, indexText) == 264);
static_assert(offsetof(HPFInfo, rows) == 520);
static_assert(offsetof(HPFInfo, cols) == 524);
static_assert(offsetof(HPFInfo, radius) == 528);
static_assert(offsetof(HPFInfo, showLabels) == 536);
static_assert(offsetof(HPFInfo, fontSize) == 540);
static_assert(offsetof(HPFInfo, fontName) == 544);
static_assert(offsetof(HPFInfo, count) == 576);
static_assert(offsetof(HPFInfo, levels) == 584);
static_assert(offsetof(HPFInfo, colours) == 664);
static_assert(offsetof(HPFInfo, contourWidth) == 704);
static_assert(offsetof(HPFInfo, showBorder) == 712);
static_assert(offsetof(HPFInfo, borderWidth) == 720);
static_assert(offsetof(HPFInfo, showAxes) == 732);
static_assert(offsetof(HPFInfo, axisWidth) == 736);
static_assert(offsetof(HPFInfo, maximum) == 744);
static_assert(offsetof(HPFInfo, minimum) == 752);
static_assert(offsetof(HPFInfo, legendPlace) == 760);
static_assert(offsetof(HPFInfo, legendFrame) == 764);
static_assert(offsetof(HPFInfo, legendFrameWidth) == 768);
static_assert(offsetof(HPFInfo, legendLineLength) == 776);
static_assert(offsetof(HPFInfo, legendFontSize) == 784);
static_assert(offsetof(HPFInfo, showIndexText) == 812);
static_assert(offsetof(HPFInfo, legendFont) == 816);
static_assert(offsetof(HPFInfo, showLegend) == 852);
static_assert(offsetof(HPFInfo, startX) == 956);
static_assert(offsetof(HPFInfo, startY) == 960);
static_assert(offsetof(HPFInfo, selected) == 964);

namespace hiresplot {
// Checks every field Draw uses (level count, sizes, widths, fonts, legend
// place, grid counts against the resolution) after forcing the text
// terminators; false with the reason in *why when one cannot be drawn.
bool CheckRecord(HPFInfo& info, std::string* why = nullptr);
// What the viewer changes when a pole figure grid is a magnetic energy or
// torque map: the index text that a pole figure's file name gives means
// nothing there, so showIndexText (offset 812) is cleared.
void ClearForMagneticMap(HPFInfo& info);
} // namespace hiresplot

class CHPFDisplay : public CDisplayStructure {
  public:
    // fileName: the source file; "steel(111).HPF" gives the index text "{111}".
    explicit CHPFDisplay(const char* fileName);

    // Copies the grid, whose counts follow from the resolution (as a pole
    // figure file of that step holds them); sets resolution, counts,
    // maximum, minimum and the default levels 5..9. 0 (nothing changed) for
    // a null grid or a resolution that makes no grid.
    int SetData(double resolution, double** pf);
    // The same with the counts given (as a layout document stores them);
    // they must be those of the resolution.
    int SetData(double resolution, const double* const* pf, int rows, int cols);
    // Row pointers of the display's own grid (null before SetData); valid
    // until the next SetData.
    double** GetData() { return data_.Tree(); }
    int Rows() const { return data_.alphaCount(); }
    int Cols() const { return data_.betaCount(); }

    HPFInfo GetInfo() const { return info_; }
    // Replaces the whole record after CheckRecord; a record that fails it,
    // or whose resolution and counts differ from the data held, is refused:
    // 0, the record unchanged, the reason in *why.
    int SetInfo(const HPFInfo& info, std::string* why = nullptr);

    int GetType() override { return kDisplayHPF; }
    int OnFormat() override;
    CPoint GetStartPos() override { return {info_.startX, info_.startY}; }
    int GetSelection() override { return info_.selected; }
    void SetSelection(int selected) override { info_.selected = selected; }
    void SetStartPos(CPoint pos) override {
        info_.startX = pos.x;
        info_.startY = pos.y;
    }
    int ReadValuePos(CPoint pixel, std::string out[2]) override;
    int IsIn(CPoint pixel, int* distance) override;
    RECT GetRect() override { return rect_; }
    // Draws with the record's own colours; the colour argument is not used.
    void Draw(CDC* dc, CPoint origin, int scale, const COLORREF colours[10]) override;

    RECT GetPlotSquare() const { return square_; }
    RECT GetLegendRect() const { return legend_; }
    HPFInfo& InfoRef() { return info_; }

  private:
    orimath::Grid2<double> data_;
    HPFInfo info_{};
    RECT square_{};
    RECT legend_{};
    RECT rect_{};
};
