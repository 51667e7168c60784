#pragma once
// High-resolution ODF sections: a table of constant-angle sections of an ODF
// at any resolution, each contoured against the other two Euler angles, laid
// out a number per row, with an optional key cell and a built-in contour
// legend. Type code 7. The display owns copies of its sections; the whole
// ODF stays in its file, from which further sections are added.
//
// Section codes (SetData, SetData2, HODFInfo::sectionAngle), one convention
// for this class and its record:
//   0  sections of constant Phi:  phi1 across, phi2 down, data [phi2][phi1]
//   1  sections of constant phi1: phi2 across, Phi down,  data [Phi][phi2]
//   2  sections of constant phi2: phi1 across, Phi down,  data [Phi][phi1]
// A section number is the grid index along the section angle (angle =
// number * resolution).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dataformats/odf.h"
#include "orimath/grid.h"
#include "plotkit/display_structure.h"

enum HODFSection : int {
    kSectionPhi = 0,
    kSectionPhi1 = 1,
    kSectionPhi2 = 2,
};

// Format record stored raw in layout documents (3440 bytes, little-endian).
struct HODFInfo {
    RawHODFInfo odf;         // 0: description of the ODF (path, crystal, lattice, resolution)
    int32_t sectionAngle;    // 2048: HODFSection
    int32_t count;           // 2052: contour levels in use
    double contourWidth;     // 2056: mm
    double levels[10];       // 2064
    COLORREF colours[10];    // 2144
    double maximum;          // 2184: of the ODF
    double minimum;          // 2192
    int32_t hNameOn;         // 2200: horizontal axis name (reserves the upper name block)
    int32_t vNameOn;         // 2204
    int32_t titleOn;         // 2208: section titles (reserve the gap above each section)
    int32_t titleAlign;      // 2212: 0 left, 1 centre, 2 right
    double sectionWidth;     // 2216: mm
    double hNameDistance;    // 2224: mm
    double vNameDistance;    // 2232: mm
    double titleSpace;       // 2240: mm
    int32_t hNameFontSize;   // 2248: points
    int32_t vNameFontSize;   // 2252
    int32_t titleFontSize;   // 2256
    int32_t keyFontSize;     // 2260
    char hNameFont[32];      // 2264
    char vNameFont[32];      // 2296
    char titleFont[32];      // 2328
    char keyFont[32];        // 2360
    char hTickFont[32];      // 2392
    char vTickFont[32];      // 2424
    int32_t hTicksOn;        // 2456
    int32_t vTicksOn;        // 2460
    int32_t hTickStep;       // 2464: degrees
    int32_t vTickStep;       // 2468
    int32_t hTickFontSize;   // 2472
    int32_t vTickFontSize;   // 2476
    int32_t showBorder;      // 2480: section frames
    int32_t showKey;         // 2484: the key cell after the sections
    double borderWidth;      // 2488: mm, frames and key
    double tickWidth;        // 2496: mm
    double tickLength;       // 2504: mm
    int32_t hFrom, hTo;      // 2512, 2516: columns of each section drawn (grid indices)
    int32_t vFrom, vTo;      // 2520, 2524: rows drawn
    int32_t nPhi1;           // 2528: grid counts of the ODF
    int32_t nPhi;            // 2532
    int32_t nPhi2;           // 2536
    int32_t maxSection;      // 2540: section number holding the maximum
    double resolution;       // 2544: degrees
    double maxAngle;         // 2552: angle of that section, degrees
    int32_t cols;            // 2560: C, values per section row
    int32_t rows;            // 2564: R, rows per section
    int32_t sectionsPerRow;  // 2568
    int32_t showLegend;      // 2572
    int32_t legendPlace;     // 2576: 0..11, hiresplot::LegendPlace
    int32_t legendFrame;     // 2580
    int32_t legendFontSize;  // 2584
    int32_t reserved2588;    // 2588
    double legendFrameWidth; // 2592: mm
    double legendLineLength; // 2600: mm
    char legendFont[32];     // 2608
    char reserved2640[404];  // 2640
    int32_t selected;        // 3044
    char reserved3048[16];   // 3048
    int32_t startX;          // 3064: drawing units
    int32_t startY;          // 3068
    char reserved3072[368];  // 3072
};
static_assert(sizeof(HODFInfo) == 3440);
static_assert(offsetof(HODFInfo, sectionAngle) == 2048);
static_assert(offsetof(HODFInfo, count) == 2052);
static_assert(offsetof(HODFInfo, contourWidth) == 2056);
static_assert(offsetof(HODFInfo, levels) == 2064);
static_assert(offsetof(HODFInfo, colours) == 2144);
static_assert(offsetof(HODFInfo, maximum) == 2184);
static_assert(offsetof(HODFInfo, minimum) == 2192);
static_assert(offsetof(HODFInfo, hNameOn) == 2200);
static_assert(offsetof(HODFInfo, vNameOn) == 2204);
static_assert(offsetof(HODFInfo, titleOn) == 2208);
static_assert(offsetof(HODFInfo, titleAlign) == 2212);
static_assert(offsetof(HODFInfo, sectionWidth) == 2216);
static_assert(offsetof(HODFInfo, hNameDistance) == 2224);
static_assert(offsetof(HODFInfo, vNameDistance) == 2232);
static_assert(offsetof(HODFInfo, titleSpace) == 2240);
static_assert(offsetof(HODFInfo, hNameFontSize) == 2248);
static_assert(offsetof(HODFInfo, keyFontSize) == 2260);
static_assert(offsetof(HODFInfo, hNameFont) == 2264);
static_assert(offsetof(HODFInfo, vNameFont) == 2296);
static_assert(offsetof(HODFInfo, titleFont) == 2328);
static_assert(offsetof(HODFInfo, keyFont) == 2360);
static_assert(offsetof(HODFInfo, hTickFont) == 2392);
static_assert(offsetof(HODFInfo, vTickFont) == 2424);
static_assert(offsetof(HODFInfo, hTicksOn) == 2456);
static_assert(offsetof(HODFInfo, vTickFontSize) == 2476);
static_assert(offsetof(HODFInfo, showBorder) == 2480);
static_assert(offsetof(HODFInfo, showKey) == 2484);
static_assert(offsetof(HODFInfo, borderWidth) == 2488);
static_assert(offsetof(HODFInfo, tickWidth) == 2496);
static_assert(offsetof(HODFInfo, tickLength) == 2504);
static_assert(offsetof(HODFInfo, hFrom) == 2512);
static_assert(offsetof(HODFInfo, vTo) == 2524);
static_assert(offsetof(HODFInfo, nPhi1) == 2528);
static_assert(offsetof(HODFInfo, nPhi2) == 2536);
static_assert(offsetof(HODFInfo, maxSection) == 2540);
static_assert(offsetof(HODFInfo, resolution) == 2544);
static_assert(offsetof(HODFInfo, maxAngle) == 2552);
static_assert(offsetof(HODFInfo, cols) == 2560);
static_assert(offsetof(HODFInfo, rows) == 2564);
static_assert(offsetof(HODFInfo, sectionsPerRow) == 2568);
static_assert(offsetof(HODFInfo, showLegend) == 2572);
static_assert(offsetof(HODFInfo, legendPlace) == 2576);
static_assert(offsetof(HODFInfo, legendFrame) == 2580);
static_assert(offsetof(HODFInfo, legendFontSize) == 2584);
static_assert(offsetof(HODFInfo, legendFrameWidth) == 2592);
static_assert(offsetof(HODFInfo, legendLineLength) == 2600);
static_assert(offsetof(HODFInfo, legendFont) == 2608);
static_assert(offsetof(HODFInfo, selected) == 3044);
static_assert(offsetof(HODFInfo, startX) == 3064);
static_assert(offsetof(HODFInfo, startY) == 3068);

