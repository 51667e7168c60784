// The high-resolution figures: the file's grid as it is, no resampling to
// the 5 degree grid. Levels follow the same rules as the 5 degree figures:
// from 1 towards the maximum (pole figures, inverse pole figures) or
// towards the robust top of the ODF, or by hand.
#include "build_hires.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "hiresplot/hipf_display.h"
#include "hiresplot/hodf_display.h"
#include "hiresplot/hpf_display.h"
#include "orimath/constants.h"
#include "plotkit/display_common.h"

namespace figurerender {

namespace {

// Stores the text in *error when a pointer is given and always returns 0, so a builder can fail
// with a single `return Fail(...)`.
int Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return 0;
}

// Builds "cannot read the <family> file <input>: <reason>" from the layout's family name and the
// reader's error.
int ReadFailure(std::string* error, const dataformats::FileLayout& layout, const std::string& input,
                const dataformats::FileError& why) {
    return Fail(error, std::string("cannot read the ") + dataformats::FamilyName(layout.family) +
                           " file " + input + ": " + why.Text());
}

// The levels of the options, or the default ones towards `top`.
void ChooseLevels(const Options& options, double top, double levels[10], int32_t& count) {
    // Levels given by hand are sorted and packed into the top slots. For example, {3, 1, 2} gives
    // count 3, levels[7..9] = 1, 2, 3, and slots 0..6 are zeroed.
    if (!options.levels.empty()) {
        std::vector<double> hand = options.levels;
        std::sort(hand.begin(), hand.end());
        count = static_cast<int32_t>(hand.size());
        std::fill(levels, levels + 10, 0.0);
        for (int i = 0; i < count; ++i)
            levels[10 - count + i] = hand[static_cast<std::size_t>(i)];
        return;
    }
    // A positive options.top replaces the data's top. The 0 default keeps the value the caller
    // computed.
    if (options.top > 0)
        top = options.top;
    // The automatic levels always report a count of 5, whatever the data.
    std::fill(levels, levels + 5, 0.0);
    plotkit::SetDefaultLevels(levels, top);
    count = 5;
}

// The robust top of an ODF grid of step res (f[phi2][Phi][phi1]) as
// ODFLevelTop computes it on the 5 degree grid: the value below which
// kODFTopFraction of the volume lies, cells weighted by sin Phi (the band
// between the half steps around each Phi row) and half cells on the edges.
double GridLevelTop(const orimath::Grid3<double>& f, double res) {
    // Each cell is weighted by the solid angle of its Phi band times the edge halves of phi1 and
    // phi2. At res 5 with 19 Phi rows, row 0 spans 0..2.5 degrees (band ≈ 0.00095), while row 9
    // spans 42.5..47.5 degrees (band ≈ 0.0617). This is why a spike at Phi 0 barely counts.
    const int n1 = f.phi1Count(), n = f.PhiCount(), n2 = f.phi2Count();
    struct Cell {
        double value, weight;
    };
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(n1) * n * n2);
    double total = 0.0, maximum = -1.0;
    // The `last > 0` test gives a single-point axis full weight instead of half.
    auto edge = [](int i, int last) { return (i == 0 || i == last) && last > 0 ? 0.5 : 1.0; };
    // PhiMax caps the top row's band, so the last Phi row covers only the half step below it.
    const double PhiMax = res * (n - 1);
    for (int i = 0; i < n; ++i) {
        const double lower = std::max(0.0, res * (i - 0.5)) * orimath::kDegToRad;
        const double upper = std::min(PhiMax, res * (i + 0.5)) * orimath::kDegToRad;
        const double band = std::cos(lower) - std::cos(upper);
        for (int k = 0; k < n2; ++k)
            for (int j = 0; j < n1; ++j) {
                const double v = f[k][i][j];
                // Non-finite values are left out of both the maximum and the volume. If every
                // value is non-finite, the result is -1.
                if (!std::isfinite(v))
                    continue;
                maximum = std::max(maximum, v);
                const double w = band * edge(k, n2 - 1) * edge(j, n1 - 1);
                // A grid with one Phi row has PhiMax 0, so every band is 0 and no cells are kept.
                // The function then returns the plain maximum.
                if (w > 0) {
                    cells.push_back({v, w});
                    total += w;
                }
            }
    }
    if (!(total > 0))
        return maximum;
    // Cells are sorted by value and their weights are summed from the lowest. The first value
    // whose running weight reaches kODFTopFraction of the total is the top.
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.value < b.value; });
    const double below = kODFTopFraction * total;
    double sum = 0.0;
    for (const Cell& c : cells) {
        sum += c.weight;
        if (sum >= below)
            return c.value;
    }
    // This is reached only if rounding leaves the running sum just under the threshold. It then
    // takes the largest value.
    return cells.back().value;
}

