/*
 * Decides which cells of a measured pole figure count as measured. A figure's own mask comes from
 * its file, and the "zero-runs" rule can add to it. MarkZeroRuns goes around each alpha ring and
 * clears the mask over long runs of exact zeros, including a run that wraps past beta = 360.
 * ReadMeasuredPoleFigure reads one figure, applies the chosen rule and stores the mask. An empty
 * mask means that every cell is measured, which MeasuredCount relies on.
 */
#include "calcjobs/measured_cells.h"

#include <vector>

#include "dataformats/file_layouts.h"

namespace calcjobs {

// On unknown text, *rule is left unchanged and false is returned.
bool ParseUnmeasuredRule(const std::string& text, UnmeasuredRule* rule) {
    if (text == "none")
        *rule = UnmeasuredRule::kNone;
    else if (text == "zero-runs")
        *rule = UnmeasuredRule::kZeroRuns;
    else
        return false;
    return true;
}

void MarkZeroRuns(const orimath::Grid2<double>& values, orimath::Grid2<uint8_t>* measured) {
    const int nA = values.alphaCount(), nB = values.betaCount();
    const int period = nB - 1; // the last column repeats beta = 0
    // Does nothing when a ring is too short to hold a run of the minimum length or when the mask
    // does not match the values. With 73 columns at 5 degrees, period is 72.
    if (period < kZeroRunLength || measured->extent() != values.extent())
        return;
    std::vector<uint8_t> zero(period);
    for (int i = 0; i < nA; ++i) {
        const double* row = values[i];
        uint8_t* m = (*measured)[i];
        bool nonZero = false;
        for (int j = 0; j < period; ++j) {
            zero[j] = row[j] == 0.0;
            nonZero |= m[j] && !zero[j];
        }
        // nonZero needs a cell that is both measured and non-zero. This also guarantees that the
        // search for first below stops inside the ring.
        if (!nonZero)
            continue; // an empty ring is the row rule's business
        // Start just after a non-zero value, so a run that wraps round
        // beta = 360 is seen whole.
        int first = 0;
        // In the example with zeros at 70, 71, 0 and 1, first is 2, the first non-zero cell.
        while (zero[first])
            ++first;
        int run = 0;
        // The loop ends at s = period, which is first itself and non-zero, so the last run is
        // always closed. In the example, j goes through 70, 71, 0 and 1 with run = 4. At j = 2, if
        // 4 reaches kZeroRunLength, cells (2-1)..(2-4+72) mod 72, that is 1, 0, 71 and 70, are
        // cleared.
        for (int s = 1; s <= period; ++s) {
            const int j = (first + s) % period;
            if (zero[j]) {
                ++run;
                continue;
            }
            if (run >= kZeroRunLength)
                for (int r = 1; r <= run; ++r)
                    m[(j - r + period) % period] = 0;
            run = 0;
        }
        // Keeps the repeated last column in step with beta = 0.
        m[period] = m[0];
    }
}

long long MeasuredPoleFigure::MeasuredCount() const {
    // No mask means every value is measured.
    if (measured.empty())
        return static_cast<long long>(values.size());
    long long n = 0;
    for (uint8_t v : measured.values())
        n += v != 0;
    return n;
}

bool ReadMeasuredPoleFigure(const std::string& name, UnmeasuredRule rule, MeasuredPoleFigure* out) {
    // The name is split into a file path and the index of a figure inside that file.
    const dataformats::FigureReference ref = dataformats::SplitFigureReference(name);
    dataformats::FileProbe probe(ref.path);
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::PoleFigure);
    if (!layout)
        return false;
    auto data = layout->Read(ref.path, ref.index);
    // Returns false, and leaves out untouched, when no pole-figure layout matches, the read fails
    // or the grid is empty.
    if (!data || data->grid2.empty())
        return false;
    out->values = std::move(data->grid2);
    out->measured = std::move(data->measured);
    if (rule == UnmeasuredRule::kZeroRuns) {
        // Starts from the file's mask, or from an all-measured mask when the file has none, so the
        // zero-run rule only ever adds unmeasured cells.
        orimath::Grid2<uint8_t> mask = out->measured.empty()
                                           ? orimath::Grid2<uint8_t>(out->values.extent(), 1)
                                           : out->measured;
        MarkZeroRuns(out->values, &mask);
        bool any = false;
        for (uint8_t v : mask.values())
            any |= v == 0;
        // When no cell ended up unmeasured, the mask is dropped, keeping the rule that an empty
        // mask means fully measured.
        out->measured = any ? std::move(mask) : orimath::Grid2<uint8_t>();
    }
    return true;
}

} // namespace calcjobs