namespace hiresplot {
bool CheckRecord(HODFInfo& info, std::string* why = nullptr);
// Rows and columns of one section of the given code for an ODF of these
// grid counts.
void SectionShape(int sectionCode, int nPhi1, int nPhi, int nPhi2, int& rows, int& cols);
// Number of sections along the section angle.
int SectionLimit(int sectionCode, int nPhi1, int nPhi, int nPhi2);
// The default choice of sections along a range of `last` + 1 grid steps: at
// most seven, evenly spaced, ending on the last.
std::vector<int> DefaultSections(int last, double resolution);
} // namespace hiresplot

class CHODFDisplay : public CDisplayStructure {
  public:
    CHODFDisplay();

    // Reads the ODF file (any layout dataformats reads) and takes the
    // default sections of the code. 0 after "Can not Open ODF file" or
    // "Unknown ODF file", 1 otherwise.
    int SetData(const std::string& odfFile, int sectionCode);
    // The same from an ODF grid in memory (counts from info's crystal type,
    // resolution and sample symmetry); sectionStep 0 takes the default
    // choice, n > 0 every n-th section.
    int SetData2(double*** odf, int sectionCode, int sectionStep, const RawHODFInfo& info);
    // Adds a section (rows x cols values, copied) with its number; the shape
    // must be that of the sections held. A section already held is replaced.
    // Sections stay ordered by number. 0 when refused.
    int AppendSection(const double* const* section, int number, int rows, int cols);
    // Row pointers of the i-th section held (i from 0), null outside.
    double** GetSectionData(int i);
    // *count receives the number of sections; ids (when not null) their
    // numbers in order.
    void GetSectionID(int* count, int* ids) const;
    std::vector<int> SectionNumbers() const;
    // Removes the section of that number; removing the last one is refused
    // with "Can not remove all sections.".
    int RemoveSection(int number);
    // Adds sections read from the record's ODF file; the file must hold the
    // same ODF (crystal, resolution and grid counts).
    int AddSectionsFromFile(const std::vector<int>& numbers, const std::string& file = {});

