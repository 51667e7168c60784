// libFuzzer target of the RTF reader.
#include <cstddef>
#include <cstdint>

#include "rtf_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    richlabel::FuzzReadRtf(data, size);
    return 0;
}
