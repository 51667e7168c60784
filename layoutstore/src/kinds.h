#pragma once
// One entry per object kind of a layout document: the record sizes of the
// generations, the record fields cleared on reading, and how the kind's data
// follow its record. The container (lumeno_file.cpp) reads and checks the
// records; each kind reads and writes its own data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "doc_io.h"
#include "plotkit/display_structure.h"

namespace layoutstore {

inline constexpr int kKindCount = 11;
// More objects of one kind than this mark a document as corrupt.
inline constexpr int kMaxObjectsPerKind = 5000;
inline constexpr std::size_t kODFValues = 73 * 37 * 73;

// Scratch shared by the objects of one save or open: the 5 degree ODF
// passes through it (the caller's buffer when given).
struct Scratch {
    double* given = nullptr;
    std::vector<double> own;
    // Room for one 5 degree ODF, made on first use when no buffer was given.
    double* ODF() {
        if (given)
            return given;
        if (own.empty())
            own.resize(kODFValues);
        return own.data();
    }
};

// A record field cleared (to 0, or to the empty text) before the record
// reaches its object.
struct ResetField {
    int offset;
    int size;       // 4 for an int32, 2 for an int16, 1 for a text (its terminator)
    bool olderOnly; // only in records of generations 1 and 2
};

using Record = std::vector<unsigned char>;

struct KindCodec {
    const char* name;
    int currentSize; // record (chart block) bytes in generation 3
    int olderSize;   // in generations 1 and 2; 0: the kind never occurs there
    std::vector<ResetField> resets;
    // Fewest data bytes that follow one record: a first check of an object
    // count against the bytes left.
    std::int64_t minData;
    // Reads the data that follow the record (resets applied, current size)
    // and builds the object: data first, the record last, so that the saved
    // contour levels and counts win over the defaults the data set. "" on
    // success, else what is wrong.
    std::string (*read)(DocReader& in, const Record& record, Scratch& scratch,
                        std::unique_ptr<CDisplayStructure>* object);
    // Writes the object's record and data; "" on success, else why the
    // object cannot be stored (write failures show in the writer).
    std::string (*write)(CDisplayStructure& object, DocWriter& out, Scratch& scratch);
};

// The entry of kind 0..10.
const KindCodec& Codec(int kind);

// Helpers the kinds share.
inline std::int32_t IntAt(const Record& r, std::size_t offset) {
    std::int32_t v = 0;
    if (offset + sizeof v <= r.size())
        std::memcpy(&v, r.data() + offset, sizeof v);
    return v;
}
inline double DoubleAt(const Record& r, std::size_t offset) {
    double v = 0;
    if (offset + sizeof v <= r.size())
        std::memcpy(&v, r.data() + offset, sizeof v);
    return v;
}
// The record as its struct (sizes are checked by the caller's table).
template <typename Info> Info RecordAs(const Record& r) {
    static_assert(std::is_trivially_copyable_v<Info>);
    Info info;
    std::memcpy(&info, r.data(), std::min(sizeof info, r.size()));
    return info;
}
// n doubles, each a finite number; what names them in the message.
std::string ReadValues(DocReader& in, double* values, std::size_t n, const char* what);
// The same check for values about to be written.
std::string CheckValues(const double* values, std::size_t n, const char* what);
// "" when `bytes` are left in the file, else how many are missing.
std::string NeedBytes(const DocReader& in, std::int64_t bytes, const std::string& what);

// The kind tables of the display libraries.
KindCodec TextCodec();
KindCodec ODFCodec();
KindCodec PFCodec();
KindCodec IPFCodec();
KindCodec GBCDCodec();
KindCodec ScanLineCodec();
KindCodec LegendCodec();
KindCodec HODFCodec();
KindCodec HPFCodec();
KindCodec HIPFCodec();
KindCodec HSLCodec();

} // namespace layoutstore
