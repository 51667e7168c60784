// Replays the seed corpora and the stored regression inputs of the
// orientation-map fuzz targets through the same entry, so that a crash once
// found stays fixed in every build (the sanitizer build included).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scanreader_fuzz.h"

TEST(ScanreaderFuzzReplay, SeedsAndRegressionsRunClean) {
    int replayed = 0;
    for (const char* extension : {"ang", "ctf"})
        for (const char* kind : {"corpus", "regressions"}) {
            const std::filesystem::path dir =
                std::filesystem::path(QUELTA_FUZZ_DIR) / kind / extension;
            std::error_code ec;
            if (!std::filesystem::is_directory(dir, ec))
                continue;
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                if (!entry.is_regular_file())
                    continue;
                std::ifstream in(entry.path(), std::ios::binary);
                const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
                SCOPED_TRACE(entry.path().string());
                scanfuzz::ReadMapBytes(extension, reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
                ++replayed;
            }
        }
    EXPECT_GE(replayed, 4);
}
