#pragma once
// Fuzz entry point of the RTF reader: reads the bytes, and when they read,
// writes the document and reads it back, which must give the same text.
#include <cstddef>
#include <cstdint>

namespace richlabel {
void FuzzReadRtf(const uint8_t* data, size_t size);
}
