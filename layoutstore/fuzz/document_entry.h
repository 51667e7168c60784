#pragma once
// Entry point of the layout document fuzz target, shared by the libFuzzer
// executable and the replay test of the stored inputs.
#include <cstddef>
#include <cstdint>

namespace layoutfuzz {

// Stores the bytes as a document in a private temporary folder, opens it,
// draws every object it yields through a recording device context, and
// checks that an accepted document saves and opens again to the same
// objects (aborting when it does not).
void Document(const uint8_t* data, std::size_t size);

} // namespace layoutfuzz
