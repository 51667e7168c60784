// The pole figure layouts of the registry. Detection runs in the order of
// Get_PF_File_Type (PolCon, pairs, rings, ODF-program input, interval,
// keywords, own text, UXD by extension); reading checks the grid the
// description gives before it allocates.
#include <cstdio>
#include <new>

#include "common/text_util.h"
#include "orimath/ranges.h"
#include "polefigure/pf_internal.h"
#include "registry_internal.h"

namespace dataformats {
namespace {

using pf::kDescriptionSize;

// The per-layout functions of the pole figure readers, by layout code.
struct PfOps {
    // Detection gets both the loaded text and the path; only the UXD entry looks at the path (its
    // extension), the others judge the text alone.
    bool (*is)(TextStream& text, const std::string& path);
    // Fills the description of figure `index`; single-figure layouts ignore `index`, and only the
    // interval and pairs entries pass the path on.
    int (*info)(TextStream& text, const char* path, int index, PFFileInfo* info);
    // Fills a grid already sized from the described resolution and returns 0 on failure, with the
    // reason noted on the stream for StreamFailure.
    int (*read)(TextStream& text, int index, PFFileInfo* info, double** grid, int nA, int nB);
    // Layouts that read a value for (nearly) every grid point: a text shorter
    // than two characters per value cannot fill the grid.
    bool (*everyPoint)(TextStream& text);
    // Marks the cells the file did not measure (mask starts all 1); null for
    // layouts that do not record a measured range.
    void (*measured)(TextStream& text, int index, double res, int nA, int nB,
                     uint8_t** mask) = nullptr;
    // How many pole figures the file holds; null for layouts of one figure.
    int (*count)(TextStream& text) = nullptr;
};

// Used as `everyPoint` by TPF, HPF and ODF-program input, so ReadPoleFigureFile compares their
// text length with the grid size before allocating.
bool Always(TextStream&) {
    return true;
}
// Layouts that fill only part of the grid, or a fixed one, skip the length check.
bool Never(TextStream&) {
    return false;
}

// Gives 1 whenever IsOwnText reports type 1, but 0 only when IsFullGridCount also holds; otherwise
// -1, so both the TPF and HPF detectors refuse the file.
int OwnTextType(TextStream& text) {
    int own = -1;
    // A layout-0 file holds exactly one full grid of values.
    if (pf::IsOwnText(text, &own) && (own == 1 || pf::IsFullGridCount(text)))
        return own;
    return -1;
}

// Shared by TPF and HPF: the description ReadOwnText writes is dropped, because the registry's
// description comes from the info function.
int ReadOwn(TextStream& t, int, PFFileInfo*, double** g, int nA, int nB) {
    char scratch[kDescriptionSize];
    return pf::ReadOwnText(t, scratch, g, nA, nB);
}

// Indexed by FileLayout::code, so entry k must serve code k; entries that leave out `measured` and
// `count` get null from the member initializers.
const PfOps kOps[9] = {
    // 0 TPF
    {[](TextStream& t, const std::string&) { return OwnTextType(t) == 0; },
     [](TextStream& t, const char*, int, PFFileInfo* i) { return pf::InfoOwnText0(t, i); }, ReadOwn,
     Always},
    // 1 HPF
    {[](TextStream& t, const std::string&) { return OwnTextType(t) == 1; },
     [](TextStream& t, const char*, int, PFFileInfo* i) { return pf::InfoOwnText1(t, i); }, ReadOwn,
     Always},
    // 2 PolCon
    {[](TextStream& t, const std::string&) { return pf::IsPolCon(t); },
     [](TextStream&, const char*, int, PFFileInfo* i) { return pf::InfoPolCon(i); },
     [](TextStream& t, int, PFFileInfo*, double** g, int, int) {
         char scratch[kDescriptionSize];
         return pf::ReadPolCon(t, scratch, g);
     },
     Never},
    // 3 UXD: known by the extension of the file name (a dot in a folder name
    // does not count).
    {[](TextStream&, const std::string& path) { return EqualsNoCase(FileExtension(path), "uxd"); },
     [](TextStream& t, const char*, int index, PFFileInfo* i) { return pf::InfoUXD(t, index, i); },
     [](TextStream& t, int index, PFFileInfo*, double** g, int nA, int nB) {
         char scratch[kDescriptionSize];
         return pf::ReadUXD(t, index, scratch, g, nA, nB);
     },
     [](TextStream& t) { return pf::IsCountsUXD(t); },
     [](TextStream& t, int index, double, int nA, int nB, uint8_t** m) {
         // The resolution argument is not passed on: MeasuredUXD places rings by the azimuth step
         // it reads from the file itself.
         pf::MeasuredUXD(t, index, nA, nB, m);
     },
     pf::CountUXD},
    // 4 keywords
    {[](TextStream& t, const std::string&) { return pf::IsKeyword(t); },
     [](TextStream& t, const char*, int index, PFFileInfo* i) {
         return pf::InfoKeyword(t, index, i);
     },
     [](TextStream& t, int index, PFFileInfo* i, double** g, int nA, int nB) {
         return pf::ReadKeyword(t, index, i, g, nA, nB);
     },
     Never,
     [](TextStream& t, int index, double res, int nA, int nB, uint8_t** m) {
         // Only the keyword layout uses the described resolution to place its measured cells.
         pf::MeasuredKeyword(t, index, res, nA, nB, m);
     },
     pf::CountKeyword},
    // 5 ODF-program input
    {[](TextStream& t, const std::string&) { return pf::IsODFInput(t); },
     [](TextStream&, const char*, int, PFFileInfo* i) { return pf::InfoODFInput(i); },
     [](TextStream& t, int, PFFileInfo*, double** g, int nA, int nB) {
         return pf::ReadODFInput(t, g, nA, nB);
     },
     Always},
    // 6 interval
    {[](TextStream& t, const std::string&) { return pf::IsInterval(t); },
     [](TextStream& t, const char* path, int, PFFileInfo* i) {
         return pf::InfoInterval(t, path, i);
     },
     [](TextStream& t, int, PFFileInfo* i, double** g, int nA, int nB) {
         return pf::ReadInterval(t, i, g, nA, nB);
     },
     Never},
    // 7 rings
    {[](TextStream& t, const std::string&) { return pf::IsRings(t); },
     [](TextStream& t, const char*, int index, PFFileInfo* i) {
         return pf::InfoRings(t, index, i);
     },
     [](TextStream& t, int index, PFFileInfo*, double** g, int nA, int nB) {
         return pf::ReadRings(t, index, g, nA, nB);
     },
     Never,
     [](TextStream& t, int index, double, int nA, int nB, uint8_t** m) {
         // The rings are fixed 5 degree rows, so the resolution argument is not needed.
         pf::MeasuredRings(t, index, nA, nB, m);
     },
     pf::CountRings},
    // 8 pairs
    {[](TextStream& t, const std::string&) { return pf::IsPairs(t); },
     [](TextStream& t, const char* path, int, PFFileInfo* i) { return pf::InfoPairs(t, path, i); },
     [](TextStream& t, int, PFFileInfo* i, double** g, int nA, int nB) {
         return pf::ReadPairs(t, i, g, nA, nB);
     },
     Never},
};

// No bounds check: a layout code outside 0 to 8 reads past kOps.
const PfOps& Ops(const FileLayout& layout) {
    return kOps[layout.code];
}

// A probe without loaded text never matches a pole figure layout.
bool Detect(const FileLayout& layout, FileProbe& probe) {
    TextStream* text = probe.GetState().Text();
    return text != nullptr && Ops(layout).is(*text, probe.Path());
}

// Counting layouts open the file afresh; fewer than one figure is an error, and for UXD the note
// names the grid step because CountUXD counts only the leading figures whose step is usable.
Expected<int> Count(const FileLayout& layout, const std::string& path) {
    if (Ops(layout).count == nullptr)
        return CountOne(layout, path);
    TextStream text;
    if (!text.Open(path.c_str()))
        return CannotOpen();
    int n = Ops(layout).count(text);
    if (n < 1)
        return FileError{"", layout.code == 3 ? "no pole figure with a usable grid step in the file"
                                              : "no pole figure in the file"};
    return n;
}

// The description of figure `index` from the loaded text; the resolution is
// checked, as the grid size is derived from it.
Expected<PFFileInfo> Describe(const FileLayout& layout, TextStream& text, const std::string& path,
                              int index) {
    // Index 0 is described without counting, which saves a second parse for the first figure; any
    // other index is checked against the count (1 for layouts without a count function).
    if (index != 0) {
        const int count = Ops(layout).count ? Ops(layout).count(text) : 1;
        if (index < 0 || index >= count)
            return NoSuchFigure(index, count);
    }
    PFFileInfo info;
    // Clears notes left by earlier passes over the text, so a failure reported next comes from the
    // info call.
    text.ClearFailure();
    if (!Ops(layout).info(text, path.c_str(), index, &info))
        return StreamFailure(text, std::string("no ") + layout.name + " description could be read");
    // Checked here because the grid size is derived from the resolution, so a step outside 0.1 to
    // 90 degrees never reaches allocation.
    if (!pf::IsUsableResolution(info.resolution)) {
        char what[160];
        std::snprintf(what, sizeof what, "grid step %g degrees is not usable (0.1 to 90 degrees)",
                      info.resolution);
        return FileError{"", what};
    }
    return info;
}

// Opens the file into text and describes its figure `index`.
Expected<PFFileInfo> OpenAndDescribe(const FileLayout& layout, const std::string& path, int index,
                                     TextStream& text) {
    if (!text.Open(path.c_str()))
        return CannotOpen();
    return Describe(layout, text, path, index);
}

Expected<FileDescription> DescribeHook(const FileLayout& layout, const std::string& path, int index,
                                       const FileDescription&) {
    TextStream text;
    Expected<PFFileInfo> info = OpenAndDescribe(layout, path, index, text);
    if (!info)
        return info.error();
    FileDescription d;
    d.family = FileFamily::PoleFigure;
    d.pf = std::move(*info);
    return d;
}

Expected<FileData> Read(const FileLayout& layout, const std::string& path, int index,
                        const FileDescription&) {
    return ReadPoleFigureFile(layout, path, index, nullptr);
}

// The measured cells of a read pole figure, for the layouts that know them;
// the mask stays empty when every cell was measured.
void FillMeasured(const FileLayout& layout, TextStream& text, int index, double res,
                  FileData* data) {
    if (Ops(layout).measured == nullptr)
        return;
    const int nA = data->grid2.alphaCount(), nB = data->grid2.betaCount();
    // Every cell starts as measured; the layout's function only writes zeros.
    orimath::Grid2<uint8_t> mask({.alpha = nA, .beta = nB}, 1);
    Ops(layout).measured(text, index, res, nA, nB, mask.Tree());
    // The mask is kept only if some cell is 0, so "everything measured" is represented by an empty
    // mask rather than a mask of ones.
    for (uint8_t m : mask.values())
        if (!m) {
            data->measured = std::move(mask);
            return;
        }
}

} // namespace

// Describes figure `index`, optionally hands that description to the caller, sizes the grid from
// its resolution, refuses sizes the layout cannot fill, allocates, reads, then records unmeasured
// cells.
Expected<FileData> ReadPoleFigureFile(const FileLayout& layout, const std::string& path, int index,
                                      PFFileInfo* described) {
    TextStream text;
    Expected<PFFileInfo> info = OpenAndDescribe(layout, path, index, text);
    if (!info)
        return info.error();
    if (described)
        *described = *info;
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, info->resolution);
    if (nA < 2 || nB < 2)
        return FileError{"", "the grid step leaves no grid"};
    // The PolCon reader takes no grid size and always fills 19 x 73, so any other size would be
    // written out of bounds.
    if (layout.code == 2 && (nA != 19 || nB != 73))
        return FileError{"", "a PolCon file holds a 19 x 73 grid only"};
    // The last column is excluded because the readers copy column 0 into it. With a 19 x 73 grid,
    // 19 * 72 = 1368 values need size / 2 + 1 >= 1368, so a text shorter than 2734 characters is
    // refused; the long long product cannot overflow.
    if (Ops(layout).everyPoint(text) &&
        static_cast<long long>(nA) * (nB - 1) > static_cast<long long>(text.Size() / 2 + 1)) {
        // Reading stops where the file ends: name that line.
        char what[160];
        std::snprintf(what, sizeof what, "the file ends here, too short for its %d x %d grid", nA,
                      nB);
        // The location reported is the line holding the end of the text, where the reading would
        // stop.
        return FileError{"line " + std::to_string(text.LineAt(text.Size())), what};
    }
    FileData data;
    data.description.family = FileFamily::PoleFigure;
    try {
        // A huge grid fails here with a message instead of throwing out of the reader.
        data.grid2 = orimath::Grid2<double>({.alpha = nA, .beta = nB});
    } catch (const std::bad_alloc&) {
        return FileError{"", "not enough memory for the grid"};
    }
    // Earlier passes (describing, counting) may have left failure notes; clearing them keeps the
    // reported reason the read's own.
    text.ClearFailure();
    if (!Ops(layout).read(text, index, &*info, data.grid2.Tree(), nA, nB))
        return StreamFailure(text, std::string("the ") + layout.name + " data could not be read");
    // Must run before the move below, since it still uses info->resolution; the measured functions
    // parse the text again from its start.
    FillMeasured(layout, text, index, info->resolution, &data);
    data.description.pf = std::move(*info);
    return data;
}

