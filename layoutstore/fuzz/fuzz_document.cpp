// libFuzzer target of the layout document reader.
#include <cstddef>
#include <cstdint>

#include "document_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    layoutfuzz::Document(data, size);
    return 0;
}
