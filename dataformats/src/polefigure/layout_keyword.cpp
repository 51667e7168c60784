// Layout 4: starred-keyword text ("*PF_AANGLE", "*COUNT", ...). Each ring is
// a "*COUNT" block of comma-separated values whose tilt is given, measured
// from the rim, by the preceding "*PF_AANGLE".
//
// A file may hold several pole figures: the blocks of one figure share their
// "*GROUP" number and their "*INDEX" reflection (the last of each seen
// before the block). Figures are numbered in the order their first block
// comes; a file whose blocks all share them holds one.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/text_util.h"
#include "orimath/ranges.h"
#include "pf_internal.h"

namespace dataformats::pf {
namespace {

// The text after the first '='.
std::string_view AfterEquals(std::string_view line) {
    std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
}

int RoundToInt(double x) {
    if (!std::isfinite(x) || x > 1e8 || x < -1e8)
        return -1;
    return static_cast<int>(std::floor(x + 0.5));
}

// Reads count values "%f," into out (null: only checks); false on a failed
// conversion.
bool ReadValue(TextStream& text, double* out) {
    float v;
    if (text.ScanFloat(&v) != kConverted)
        return false;
    text.Match(',');
    if (out)
        *out = v;
    return true;
}

using Reflection = std::array<int, 3>;

// "*INDEX = h, k, l"; false when the three integers do not read.
bool ParseIndexLine(std::string_view line, Reflection* hkl) {
    TextStream t{std::string(AfterEquals(line))};
    int v[3];
    if (t.ScanInt(&v[0]) == kConverted && t.Match(',') && t.ScanInt(&v[1]) == kConverted) {
        t.SkipSpace();
        if (t.Match(',') && t.ScanInt(&v[2]) == kConverted) {
            *hkl = {v[0], v[1], v[2]};
            return true;
        }
    }
    return false;
}

// A line of the keyword `key` itself ("*GROUP\t= 0"), not of a longer one
// that starts alike ("*GROUP_COUNT").
bool IsKeywordLine(std::string_view line, std::string_view key) {
    std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return false;
    const std::size_t next = at + key.size();
    return next >= line.size() || line[next] == ' ' || line[next] == '\t' || line[next] == '=';
}

bool IsCountLine(std::string_view line) {
    return Contains(line, "*COUNT\t");
}

// Follows the "*GROUP" and "*INDEX" lines of a keyword file and says to
// which pole figure each "*COUNT" block belongs.
class FigureTracker {
  public:
    // The reflection of blocks before any "*INDEX" line is the file's first.
    // Group numbers that each hold one ring block are taken for a numbering
    // of the rings of one figure, not for figures.
    explicit FigureTracker(TextStream& text) {
        text.Rewind();
        std::string_view line;
        Reflection first{1, 1, 1};
        bool haveFirst = false;
        std::map<Key, int> blocks;
        while (text.GetLine(&line, 1024)) {
            if (!haveFirst && Contains(line, "*INDEX"))
                haveFirst = ParseIndexLine(line, &first);
            See(line);
            if (IsCountLine(line))
                ++blocks[Key{group_, hkl_}];
        }
        useGroups_ = blocks.size() < 2 || std::any_of(blocks.begin(), blocks.end(),
                                                      [](const auto& b) { return b.second > 1; });
        group_ = 0;
        hkl_ = first;
        text.Rewind();
    }
    void See(std::string_view line) {
        int group = 0;
        if (IsKeywordLine(line, "*GROUP") && ParseIntPrefix(AfterEquals(line), &group) != 0)
            group_ = useGroups_ ? group : 0;
        else if (Contains(line, "*INDEX"))
            ParseIndexLine(line, &hkl_);
    }
    // The figure of the block a "*COUNT" line opens (a new number for a
    // group and reflection not met before).
    int Block() {
        const Key key{group_, hkl_};
        auto [at, added] = keys_.try_emplace(key, static_cast<int>(keys_.size()));
        return at->second;
    }
    // Figures met so far (a file without blocks holds one, empty).
    int Count() const { return std::max(1, static_cast<int>(keys_.size())); }
    const Reflection& CurrentReflection() const { return hkl_; }