    // Record defaults for the ODF held (levels from its maximum, ranges from
    // its grid); InitializeDisplay2 keeps the contour levels and count.
    void InitializeDisplay();
    void InitializeDisplay2();
    // Shows only the given section of an ODF in memory (viewer windows).
    int DisplayNewSection2(double*** odf, int number, int sectionCode);

    HODFInfo GetInfo() const { return info_; }
    const HODFInfo& InfoConst() const { return info_; }
    // Replaces the record after CheckRecord; refused (0, unchanged) when it
    // fails or its section shape differs from the sections held.
    int SetInfo(const HODFInfo& info, std::string* why = nullptr);

    int GetType() override { return kDisplayHODF; }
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
    void Draw(CDC* dc, CPoint origin, int scale, const COLORREF colours[10]) override;

    // Top-left pixels of the cells of the last Draw (sections, then the key)
    // and the pixel size of one section.
    const std::vector<CPoint>& Cells() const { return cells_; }
    int SectionWidthPixels() const { return W_; }
    int SectionHeightPixels() const { return H_; }
    RECT GetLegendRect() const { return legend_; }
    HODFInfo& InfoRef() { return info_; }

  protected:
    // Levels 5..9 and the maximum from the whole ODF.
    void SetContourLevels(double*** odf, int n);

  private:
    struct Section {
        int number = 0;
        orimath::Grid2<double> values;
    };
    int TakeOdf(double*** odf, int sectionCode, const std::vector<int>& numbers,
                const RawHODFInfo& info);
    void SectionValues(double*** odf, int code, int number, orimath::Grid2<double>& out) const;
    void DrawSectionDecor(CDC* dc, const Section& section, CPoint cell, int s);
    void DrawKey(CDC* dc, CPoint cell, int s);

    std::vector<Section> sections_;
    HODFInfo info_{};
    std::vector<CPoint> cells_;
    int W_ = 0, H_ = 0, T_ = 0, Lm_ = 0, G_ = 0;
    RECT legend_{};
    RECT rect_{};
};
