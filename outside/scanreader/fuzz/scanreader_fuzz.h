#pragma once
// Fuzz entry of the orientation-map readers: the bytes as a file of the
// given extension ("ang" or "ctf"), through type, description and points.
#include <cstddef>
#include <cstdint>
#include <string>

namespace scanfuzz {

void ReadMapBytes(const std::string& extension, const uint8_t* data, std::size_t size);

} // namespace scanfuzz