namespace {

Expected<Done> WriteTPF(const FileLayout&, const std::string& path, const FileData& data) {
    const auto& g = data.grid2;
    // SavePFFile takes a fixed 19 x 73 array, so only that grid can be written.
    if (g.alphaCount() != 19 || g.betaCount() != 73)
        return FileError{"", "TPF files hold 5 degree pole figures (19 x 73) only"};
    PFFileInfo info = data.description.pf;
    // The writer takes its target from info, so the path replaces the file name carried in the
    // description.
    info.fileName = path;
    // The grid is copied cell by cell into the fixed array that SavePFFile expects.
    double fixed[19][73];
    for (int i = 0; i < 19; ++i)
        for (int j = 0; j < 73; ++j)
            fixed[i][j] = g[i][j];
    if (!SavePFFile(&info, fixed))
        return FileError{"", "cannot write the file"};
    return Done{};
}

Expected<Done> WriteHPF(const FileLayout&, const std::string& path, const FileData& data) {
    PFFileInfo info = data.description.pf;
    auto grid = data.grid2;
    if (grid.empty() ||
        !SaveHPFFile(path.c_str(), &info, grid.alphaCount(), grid.betaCount(), grid.Tree()))
        return FileError{"", "cannot write the file"};
    return Done{};
}

// The null writer leaves only TPF and HPF writable.
constexpr FileLayoutHooks kReadOnly{Detect, Count, DescribeHook, Read, nullptr};
constexpr FileLayoutHooks kTPF{Detect, Count, DescribeHook, Read, WriteTPF};
constexpr FileLayoutHooks kHPF{Detect, Count, DescribeHook, Read, WriteHPF};

} // namespace

