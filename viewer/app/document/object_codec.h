#pragma once
// Copies of display objects and the bytes of their format records, by list
// number. A copy is a new object of the same class with the same record and
// data, as the clipboard and the undo history need; the record bytes are
// what GetInfo returns, which is what the layout document stores.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "plotkit/display_structure.h"

namespace lumeno {

struct ObjectCodec {
    std::function<std::unique_ptr<CDisplayStructure>(CDisplayStructure&)> clone;
    std::function<std::vector<uint8_t>(CDisplayStructure&)> recordBytes;
};

// Registers the codecs of every display library this program is built
// with; safe to call more than once.
void InstallObjectCodecs();

// Whether objects of the list can be copied (their library is built in).
bool CanCopy(int list);

// A copy of `object` held in list `list`; null when the list has no codec or
// the object is not of the list's class.
std::unique_ptr<CDisplayStructure> CloneObject(int list, CDisplayStructure& object);

// The record bytes (GetInfo) of the object; for charts without one record
// the bytes of everything that describes them. Empty when unknown.
std::vector<uint8_t> RecordBytes(int list, CDisplayStructure& object);

// Used by the codec files of each library.
void RegisterObjectCodec(int list, ObjectCodec codec);

template <class Record> std::vector<uint8_t> BytesOf(const Record& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof(Record));
}

} // namespace lumeno