  private:
    // A group number and reflection.
    using Key = std::pair<int, Reflection>;
    int group_ = 0;
    Reflection hkl_{1, 1, 1};
    bool useGroups_ = true;
    std::map<Key, int> keys_; // figure number of each key
};

} // namespace

bool IsKeyword(TextStream& text) {
    text.Rewind();
    bool a = false, b = false, index = false, count = false;
    std::string_view line;
    while (text.GetLine(&line, 1024)) {
        a = a || Contains(line, "*PF_AANGLE");
        b = b || Contains(line, "*PF_BANGLE");
        index = index || Contains(line, "*INDEX");
        count = count || Contains(line, "*COUNT\t");
        if (a && b && index && count)
            return true;
    }
    return false;
}

int CountKeyword(TextStream& text) {
    FigureTracker figures(text);
    std::string_view line;
    while (text.GetLine(&line, 1024)) {
        figures.See(line);
        if (IsCountLine(line))
            figures.Block();
    }
    return figures.Count();
}

int InfoKeyword(TextStream& text, int index, PFFileInfo* info) {
    FigureTracker figures(text);
    std::string name = "Unknown";
    Reflection hkl = figures.CurrentReflection();
    double res = NAN, firstStep = NAN, step = NAN;
    bool seenLatt = false, found = false;
    std::string_view line;
    while (text.GetLineCut(&line, 1024)) {
        figures.See(line);
        if (!seenLatt && Contains(line, "*LATT_CONS")) {
            seenLatt = true;
            std::size_t c1 = line.find(',');
            if (c1 != std::string_view::npos) {
                std::size_t c2 = line.find(',', c1 + 1);
                std::string_view field =
                    line.substr(c1 + 1, c2 == line.npos ? line.npos : c2 - c1 - 1);
                name = std::string(TrimLeft(field));
            }
        } else if (Contains(line, "*STEP")) {
            float v;
            step = ParseFloatPrefix(AfterEquals(line), &v) != 0 ? v : NAN;
            if (std::isnan(firstStep))
                firstStep = step;
        } else if (!found && IsCountLine(line) && figures.Block() == index) {
            // The figure's reflection and grid step are those of its first
            // block.
            found = true;
            hkl = figures.CurrentReflection();
            res = step;
        }
    }
    if (!found && !(index == 0 && figures.Count() == 1))
        return text.Fail("pole figure " + std::to_string(index + 1) +
                         " asked for; the file holds " + std::to_string(figures.Count()));
    if (std::isnan(res))
        res = firstStep;
    // Without "*STEP" the grid step is unknown: the file is rejected.
    if (std::isnan(res))
        return text.Fail("no *STEP line with the grid step");
    if (!IsUsableResolution(res))
        return text.Fail("the *STEP grid step is not 0.1 to 90 degrees");
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    info->resolution = res;
    info->description = NamedDescription(name, hkl[0], hkl[1], hkl[2], res, nA, nB);
    return 1;
}

int ReadKeyword(TextStream& text, int index, PFFileInfo* info, double** grid, int nA, int nB) {
    double res = info->resolution;
    if (!IsUsableResolution(res) || nA < 1 || nB < 2)
        return text.FailAtLine(1, "the grid step or size is not usable");
    ClearGrid(grid, nA, nB);
    FigureTracker figures(text);
    int row = 0;
    const int spanFullOpen = RoundToInt(360.0 - res); // full circle without its closing point
    std::string_view line;
    while (text.GetLine(&line, 512)) {
        figures.See(line);
        if (Contains(line, "*PF_AANGLE")) {
            float a;
            row = ParseFloatPrefix(AfterEquals(line), &a) != 0 ? RoundToInt((90.0 - a) / res) : -1;
            continue;
        }
        if (!IsCountLine(line) || figures.Block() != index)
            continue; // the blocks of other figures are passed over
        int n = 0;
        if (ParseIntPrefix(AfterEquals(line), &n) == 0 || n < 1)
            continue;
        int span = RoundToInt((n - 1) * res);
        if (row < 0 || row >= nA)
            continue; // a ring outside the grid is not read
        double* r = grid[row];
        // A *COUNT block that stops early: which block, how many values it
        // promised and how many were read.
        const int countLine = text.LineAt(text.Position() - 1);
        auto shortBlock = [&](int found) {
            return text.Fail("the *COUNT block of line " + std::to_string(countLine) +
                             ": expected " + std::to_string(n) + " numbers, found " +
                             std::to_string(found) + (text.AtEnd() ? " (the file ends here)" : ""));
        };
        if (span == 90) {
            int q = (nB - 1) / 4;
            for (int j = 0; j <= q; ++j)
                if (!ReadValue(text, &r[j]))
                    return shortBlock(j);
            for (int m = 1; m <= q && q + m < nB; ++m)
                r[q + m] = r[q - m];
            for (int m = 1; 2 * q + m < nB && 2 * q - m >= 0; ++m)
                r[2 * q + m] = r[2 * q - m];
        } else if (n == nB - 1 || (n != nB && span == spanFullOpen && span != 360)) {
            double first;
            if (!ReadValue(text, &first))
                return shortBlock(0);
            for (int j = 1; j <= nB - 2; ++j)
                if (!ReadValue(text, &r[j]))
                    return shortBlock(j);
            r[0] = r[nB - 1] = first;
        } else if (n == nB || span == 360) {
            double first, last;
            if (!ReadValue(text, &first))
                return shortBlock(0);
            for (int j = 1; j <= nB - 2; ++j)
                if (!ReadValue(text, &r[j]))
                    return shortBlock(j);
            float v;
            if (text.ScanFloat(&v) != kConverted)
                return shortBlock(nB - 1);
            last = v;
            r[0] = r[nB - 1] = 0.5 * (first + last);
        }
    }
    CentreRowToMean(grid, nB, nB);
    return 1;
}

namespace {

// The tilt ranges of the header: "*PF_xxx\t=  axis, value" entries by axis
// 0..7.
struct TiltRanges {
    double start[8], stop[8];
    int points[8];
    TiltRanges() {
        for (int a = 0; a < 8; ++a)
            start[a] = stop[a] = NAN, points[a] = 0;
    }
    // Takes an entry of a line; false when the line holds none.
    bool See(std::string_view line) {
        const bool isStart = Contains(line, "*PF_ASTART"), isStop = Contains(line, "*PF_ASTOP"),
                   isPoints = Contains(line, "*PF_PCOUNT");
        if (!isStart && !isStop && !isPoints)
            return false;
        TextStream t{std::string(AfterEquals(line))};
        int axis = 0;
        float v;
        if (t.ScanInt(&axis) != kConverted || axis < 0 || axis >= 8 || !t.Match(',') ||
            t.ScanFloat(&v) != kConverted)
            return true;
        if (isStart)
            start[axis] = v;
        else if (isStop)
            stop[axis] = v;
        else
            points[axis] = static_cast<int>(v);
        return true;
    }
    // The axis with the most points whose range is given; -1 when none.
    int Best() const {
        int best = -1;
        for (int a = 0; a < 8; ++a)
            if (points[a] > 0 && std::isfinite(start[a]) && std::isfinite(stop[a]) &&
                (best < 0 || points[a] > points[best]))
                best = a;
        return best;
    }
};

} // namespace

// Rows the figure holds a ring for (a "*COUNT" block of a span the reader
// places), limited to the tilt range "*PF_ASTART" to "*PF_ASTOP" (measured
// from the rim) of the axis with the most points ("*PF_PCOUNT"), as the
// header before the figure's first block gives them (else as the file gives
// them anywhere). The centre row counts as measured when its ring is there.
void MeasuredKeyword(TextStream& text, int index, double res, int nA, int nB, uint8_t** mask) {
    if (!IsUsableResolution(res) || nA < 1 || nB < 2)
        return;
    std::vector<uint8_t> rows(static_cast<std::size_t>(nA), 0);
    TiltRanges ranges, atFigure;
    bool found = false;
    const int spanFullOpen = RoundToInt(360.0 - res);
    int row = 0;
    FigureTracker figures(text);
    std::string_view line;
    while (text.GetLine(&line, 512)) {
        figures.See(line);
        if (ranges.See(line))
            continue;
        if (Contains(line, "*PF_AANGLE")) {
            float a;
            row = ParseFloatPrefix(AfterEquals(line), &a) != 0 ? RoundToInt((90.0 - a) / res) : -1;
        } else if (IsCountLine(line)) {
            if (figures.Block() != index)
                continue;
            if (!found)
                atFigure = ranges;
            found = true;
            int n = 0;
            if (ParseIntPrefix(AfterEquals(line), &n) == 0 || n < 1 || row < 0 || row >= nA)
                continue;
            const int span = RoundToInt((n - 1) * res);
            if (span == 90 || n == nB - 1 || n == nB || span == 360 || span == spanFullOpen)
                rows[static_cast<std::size_t>(row)] = 1;
        }
    }
    const TiltRanges& used = atFigure.Best() >= 0 ? atFigure : ranges;
    if (const int best = used.Best(); best >= 0) {
        // Tilt from the centre: 90 minus the angle from the rim.
        const double lo = 90.0 - std::max(used.start[best], used.stop[best]);
        const double hi = 90.0 - std::min(used.start[best], used.stop[best]);
        for (int i = 0; i < nA; ++i)
            if (i * res < lo - 0.5 * res || i * res > hi + 0.5 * res)
                rows[static_cast<std::size_t>(i)] = 0;
    }
    for (int i = 0; i < nA; ++i)
        for (int j = 0; j < nB; ++j)
            mask[i][j] = rows[static_cast<std::size_t>(i)];
}

} // namespace dataformats::pf
