#pragma once
// The eleven typed object lists of a page, in the order of the layout
// document: 0 text, 1 ODF sections, 2 pole figure, 3 inverse pole figure,
// 4 GBCD chart, 5 intensity-line chart, 6 contour legend, 7 high-resolution
// ODF sections, 8 high-resolution pole figure, 9 high-resolution inverse
// pole figure, 10 scatter/line chart. The list number equals the display
// type code except for list 10 (whose charts report code 5).
#include <array>
#include <memory>
#include <vector>

#include "plotkit/display_structure.h"

#if LUMENO_HAVE_LAYOUTSTORE
#include "layoutstore/lumeno_file.h"
#else
using DisplayList = std::vector<std::unique_ptr<CDisplayStructure>>;
using DisplayLists = std::array<DisplayList, 11>;
#endif

namespace lumeno {

inline constexpr int kListCount = 11;
inline constexpr int kNoSelection = 100;

enum ListNumber : int {
    kListText = 0,
    kListODF = 1,
    kListPF = 2,
    kListIPF = 3,
    kListGBCD = 4,
    kListScanLine = 5,
    kListLegend = 6,
    kListHODF = 7,
    kListHPF = 8,
    kListHIPF = 9,
    kListHSL = 10,
};

// Lists whose objects may own contour legends.
constexpr bool OwnsLegends(int list) {
    return list == kListODF || list == kListPF || list == kListIPF;
}

} // namespace lumeno
