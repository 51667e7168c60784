// The sections an ODF display holds: read from an ODF file or taken from a
// grid in memory, added and removed one by one, and the record defaults.
#include "hiresplot/hodf_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "hires_common.h"
#include "orimath/ranges.h"
#include "platform/message_sink.h"
#include "plotkit/display_common.h"
#include "plotkit/format_dialog_registry.h"

using namespace hiresplot;
using plotkit::CopyText;

namespace hiresplot {

// Gives the grid shape of one section; the rows and columns match the indexing used by
// SectionValues, where the ODF is stored as [phi2 index][Phi index][phi1 index].
void SectionShape(int code, int nPhi1, int nPhi, int nPhi2, int& rows, int& cols) {
    switch (code) {
    case kSectionPhi:
        rows = nPhi2, cols = nPhi1;
        break;
    case kSectionPhi1:
        rows = nPhi, cols = nPhi2;
        break;
    // kSectionPhi2 and any other code land here.
    default:
        rows = nPhi, cols = nPhi1;
        break;
    }
}

// Number of sections along the section angle, so valid section numbers run from 0 to the result
// minus 1.
int SectionLimit(int code, int nPhi1, int nPhi, int nPhi2) {
    return code == kSectionPhi ? nPhi : code == kSectionPhi1 ? nPhi1 : nPhi2;
}

// Chooses evenly spaced section numbers from 0 to last, using the smallest step that divides last
// and gives at most 7 sections; for last = 18 the steps 1 and 2 give 19 and 10, so step 3 is
// chosen and the result is 0, 3, 6, 9, 12, 15, 18.
std::vector<int> DefaultSections(int last, double resolution) {
    (void)resolution;
    constexpr int kMaxSections = 7;
    std::vector<int> out;
    // An ODF with a single section, or none, still gets section 0.
    if (last <= 0) {
        out.push_back(0);
        return out;
    }
    int step = 0;
    // Because k = last always divides last and gives 2 sections, a step is found for any last of 1
    // or more; a prime like 13 gives just 0 and 13.
    for (int k = 1; k <= last; ++k)
        if (last % k == 0 && last / k + 1 <= kMaxSections) {
            step = k;
            break;
        }
    if (step == 0)
        step = std::max(1, (last + kMaxSections - 2) / (kMaxSections - 1));
    for (int k = 0; k < last; k += step)
        out.push_back(k);
    // The last section is always added, even when the step does not reach it.
    out.push_back(last);
    return out;
}

} // namespace hiresplot

namespace {
// An ODF read from a file, freed with the matching routine.
struct OdfFile {
    RawHODFInfo info{};
    double*** grid = nullptr;
    int nPhi1 = 0, nPhi = 0, nPhi2 = 0;
    OdfFile() = default;
    // Copying is deleted so the grid is freed once, by the single owner.
    OdfFile(const OdfFile&) = delete;
    OdfFile& operator=(const OdfFile&) = delete;
    ~OdfFile() {
        if (grid)
            FreeMem3D(grid, nPhi2, nPhi, nPhi1);
    }
    // Messages as the viewer shows them; false when nothing was read.
    bool Open(const std::string& file) {
        const int type = GetODFFileType(file);
        if (type < 0) {
            platform::ShowMessage("Unknown ODF file");
            return false;
        }
        // The record is cleared before each read so that no field is left over from an earlier
        // file.
        std::memset(&info, 0, sizeof(info));
        if (Get_ODF_File_Info(file.c_str(), &info, type))
            grid = Open_ODF_File(file.c_str(), &info, type, &nPhi1, &nPhi, &nPhi2);
        // grid stays null when either the info read or the grid read fails, and both cases give
        // the same message.
        if (!grid) {
            platform::ShowMessage("Can not Open ODF file");
            return false;
        }
        // On success the file path is kept in the record, which AddSectionsFromFile later uses as
        // its default source.
        CopyText(info.path, file);
        return true;
    }
};
} // namespace

CHODFDisplay::CHODFDisplay() {
    // Every record field starts at zero before the defaults below are set.
    std::memset(&info_, 0, sizeof(info_));
    info_.sectionAngle = kSectionPhi2;
    info_.odf.resolution = 5.0;
    info_.resolution = 5.0;
    std::memcpy(info_.colours, DefaultHiresColours(), sizeof(info_.colours));
    // Must come after the fields above, because it works out contour levels and frame ranges from
    // the record.
    InitializeDisplay();
}

void CHODFDisplay::InitializeDisplay() {
    info_.count = 5;
    // With no ODF and no sections held this only clears all ten levels to zero.
    SetContourLevels(nullptr, 0);
    InitializeDisplay2();
}

