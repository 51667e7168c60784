// Replays the stored inputs of the layout document fuzz target (its seed
// corpus and the inputs that once broke the reader) through the target's
// entry point, so every build, and the sanitizer build in CI, checks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "document_entry.h"

TEST(LayoutDocumentFuzzReplay, StoredInputsRunCleanly) {
    int replayed = 0;
    for (const char* kind : {"regressions", "corpus"}) {
        const std::filesystem::path dir =
            std::filesystem::path(QUELTA_FUZZ_DIR) / kind / "document";
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (!e.is_regular_file())
                continue;
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            layoutfuzz::Document(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    // The seed corpus is part of the repository: an empty replay means it
    // went missing.
    EXPECT_GT(replayed, 0);
}
