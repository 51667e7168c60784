// Reading and writing the layout document through the layout store.
#include <filesystem>
#include <system_error>
#include <vector>

#include "document.h"
#include "plotkit/legend_map.h"

namespace lumeno {

namespace {
constexpr char kCanNotSave[] = "Can not save file";
constexpr char kCanNotOpenFile[] = "Can not open file";
// 73 x 37 x 73 doubles: the scratch area for the 5 degree ODF objects.
constexpr size_t kOdfScratch = 73u * 37u * 73u;

void SetError(std::string* error, const char* text) {
    if (error != nullptr)
        *error = text;
}
} // namespace

bool Document::CanSaveAndOpen() {
    return LUMENO_HAVE_LAYOUTSTORE != 0;
}

bool Document::Save(const std::string& path, std::string* error) {
    if (!SaveCopy(path, error))
        return false;
    MarkSaved();
    return true;
}

bool Document::SaveCopy(const std::string& path, std::string* error) {
#if LUMENO_HAVE_LAYOUTSTORE
    RelinkLegends();
    const int header[3] = {scale, pageWidth, pageHeight};
    std::vector<double> scratch(kOdfScratch);
    // Written beside the target and renamed over it when complete, so a
    // failed save leaves the previous document as it was.
    std::filesystem::path target(path);
    std::filesystem::path temp = target;
    temp += ".saving";
    std::string detail;
    if (!SaveLumenoFile(header, lists_, temp.string().c_str(), scratch.data(), &detail)) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        SetError(error, kCanNotSave);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        SetError(error, kCanNotSave);
        return false;
    }
    return true;
#else
    (void)path;
    SetError(error, kCanNotSave);
    return false;
#endif
}

std::unique_ptr<Document> Document::Open(const std::string& path, std::string* error) {
#if LUMENO_HAVE_LAYOUTSTORE
    DisplayLists lists;
    int header[3] = {0, 0, 0};
    std::vector<double> scratch(kOdfScratch);
    std::string detail;
    if (!OpenLumenoFile(header, lists, path.c_str(), scratch.data(), &detail)) {
        // Objects read before the failure are dropped with `lists`.
        SetError(error, kCanNotOpenFile);
        return nullptr;
    }
    auto doc = std::make_unique<Document>();
    doc->scale = header[0] >= kMinScale && header[0] <= kMaxScale ? header[0] : 5;
    // Only the two page shapes exist; anything else reads as portrait.
    if (header[1] == kPortraitHeight && header[2] == kPortraitWidth) {
        doc->pageWidth = kPortraitHeight;
        doc->pageHeight = kPortraitWidth;
    }
    for (int l = 0; l < kListCount; ++l)
        for (auto& o : lists[l]) {
            if (!o)
                continue;
            doc->ids_[l].push_back(doc->NewId());
            doc->lists_[l].push_back(std::move(o));
        }
    // Legends name their owner as (list, index) in the file.
    for (int i = 0; i < doc->Count(kListLegend); ++i) {
        auto* legend = dynamic_cast<CLegendMap*>(doc->lists_[kListLegend][i].get());
        if (legend == nullptr)
            continue;
        const LenMap info = legend->GetInfo();
        if (OwnsLegends(info.firstId) && doc->At(info.firstId, info.secondId) != nullptr)
            doc->legendOwner_[doc->ids_[kListLegend][i]] = doc->IdAt(info.firstId, info.secondId);
    }
    doc->RebuildSelection();
    return doc;
#else
    (void)path;
    SetError(error, kCanNotOpenFile);
    return nullptr;
#endif
}

} // namespace lumeno
