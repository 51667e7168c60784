/*
 * Reads ".ang" and ".ctf" orientation maps in a single pass per call. RunPass opens the file and
 * builds a Pass that holds the growing MapFileInfo. It then hands control to PassAng or PassCtf,
 * which parse the header into that info and give each indexed point to a PointFn callback.
 * GetFileInfo runs a pass whose callback drops the points, and ReadOri runs one that collects the
 * triples of one phase, so both count points with the same code. The info is copied out only when
 * the pass succeeds and the stream shows no error.
 */
#include "scanreader/scanreader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/types.h>

namespace {

// 180 / pi, used only for ".ang", whose angles are in radians.
constexpr double kRadToDeg = 57.29577951308232;

// Deleter for File, so every early return in RunPass and GetExtMapType closes the stream.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads one line of any length without its line end (LF or CR LF).
bool ReadLine(std::FILE* f, std::string* line) {
    // getline allocates a fresh buffer on each call, and it is freed on both paths; end of file or
    // a read error clears line and returns false.
    char* buffer = nullptr;
    size_t capacity = 0;
    const ssize_t n = ::getline(&buffer, &capacity, f);
    if (n < 0) {
        std::free(buffer);
        line->clear();
        return false;
    }
    line->assign(buffer, static_cast<size_t>(n));
    std::free(buffer);
    // '\n' is removed before '\r' so that a CR LF ending loses both characters; a final line that
    // ends in a lone '\r' is stripped too.
    if (!line->empty() && line->back() == '\n')
        line->pop_back();
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    // Example: "  ab \t" gives a = 2 and b = 4, so the result is "ab"; a line of only white space
    // gives "".
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Numbers of a line separated by white space (or the given extra
// separator); stops at the first field that is not a number.
std::vector<double> Numbers(const std::string& line, char extra = 0) {
    // Example: "1.5;2;x" with extra ';' gives {1.5, 2} and stops at "x". strtod also accepts "nan"
    // and "inf", which ValidAngles rejects later.
    std::vector<double> out;
    const char* p = line.c_str();
    while (*p) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == extra))
            ++p;
        if (!*p)
            break;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p)
            break;
        out.push_back(v);
        p = end;
    }
    return out;
}

// Tab-separated fields.
std::vector<std::string> Fields(const std::string& line) {
    // Always returns at least one field ("" for an empty line, "a\t\tb" gives "a", "", "b"), so
    // callers may read element 0 without a size check.
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return out;
}

// Leaves the stream rewound to the start. It returns 0 when seeking fails or ftell is negative,
// and a size of 0 turns off progress reports.
int64_t FileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return size > 0 ? size : 0;
}

// One reader pass over a file: the header into info, then every data point
// handed to `point` (phase id and degrees) when it is indexed.
using PointFn = std::function<void(int phase, const double euler[3])>;

// State of one pass. The file is borrowed from RunPass, and progress points at the caller's
// function or is null.
struct Pass {
    MapFileInfo info;
    std::FILE* f = nullptr;
    int64_t size = 0;
    const MapProgressFn* progress = nullptr;
    int lastPercent = -1;

    // Example: position 2500 of size 10000 reports 25. The value is clamped to 100, and the
    // callback fires only when the percentage changes.
    void Report() {
        if (!progress || !*progress || size <= 0)
            return;
        const long at = std::ftell(f);
        const int percent = static_cast<int>(std::min<int64_t>(100, 100 * (int64_t)at / size));
        if (percent != lastPercent) {
            lastPercent = percent;
            (*progress)(percent);
        }
    }

    // Linear search; with duplicate ids the first phase of that id takes the counts.
    MapPhase* Phase(int id) {
        for (MapPhase& p : info.phases)
            if (p.id == id)
                return &p;
        return nullptr;
    }
};

bool ValidAngles(const double e[3]) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(e[i]))
            return false;
    return true;
}

