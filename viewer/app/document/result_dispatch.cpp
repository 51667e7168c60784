/*
 * Maps result kinds from the calculation program to profile keys and to document operations. Both
 * mappings use the absolute value, so a negative kind acts like its positive. TakeSlotResult reads
 * and clears the one-slot profile hand-off, then looks up the file name through ResultKeyOf.
 */
#include "result_dispatch.h"

#include <cstdlib>

#include "document.h"
#include "platform_profile/profile.h"
#include "platform_profile/suite_profile.h"

namespace lumeno {

std::optional<ResultKey> ResultKeyOf(int kind) {
    switch (std::abs(kind)) {
    case 1:
    case 6:
        return ResultKey{"ODFCalculation", "ODFFileName"};
    case 2:
    case 7:
        return ResultKey{"PFCalculation", "PFFileName"};
    case 3:
    case 8:
        return ResultKey{"IPFCalculation", "IPFFileName"};
    case 4:
    case 9:
        return ResultKey{"GBCDCalculation", "GBCDFileName"};
    case 10:
        return ResultKey{"MagCalculation", "MagFileName"};
    case 11:
        return ResultKey{"GBCDFiber", "GBCDFileName"};
    case 12:
        return ResultKey{"GBCDInODF", "GBCDFileName"};
    default:
        return std::nullopt;
    }
}

bool DispatchResult(Document& doc, int kind, const std::string& path) {
    if (path.empty())
        return false;
    switch (std::abs(kind)) {
    case 1:
    case 6:
    case 12:
        // Kind 12 is loaded as an ODF file, although its name is kept under a GBCD key; every ODF
        // result opens in section 2.
        return doc.AddODFFile(path, 2);
    case 2:
    case 7:
        return doc.AddPoleFigureFile(path);
    case 3:
    case 8:
        return doc.AddInversePoleFigureFile(path);
    case 4:
    case 9:
    case 11:
        return doc.AddGBCDFile(path);
    case 10:
        return doc.AddMagneticFile(path);
    default:
        return false;
    }
}

std::optional<platform::PendingResult> TakeSlotResult() {
    const int kind = platform::ReadProfile(platform::kAutoLoadKind);
    if (kind == 0)
        return std::nullopt;
    // The slot is reset before the kind is checked, so an unknown kind or an empty file name is
    // also consumed and never retried.
    platform::WriteProfile(platform::kAutoLoadKind, 0);
    auto key = ResultKeyOf(kind);
    if (!key)
        return std::nullopt;
    std::string name = GetProfileString(key->section, key->key, "");
    if (name.empty())
        return std::nullopt;
    return platform::PendingResult{kind, name};
}

} // namespace lumeno
