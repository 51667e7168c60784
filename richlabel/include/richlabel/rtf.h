#pragma once
// Rich Text Format, in memory, for the subset that the text display object
// and the help files use: the font table, \f, \fs, \b, \i, \ul, the colour
// table with \cf, \up/\dn/\super/\sub, \par, \pard, \ql/\qc/\qr, \tab,
// \'hh escapes (Windows-1252), \uN, groups and ignorable destinations.
// Everything else is read past. Text is UTF-8 on our side.
//
// No Qt here: the display object and the document reader use it in builds
// without Qt; richlabel_dialogs/rtf_qt.h converts to and from QTextDocument.
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace richlabel {

// RtfRun::fontIndex when no \f is in effect (the text object then uses its
// default index).
inline constexpr int kNoFontIndex = INT_MIN;
// The face of a run whose font number is not in the font table (or has an
// empty name), and the face of a document without a font table.
inline constexpr const char* kFallbackFace = "Times New Roman";

// A stretch of text in one character format.
struct RtfRun {
    std::string text; // UTF-8; '\t' for \tab
    std::string face; // resolved through the font table, kFallbackFace if absent
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t colour = 0; // COLORREF 0x00BBGGRR; 0 also for the table's "auto" entry
    // \f number as written (may be negative or missing from the table);
    // kNoFontIndex when the run has none.
    int fontIndex = kNoFontIndex;
    // Raised (\upN with N > 0, \super) and lowered (\dnN, \sub): kept as
    // two flags because the text object draws a run with both at half height.
    // \up0, \dn0 and \nosupersub clear them.
    bool up = false;
    bool down = false;
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
    int align = 0; // 0 left, 1 centre, 2 right
    // Character format in effect at the paragraph's end (text empty): gives
    // an empty paragraph its font and so its height.
    RtfRun mark;
};

struct RtfFont {
    int number = 0; // the \fN of the font table entry
    std::string name;
    int charset = 0; // \fcharsetN; 2 is the Symbol character set
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;
    // Font table as read (WriteRtf builds its own from the runs' faces).
    std::vector<RtfFont> fonts;
};

// Reads RTF text. Paragraphs are the pieces between \par (and \line) marks;
// a document without text and marks has none. Returns false, with a message
// in *error, when the text does not start with "{\rtf" or nests groups
// deeper than the reader allows; everything else that it does not know is
// skipped, and a missing font table, \pard or closing brace is accepted.
bool ReadRtf(std::string_view rtf, RtfDocument& out, std::string* error = nullptr);

// Writes the document as compact RTF that ReadRtf reads back to the same
// paragraphs (faces, sizes, flags, colours, alignment and text; font numbers
// are renumbered in order of first use). Paragraphs are separated by \par.
std::string WriteRtf(const RtfDocument& doc);

// True when the two runs have the same text and format (the font number is
// not compared: it depends on the table).
bool SameRun(const RtfRun& a, const RtfRun& b);
bool SameFormat(const RtfRun& a, const RtfRun& b);

} // namespace richlabel