// ".ang": "# Phase N" starts a phase block; MaterialName, Symmetry and
// LatticeConstants belong to the current block (a file without "# Phase"
// has one phase, id 1). Data: phi1 Phi phi2 (radians) x y IQ CI [phase ...].
bool PassAng(Pass& pass, const PointFn& point) {
    // Index, not pointer, because push_back may move the phases.
    std::string line;
    // Index of the phase block the header lines belong to (the vector grows,
    // so no pointer is kept).
    int current = -1;
    // Set at the first data line; from then on "#" lines no longer change the phases.
    bool data = false;
    int64_t lineNo = 0;
    // Progress is reported every 1024 lines to keep ftell calls rare.
    while (ReadLine(pass.f, &line)) {
        if ((++lineNo & 1023) == 0)
            pass.Report();
        const std::string t = Trim(line);
        if (t.empty())
            continue;
        if (t[0] == '#') {
            if (data)
                continue; // a comment among the points changes nothing
            // Example: "# MaterialName: Iron" gives key "MaterialName" and value ": Iron", and the
            // colon is then removed to leave "Iron".
            std::string body = Trim(t.substr(1));
            std::string key = body.substr(0, body.find_first_of(" \t:"));
            std::string value = Trim(body.substr(key.size()));
            if (!value.empty() && value[0] == ':')
                value = Trim(value.substr(1));
            const std::string k = Lower(key);
            if (k == "phase") {
                std::vector<double> n = Numbers(value);
                // The bound keeps the cast to int in range.
                if (n.empty() || n[0] < 0 || n[0] > 1e6)
                    return false;
                MapPhase p;
                p.id = static_cast<int>(n[0]);
                pass.info.phases.push_back(p);
                current = static_cast<int>(pass.info.phases.size()) - 1;
            } else if (k == "materialname" || k == "symmetry" || k == "latticeconstants") {
                // Keys that appear before any "# Phase" line create an implicit phase with id 1.
                if (current < 0) {
                    MapPhase p;
                    p.id = 1;
                    pass.info.phases.push_back(p);
                    current = static_cast<int>(pass.info.phases.size()) - 1;
                }
                MapPhase& phase = pass.info.phases[current];
                if (k == "materialname") {
                    phase.name = value;
                } else if (k == "symmetry") {
                    std::vector<double> n = Numbers(value);
                    if (!n.empty() && std::fabs(n[0]) < 1e6)
                        phase.symmetry = static_cast<int>(n[0]);
                    // Recomputed even when the number did not parse, which keeps the earlier code.
                    phase.crystalType = MapCrystalType(kMapAng, phase.symmetry);
                } else {
                    std::vector<double> n = Numbers(value);
                    for (size_t i = 0; i < 6 && i < n.size(); ++i)
                        phase.lattice[i] = n[i];
                }
            }
            continue;
        }
        data = true;
        // A data line before any phase key fails the pass.
        if (pass.info.phases.empty())
            return false;
        const std::vector<double> n = Numbers(t);
        // Seven numbers are needed, because the confidence index is n[6].
        if (n.size() < 7)
            return false;
        // Counts every data line that reads, including the unindexed points skipped below.
        ++pass.info.points;
        const double euler[3] = {n[0], n[1], n[2]};
        if (!ValidAngles(euler) || n[6] < 0)
            continue;
        // Some writers mark unindexed points with 4 pi in every angle.
        if (std::fabs(euler[0]) > 7 || std::fabs(euler[1]) > 7 || std::fabs(euler[2]) > 7)
            continue;
        // With one phase, every point belongs to it and any eighth column is ignored.
        int id = pass.info.phases.front().id;
        if (pass.info.phases.size() > 1) {
            if (n.size() < 8 || !(n[7] >= 0 && n[7] < 1e6))
                return false;
            id = static_cast<int>(n[7]);
            // Multi-phase files number their points from 1; phase 0 is a
            // point no phase was found for.
            if (id == 0)
                continue;
        }
        // A point naming an unknown phase fails the whole pass.
        MapPhase* phase = pass.Phase(id);
        if (!phase)
            return false;
        ++phase->indexed;
        ++pass.info.indexed;
        const double degrees[3] = {euler[0] * kRadToDeg, euler[1] * kRadToDeg,
                                   euler[2] * kRadToDeg};
        point(id, degrees);
    }
    // A file of comments only, with no phase keys, fails.
    return !pass.info.phases.empty();
}

