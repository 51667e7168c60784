// Kinds whose display classes are not part of this build yet.
#include "kinds.h"

namespace layoutstore {
namespace {
// Rejects every object of such a kind once its record has been read, so a document holding one
// fails to open as a whole.
std::string NoRead(DocReader&, const Record&, Scratch&, std::unique_ptr<CDisplayStructure>*) {
    return "objects of this kind cannot be read by this build";
}
// Makes saving fail as soon as a list of such a kind holds an object; an empty list still writes
// its zero count.
std::string NoWrite(CDisplayStructure&, DocWriter&, Scratch&) {
    return "objects of this kind cannot be written by this build";
}
} // namespace
KindCodec TextCodec() {
    return {"text", 1056, 1056, {}, 0, NoRead, NoWrite};
}
// An older size of 0 marks a kind that only generation 3 documents hold.
KindCodec HODFCodec() {
    return {"high-resolution ODF sections", 3440, 0, {}, 4, NoRead, NoWrite};
}
KindCodec HPFCodec() {
    return {"high-resolution pole figure", 1248, 0, {}, 0, NoRead, NoWrite};
}
KindCodec HIPFCodec() {
    return {"high-resolution inverse pole figure", 736, 0, {}, 0, NoRead, NoWrite};
}
KindCodec HSLCodec() {
    return {"scatter/line chart", 648, 0, {}, 4, NoRead, NoWrite};
}
} // namespace layoutstore
