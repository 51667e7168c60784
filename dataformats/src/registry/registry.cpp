// The registry as a whole: the entries of the four families, detection
// within a family and across families, reading any file, dialog filters.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/text_util.h"
#include "registry_internal.h"

namespace dataformats {

// The probe tries to open its text stream only once: the first call records that it tried and
// whether the open worked, and later calls reuse that result, so detectors that share one probe
// share one open stream or one failure.
TextStream* FileProbe::State::Text() {
    if (!tried) {
        tried = true;
        ok = text.Open(path.c_str());
    }
    return ok ? &text : nullptr;
}

// The state gets its own copy of the path because State::Text opens the file from that copy,
// lazily, the first time a detector asks for the text.
FileProbe::FileProbe(std::string path) : path_(std::move(path)), state_(std::make_unique<State>()) {
    state_->path = path_;
}

FileProbe::~FileProbe() = default;

FileError CannotOpen() {
    return FileError{"", "cannot open the file"};
}

// The index is zero-based and the message one-based, so index 1 on a one-figure file reads "figure
// 2 asked for; the file holds 1".
FileError NoSuchFigure(int index, int count) {
    return FileError{"", "figure " + std::to_string(index + 1) + " asked for; the file holds " +
                             std::to_string(count)};
}

// A failure the stream recorded itself wins over the fallback text, so the stream's more specific
// reason reaches the caller.
FileError StreamFailure(const TextStream& text, std::string fallback) {
    if (const FileError* note = text.Failure())
        return *note;
    return FileError{"", std::move(fallback)};
}

FileError StoppedAt(const TextStream& text, std::string what) {
    if (const FileError* note = text.Failure())
        return *note;
    return FileError{text.Where(), std::move(what)};
}

// Splits "FILE#N" into a path and a zero-based index; any text it does not accept comes back
// whole, with index 0 and not numbered.
FigureReference SplitFigureReference(const std::string& text) {
    FigureReference ref{text, 0, false};
    std::error_code ignored;
    // A name that exists as written is never split, so a file called "exact#3" stays a path; the
    // error_code overload makes a failed check count as not existing instead of throwing.
    if (std::filesystem::exists(text, ignored))
        return ref;
    const std::size_t hash = text.rfind('#');
    // Rejects a '#' at the start, a '#' with nothing after it, and more than six characters after
    // it; the six-digit cap keeps n at most 999999, well inside int.
    if (hash == std::string::npos || hash == 0 || hash + 1 >= text.size() ||
        text.size() - hash - 1 > 6)
        return ref;
    int n = 0;
    for (std::size_t i = hash + 1; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return ref;
        n = n * 10 + (text[i] - '0');
    }
    ref.path = text.substr(0, hash);
    // "#0" still counts as numbered and gives index -1; callers that pass this index on get
    // NoSuchFigure or their own check.
    ref.index = n - 1;
    ref.numbered = true;
    return ref;
}

// Reports the reflection only for the four text pole-figure layouts, and only when the description
// does not start with "Unknown"; the zeroed h, k, l let an all-zero result mean that ParserPFInfo
// found no reflection.
bool GivenReflection(const FileLayout& layout, const PFFileInfo& info, double hkl[3]) {
    const std::string key = layout.key;
    if (layout.family != FileFamily::PoleFigure ||
        (key != "tpf" && key != "hpf" && key != "keyword" && key != "rings") ||
        info.description.rfind("Unknown", 0) == 0)
        return false;
    PFFileInfo parsed;
    parsed.h = parsed.k = parsed.l = 0;
    ParserPFInfo(info.description.c_str(), &parsed);
    if (parsed.h == 0 && parsed.k == 0 && parsed.l == 0)
        return false;
    hkl[0] = parsed.h;
    hkl[1] = parsed.k;
    hkl[2] = parsed.l;
    return true;
}

// Count hook for single-figure layouts: any file whose first figure can be described holds exactly
// one figure; a description error is passed on unchanged.
Expected<int> CountOne(const FileLayout& layout, const std::string& path) {
    Expected<FileDescription> d = layout.Describe(path);
    if (!d)
        return d.error();
    return 1;
}

bool FileLayout::Detect(FileProbe& probe) const {
    return hooks->detect(*this, probe);
}

Expected<int> FileLayout::Count(const std::string& path) const {
    return hooks->count(*this, path);
}

// Describe and Read both hand their hook an empty FileDescription to fill in.
Expected<FileDescription> FileLayout::Describe(const std::string& path, int index) const {
    return hooks->describe(*this, path, index, FileDescription{});
}

Expected<FileData> FileLayout::Read(const std::string& path, int index) const {
    return hooks->read(*this, path, index, FileDescription{});
}

bool FileLayout::CanWrite() const {
    return hooks->write != nullptr;
}

// Checks run before the hook: there must be a writer, and the data's family must match, so ODF
// data sent to the hpf layout fails with "a ODF cannot be written as pole figure".
Expected<Done> FileLayout::Write(const std::string& path, const FileData& data) const {
    if (!CanWrite())
        return FileError{"", std::string("files of the layout ") + name + " are not written"};
    if (data.description.family != family)
        return FileError{"", std::string("a ") + FamilyName(data.description.family) +
                                 " cannot be written as " + FamilyName(family)};
    return hooks->write(*this, path, data);
}

// Used in messages and in dialog titles; a value outside the four families gives "unknown".
const char* FamilyName(FileFamily family) {
    switch (family) {
    case FileFamily::PoleFigure:
        return "pole figure";
    case FileFamily::ODF:
        return "ODF";
    case FileFamily::InversePoleFigure:
        return "inverse pole figure";
    case FileFamily::GBCD:
        return "GBCD";
    }
    return "unknown";
}

const std::vector<FileLayout>& FileLayouts() {
    // Built once, on the first call, from the four family lists in the order pole figure, ODF,
    // inverse pole figure, GBCD; every lookup below returns the first match in this order, and the
    // returned pointers stay valid because the vector is never changed.
    static const std::vector<FileLayout> all = [] {
        std::vector<FileLayout> v;
        for (auto part :
             {PoleFigureLayouts(), OdfLayouts(), InversePoleFigureLayouts(), GbcdLayouts()})
            v.insert(v.end(), part.begin(), part.end());
        return v;
    }();
    return all;
}

// Several layouts can share a negative code, so a lookup with code -1 returns the first of them in
// table order.
const FileLayout* FindLayout(FileFamily family, int code) {
    for (const FileLayout& l : FileLayouts())
        if (l.family == family && l.code == code)
            return &l;
    return nullptr;
}

const FileLayout* FindLayout(const std::string& key) {
    for (const FileLayout& l : FileLayouts())
        if (key == l.key)
            return &l;
    return nullptr;
}

namespace {

// The layouts the family's exported detection reports, in its order.
std::vector<const FileLayout*> ReportedOrder(const std::string& path, FileFamily family) {
    // ODF layouts are tried in the order OdfDetectionOrder gives for the path; every other family
    // tries its non-negative codes in table order.
    if (family == FileFamily::ODF)
        return OdfDetectionOrder(path);
    std::vector<const FileLayout*> order;
    for (const FileLayout& l : FileLayouts())
        if (l.family == family && l.code >= 0)
            order.push_back(&l);
    return order;
}

// Extensions are compared in upper case, matching the ownExtensions lists, which are stored in
// upper case.
std::string UpperExtension(const std::string& path) {
    std::string ext(FileExtension(path));
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

// A path with no extension never counts as carrying a family's own extension.
bool IsOwnExtension(FileFamily family, const std::string& ext) {
    if (ext.empty())
        return false;
    for (const FileLayout& l : FileLayouts())
        if (l.family == family &&
            std::find(l.ownExtensions.begin(), l.ownExtensions.end(), ext) != l.ownExtensions.end())
            return true;
    return false;
}

} // namespace

// Returns the first writable layout in table order that owns the extension, so when two writers
// share an extension the earlier one wins (".HODF" gives hodf1, not hodf2).
const FileLayout* FindWriter(FileFamily family, const std::string& path) {
    const std::string ext = UpperExtension(path);
    for (const FileLayout& l : FileLayouts())
        if (l.family == family && l.CanWrite() &&
            std::find(l.ownExtensions.begin(), l.ownExtensions.end(), ext) != l.ownExtensions.end())
            return &l;
    return nullptr;
}

// All detectors receive the same probe, so the file is opened at most once for the whole search.
const FileLayout* DetectReportedLayout(FileProbe& probe, FileFamily family) {
    for (const FileLayout* l : ReportedOrder(probe.Path(), family))
        if (l->Detect(probe))
            return l;
    return nullptr;
}

// Gives -1 when no reported layout accepts the file, the same code the exported detection
// functions use for that case.
int ReportedLayoutCode(const std::string& path, FileFamily family) {
    FileProbe probe(path);
    const FileLayout* layout = DetectReportedLayout(probe, family);
    return layout ? layout->code : -1;
}

namespace {

// The content tests: the family's reported layouts, then the layouts its
// exported detection does not report.
const FileLayout* DetectByContent(FileProbe& probe, FileFamily family) {
    // Layouts with negative codes are tried only after every reported layout has declined the
    // file.
    if (const FileLayout* l = DetectReportedLayout(probe, family))
        return l;
    for (const FileLayout& l : FileLayouts())
        if (l.family == family && l.code < 0 && l.Detect(probe))
            return &l;
    return nullptr;
}

// A file that no content test takes but that has the own extension of a
// layout whose description reads (a TODF of no pole figures, a TPF cut
// short) is taken as that layout, as the fixed-grid readers that choose by
// extension do; its read then says what is wrong with it.
const FileLayout* DetectByExtension(FileProbe& probe, FileFamily family) {
    // The layout must also describe the file without error, so an extension alone never claims a
    // file whose header cannot be read.
    const std::string ext = UpperExtension(probe.Path());
    for (const FileLayout& l : FileLayouts())
        if (l.family == family &&
            std::find(l.ownExtensions.begin(), l.ownExtensions.end(), ext) !=
                l.ownExtensions.end() &&
            l.Describe(probe.Path()))
            return &l;
    return nullptr;
}

constexpr FileFamily kFamilies[] = {FileFamily::PoleFigure, FileFamily::ODF,
                                    FileFamily::InversePoleFigure, FileFamily::GBCD};

} // namespace

// Within one family, the content tests are tried first and the extension only as a fallback.
const FileLayout* DetectLayout(FileProbe& probe, FileFamily family) {
    if (const FileLayout* l = DetectByContent(probe, family))
        return l;
    return DetectByExtension(probe, family);
}

Expected<const FileLayout*> DetectLayout(const std::string& path) {
    FileProbe probe(path);
    // A file that cannot be opened is reported as such before any detector runs, so the caller
    // does not get the generic "no layout matched" error.
    if (probe.GetState().Text() == nullptr)
        return CannotOpen();
    const FileLayout* found[4] = {};
    // Each family's content test runs, so that a file two families both accept can be settled
    // below.
    for (int i = 0; i < 4; ++i)
        found[i] = DetectByContent(probe, kFamilies[i]);
    const FileLayout *pf = found[0], *odf = found[1], *ipf = found[2], *gbcd = found[3];

    // The extension decides between families that both accept the file
    // (".HPF" is a pole figure even if another detector also reads it).
    const std::string ext = UpperExtension(path);
    // The families are scanned in kFamilies order, so if more than one family that accepted the
    // file owns this extension, the earlier family wins.
    for (int i = 0; i < 4; ++i)
        if (found[i] && IsOwnExtension(kFamilies[i], ext))
            return found[i];
    // Otherwise the specific detectors win over the loose ones; the cubic
    // ODF text (any 19 x 19 x 19 block of numbers) comes last.
    const bool looseOdf = odf && odf->code == 1;
    for (const FileLayout* l : {ipf, looseOdf ? nullptr : odf, gbcd, pf, odf})
        if (l)
            return l;
    // The extension is tried only when no content test in any family took the file.
    for (FileFamily family : kFamilies)
        if (const FileLayout* l = DetectByExtension(probe, family))
            return l;
    return FileError{"", "no known pole figure, ODF, inverse pole figure or GBCD layout matched"};
}

// An error from detection or from the read is passed back unchanged.
Expected<FileData> ReadAnyFile(const std::string& path, int index) {
    Expected<const FileLayout*> layout = DetectLayout(path);
    if (!layout)
        return layout.error();
    return (*layout)->Read(path, index);
}

std::vector<std::string> FileDialogFilters(FileFamily family) {
    // Joins the extensions as "*.A *.B"; when given a seen list, it skips any extension already
    // listed by an earlier call and adds each new one to the list.
    auto patterns = [](const std::vector<std::string>& exts, std::vector<std::string>* seen) {
        std::string out;
        for (const std::string& e : exts) {
            if (seen) {
                if (std::find(seen->begin(), seen->end(), e) != seen->end())
                    continue;
                seen->push_back(e);
            }
            out += (out.empty() ? "*." : " *.") + e;
        }
        return out;
    };
    std::vector<std::string> filters;
    // The family's filter: the layouts' own extensions first, then the
    // other names such files are given, each once.
    std::vector<std::string> seen;
    std::string all;
    // Two passes over the family: first every layout's own extensions, then every layout's other
    // extensions, so in the family filter all own extensions come before any other one.
    for (bool own : {true, false})
        for (const FileLayout& l : FileLayouts()) {
            if (l.family != family)
                continue;
            std::string p = patterns(own ? l.ownExtensions : l.otherExtensions, &seen);
            if (!p.empty())
                all += (all.empty() ? "" : " ") + p;
        }
    std::string title = FamilyName(family);
    // Only the pole-figure and inverse-pole-figure names start in lower case; "ODF" and "GBCD" are
    // already in capitals.
    if (family == FileFamily::PoleFigure || family == FileFamily::InversePoleFigure)
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    filters.push_back(title + " files (" + all + ")");
    // The per-layout filters do not drop duplicates, so an extension that several layouts share
    // appears under each of them.
    for (const FileLayout& l : FileLayouts()) {
        if (l.family != family)
            continue;
        std::vector<std::string> exts = l.ownExtensions;
        exts.insert(exts.end(), l.otherExtensions.begin(), l.otherExtensions.end());
        // A layout with no extensions gets no filter of its own.
        if (!exts.empty())
            filters.push_back(std::string(l.name) + " (" + patterns(exts, nullptr) + ")");
    }
    filters.push_back("All files (*)");
    return filters;
}

} // namespace dataformats
