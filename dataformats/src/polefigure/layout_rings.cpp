// Layout 7: rings of four lines, each line a blank and 18 four-character
// fields (72 azimuths at 5 degrees; a fourth line may carry a 19th field,
// which is not used). Rings run from the centre outwards, as the measured
// files store them (a tilt range of 0 to 80 degrees is followed by the empty
// rim rings); rings beyond the 19 of the grid are not read.
//
// A file may hold several pole figures one after another, each a title
// line, a reflection line and its rings; blank lines may separate them. A
// line holding anything but numbers (short or long) ends the rings of a
// figure and is the title of the next.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "common/text_util.h"
#include "orimath/ranges.h"
#include "pf_internal.h"

namespace dataformats::pf {
namespace {

constexpr std::size_t kDataLineMin = 10; // lines longer than this are data

// Data lines hold numbers only: digits, blanks, signs and decimal points,
// and the asterisks a four-character field is filled with when its count
// does not fit (read as 0).
bool IsNumberLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '\t' || c == '-' ||
               c == '+' || c == '.' || c == '*';
    });
}

// One pole figure of the file: where its reflection line and its data lines
// start.
struct RingFigure {
    std::size_t header = 0;
    std::vector<std::size_t> data;
    std::size_t end = 0; // where its data end: the next title, or the end of the file
};

// The pole figures of the file, in file order. The first figure's title and
// reflection lines are the first two lines, whatever they hold.
std::vector<RingFigure> FindFigures(TextStream& text) {
    std::vector<RingFigure> figures;
    text.Rewind();
    std::string_view line;
    if (!text.SkipLines(1))
        return figures;
    RingFigure figure;
    figure.header = text.Position();
    if (!text.GetLineCut(&line))
        return figures;
    while (true) {
        const std::size_t at = text.Position();
        if (!text.GetLineCut(&line))
            break;
        if (IsNumberLine(line)) {
            // Short lines (blank ones among them) are not data.
            if (line.size() > kDataLineMin)
                figure.data.push_back(at);
            continue;
        }
        if (figure.data.empty()) {
            if (line.size() > kDataLineMin)
                figure.data.push_back(at); // a damaged first ring is still read
            continue;
        }
        // A title: the next figure starts, its reflection line follows.
        figure.end = at;
        figures.push_back(std::move(figure));
        figure = RingFigure{};
        figure.header = text.Position();
        if (!text.GetLineCut(&line))
            return figures; // a title without its figure
    }
    figure.end = text.Size();
    figures.push_back(std::move(figure));
    return figures;
}

// The figure `index`, or null (the failure noted) when the file has none.
const RingFigure* Figure(TextStream& text, const std::vector<RingFigure>& figures, int index) {
    if (index >= 0 && index < static_cast<int>(figures.size()))
        return &figures[static_cast<std::size_t>(index)];
    text.Fail("pole figure " + std::to_string(index + 1) + " asked for; the file holds " +
              std::to_string(figures.size()));
    return nullptr;
}

std::string_view HeaderLine(TextStream& text, const RingFigure& figure) {
    std::string_view line;
    text.Seek(figure.header);
    if (!text.GetLineCut(&line))
        return {};
    return line;
}

int Digit(std::string_view line, std::size_t index) {
    return index < line.size() && std::isdigit(static_cast<unsigned char>(line[index]))
               ? line[index] - '0'
               : 0;
}

} // namespace

bool IsRings(TextStream& text) {
    text.Rewind();
    std::string_view line;
    if (!text.SkipLines(2) || !text.GetLineCut(&line))
        return false;
    return line.size() == 73;
}

int CountRings(TextStream& text) {
    return static_cast<int>(FindFigures(text).size());
}

int InfoRings(TextStream& text, int index, PFFileInfo* info) {
    const std::vector<RingFigure> figures = FindFigures(text);
    if (figures.empty())
        return text.Fail("the file ends before its reflection line (line 2)");
    const RingFigure* figure = Figure(text, figures, index);
    if (!figure)
        return 0;
    std::string_view line = HeaderLine(text, *figure);
    int h = Digit(line, 1), k = Digit(line, 2), l = Digit(line, 3);
    const int count = static_cast<int>(figure->data.size());
    info->resolution = 5.0;
    info->description = NamedDescription("Cubic", h, k, l, 5.0, count / 4, 72);
    return 1;
}

int ReadRings(TextStream& text, int index, double** grid, int nA, int nB) {
    if (nA < 1 || nB != 73)
        return text.FailAtLine(1, "the file holds 5 degree rings of 72 azimuths only");
    ClearGrid(grid, nA, nB);
    const std::vector<RingFigure> figures = FindFigures(text);
    const RingFigure* figure = Figure(text, figures, index);
    if (!figure)
        return 0;
    const int dataLines = static_cast<int>(figure->data.size());
    const int rings = dataLines / 4;
    if (rings < 1) {
        text.Seek(figure->end);
        return text.Fail("expected at least 4 data lines (one ring) after the two header lines, "
                         "found " +
                         std::to_string(dataLines));
    }
    std::string_view line;
    for (int dataLine = 0; dataLine < rings * 4; ++dataLine) {
        const int row = dataLine / 4, part = dataLine % 4;
        if (row >= nA)
            break;
        text.Seek(figure->data[static_cast<std::size_t>(dataLine)]);
        text.GetLineCut(&line);
        std::string_view fields = line.substr(1);
        for (int f = 0; f < 18; ++f) {
            double value = 0.0;
            std::size_t at = static_cast<std::size_t>(f) * 4;
            if (at < fields.size()) {
                float v;
                if (ParseFloatPrefix(fields.substr(at, 4), &v) != 0)
                    value = v;
            }
            grid[row][18 * part + f] = value;
        }
    }
    for (int i = 0; i < nA; ++i)
        grid[i][72] = grid[i][0];
    CentreRowToMean(grid, nB, 72);
    NormalizPF(grid, 5.0);
    return 1;
}

// Rings the figure does not hold, and rings beyond the tilt range of its
// reflection line: after the five characters of the reflection come the
// tilt step and the last measured tilt in fields of five characters
// ("(100)  5.0 80.0  5.0360.0": measured to 80 degrees). A file may still
// hold rings past that tilt (often zero or partly zero); they were not
// measured.
void MeasuredRings(TextStream& text, int index, int nA, int nB, uint8_t** mask) {
    const std::vector<RingFigure> figures = FindFigures(text);
    if (index < 0 || index >= static_cast<int>(figures.size()))
        return;
    const RingFigure& figure = figures[static_cast<std::size_t>(index)];
    int rings = std::min(static_cast<int>(figure.data.size()) / 4, nA);
    std::string_view line = HeaderLine(text, figure);
    if (line.size() >= 15) {
        float step = 0, tiltEnd = 0;
        if (ParseFloatPrefix(line.substr(5, 5), &step) != 0 &&
            ParseFloatPrefix(line.substr(10, 5), &tiltEnd) != 0 && std::fabs(step - 5.0f) < 0.01f &&
            tiltEnd >= 0.0f && tiltEnd <= 90.0f)
            rings = std::min(rings, static_cast<int>(std::floor(tiltEnd / 5.0f + 0.5f)) + 1);
    }
    for (int i = std::max(rings, 0); i < nA; ++i)
        for (int j = 0; j < nB; ++j)
            mask[i][j] = 0;
}

} // namespace dataformats::pf
