// Replays the stored inputs of the RTF fuzz target (seed corpus and inputs
// that once failed) on every build, the sanitizer build included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "rtf_fuzz_entry.h"

TEST(RtfFuzzReplay, StoredInputsRunCleanly) {
    int count = 0;
    for (const char* kind : {"regressions", "corpus"}) {
        const auto dir = std::filesystem::path(QUELTA_FUZZ_DIR) / kind / "rtf";
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            richlabel::FuzzReadRtf(bytes.data(), bytes.size());
            ++count;
        }
    }
    EXPECT_GT(count, 0) << "the seed corpus fuzz/corpus/rtf is missing";
}
