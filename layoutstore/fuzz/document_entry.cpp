/*
 * Fuzz entry for the layout document reader: each input is written to one file in a per-process
 * scratch folder and opened with OpenLumenoFile. A refusal must carry a message and leave every
 * list empty. An accepted document is drawn, then saved, reopened and saved again, and the two
 * saved files must match byte for byte. Any broken rule prints to stderr and aborts, which the
 * fuzzer records as a crash. The folder is made on the first call, and every later input
 * overwrites the same three files.
 */
#include "document_entry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "layoutstore/lumeno_file.h"
#include "platform/message_sink.h"
#include "platform/recording_dc.h"

namespace layoutfuzz {
namespace {

// One private folder per process, on a memory file system where there is
// one (rewriting a file on a journaling disk waits for the disk).
class Scratch {
  public:
    Scratch() {
        std::error_code ec;
        // /dev/shm is used only when it is a directory and writable; the error_code overload keeps
        // a missing one from throwing.
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "layoutfuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of pattern in place; when it fails, dir_ stays empty and the
        // destructor removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr)
            dir_ = pattern;
        // Messages sent to the platform handler are discarded for the life of the process.
        platform::SetMessageHandler([](const std::string&) {});
    }
    ~Scratch() {
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }

  private:
    std::string dir_;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "layout document invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

void DrawAll(DisplayLists& lists) {
    static const COLORREF colours[10] = {0x000000, 0x0000ff, 0x00ff00, 0xff0000, 0x00ffff,
                                         0xff00ff, 0xffff00, 0x808080, 0x404040, 0xc0c0c0};
    for (auto& list : lists)
        for (auto& object : list) {
            for (int scale : {1, 4}) {
                CRecordingDC dc;
                object->Draw(&dc, {3, 5}, scale, colours);
                std::string out[2];
                const RECT r = object->GetRect();
                // Values are looked up at the centre of the object's rectangle: a rect of left 10,
                // right 30, top 0 and bottom 8 is probed at {20, 4}.
                object->ReadValuePos({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, out);
            }
        }
}

} // namespace

void Document(const uint8_t* data, std::size_t size) {
    Scratch& scratch = TheScratch();
    const std::string in = scratch.Path("in.lumdoc");
    if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    DisplayLists lists;
    int header[3] = {};
    std::string error;
    // The lists start empty, so any object in them after a refusal was left there by the failed
    // open.
    if (!OpenLumenoFile(header, lists, in.c_str(), nullptr, &error)) {
        if (error.empty())
            Broken("a refused document gave no message", "");
        for (const auto& list : lists)
            if (!list.empty())
                Broken("a refused document left objects behind:", error);
        return;
    }
    DrawAll(lists);

    // What was accepted saves, and the saved document opens and saves again
    // to the same bytes.
    const std::string first = scratch.Path("first.lumdoc");
    const std::string second = scratch.Path("second.lumdoc");
    if (!SaveLumenoFile(header, lists, first.c_str(), nullptr, &error))
        Broken("an opened document does not save:", error);
    // A fresh header and fresh lists are needed because OpenLumenoFile appends to the lists it is
    // given.
    DisplayLists again;
    int header2[3] = {};
    if (!OpenLumenoFile(header2, again, first.c_str(), nullptr, &error))
        Broken("a saved document does not open:", error);
    if (!SaveLumenoFile(header2, again, second.c_str(), nullptr, &error))
        Broken("a reopened document does not save:", error);
    if (Bytes(first) != Bytes(second))
        Broken("a reopened document saves to other bytes", "");
}

} // namespace layoutfuzz
