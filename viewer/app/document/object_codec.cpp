/*
 * Keeps one copy-and-record codec per display list in a table indexed by list number, filled once
 * on first use. The plotkit codecs are built by MakeCodec from a class-specific make step. The
 * text and high-resolution libraries add their own codecs when the build includes them. CanCopy,
 * CloneObject and RecordBytes each install the table before reading it, so callers need no set-up
 * call.
 */
#include "object_codec.h"

#include <array>
#include <cstring>
#include <mutex>

#include "display_lists.h"
#include "plotkit/plotkit.h"

namespace lumeno {
namespace {

// A function-local static is built on its first call, so a registration from any translation unit
// finds the table ready. Each entry stays empty until a codec is registered for it.
std::array<ObjectCodec, kListCount>& Codecs() {
    static std::array<ObjectCodec, kListCount> codecs;
    return codecs;
}

// One codec for a class whose copy is "construct, hand over the data, then
// the record": the record goes last so that defaults the data step sets
// (levels from the maximum) are replaced by the saved ones.
template <class Display, class Make> ObjectCodec MakeCodec(Make make) {
    ObjectCodec codec;
    // Returns null when the object is not of the list's class, so a wrong list number cannot
    // produce a copy of another type.
    codec.clone = [make](CDisplayStructure& object) -> std::unique_ptr<CDisplayStructure> {
        auto* display = dynamic_cast<Display*>(&object);
        if (display == nullptr)
            return nullptr;
        std::unique_ptr<Display> copy = make(*display);
        // bBlackWhite is copied here, after the make step, so no class-specific step has to carry
        // it.
        if (copy)
            copy->bBlackWhite = display->bBlackWhite;
        return copy;
    };
    codec.recordBytes = [](CDisplayStructure& object) {
        auto* display = dynamic_cast<Display*>(&object);
        // The bytes are the raw representation of the record GetInfo returns, sizeof the record
        // long; an object of a wrong class gives an empty vector.
        return display != nullptr ? BytesOf(display->GetInfo()) : std::vector<uint8_t>{};
    };
    return codec;
}

void InstallPlotkitCodecs() {
    RegisterObjectCodec(kListODF, MakeCodec<CODFStructure>([](CODFStructure& odf) {
                            const ODFInfo info = odf.GetInfo();
                            auto copy =
                                std::make_unique<CODFStructure>(info.crystalType, info.lattice);
                            // The ODF grid of 73 x 37 x 73 doubles lives on the heap and is viewed
                            // as rows of [37][73], so GetData and SetODFData can index it as a
                            // three-dimensional array.
                            std::vector<double> data(73 * 37 * 73);
                            auto* grid = reinterpret_cast<double(*)[37][73]>(data.data());
                            odf.GetData(grid);
                            copy->SetODFData(grid);
                            copy->SetInfo(info);
                            return copy;
                        }));
    RegisterObjectCodec(kListPF, MakeCodec<CPFStructure>([](CPFStructure& pf) {
                            const PFInfo info = pf.GetInfo();
                            // Constructed with an empty string; the saved record set by SetInfo
                            // supplies what the copy shows.
                            auto copy = std::make_unique<CPFStructure>(std::string());
                            double grid[19][73];
                            pf.GetData(grid);
                            copy->SetData(grid);
                            copy->SetInfo(info);
                            return copy;
                        }));
    RegisterObjectCodec(kListIPF, MakeCodec<CIPFStructure>([](CIPFStructure& ipf) {
                            const IPFInfo info = ipf.GetInfo();
                            const std::string texts[5];
                            auto copy = std::make_unique<CIPFStructure>(texts);
                            double grid[19][73];
                            ipf.GetData(grid);
                            copy->SetData(grid);
                            copy->SetInfo(info);
                            return copy;
                        }));
    RegisterObjectCodec(kListGBCD, MakeCodec<CGBCDStructure>([](CGBCDStructure& gbcd) {
                            const GBCDInfo info = gbcd.GetInfo();
                            auto copy = std::make_unique<CGBCDStructure>(
                                info.kind, plotkit::TextOf(info.crystal));
                            double csl[51];
                            double mis[181];
                            gbcd.GetData(csl, mis);
                            copy->IniData(csl, mis);
                            copy->SetInfo(info);
                            return copy;
                        }));
    RegisterObjectCodec(kListScanLine, MakeCodec<CScanLine>([](CScanLine& line) {
                            const ScanLineInfo info = line.GetInfo();
                            auto copy = std::make_unique<CScanLine>();
                            double values[10][73];
                            int count = 0;
                            line.GetData(values, count);
                            // Only the first count rows reported by GetData are re-added, each
                            // with the record's line type; SetInfo then restores the rest.
                            for (int i = 0; i < count; ++i)
                                copy->AddData(values[i], 0, info.lineType, std::string());
                            copy->SetInfo(info);
                            return copy;
                        }));
    RegisterObjectCodec(kListLegend, MakeCodec<CLegendMap>([](CLegendMap& legend) {
                            const LenMap info = legend.GetInfo();
                            auto copy = std::make_unique<CLegendMap>(
                                info.firstId, info.secondId, info.levels, info.contourWidth);
                            copy->SetInfo(info);
                            return copy;
                        }));
}

} // namespace

#if LUMENO_HAVE_RICHLABEL
void InstallRichlabelCodecs();
#endif
#if LUMENO_HAVE_HIRESPLOT
void InstallHiresplotCodecs();
#endif

void RegisterObjectCodec(int list, ObjectCodec codec) {
    // A list number outside 0..kListCount-1 is ignored; a later registration for the same list
    // replaces the earlier one.
    if (list >= 0 && list < kListCount)
        Codecs()[list] = std::move(codec);
}

void InstallObjectCodecs() {
    static std::once_flag once;
    // call_once makes repeated or concurrent calls install the table only once. The optional
    // libraries register after plotkit, so if one of them registered a plotkit list it would
    // replace that codec.
    std::call_once(once, [] {
        InstallPlotkitCodecs();
#if LUMENO_HAVE_RICHLABEL
        InstallRichlabelCodecs();
#endif
#if LUMENO_HAVE_HIRESPLOT
        InstallHiresplotCodecs();
#endif
    });
}

bool CanCopy(int list) {
    InstallObjectCodecs();
    // The range test runs before indexing, so a negative or too-large list number returns false
    // instead of reading outside the table.
    return list >= 0 && list < kListCount && static_cast<bool>(Codecs()[list].clone);
}

std::unique_ptr<CDisplayStructure> CloneObject(int list, CDisplayStructure& object) {
    if (!CanCopy(list))
        return nullptr;
    return Codecs()[list].clone(object);
}

std::vector<uint8_t> RecordBytes(int list, CDisplayStructure& object) {
    if (!CanCopy(list))
        return {};
    return Codecs()[list].recordBytes(object);
}

} // namespace lumeno