void CHODFDisplay::InitializeDisplay2() {
    info_.contourWidth = 0.5;
    info_.hNameOn = 0;
    info_.vNameOn = 0;
    info_.titleOn = 1;
    info_.titleAlign = 1;
    info_.sectionWidth = 35.0;
    info_.hNameDistance = 8.0;
    info_.vNameDistance = 10.0;
    info_.titleSpace = 10.0;
    info_.hNameFontSize = info_.vNameFontSize = info_.titleFontSize = 12;
    info_.keyFontSize = 12;
    CopyText(info_.hNameFont, "Symbol");
    CopyText(info_.vNameFont, "Symbol");
    CopyText(info_.titleFont, "Symbol");
    CopyText(info_.keyFont, "Arial");
    CopyText(info_.hTickFont, "Arial");
    CopyText(info_.vTickFont, "Arial");
    info_.hTicksOn = info_.vTicksOn = 0;
    info_.hTickStep = info_.vTickStep = 30;
    info_.hTickFontSize = info_.vTickFontSize = 12;
    info_.showBorder = 1;
    info_.showKey = 1;
    info_.borderWidth = 0.3;
    info_.tickWidth = 0.3;
    info_.tickLength = 1.0;
    // The whole of each section, from the ODF's own grid.
    info_.hFrom = 0;
    info_.hTo = std::max(1, info_.cols - 1);
    info_.vFrom = 0;
    info_.vTo = std::max(1, info_.rows - 1);
    info_.sectionsPerRow = 5;
    SetLegendDefaults(info_);
    info_.legendFontSize = 12;
    info_.selected = 1;
    info_.startX = 5;
    info_.startY = 5;
}

// Finds the maximum and minimum value and the section holding the maximum, then fills default
// levels from that maximum; n is not used.
void CHODFDisplay::SetContourLevels(double*** odf, int n) {
    (void)n;
    if (odf) {
        // Maximum over the whole ODF and the section holding it.
        double m = -1.0, lo = odf[0][0][0];
        int at[3] = {0, 0, 0};
        for (int k = 0; k < info_.nPhi2; ++k)
            for (int j = 0; j < info_.nPhi; ++j)
                for (int i = 0; i < info_.nPhi1; ++i) {
                    const double v = odf[k][j][i];
                    if (v > m) {
                        m = v;
                        at[0] = i, at[1] = j, at[2] = k;
                    }
                    lo = std::min(lo, v);
                }
        info_.maximum = m;
        info_.minimum = lo;
        // The maximum's index along the section angle: the Phi index for Phi sections, the phi1
        // index for phi1 sections, and otherwise the phi2 index.
        info_.maxSection = info_.sectionAngle == kSectionPhi    ? at[1]
                           : info_.sectionAngle == kSectionPhi1 ? at[0]
                                                                : at[2];
        // The index times the step in degrees, so index 7 at 5 degrees gives 35.
        info_.maxAngle = info_.maxSection * info_.resolution;
    } else if (!sections_.empty()) {
        double m = -1.0, lo = sections_[0].values.data()[0];
        for (const auto& s : sections_)
            for (double v : s.values.values()) {
                if (v > m) {
                    m = v;
                    info_.maxSection = s.number;
                }
                lo = std::min(lo, v);
            }
        info_.maximum = m;
        info_.minimum = lo;
        info_.maxAngle = info_.maxSection * info_.resolution;
    }
    // Levels are zeroed first, so they stay all zero when there is no data at all.
    std::fill(std::begin(info_.levels), std::end(info_.levels), 0.0);
    if (odf || !sections_.empty())
        plotkit::SetDefaultLevels(info_.levels, info_.maximum);
}

// Copies one section out of the 3-D ODF into a grid of the shape SectionShape gives; the caller
// must make sure number is within SectionLimit for the code.
void CHODFDisplay::SectionValues(double*** odf, int code, int number,
                                 orimath::Grid2<double>& out) const {
    int rows = 0, cols = 0;
    SectionShape(code, info_.nPhi1, info_.nPhi, info_.nPhi2, rows, cols);
    out = orimath::Grid2<double>(orimath::Extent2{rows, cols});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out[r][c] = code == kSectionPhi    ? odf[r][number][c]
                        : code == kSectionPhi1 ? odf[c][r][number]
                                               : odf[number][r][c];
}

