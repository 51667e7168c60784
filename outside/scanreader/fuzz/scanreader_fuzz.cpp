#include "scanreader_fuzz.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "scanreader/scanreader.h"

namespace scanfuzz {
namespace {

// One private folder per process, on a memory file system where there is one.
class Scratch {
  public:
    Scratch() {
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "scanfuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            dir_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }
    std::string Put(const std::string& extension, const uint8_t* data, std::size_t size) {
        const std::string path = dir_ + "/map." + extension;
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return path;
    }

  private:
    std::string dir_;
};

} // namespace

void ReadMapBytes(const std::string& extension, const uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string path = scratch.Put(extension, data, size);
    // The type test looks at the extension and the first bytes; the reader
    // of the extension then sees every input, whatever the test said.
    GetExtMapType(path);
    const int mapType = extension == "ang" ? kMapAng : kMapCtf;
    MapFileInfo info;
    if (!GetFileInfo(path, mapType, &info))
        return;
    std::vector<double> euler;
    int64_t count = 0;
    if (ReadOri(path, mapType, 0, &euler, &count, [](int) {}) && count != info.indexed)
        std::abort(); // the two passes must agree
    if (info.phases.size() > 1)
        ReadOri(path, mapType, info.phases.back().id, &euler, &count);
}

} // namespace scanfuzz
