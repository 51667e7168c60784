// TEMPORARY until the RTF reader is merged.
#include "help_rtf.h"

namespace quelta {
bool RtfIntoDocument(const QByteArray&, QTextDocument&) {
    return false;
}
} // namespace quelta