// Replaces all held sections with copies of the chosen sections of odf; info_.nPhi1, nPhi and
// nPhi2 must already describe odf, as SetData and SetData2 arrange.
int CHODFDisplay::TakeOdf(double*** odf, int code, const std::vector<int>& numbers,
                          const RawHODFInfo& info) {
    if (!odf || code < 0 || code > 2)
        return 0;
    info_.odf = info;
    info_.resolution = info.resolution;
    info_.sectionAngle = code;
    int rows = 0, cols = 0;
    SectionShape(code, info_.nPhi1, info_.nPhi, info_.nPhi2, rows, cols);
    info_.rows = rows;
    info_.cols = cols;
    const int limit = SectionLimit(code, info_.nPhi1, info_.nPhi, info_.nPhi2);
    sections_.clear();
    // Numbers outside the section range are skipped without a message, so the call can still
    // return 0 when none fit.
    for (int n : numbers) {
        if (n < 0 || n >= limit)
            continue;
        Section s;
        s.number = n;
        SectionValues(odf, code, n, s.values);
        sections_.push_back(std::move(s));
    }
    // Levels come from the full ODF, so they are set after the section list has been rebuilt.
    SetContourLevels(odf, code);
    info_.hFrom = 0;
    info_.hTo = std::max(1, cols - 1);
    info_.vFrom = 0;
    info_.vTo = std::max(1, rows - 1);
    return sections_.empty() ? 0 : 1;
}

// Reads an ODF file and shows its default sections along the chosen angle; the file's grid is
// freed when f leaves scope, after TakeOdf has copied what it needs.
int CHODFDisplay::SetData(const std::string& odfFile, int sectionCode) {
    if (sectionCode < 0 || sectionCode > 2)
        return 0;
    OdfFile f;
    if (!f.Open(odfFile))
        return 0;
    info_.nPhi1 = f.nPhi1, info_.nPhi = f.nPhi, info_.nPhi2 = f.nPhi2;
    const int limit = SectionLimit(sectionCode, f.nPhi1, f.nPhi, f.nPhi2);
    // The last section number is the limit minus 1.
    return TakeOdf(f.grid, sectionCode, DefaultSections(limit - 1, f.info.resolution), f.info);
}

// Takes an ODF grid held by the caller; its size is derived from the crystal type, resolution and
// sample symmetry rather than passed in, so odf must have that size.
int CHODFDisplay::SetData2(double*** odf, int sectionCode, int sectionStep,
                           const RawHODFInfo& info) {
    // The resolution must be finite and between 0.1 and 45 degrees; a bad section code is turned
    // down later by TakeOdf.
    if (!odf || !std::isfinite(info.resolution) || info.resolution < 0.1 || info.resolution > 45.0)
        return 0;
    GetEulerRangeInODFSpace(&info_.nPhi1, &info_.nPhi, &info_.nPhi2, info.crystalType,
                            info.resolution, info.sampleSymmetry);
    const int limit = SectionLimit(sectionCode, info_.nPhi1, info_.nPhi, info_.nPhi2);
    std::vector<int> numbers;
    // A positive step starts at 0 and stops before the limit, so with limit 19 and step 5 the
    // sections are 0, 5, 10 and 15 and the last one is not added.
    if (sectionStep > 0)
        for (int k = 0; k < limit; k += sectionStep)
            numbers.push_back(k);
    else
        numbers = DefaultSections(limit - 1, info.resolution);
    return TakeOdf(odf, sectionCode, numbers, info);
}

// Shows one section of odf in place of all held sections, using the record kept from the last ODF
// taken.
int CHODFDisplay::DisplayNewSection2(double*** odf, int number, int sectionCode) {
    if (!odf || sectionCode < 0 || sectionCode > 2)
        return 0;
    const int limit = SectionLimit(sectionCode, info_.nPhi1, info_.nPhi, info_.nPhi2);
    if (number < 0 || number >= limit)
        return 0;
    return TakeOdf(odf, sectionCode, {number}, info_.odf);
}

// Adds or replaces one section from a caller's array of rows by cols values, copied row by row;
// returns 0 without change if the size does not fit.
int CHODFDisplay::AppendSection(const double* const* section, int number, int rows, int cols) {
    if (!section || rows < 2 || cols < 2 || number < 0)
        return 0;
    // Every held section must have the same shape as the first.
    if (!sections_.empty() && (rows != info_.rows || cols != info_.cols))
        return 0;
    // The section range is only checked when the ODF dimensions are known and a section is already
    // held.
    if (info_.nPhi1 > 0 &&
        number >= SectionLimit(info_.sectionAngle, info_.nPhi1, info_.nPhi, info_.nPhi2) &&
        !sections_.empty())
        return 0;
    // TryGrid gives an empty result rather than throwing when the grid cannot be made, so running
    // out of memory returns 0.
    auto grid = orimath::TryGrid<double>(orimath::Extent2{rows, cols});
    if (!grid)
        return 0;
    for (int r = 0; r < rows; ++r)
        std::memcpy((*grid)[r], section[r], sizeof(double) * static_cast<std::size_t>(cols));
    // The first section sets the shape and resets the drawn ranges to the whole section.
    if (sections_.empty()) {
        info_.rows = rows;
        info_.cols = cols;
        info_.hFrom = 0, info_.hTo = cols - 1;
        info_.vFrom = 0, info_.vTo = rows - 1;
    }
    // Sections are kept in ascending order of number; SetInfo, DrawKey and the legend's range text
    // use front and back as the lowest and highest.
    auto at = std::lower_bound(sections_.begin(), sections_.end(), number,
                               [](const Section& s, int n) { return s.number < n; });
    // A number already held has its values replaced, so no number appears twice.
    if (at != sections_.end() && at->number == number) {
        at->values = std::move(*grid);
    } else {
        Section s;
        s.number = number;
        s.values = std::move(*grid);
        sections_.insert(at, std::move(s));
    }
    return 1;
}