// "{111}" from a file name or description holding "(1 1 1)".
std::string IndexOf(const std::string& description) {
    // Only the first '(' is tried, and descriptions starting with "Unknown" give "". Indices 0..9
    // are written compactly: "(1 1 1)" becomes "{111}", while "(1 0 10)" becomes "{1 0 10}".
    const std::size_t open = description.find('(');
    int h = 0, k = 0, l = 0;
    char close = 0;
    if (open == std::string::npos || description.rfind("Unknown", 0) == 0 ||
        std::sscanf(description.c_str() + open, "(%d %d %d%c", &h, &k, &l, &close) != 4 ||
        close != ')')
        return {};
    char buf[64];
    if (h >= 0 && h <= 9 && k >= 0 && k <= 9 && l >= 0 && l <= 9)
        std::snprintf(buf, sizeof buf, "{%d%d%d}", h, k, l);
    else
        std::snprintf(buf, sizeof buf, "{%d %d %d}", h, k, l);
    return buf;
}

int BuildPoleFigures(const dataformats::FileLayout& layout, const std::string& input,
                     const Options& options, Figure* figure, std::string* error) {
    auto count = layout.Count(input);
    if (!count)
        return ReadFailure(error, layout, input, count.error());
    const std::string name = QFileInfo(QString::fromStdString(input)).fileName().toStdString();
    double top = -1.0;
    // Every pole figure of the file is built, each 90 drawing units to the right of the last. The
    // third figure (k = 2) starts at x = 200.
    for (int k = 0; k < *count; ++k) {
        auto read = layout.Read(input, k);
        if (!read)
            return ReadFailure(error, layout, input, read.error());
        const PFFileInfo& info = read->description.pf;
        auto pf = std::make_unique<CHPFDisplay>(name.c_str());
        // On failure, objects pushed for earlier figures stay in the figure. BuildFigure clears
        // them when this returns 0.
        if (!pf->SetData(info.resolution, read->grid2.Tree()))
            return Fail(error, "the pole figure grid of " + input + " does not fit its " +
                                   std::to_string(info.resolution) + " degree resolution");
        HPFInfo rec = pf->GetInfo();
        if (const std::string index = IndexOf(info.description); !index.empty())
            plotkit::CopyText(rec.indexText, index);
        rec.startX = 20 + k * 90;
        rec.startY = 20;
        rec.showLegend = options.legend ? 1 : 0;
        // The shared top is the largest maximum over all figures. It is read before any levels are
        // set.
        top = std::max(top, rec.maximum);
        std::string why;
        // SetInfo may refuse the record, and it explains why in `why`.
        if (!pf->SetInfo(rec, &why))
            return Fail(error, why);
        figure->objects.push_back(std::move(pf));
    }
    // One set of levels for all the pole figures of a file.
    for (auto& o : figure->objects) {
        auto& pf = static_cast<CHPFDisplay&>(*o);
        HPFInfo rec = pf.GetInfo();
        ChooseLevels(options, top, rec.levels, rec.count);
        pf.SetInfo(rec);
    }
    return 1;
}

