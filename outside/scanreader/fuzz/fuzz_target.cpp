// libFuzzer target of one orientation-map layout, chosen at build time by
// SCANFUZZ_EXTENSION.
#include <cstddef>
#include <cstdint>

#include "scanreader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scanfuzz::ReadMapBytes(SCANFUZZ_EXTENSION, data, size);
    return 0;
}
