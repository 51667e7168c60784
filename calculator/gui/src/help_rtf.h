#pragma once
// Rich text of a help file into a text document, through the suite's RTF
// reader.
#include <QByteArray>

class QTextDocument;

namespace quelta {

// false when the bytes do not read as RTF (the document is then untouched).
bool RtfIntoDocument(const QByteArray& rtf, QTextDocument& document);

} // namespace quelta