int BuildODF(const dataformats::FileLayout& layout, const std::string& input,
             const Options& options, Figure* figure, std::string* error) {
    auto read = layout.Read(input);
    if (!read)
        return ReadFailure(error, layout, input, read.error());
    // The display reads the file itself. The layout's read is kept only for its grid, which is
    // used to find the level top.
    auto odf = std::make_unique<CHODFDisplay>();
    // The display reads the file itself, as the viewer's does, and takes the
    // default sections of constant phi2.
    if (!odf->SetData(input, kSectionPhi2))
        return Fail(error, "cannot make ODF sections of " + input);
    odf->InitializeDisplay();
    HODFInfo rec = odf->GetInfo();
    // Default levels run from 1 towards the robust top of the file's own grid, computed at the
    // display's resolution.
    ChooseLevels(options, GridLevelTop(read->grid3, rec.resolution), rec.levels, rec.count);
    // Axis ticks every 30 degrees up to 120, wider ranges every 45 or 90.
    const double hDegrees = rec.resolution * (rec.hTo - rec.hFrom);
    const double vDegrees = rec.resolution * (rec.vTo - rec.vFrom);
    auto tick = [](double d) { return d <= 120 ? 30 : d <= 180 ? 45 : 90; };
    rec.hTicksOn = rec.vTicksOn = 1;
    rec.hTickStep = tick(hDegrees);
    rec.vTickStep = tick(vDegrees);
    rec.sectionWidth = 40.0 * std::sqrt(std::max(hDegrees, 90.0) / 90.0);
    rec.sectionsPerRow =
        options.sectionsPerRow > 0 ? options.sectionsPerRow : (hDegrees > 90 ? 2 : 3);
    // The key is switched off; the legend follows options.legend instead.
    rec.showKey = 0;
    rec.showLegend = options.legend ? 1 : 0;
    rec.startX = 12;
    rec.startY = 10;
    std::string why;
    if (!odf->SetInfo(rec, &why))
        return Fail(error, why);
    figure->objects.push_back(std::move(odf));
    return 1;
}

int BuildIPF(const dataformats::FileLayout& layout, const std::string& input,
             const Options& options, Figure* figure, std::string* error) {
    auto read = layout.Read(input);
    if (!read)
        return ReadFailure(error, layout, input, read.error());
    // The display is built from the file's description rather than from a bare constructor.
    std::unique_ptr<CHIPFDisplay> ipf(CHIPFDisplay::FromFileInfo(read->description.ipf));
    if (!ipf->SetData(read->grid2.Tree()))
        return Fail(error,
                    "the inverse pole figure grid of " + input + " does not fit its resolution");
    HIPFInfo rec = ipf->GetInfo();
    ChooseLevels(options, rec.maximum, rec.levels, rec.count);
    rec.showLegend = options.legend ? 1 : 0;
    rec.startX = 20;
    rec.startY = 20;
    std::string why;
    if (!ipf->SetInfo(rec, &why))
        return Fail(error, why);
    figure->objects.push_back(std::move(ipf));
    return 1;
}

} // namespace

// Dispatches on the layout's family. GBCD has no high-resolution object and falls through to the
// failure below.
int BuildHiresFigure(const dataformats::FileLayout& layout, const std::string& input,
                     const Options& options, Figure* figure, std::string* error) {
    switch (layout.family) {
    case dataformats::FileFamily::PoleFigure:
        return BuildPoleFigures(layout, input, options, figure, error);
    case dataformats::FileFamily::ODF:
        return BuildODF(layout, input, options, figure, error);
    case dataformats::FileFamily::InversePoleFigure:
        return BuildIPF(layout, input, options, figure, error);
    case dataformats::FileFamily::GBCD:
        break;
    }
    return Fail(error, "a GBCD file has no high-resolution figure (render it without --hires)");
}

} // namespace figurerender