// ".ctf": keyword lines up to "Phases N", N phase lines ("a;b;c",
// "alpha;beta;gamma", name, Laue group, ...), the column header naming
// Phase and Euler1..3, then the points (degrees). Phase 0 is not indexed.
bool PassCtf(Pass& pass, const PointFn& point) {
    std::string line;
    int64_t lineNo = 0;
    bool header = true;
    int columnPhase = -1, column1 = -1, column2 = -1, column3 = -1;
    // Lines are skipped until the "Phases" keyword line; f[0] always exists.
    while (header && ReadLine(pass.f, &line)) {
        ++lineNo;
        const std::vector<std::string> f = Fields(line);
        if (Lower(Trim(f[0])) != "phases")
            continue;
        if (f.size() < 2)
            return false;
        const std::vector<double> n = Numbers(f[1]);
        // A count outside 1..1000 fails before any phase is read.
        if (n.empty() || n[0] < 1 || n[0] > 1000)
            return false;
        const int count = static_cast<int>(n[0]);
        for (int i = 0; i < count; ++i) {
            if (!ReadLine(pass.f, &line))
                return false;
            const std::vector<std::string> p = Fields(line);
            MapPhase phase;
            // Phases are numbered 1..N in the order of their lines.
            phase.id = i + 1;
            const std::vector<double> lengths = Numbers(p[0], ';');
            const std::vector<double> angles =
                p.size() > 1 ? Numbers(p[1], ';') : std::vector<double>{};
            for (size_t k = 0; k < 3 && k < lengths.size(); ++k)
                phase.lattice[k] = lengths[k];
            for (size_t k = 0; k < 3 && k < angles.size(); ++k)
                phase.lattice[3 + k] = angles[k];
            if (p.size() > 2)
                phase.name = Trim(p[2]);
            if (p.size() > 3) {
                const std::vector<double> laue = Numbers(p[3]);
                if (!laue.empty() && std::fabs(laue[0]) < 1e6)
                    phase.symmetry = static_cast<int>(laue[0]);
            }
            // symmetry stays 0 when the Laue column is absent, which gives crystalType -1.
            phase.crystalType = MapCrystalType(kMapCtf, phase.symmetry);
            pass.info.phases.push_back(phase);
        }
        // The line right after the phase lines must be the column header.
        if (!ReadLine(pass.f, &line))
            return false;
        const std::vector<std::string> names = Fields(line);
        for (size_t c = 0; c < names.size(); ++c) {
            const std::string name = Lower(Trim(names[c]));
            if (name == "phase")
                columnPhase = static_cast<int>(c);
            else if (name == "euler1")
                column1 = static_cast<int>(c);
            else if (name == "euler2")
                column2 = static_cast<int>(c);
            else if (name == "euler3")
                column3 = static_cast<int>(c);
        }
        // starts has 64 slots; a largest index of at most 62 fills at most 63 of them.
        if (columnPhase < 0 || column1 < 0 || column2 < 0 || column3 < 0 ||
            std::max({columnPhase, column1, column2, column3}) >= 63)
            return false;
        header = false;
    }
    // No "Phases" line was found before the end of the file.
    if (header)
        return false;
    const size_t needed = static_cast<size_t>(std::max({columnPhase, column1, column2, column3}));
    while (ReadLine(pass.f, &line)) {
        if ((++lineNo & 1023) == 0)
            pass.Report();
        if (Trim(line).empty())
            continue;
        // Columns in place: the start of each tab-separated field up to the
        // last one needed.
        const char* starts[64];
        size_t columns = 0;
        {
            const char* p = line.c_str();
            starts[columns++] = p;
            while (columns <= needed && (p = std::strchr(p, '\t')) != nullptr)
                starts[columns++] = ++p;
        }
        // A line with too few fields fails the pass.
        if (columns <= needed)
            return false;
        // Skips leading spaces and allows trailing spaces or '\r', but the field must then end, so
        // "1.5x" fails.
        auto number = [&](int column, double* v) {
            const char* p = starts[column];
            while (*p == ' ')
                ++p;
            char* end = nullptr;
            *v = std::strtod(p, &end);
            if (end == p)
                return false;
            while (*end == ' ' || *end == '\r')
                ++end;
            return *end == '\t' || *end == '\0';
        };
        double ph, e[3];
        if (!number(columnPhase, &ph) || !number(column1, &e[0]) || !number(column2, &e[1]) ||
            !number(column3, &e[2]))
            return false;
        // Counted before the phase is checked, so unindexed points count as well.
        ++pass.info.points;
        // The range check keeps the cast to int in range.
        if (!(ph >= 0 && ph < 1e6))
            return false;
        const int id = static_cast<int>(ph);
        // Phase 0 is unindexed; non-finite angles are skipped rather than failing the pass.
        if (id == 0 || !ValidAngles(e))
            continue;
        MapPhase* phase = pass.Phase(id);
        if (!phase)
            return false;
        ++phase->indexed;
        ++pass.info.indexed;
        // ".ctf" angles are already in degrees.
        point(id, e);
    }
    return true;
}