// The order of this list sets the detection order, while `code` picks the kOps entry, so each
// layout's code must match its position in kOps.
std::vector<FileLayout> PoleFigureLayouts() {
    const FileFamily f = FileFamily::PoleFigure;
    // Detection order of Get_PF_File_Type.
    return {
        {f, 2, "polcon", "PolCon triplets", {"POL"}, {}, &kReadOnly},
        {f, 8, "pairs", "azimuth-intensity pairs", {}, {"TXT"}, &kReadOnly},
        {f, 7, "rings", "four-line rings of 18 four-character fields", {}, {"TXT"}, &kReadOnly},
        {f, 5, "odfinput", "fixed-column ODF-program input", {}, {"INP"}, &kReadOnly},
        {f, 6, "interval", "interval text with background", {}, {"ASC"}, &kReadOnly},
        {f, 4, "keyword", "starred-keyword text", {}, {"TXT"}, &kReadOnly},
        {f, 0, "tpf", "TPF (5 degree text pole figure)", {"TPF"}, {}, &kTPF},
        {f, 1, "hpf", "HPF (high-resolution text pole figure)", {"HPF"}, {"MGT", "MGE"}, &kHPF},
        {f, 3, "uxd", "UXD", {"UXD"}, {}, &kReadOnly},
    };
}

} // namespace dataformats
