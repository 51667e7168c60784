#pragma once
// The format record of the formatted text object, stored byte for byte in
// layout documents (1056 bytes, little-endian, in every generation).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TextInfo {
    int32_t x = 0; // start position, drawing units
    int32_t y = 0;
    int32_t transparent = 1; // 1: background not painted, border as an outline
    int32_t showBorder = 0;  // 1: border rectangle drawn
    double lineWidth = 0.3;  // border line width, mm
    // The text as RTF, zero-terminated: at most kMaxRtfBytes bytes before the
    // terminator, so the field always ends in one.
    char rtf[1024] = {};
    int32_t selected = 0;
    int32_t reserved = 0; // carried unchanged
};
static_assert(sizeof(TextInfo) == 1056);
static_assert(offsetof(TextInfo, x) == 0);
static_assert(offsetof(TextInfo, y) == 4);
static_assert(offsetof(TextInfo, transparent) == 8);
static_assert(offsetof(TextInfo, showBorder) == 12);
static_assert(offsetof(TextInfo, lineWidth) == 16);
static_assert(offsetof(TextInfo, rtf) == 24);
static_assert(offsetof(TextInfo, selected) == 1048);
static_assert(offsetof(TextInfo, reserved) == 1052);

namespace richlabel {

// Longest RTF the record keeps: the field's size less the terminator.
inline constexpr std::size_t kMaxRtfBytes = sizeof(TextInfo::rtf) - 1;

// Stores the RTF in the record and returns true, or returns false and leaves
// the record alone when it is longer than kMaxRtfBytes (it is never cut:
// cut RTF loses its closing groups and the end of the text).
bool StoreRtf(TextInfo& info, std::string_view rtf);
// The record's RTF, up to the terminator (or the field's end).
std::string RtfOf(const TextInfo& info);

// Makes a record read from a file safe to draw: terminates the RTF, and
// replaces a line width that is not a finite 0..100 mm by 0.3 and a start
// position beyond +-100000 drawing units by 0. Other fields stay as stored.
void CheckRecord(TextInfo& info);

} // namespace richlabel