bool RunPass(const std::string& fileName, int mapType, const MapProgressFn* progress,
             const PointFn& point, MapFileInfo* info) {
    // An unknown type fails before the file is opened.
    if (mapType != kMapAng && mapType != kMapCtf)
        return false;
    File f(std::fopen(fileName.c_str(), "rb"));
    if (!f)
        return false;
    Pass pass;
    pass.f = f.get();
    pass.size = FileSize(f.get());
    pass.progress = progress;
    pass.info.mapType = mapType;
    const bool ok = mapType == kMapAng ? PassAng(pass, point) : PassCtf(pass, point);
    // ferror separates a read error, which also ends getline, from a normal end of file.
    if (!ok || std::ferror(f.get()))
        return false;
    // The final 100 is sent only on success.
    if (progress && *progress)
        (*progress)(100);
    *info = std::move(pass.info);
    return true;
}

} // namespace

int MapCrystalType(int mapType, int symmetry) {
    if (mapType == kMapAng) {
        switch (symmetry) {
        // Example: code 43 maps to 0, cubic in the header's numbering.
        case 43:
        case 23:
            return 0;
        case 62:
        case 6:
            return 1;
        case 42:
        case 4:
            return 2;
        case 22:
            return 3;
        case 2:
        case 20:
        case 21:
            return 4;
        case 32:
        case 3:
            return 5;
        case 1:
            return 6;
        default:
            return -1;
        }
    }
    if (mapType == kMapCtf) {
        // Indexed by Laue group 1..11, with slot 0 unused; e.g. 11 gives 0 and 1 gives 6.
        static const int byLaue[12] = {-1, 6, 4, 3, 2, 2, 5, 5, 1, 1, 0, 0};
        return symmetry >= 1 && symmetry <= 11 ? byLaue[symmetry] : -1;
    }
    return -1;
}

int GetExtMapType(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of("/\\");
    // A dot before the last separator, as in "a.b/file", is not an extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return kMapUnknown;
    const std::string ext = Lower(fileName.substr(dot + 1));
    File f(std::fopen(fileName.c_str(), "rb"));
    if (!f)
        return kMapUnknown;
    char head[64] = {};
    // At most 63 bytes are read, so head stays terminated.
    const size_t n = std::fread(head, 1, sizeof head - 1, f.get());
    const std::string start(head, n);
    // The ".ctf" check is case-sensitive and must match at offset 0.
    if (ext == "ctf")
        return start.rfind("Channel Text File", 0) == 0 ? kMapCtf : kMapUnknown;
    if (ext == "ang") {
        // A header comment or a first point.
        const std::string t = Trim(start);
        // The ".ang" check looks only at the first non-space character of those bytes.
        if (!t.empty() && (t[0] == '#' || std::isdigit(static_cast<unsigned char>(t[0])) ||
                           t[0] == '-' || t[0] == '.'))
            return kMapAng;
    }
    return kMapUnknown;
}

int GetFileInfo(const std::string& fileName, int mapType, MapFileInfo* info) {
    if (!info)
        return 0;
    // Reading into a local leaves *info untouched on failure.
    MapFileInfo read;
    if (!RunPass(
            fileName, mapType, nullptr, [](int, const double*) {}, &read))
        return 0;
    *info = std::move(read);
    return 1;
}

int ReadOri(const std::string& fileName, int mapType, int phase, std::vector<double>* euler,
            int64_t* count, const MapProgressFn& progress) {
    if (!euler || !count)
        return 0;
    std::vector<double> out;
    MapFileInfo info;
    // The info counts every phase, while count below counts only the requested phase.
    const bool ok = RunPass(
        fileName, mapType, &progress,
        [&](int id, const double e[3]) {
            // Phase 0 collects all points; otherwise only points whose id matches are kept.
            if (phase == 0 || id == phase)
                out.insert(out.end(), e, e + 3);
        },
        &info);
    if (!ok)
        return 0;
    *count = static_cast<int64_t>(out.size() / 3);
    *euler = std::move(out);
    return 1;
}
