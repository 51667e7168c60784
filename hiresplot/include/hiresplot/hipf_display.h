#pragma once
// High-resolution inverse pole figure: a grid at any resolution (alpha rows
// from the crystal z axis, beta columns from the crystal x axis, shaped like
// a pole figure grid) drawn as the complete hemisphere, the cubic standard
// triangle or the sector the other crystal systems need, with a built-in
// contour legend. Type code 9. The display owns a copy of its grid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orimath/grid.h"
#include "plotkit/display_structure.h"

// Format record stored raw in layout documents (736 bytes, little-endian).
struct HIPFInfo {
    double resolution;       // 0: grid step, degrees (constructor)
    int32_t crystalType;     // 8: 0..6 (constructor)
    int32_t angle1;          // 12: the two angles of the file's "(a, b)" line
    int32_t angle2;          // 16
    int32_t reserved20;      // 20
    double directions[3][3]; // 24: crystal directions along x, along y, at the centre
    int32_t rows;            // 96: alpha rows of the grid (from SetData)
    int32_t cols;            // 100: beta columns
    int32_t form;            // 104: 0 complete, 1 triangle (cubic) or sector
    int32_t reserved108;     // 108
    double triangleSize;     // 112: mm, the [001]-[101] edge
    double radius;           // 120: mm, complete form and sectors
    int32_t showLabels;      // 128
    int32_t fontSize;        // 132: points
    char fontName[32];       // 136
    int32_t count;           // 168: contour levels in use
    int32_t reserved172;     // 172
    double contourWidth;     // 176: mm
    COLORREF colours[10];    // 184
    double levels[10];       // 224
    double maximum;          // 304: of the data (from SetData)
    double minimum;          // 312
    int32_t showBorder;      // 320
    int32_t reserved324;     // 324
    double borderWidth;      // 328: mm
    int32_t reserved336;     // 336
    int32_t showAxes;        // 340
    double axisWidth;        // 344: mm
    double lattice[6];       // 352: a, b, c, alpha, beta, gamma of the readout
    int32_t showLegend;      // 400
    int32_t legendPlace;     // 404: 0..11, hiresplot::LegendPlace
    int32_t legendFrame;     // 408
    int32_t legendFontSize;  // 412: points
    char legendFont[32];     // 416
    double legendFrameWidth; // 448: mm
    int32_t reserved456;     // 456
    int32_t startX;          // 460: drawing units
    int32_t startY;          // 464
    int32_t selected;        // 468
    double legendLineLength; // 472: mm
    char reserved480[256];   // 480
};
static_assert(sizeof(HIPFInfo) == 736);
static_assert(offsetof(HIPFInfo, resolution) == 0);
static_assert(offsetof(HIPFInfo, crystalType) == 8);
static_assert(offsetof(HIPFInfo, angle1) == 12);
static_assert(offsetof(HIPFInfo, angle2) == 16);
static_assert(offsetof(HIPFInfo, directions) == 24);
static_assert(offsetof(HIPFInfo, rows) == 96);
static_assert(offsetof(HIPFInfo, cols) == 100);
static_assert(offsetof(HIPFInfo, form) == 104);
static_assert(offsetof(HIPFInfo, triangleSize) == 112);
static_assert(offsetof(HIPFInfo, radius) == 120);
static_assert(offsetof(HIPFInfo, showLabels) == 128);
static_assert(offsetof(HIPFInfo, fontSize) == 132);
static_assert(offsetof(HIPFInfo, fontName) == 136);
static_assert(offsetof(HIPFInfo, count) == 168);
static_assert(offsetof(HIPFInfo, contourWidth) == 176);
static_assert(offsetof(HIPFInfo, colours) == 184);
static_assert(offsetof(HIPFInfo, levels) == 224);
static_assert(offsetof(HIPFInfo, maximum) == 304);
static_assert(offsetof(HIPFInfo, minimum) == 312);
static_assert(offsetof(HIPFInfo, showBorder) == 320);
static_assert(offsetof(HIPFInfo, borderWidth) == 328);
static_assert(offsetof(HIPFInfo, showAxes) == 340);
static_assert(offsetof(HIPFInfo, axisWidth) == 344);
static_assert(offsetof(HIPFInfo, lattice) == 352);
static_assert(offsetof(HIPFInfo, showLegend) == 400);
static_assert(offsetof(HIPFInfo, legendPlace) == 404);
static_assert(offsetof(HIPFInfo, legendFrame) == 408);
static_assert(offsetof(HIPFInfo, legendFontSize) == 412);
static_assert(offsetof(HIPFInfo, legendFont) == 416);
static_assert(offsetof(HIPFInfo, legendFrameWidth) == 448);
static_assert(offsetof(HIPFInfo, startX) == 460);
static_assert(offsetof(HIPFInfo, startY) == 464);
static_assert(offsetof(HIPFInfo, selected) == 468);
static_assert(offsetof(HIPFInfo, legendLineLength) == 472);

