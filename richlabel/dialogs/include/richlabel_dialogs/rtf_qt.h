#pragma once
// Our RTF documents shown in and taken from Qt's rich-text document, for the
// help viewer and the "Text Format" editor.
//
// Runs in the "Symbol" face keep that face name in the QTextDocument, but
// their Latin letters are shown as the Greek letters they stand for (j as
// phi, a as alpha, ...), since no font here draws Greek from Latin codes;
// TextDocumentToRtf turns them back, so a round trip keeps the letters.
#include <QTextDocument>

#include "richlabel/rtf.h"

// Replaces the content of doc: one block per paragraph (alignment), one
// fragment per run (family, point size, bold, italic, underline, colour,
// super-/subscript).
void RtfToTextDocument(const richlabel::RtfDocument& rtf, QTextDocument& doc);

// The blocks of doc as paragraphs; a line separator inside a block (Shift +
// Enter) starts a new paragraph; embedded objects are left out.
richlabel::RtfDocument TextDocumentToRtf(const QTextDocument& doc);
