#include "rtf_fuzz_entry.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "richlabel/rtf.h"

namespace richlabel {

namespace {
// Runs of one paragraph with neighbours of the same format joined: runs that
// differ only in their font number (two numbers naming one face) are written
// as one.
std::vector<RtfRun> Joined(const std::vector<RtfRun>& runs) {
    std::vector<RtfRun> out;
    for (const RtfRun& r : runs) {
        if (!out.empty() && SameFormat(out.back(), r))
            out.back().text += r.text;
        else
            out.push_back(r);
    }
    return out;
}
} // namespace

void FuzzReadRtf(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RtfDocument doc;
    if (!ReadRtf(text, doc))
        return;
    // Whatever was read writes and reads back to the same runs: a mismatch
    // is a fault as real as a crash, so it stops the fuzzer.
    const std::string written = WriteRtf(doc);
    RtfDocument again;
    if (!ReadRtf(written, again) || again.paragraphs.size() != doc.paragraphs.size())
        std::abort();
    for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
        const auto a = Joined(doc.paragraphs[p].runs);
        const auto b = Joined(again.paragraphs[p].runs);
        if (a.size() != b.size() || doc.paragraphs[p].align != again.paragraphs[p].align)
            std::abort();
        for (size_t r = 0; r < a.size(); ++r)
            if (!SameRun(a[r], b[r]))
                std::abort();
    }
}

} // namespace richlabel
