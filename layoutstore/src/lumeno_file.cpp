// The document container: version words, page header, kind count, then per
// kind an object count and the objects. Three generations are read:
//   1: no version words; the first three words are the page header itself
//      (all positive), five kinds, shorter records of kinds 1 to 6;
//   2: version word -123 at byte 8, then the header and the kind count,
//      shorter records as in generation 1;
//   3: version word -1234 at byte 8 (written as -1234 three times), the
//      current record sizes, and the high-resolution kinds 7 to 10.
#include "layoutstore/lumeno_file.h"

#include <cstdint>
#include <string>

#include "doc_io.h"
#include "kinds.h"

namespace layoutstore {
namespace {

constexpr std::int32_t kVersion3 = -1234;
constexpr std::int32_t kVersion2 = -123;
constexpr int kOlderKinds = 5;
// The viewer's page: screen scale 1..19 pixels per drawing unit, sides in
// drawing units (155 x 200 or 200 x 155; larger values allow for pages the
// viewer may offer later, and keep the products far from overflowing).
constexpr int kMaxScale = 19;
constexpr int kMaxPageSide = 10000;
// Objects may lie beyond the page (dragged partly off it), but not so far
// that their pixel position, start times scale, leaves the int range.
constexpr int kMaxStart = 100000;

int Fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return 0;
}

std::string KindName(int kind) {
    return "kind " + std::to_string(kind) + " (" + Codec(kind).name + ")";
}

std::string ObjectName(int kind, int index, int count) {
    return "object " + std::to_string(index + 1) + " of " + std::to_string(count) + " of " +
           KindName(kind);
}

// at: byte offset of the header in the file, or -1 when it is not read
// from a file.
std::string CheckStart(CDisplayStructure& object) {
    const CPoint p = object.GetStartPos();
    if (p.x >= -kMaxStart && p.x <= kMaxStart && p.y >= -kMaxStart && p.y <= kMaxStart)
        return {};
    return "start position (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
           ") is more than " + std::to_string(kMaxStart) + " drawing units from the page";
}

std::string CheckHeader(const std::int32_t page[3], std::int64_t at) {
    struct Word {
        const char* name;
        int low, high;
    };
    static const Word words[3] = {{"page scale", 1, kMaxScale},
                                  {"page width", 1, kMaxPageSide},
                                  {"page height", 1, kMaxPageSide}};
    for (int k = 0; k < 3; ++k) {
        if (page[k] >= words[k].low && page[k] <= words[k].high)
            continue;
        std::string why = std::string(words[k].name) + " " + std::to_string(page[k]);
        if (at >= 0)
            why += " (byte " + std::to_string(at + 4 * k) + ")";
        return why + " is outside " + std::to_string(words[k].low) + ".." +
               std::to_string(words[k].high);
    }
    return {};
}

// Reads one record of `size` bytes into a record of the current size (the
// bytes beyond an older, shorter record stay zero) and clears the fields
// the kind resets.
std::string ReadRecord(DocReader& in, const KindCodec& codec, int size, bool older,
                       Record* record) {
    record->assign(static_cast<std::size_t>(codec.currentSize), 0);
    if (std::string why = NeedBytes(in, size, "its record"); !why.empty())
        return why;
    if (!in.Read(record->data(), static_cast<std::size_t>(size)))
        return "cannot read its record";
    for (const ResetField& f : codec.resets)
        if (!f.olderOnly || older)
            std::fill_n(record->begin() + f.offset, f.size, 0);
    return {};
}

std::string ReadDocument(DocReader& in, std::int32_t page[3], DisplayLists& built,
                         Scratch& scratch) {
    std::int32_t w[3];
    if (in.Size() < 12 || !in.Read(w, sizeof w))
        return "the file is " + std::to_string(in.Size()) +
               " bytes long, too short for a layout document";
    int generation = 0;
    int kinds = kOlderKinds;
    if (w[0] >= 1 && w[1] >= 1 && w[2] >= 1) {
        generation = 1;
        std::copy(w, w + 3, page);
        if (std::string why = CheckHeader(page, 0); !why.empty())
            return why;
    } else {
        if (w[2] == kVersion3)
            generation = 3;
        else if (w[2] == kVersion2)
            generation = 2;
        else
            return "not a layout document: version word " + std::to_string(w[2]) +
                   " at byte 8 (expected -1234 or -123, or a positive page header)";
        if (!in.Read(page, 12))
            return "the file ends inside its page header";
        if (std::string why = CheckHeader(page, 12); !why.empty())
            return why;
        std::int32_t k = 0;
        if (!in.ReadInt(&k))
            return "the file ends before its kind count (byte 24)";
        if (k < 0 || k > kKindCount)
            return "kind count " + std::to_string(k) + " (byte 24) is outside 0.." +
                   std::to_string(kKindCount);
        kinds = k;
    }
    const bool older = generation < 3;

    Record record;
    for (int kind = 0; kind < kinds; ++kind) {
        const KindCodec& codec = Codec(kind);
        const std::int64_t countAt = in.Offset();
        std::int32_t count = 0;
        if (!in.ReadInt(&count))
            return "the file ends at byte " + std::to_string(countAt) +
                   " before the object count of " + KindName(kind);
        if (count < 0 || count > kMaxObjectsPerKind)
            return "object count " + std::to_string(count) + " of " + KindName(kind) + " (byte " +
                   std::to_string(countAt) + ") is outside 0.." +
                   std::to_string(kMaxObjectsPerKind);
        if (count == 0)
            continue;
        const int size = older ? codec.olderSize : codec.currentSize;
        if (size == 0)
            return "object count " + std::to_string(count) + " of " + KindName(kind) +
                   " in a generation " + std::to_string(generation) +
                   " document: only generation 3 documents hold this kind";
        const std::int64_t least = std::int64_t{count} * (size + codec.minData);
        if (least > in.Left())
            return "object count " + std::to_string(count) + " of " + KindName(kind) + " (byte " +
                   std::to_string(countAt) +
                   ") is more than the file holds: " + "the objects take at least " +
                   std::to_string(least) + " bytes, " + std::to_string(in.Left()) + " are left";
        for (int i = 0; i < count; ++i) {
            const std::int64_t at = in.Offset();
            std::unique_ptr<CDisplayStructure> object;
            std::string why = ReadRecord(in, codec, size, older, &record);
            if (why.empty())
                why = codec.read(in, record, scratch, &object);
            if (why.empty() && !object)
                why = "no object was built";
            if (why.empty())
                why = CheckStart(*object);
            if (!why.empty())
                return ObjectName(kind, i, count) + " (byte " + std::to_string(at) + "): " + why;
            built[static_cast<std::size_t>(kind)].push_back(std::move(object));
        }
    }
    if (in.Left() != 0)
        return std::to_string(in.Left()) + " bytes follow the last object (from byte " +
               std::to_string(in.Offset()) + ")";
    return {};
}

} // namespace
} // namespace layoutstore