struct IPFFileInfo;

namespace hiresplot {
bool CheckRecord(HIPFInfo& info, std::string* why = nullptr);
} // namespace hiresplot

class CHIPFDisplay : public CDisplayStructure {
  public:
    // resolution: grid step; crystalType 0..6; angle1, angle2: the two angles
    // of the inverse pole figure file's "(a, b)" line, rounded to whole
    // degrees; directions: the crystal directions along the figure's x
    // axis, its y axis and at its centre (rows). The lattice starts as the
    // crystal type's conventional one (SetLattice changes it).
    CHIPFDisplay(double resolution, int crystalType, int angle1, int angle2,
                 const double directions[3][3]);
    // Built from a file's description: resolution, crystal type, the angles
    // rounded, the directions and, when the file has one, the lattice.
    static CHIPFDisplay* FromFileInfo(const IPFFileInfo& info);

    void SetLattice(const double lattice[6]);
    // Copies the grid, whose counts follow from the record's resolution;
    // sets counts, maximum, minimum and the default levels 5..9.
    int SetData(double** ipf);
    int SetData(const double* const* ipf, int rows, int cols);
    double** GetData() { return data_.Tree(); }
    int Rows() const { return data_.alphaCount(); }
    int Cols() const { return data_.betaCount(); }

    HIPFInfo GetInfo() const { return info_; }
    int SetInfo(const HIPFInfo& info, std::string* why = nullptr);

    void GetContourInfo(double levels[10], int& count, double& lineWidth) override;
    void SetContourInfo(double levels[10], int& count, double& lineWidth) override;
    int GetType() override { return kDisplayHIPF; }
    int OnFormat() override;
    CPoint GetStartPos() override { return {info_.startX, info_.startY}; }
    int GetSelection() override { return info_.selected; }
    void SetSelection(int selected) override { info_.selected = selected; }
    void SetStartPos(CPoint pos) override {
        info_.startX = pos.x;
        info_.startY = pos.y;
    }
    // Direction under the pixel, "[%d, %d, %d]" when it has small integer
    // indices and "[%.2f, %.2f, %.2f]" otherwise, and the value "%.3f".
    int ReadValuePos(CPoint pixel, std::string out[2]) override;
    int IsIn(CPoint pixel, int* distance) override;
    RECT GetRect() override { return rect_; }
    void Draw(CDC* dc, CPoint origin, int scale, const COLORREF colours[10]) override;

    enum class Form { Complete, Triangle, Sector };
    Form DrawnForm() const;
    CPoint Centre() const { return centre_; }
    int ProjectionRadius() const { return R_; }
    CPoint Corner(int k) const { return corners_[k]; }
    RECT GetLegendRect() const { return legend_; }
    HIPFInfo& InfoRef() { return info_; }

  private:
    void DrawComplete(CDC* dc, int s);
    void DrawTriangle(CDC* dc, int s);
    void DrawSector(CDC* dc, int s);
    bool Inside(double x, double y, double& alpha, double& beta) const;
    double ValueAt(double alpha, double beta) const;

    orimath::Grid2<double> data_;
    HIPFInfo info_{};
    CPoint centre_;
    int R_ = 0;
    CPoint corners_[3];
    RECT square_{};
    RECT legend_{};
    RECT rect_{};
};