// Indexed by position in the ascending list, not by section number; the rows belong to the held
// grid and stay valid only while that section is held.
double** CHODFDisplay::GetSectionData(int i) {
    if (i < 0 || i >= static_cast<int>(sections_.size()))
        return nullptr;
    return sections_[static_cast<std::size_t>(i)].values.Tree();
}

void CHODFDisplay::GetSectionID(int* count, int* ids) const {
    if (count)
        *count = static_cast<int>(sections_.size());
    // ids must have room for one entry per held section, in ascending order.
    if (ids)
        for (std::size_t k = 0; k < sections_.size(); ++k)
            ids[k] = sections_[k].number;
}

std::vector<int> CHODFDisplay::SectionNumbers() const {
    std::vector<int> out;
    for (const auto& s : sections_)
        out.push_back(s.number);
    return out;
}

int CHODFDisplay::RemoveSection(int number) {
    auto at = std::find_if(sections_.begin(), sections_.end(),
                           [number](const Section& s) { return s.number == number; });
    if (at == sections_.end())
        return 0;
    // At least one section always stays, and the user is told why.
    if (sections_.size() == 1) {
        platform::ShowMessage("Can not remove all sections.");
        return 0;
    }
    sections_.erase(at);
    return 1;
}

// Adds sections read again from an ODF file, by default the one recorded when the data was taken;
// the file must match the held ODF in crystal type, resolution and grid size.
int CHODFDisplay::AddSectionsFromFile(const std::vector<int>& numbers, const std::string& file) {
    const std::string path = file.empty() ? plotkit::TextOf(info_.odf.path) : file;
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        platform::ShowMessage("Original ODF file is missing, sections can not be added");
        return 0;
    }
    OdfFile f;
    if (!f.Open(path))
        return 0;
    // Resolutions are compared within 1e-9 so that small floating-point differences still count as
    // equal.
    if (f.info.crystalType != info_.odf.crystalType ||
        std::fabs(f.info.resolution - info_.resolution) > 1e-9 || f.nPhi1 != info_.nPhi1 ||
        f.nPhi != info_.nPhi || f.nPhi2 != info_.nPhi2) {
        platform::ShowMessage("ODF sections can only be added from the same ODF file");
        return 0;
    }
    const int limit = SectionLimit(info_.sectionAngle, f.nPhi1, f.nPhi, f.nPhi2);
    int added = 0;
    for (int n : numbers) {
        if (n < 0 || n >= limit)
            continue;
        orimath::Grid2<double> g;
        SectionValues(f.grid, info_.sectionAngle, n, g);
        // Counts each section that AppendSection took, so the call succeeds if at least one was
        // added.
        added += AppendSection(g.Tree(), n, g.alphaCount(), g.betaCount());
    }
    // Only a file passed in explicitly becomes the new recorded source.
    if (!file.empty())
        CopyText(info_.odf.path, file);
    return added > 0 ? 1 : 0;
}

// Sets a whole new record after checking it on a copy, so info_ is untouched when the check fails;
// why, if given, gets the reason.
int CHODFDisplay::SetInfo(const HODFInfo& info, std::string* why) {
    HODFInfo copy = info;
    if (!CheckRecord(copy, why))
        return 0;
    // When sections are held, the new record must have the same section shape and room for the
    // highest held section number.
    if (!sections_.empty()) {
        const int limit = SectionLimit(copy.sectionAngle, copy.nPhi1, copy.nPhi, copy.nPhi2);
        if (copy.rows != info_.rows || copy.cols != info_.cols) {
            if (why)
                *why = Fmt("HODFInfo: sections of %d x %d do not match the %d x %d held", copy.rows,
                           copy.cols, info_.rows, info_.cols);
            return 0;
        }
        if (sections_.back().number >= limit) {
            if (why)
                *why = Fmt("HODFInfo: section %d is beyond the %d sections of the ODF",
                           sections_.back().number, limit);
            return 0;
        }
    }
    info_ = copy;
    return 1;
}

// Returns whatever the format dialog registry returns for this display.
int CHODFDisplay::OnFormat() {
    return plotkit::OpenFormatDialog(*this);
}
