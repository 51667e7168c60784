#pragma once
// Results handed over by the calculation program: which document operation
// each result kind runs, and the one-slot profile hand-off.
#include <optional>
#include <string>

#include "platform_profile/pending_results.h"

namespace lumeno {

class Document;

// Runs the operation of abs(kind) on the document with the result file:
// 1, 6, 12 ODF (phi2 sections); 2, 7 pole figure; 3, 8 inverse pole figure;
// 4, 9, 11 GBCD; 10 magnetic map. Any other kind adds nothing. true when an
// object was added.
bool DispatchResult(Document& doc, int kind, const std::string& path);

// The profile section and key under which the calculation program leaves
// the file name of a kind; null for a kind without one.
struct ResultKey {
    const char* section;
    const char* key;
};
std::optional<ResultKey> ResultKeyOf(int kind);

// Takes the one-slot hand-off ("AutoLoad"/"AutoLoad" with the file name
// under the kind's key) and resets it to 0; nullopt when nothing waits.
std::optional<platform::PendingResult> TakeSlotResult();

} // namespace lumeno
