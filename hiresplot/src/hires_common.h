#pragma once
// Helpers the high-resolution displays share: formatting, the checks of
// record fields that arrive raw from layout documents, defaults of the
// built-in legend and value statistics of a grid.
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <string>

#include "hiresplot/hires_legend.h"
#include "plotkit/display_common.h"

namespace hiresplot {

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Minimum and maximum of n values; the maximum search starts from -1.0 as
// the 5 degree displays do.
void ValueRange(const double* values, std::size_t n, double& minimum, double& maximum);

// "steel(111).HPF" gives "{111}": the text between the first "(" and the
// first ")" in braces; empty when there is no "(".
std::string IndexTextFromName(const std::string& name);

// Collects the first failed check of a record as a message.
class RecordCheck {
  public:
    explicit RecordCheck(const char* record) : record_(record) {}
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    bool Result(std::string* why) const {
        if (why)
            *why = why_;
        return ok();
    }
    void Fail(const std::string& field, const std::string& what);
    // A positive finite size up to `maximum` mm.
    void Size(const char* field, double v, double maximum = 1000.0);
    // A finite width 0..100 mm.
    void Width(const char* field, double v);
    // A finite distance 0..1000 mm.
    void Distance(const char* field, double v);
    // Font size 0..200 points.
    void FontSize(const char* field, int v);
    void Range(const char* field, long long v, long long lo, long long hi);
    void Finite(const char* field, double v);
    // Level count 0..10 and finite levels.
    void Levels(int count, const double levels[10]);
    // A face name: terminated (forced by the caller) and not empty.
    template <std::size_t N> void Face(const char* field, char (&face)[N]) {
        plotkit::TerminateText(face);
        if (face[0] == '\0')
            Fail(field, "is empty");
    }

  private:
    const char* record_;
    std::string why_;
};

// Pixel pen width of a line width in mm, at least one pixel.
inline int PenPixels(int scale, double mm) {
    const int w = plotkit::MmToPixels(scale, mm);
    return w < 1 ? 1 : w;
}

// Defaults of the built-in legend fields every record carries.
template <typename Info> void SetLegendDefaults(Info& info) {
    info.showLegend = 1;
    info.legendPlace = kLegendRightTop;
    info.legendFrame = 1;
    info.legendFrameWidth = 0.3;
    info.legendLineLength = 5.0;
    info.legendFontSize = 10;
    plotkit::CopyText(info.legendFont, "Arial");
}

template <typename Info> void CheckLegendFields(RecordCheck& c, Info& info) {
    c.Face("legend font", info.legendFont);
    c.FontSize("legend font size", info.legendFontSize);
    c.Range("legend place", info.legendPlace, 0, kLegendPlaceCount - 1);
    c.Width("legend frame width", info.legendFrameWidth);
    c.Distance("legend line length", info.legendLineLength);
}

// The legend of a record at a scale: caption lines, the record's levels,
// colours and pens.
template <typename Info> LegendStyle LegendOf(const Info& info, int s, int blackWhite) {
    LegendStyle style;
    style.levels = info.levels;
    style.colours = info.colours;
    style.count = info.count;
    style.place = info.legendPlace;
    style.frame = info.legendFrame;
    style.frameWidth = PenPixels(s, info.legendFrameWidth);
    style.lineWidth = plotkit::MmToPixels(s, info.contourWidth);
    style.face = plotkit::TextOf(info.legendFont);
    style.fontHeight = plotkit::FontPixels(info.legendFontSize, s);
    style.gap = plotkit::MmToPixels(s, 3.0);
    style.lineLength = plotkit::MmToPixels(s, info.legendLineLength);
    style.blackWhite = blackWhite;
    return style;
}

// Grows r to hold o.
void Unite(RECT& r, const RECT& o);

} // namespace hiresplot
