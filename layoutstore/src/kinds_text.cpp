// Kind 0: formatted text, its record only (1056 bytes in every generation).
#include "kinds.h"
#include "richlabel/text_structure.h"

namespace layoutstore {
namespace {

// Text is its record alone, so nothing is read past it.
std::string ReadText(DocReader&, const Record& record, Scratch&,
                     std::unique_ptr<CDisplayStructure>* object) {
    auto text = std::make_unique<CTextStructure>();
    text->SetInfo(RecordAs<TextInfo>(record));
    *object = std::move(text);
    return {};
}

std::string WriteText(CDisplayStructure& object, DocWriter& out, Scratch&) {
    auto* text = dynamic_cast<CTextStructure*>(&object);
    if (!text)
        return "not a text object";
    const TextInfo info = text->GetInfo();
    // Writes the whole TextInfo, the size the codec gives for both generations.
    out.Write(&info, sizeof info);
    return {};
}

} // namespace

// With equal current and older sizes and no resets, a text record reads the same in every
// generation.
KindCodec TextCodec() {
    return {"text", sizeof(TextInfo), sizeof(TextInfo), {}, 0, ReadText, WriteText};
}

} // namespace layoutstore
