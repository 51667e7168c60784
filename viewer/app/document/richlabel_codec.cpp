// Copies of text objects: the record holds the whole text.
#include "display_lists.h"
#include "object_codec.h"
#include "richlabel/text_structure.h"

namespace lumeno {

// The text list registers its codec by hand. A text object is constructed empty and its record
// holds the whole text, so SetInfo with the result of GetInfo rebuilds it, and the copy's record
// bytes equal the original's. An object of a wrong class gives null or empty bytes.
void InstallRichlabelCodecs() {
    RegisterObjectCodec(kListText,
                        ObjectCodec{[](CDisplayStructure& o) -> std::unique_ptr<CDisplayStructure> {
                                        auto* text = dynamic_cast<CTextStructure*>(&o);
                                        if (text == nullptr)
                                            return nullptr;
                                        auto copy = std::make_unique<CTextStructure>();
                                        copy->SetInfo(text->GetInfo());
                                        // bBlackWhite is carried over separately, as MakeCodec
                                        // does for the plotkit classes.
                                        copy->bBlackWhite = text->bBlackWhite;
                                        return copy;
                                    },
                                    [](CDisplayStructure& o) {
                                        auto* text = dynamic_cast<CTextStructure*>(&o);
                                        return text != nullptr ? BytesOf(text->GetInfo())
                                                               : std::vector<uint8_t>{};
                                    }});
}

} // namespace lumeno
