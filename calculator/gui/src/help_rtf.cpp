/*
 * Parses the help bytes with the richlabel RTF reader and converts the result into the given
 * QTextDocument only when parsing succeeds; the parser's error text is dropped.
 */
#include "help_rtf.h"

#include <string>
#include <string_view>

#include "richlabel/rtf.h"
#include "richlabel_dialogs/rtf_qt.h"

namespace quelta {

bool RtfIntoDocument(const QByteArray& rtf, QTextDocument& document) {
    richlabel::RtfDocument parsed;
    std::string error;
    if (!richlabel::ReadRtf(std::string_view(rtf.constData(), rtf.size()), parsed, &error))
        return false;
    RtfToTextDocument(parsed, document);
    return true;
}

} // namespace quelta