using namespace layoutstore;

int SaveLumenoFile(const int header[3], DisplayLists& lists, const char* fileName,
                   double* odfBuffer, std::string* error) {
    if (header == nullptr)
        return Fail(error, "no page header given");
    const std::int32_t page[3] = {header[0], header[1], header[2]};
    if (std::string why = CheckHeader(page, -1); !why.empty())
        return Fail(error, why);
    for (int kind = 0; kind < kKindCount; ++kind) {
        const DisplayList& list = lists[static_cast<std::size_t>(kind)];
        if (list.size() > static_cast<std::size_t>(kMaxObjectsPerKind))
            return Fail(error, "list " + std::to_string(kind) + " holds " +
                                   std::to_string(list.size()) +
                                   " objects; a document holds at most " +
                                   std::to_string(kMaxObjectsPerKind) + " of a kind");
    }
    Scratch scratch;
    scratch.given = odfBuffer;
    DocWriter out;
    if (std::string why = out.Create(fileName); !why.empty())
        return Fail(error, why);
    const std::int32_t lead[4] = {kVersion3, kVersion3, kVersion3, 0};
    out.Write(lead, 12);
    out.Write(page, sizeof page);
    out.WriteInt(kKindCount);
    for (int kind = 0; kind < kKindCount && !out.Failed(); ++kind) {
        DisplayList& list = lists[static_cast<std::size_t>(kind)];
        const int count = static_cast<int>(list.size());
        out.WriteInt(count);
        for (int i = 0; i < count && !out.Failed(); ++i) {
            std::string why =
                list[static_cast<std::size_t>(i)]
                    ? Codec(kind).write(*list[static_cast<std::size_t>(i)], out, scratch)
                    : std::string("the list holds no object there");
            if (!why.empty()) {
                out.Abandon();
                return Fail(error, ObjectName(kind, i, count) + ": " + why);
            }
        }
    }
    if (std::string why = out.Commit(); !why.empty())
        return Fail(error, why);
    return 1;
}

int OpenLumenoFile(int header[3], DisplayLists& lists, const char* fileName, double* odfBuffer,
                   std::string* error) {
    if (header == nullptr)
        return Fail(error, "no page header given");
    DocReader in;
    if (std::string why = in.Open(fileName); !why.empty())
        return Fail(error, why);
    // Everything is built aside and handed over only when the whole file
    // has been read and checked.
    std::int32_t page[3] = {};
    DisplayLists built;
    Scratch scratch;
    scratch.given = odfBuffer;
    if (std::string why = ReadDocument(in, page, built, scratch); !why.empty())
        return Fail(error, why);
    for (int k = 0; k < 3; ++k)
        header[k] = page[k];
    for (std::size_t kind = 0; kind < lists.size(); ++kind)
        for (auto& object : built[kind])
            lists[kind].push_back(std::move(object));
    return 1;
}
