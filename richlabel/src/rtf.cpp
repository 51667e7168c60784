#include "richlabel/rtf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>

namespace richlabel {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five undefined ones keep their C1
// code points. 0xA0..0xFF equal Unicode.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only bytes 0x80..0x9F go through the table; every other byte, 0xA0..0xFF included, is returned
// as its own code point, so 0xE9 gives U+00E9.
char32_t FromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return byte;
}

// The Windows-1252 byte of a code point, or -1.
int ToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Code points past U+10FFFF and surrogates become U+FFFD, so every branch below writes a
    // well-formed sequence.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    // Example: U+00E9 is below 0x800, so it takes two bytes, 0xC0|0x03 and 0x80|0x29, that is C3
    // A9.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at s[i], advancing i; malformed bytes give U+FFFD
// and advance by one.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
    // The lead byte gives the count of continuation bytes: 1 for 110xxxxx, 2 for 1110xxxx, 3 for
    // 11110xxx; a stray continuation byte or a lead of 0xF8 or above takes the last branch.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the string gives U+FFFD and advances one byte, so the
    // remaining bytes are decoded again on their own.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // A byte that is not 10xxxxxx ends the sequence; i moves on by one byte only, so that byte
        // is read again as the start of the next code point.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Where a character goes: into the current paragraph, into the font table, into the colour table,
// or nowhere.
enum class Dest { Text, FontTable, ColourTable, Skip };

// Groups whose content is not text of the document.
bool IsSkippedDestination(std::string_view word) {
    // Matched by exact word; any destination not listed here has its plain text read as document
    // text unless it is preceded by \*.
    static const char* const kWords[] = {"info",
                                         "stylesheet",
                                         "pict",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "object",
                                         "fldinst",
                                         "listtable",
                                         "rsidtbl",
                                         "generator",
                                         "listoverridetable",
                                         "xmlnstbl",
                                         "themedata",
                                         "datastore",
                                         "latentstyles",
                                         "colorschememapping",
                                         "filetbl",
                                         "revtbl",
                                         "author",
                                         "title",
                                         "subject",
                                         "operator",
                                         "keywords",
                                         "comment",
                                         "doccomm",
                                         "company",
                                         "falt",
                                         "panose",
                                         "footnote",
                                         "annotation",
                                         "bkmkstart",
                                         "bkmkend",
                                         "nonshppict",
                                         "pgdsctbl",
                                         "mmathPr",
                                         "template"};
    for (const char* w : kWords)
        if (word == w)
            return true;
    return false;
}

// Everything that a closing brace restores: each '{' pushes a copy of the enclosing state and each
// '}' pops it.
struct GroupState {
    RtfRun format; // text unused
    int align = 0;
    Dest dest = Dest::Text;
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
};

// Groups deeper than this are refused: real documents stay far below it,
// and it bounds the state stack of hostile input.
constexpr std::size_t kMaxDepth = 256;
// \fs values are clamped to 1..kMaxHalfPoints.
constexpr int kMaxHalfPoints = 3276;

// Single-use parser: construct it with the text and call Run once; all parse state lives in the
// members below.
class Reader {
  public:
    explicit Reader(std::string_view rtf) : s_(rtf) {}

    bool Run(RtfDocument& out, std::string* error) {
        std::size_t i = 0;
        // Only whitespace may come before "{\rtf"; anything after those five characters, such as
        // the 1 of \rtf1, is read as an ordinary control word.
        while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t' || s_[i] == '\r' || s_[i] == '\n'))
            ++i;
        if (s_.substr(i, 5) != "{\\rtf") {
            if (error)
                *error = "not RTF: the text does not start with {\\rtf";
            return false;
        }
        pos_ = i;
        if (!Parse(error))
            return false;
        Finish(out);
        return true;
    }

  private:
    bool Parse(std::string* error) {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '{') {
                ++pos_;
                skip_ = 0;
                // Checked before the push, so the stack never holds more than kMaxDepth states;
                // the 257th nested '{' fails the whole read.
                if (stack_.size() >= kMaxDepth) {
                    if (error)
                        *error = "RTF groups are nested too deeply";
                    return false;
                }
                stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
            } else if (c == '}') {
                ++pos_;
                skip_ = 0;
                if (!stack_.empty()) {
                    // EndGroup runs before the pop so that it still sees the closing group's
                    // destination.
                    EndGroup();
                    // When the document's own group is about to close, its alignment and format
                    // are saved, because Finish needs them for a trailing empty paragraph once the
                    // stack is empty.
                    if (stack_.size() == 1) {
                        lastAlign_ = State().align;
                        lastFormat_ = State().format;
                    }
                    stack_.pop_back();
                }
                // Nothing after the document's closing brace is read.
                if (stack_.empty())
                    return true; // the document's group is closed
            } else if (c == '\\') {
                ++pos_;
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                if (stack_.empty())
                    continue;
                // Tabs are kept; other bytes below 0x20 are dropped, and bytes of 0x80 and above
                // are read as Windows-1252.
                if (c == '\t')
                    Text(U"\t");
                else if (static_cast<unsigned char>(c) >= 0x20)
                    Char(FromCp1252(static_cast<unsigned char>(c)));
            }
        }
        return true; // missing closing braces are accepted
    }

    GroupState& State() { return stack_.back(); }

    // A control word is a run of letters, an optional signed number and at most one blank as its
    // delimiter; anything else after the backslash is a control symbol.
    void ControlWord() {
        if (pos_ >= s_.size())
            return;
        const char c = s_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() && IsLetter(s_[pos_]))
            ++pos_;
        // Only the first 32 letters are kept, so an over-long word matches none of the words Apply
        // knows.
        const std::string_view word = s_.substr(start, std::min<std::size_t>(pos_ - start, 32));
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A '-' counts only when a digit follows it, so in "\f-" the \f has no parameter and the
        // '-' is read as text.
        if (pos_ < s_.size() && s_[pos_] == '-' && pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < s_.size() && IsDigit(s_[pos_])) {
            hasParam = true;
            // Once param reaches 1000000000, further digits are consumed but not added, so a long
            // digit string cannot overflow the long long.
            if (param < 1000000000)
                param = param * 10 + (s_[pos_] - '0');
            ++pos_;
        }
        // Only one blank is the delimiter; a second one is text, as in "\dn0  ok", which reads "
        // ok".
        if (pos_ < s_.size() && s_[pos_] == ' ')
            ++pos_;
        if (stack_.empty())
            return;
        const int value = static_cast<int>(negative ? -param : param);
        Apply(word, hasParam, value);
    }

    void ControlSymbol(char c) {
        if (stack_.empty())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Char(static_cast<unsigned char>(c));
            break;
        case '~':
            Char(0x00A0);
            break;
        case '_':
            Char(U'-');
            break;
        // \* makes the rest of the group skipped whatever word follows it, except that a \fonttbl
        // or \colortbl after it sets its own destination instead.
        case '*':
            State().dest = Dest::Skip;
            break;
        case '\'': {
            // \'hh needs two hex digits; when an escape is broken, pos_ does not move, so the
            // characters after the quote are read as ordinary text.
            int hi = pos_ < s_.size() ? HexValue(s_[pos_]) : -1;
            int lo = pos_ + 1 < s_.size() ? HexValue(s_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0)
                break; // a broken escape is dropped
            pos_ += 2;
            Char(FromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
            break;
        }
        case '\r':
        case '\n':
            // A backslash before a raw line break ends a paragraph like \par, but only in text.
            if (State().dest == Dest::Text)
                EndParagraph();
            break;
        default:
            break; // \- optional hyphen and unknown symbols
        }
    }

    // Destination words are tested first, so they take effect even inside a skipped group; after
    // them, a skipped group ignores every word.
    void Apply(std::string_view word, bool hasParam, int value) {
        GroupState& st = State();
        if (word == "fonttbl") {
            st.dest = Dest::FontTable;
            return;
        }
        if (word == "colortbl") {
            st.dest = Dest::ColourTable;
            return;
        }
        if (IsSkippedDestination(word)) {
            st.dest = Dest::Skip;
            return;
        }
        if (st.dest == Dest::Skip)
            return;
        // \uN in every destination: font names may hold any character.
        if (word == "u") {
            if (hasParam)
                Unicode(value);
            return;
        }
        if (word == "uc") {
            st.unicodeSkip = std::clamp(value, 0, 10);
            return;
        }
        if (st.dest == Dest::FontTable) {
            if (word == "f") {
                // Each \f in the table opens a new entry, whose name is the text up to the next
                // ';' (EndFont) or the end of its group (EndGroup).
                fontNumber_ = hasParam ? value : 0;
                fontName_.clear();
                fontCharset_ = 0;
                fontOpen_ = true;
            } else if (word == "fcharset") {
                fontCharset_ = value;
            }
            return;
        }
        if (st.dest == Dest::ColourTable) {
            // Colour components are clamped to 0..255; Emit stores the entry when it reaches the
            // ';'.
            const int v = std::clamp(value, 0, 255);
            if (word == "red")
                red_ = v;
            else if (word == "green")
                green_ = v;
            else if (word == "blue")
                blue_ = v;
            else
                return;
            colourSet_ = true;
            return;
        }
        // \deffN gives the face of runs with no \f (kNoFontIndex); Finish resolves it.
        if (word == "deff") {
            defaultFont_ = value;
            return;
        }
        RtfRun& f = st.format;
        // A flag word with no parameter, or with a non-zero one, switches the flag on: \b and \b1
        // set bold, \b0 clears it.
        const bool on = !hasParam || value != 0;
        // \line is handled exactly like \par and starts a new paragraph.
        if (word == "par" || word == "line") {
            EndParagraph();
        } else if (word == "pard") {
            // \pard resets only the alignment; the character format stays as it is.
            st.align = 0;
        } else if (word == "ql" || word == "qj") {
            st.align = 0;
        } else if (word == "qc") {
            st.align = 1;
        } else if (word == "qr") {
            st.align = 2;
        } else if (word == "plain") {
            // Back to the default run: no \f (kNoFontIndex), 24 half-points, every flag off,
            // colour 0.
            const RtfRun fresh;
            f = fresh;
        } else if (word == "f") {
            f.fontIndex = hasParam ? value : 0;
        } else if (word == "fs") {
            // \fs without a number goes back to 24 half-points.
            f.halfPoints = hasParam ? std::clamp(value, 1, kMaxHalfPoints) : 24;
        } else if (word == "b") {
            f.bold = on;
        } else if (word == "i") {
            f.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
                   word == "uldash" || word == "ulth" || word == "ulwave") {
            f.underline = on;
        } else if (word == "ulnone") {
            f.underline = false;
        } else if (word == "cf") {
            // Index 0 is the table's auto entry, and negative or out-of-range indices also give 0;
            // with a table of ";\red..;\red..;", \cf2 takes the second colour written.
            f.colour = value > 0 && static_cast<std::size_t>(value) < colours_.size()
                           ? colours_[static_cast<std::size_t>(value)]
                           : 0;
        } else if (word == "up") {
            f.up = on;
        } else if (word == "dn") {
            f.down = on;
        } else if (word == "super") {
            f.up = true;
            f.down = false;
        } else if (word == "sub") {
            f.down = true;
            f.up = false;
        } else if (word == "nosupersub") {
            f.up = f.down = false;
        } else if (word == "tab") {
            Text(U"\t");
        } else if (word == "emdash") {
            Char(0x2014);
        } else if (word == "endash") {
            Char(0x2013);
        } else if (word == "bullet") {
            Char(0x2022);
        } else if (word == "lquote") {
            Char(0x2018);
        } else if (word == "rquote") {
            Char(0x2019);
        } else if (word == "ldblquote") {
            Char(0x201C);
        } else if (word == "rdblquote") {
            Char(0x201D);
        }
    }

    void Unicode(int value) {
        char32_t unit = static_cast<char32_t>(value < 0 ? value + 65536 : value) & 0xFFFF;
        const int fallback = State().unicodeSkip;
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            const char32_t high = highSurrogate_;
            highSurrogate_ = 0;
            Emit(high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD);
        } else {
            Emit(unit);
        }
        skip_ = fallback;
    }

    // A character of the input: dropped while \uN fallbacks are skipped.
    void Char(char32_t cp) {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        Emit(cp);
    }

    void Emit(char32_t cp) {
        // A pending high surrogate without its low half is written as U+FFFD ahead of this
        // character.
        if (highSurrogate_ != 0) { // a high surrogate without its low half
            highSurrogate_ = 0;
            Emit(0xFFFD);
        }
        GroupState& st = State();
        switch (st.dest) {
        case Dest::Text: {
            if ((cp < 0x20 && cp != U'\t') || cp == 0x7F)
                break; // control characters are not text
            std::string utf8;
            AppendUtf8(utf8, cp);
            AddText(utf8);
            break;
        }
        case Dest::FontTable:
            // In the font table a ';' ends the face name; tabs and control characters are not kept
            // in it.
            if (cp == U';')
                EndFont();
            else if (cp >= 0x20 && cp != 0x7F) // no tabs or controls in a face name
                AppendUtf8(fontName_, cp);
            break;
        case Dest::ColourTable:
            if (cp == U';') {
                // An entry with no \red, \green or \blue, such as the leading ';', stores 0, the
                // auto colour; the others are packed as 0x00BBGGRR.
                colours_.push_back(colourSet_ ? (red_ | (green_ << 8) | (blue_ << 16)) : 0);
                red_ = green_ = blue_ = 0;
                colourSet_ = false;
            }
            break;
        case Dest::Skip:
            break;
        }
    }

    void Text(std::u32string_view text) {
        for (char32_t c : text)
            Char(c);
    }

    // The alignment is taken when the paragraph's first text arrives, so a \qc anywhere before its
    // first character applies to the whole paragraph.
    void AddText(const std::string& utf8) {
        GroupState& st = State();
        if (paragraph_.runs.empty())
            paragraph_.align = st.align;
        if (!paragraph_.runs.empty()) {
            RtfRun& last = paragraph_.runs.back();
            // Faces are not resolved yet and are all empty here, so the font number is compared as
            // well; two numbers naming one face give two runs, which have the same face after
            // Finish.
            if (SameFormat(last, st.format) && last.fontIndex == st.format.fontIndex) {
                last.text += utf8;
                return;
            }
        }
        RtfRun run = st.format;
        run.text = utf8;
        paragraph_.runs.push_back(std::move(run));
    }

    void EndParagraph() {
        if (paragraph_.runs.empty())
            paragraph_.align = State().align;
        // The mark keeps the format in effect at the mark, which gives an empty paragraph its font
        // and size.
        paragraph_.mark = State().format;
        paragraphs_.push_back(std::move(paragraph_));
        paragraph_ = RtfParagraph{};
        // Tells Finish that the text had a mark, so the text after the last mark is a paragraph
        // even when it is empty.
        marks_ = true;
    }

    void EndFont() {
        if (fontOpen_) {
            // Blanks and tabs around the name are trimmed; a name of nothing but blanks becomes
            // empty, which Finish resolves to kFallbackFace.
            const auto first = fontName_.find_first_not_of(" \t");
            const auto last = fontName_.find_last_not_of(" \t");
            std::string name = first == std::string::npos
                                   ? std::string()
                                   : fontName_.substr(first, last - first + 1);
            fonts_.push_back(RtfFont{fontNumber_, std::move(name), fontCharset_});
        }
        fontOpen_ = false;
        fontName_.clear();
    }

    void EndGroup() {
        // A font entry closed without its ';' still names its font.
        if (State().dest == Dest::FontTable && fontOpen_ && !fontName_.empty())
            EndFont();
    }

    void Finish(RtfDocument& out) {
        // Example: "{\rtf1 a\par}" gives two paragraphs, 'a' and an empty one, while "{\rtf1}"
        // gives none.
        if (!paragraph_.runs.empty() || marks_) {
            if (paragraph_.runs.empty())
                paragraph_.align = stack_.empty() ? lastAlign_ : State().align;
            paragraph_.mark = stack_.empty() ? lastFormat_ : State().format;
            paragraphs_.push_back(std::move(paragraph_));
        }
        std::map<int, const RtfFont*> byNumber;
        for (const RtfFont& f : fonts_)
            byNumber.emplace(f.number, &f); // the first entry of a number wins
        auto faceOf = [&](int index) -> std::string {
            if (index == kNoFontIndex)
                index = defaultFont_;
            auto it = byNumber.find(index);
            if (it == byNumber.end() || it->second->name.empty())
                return kFallbackFace;
            return it->second->name;
        };
        for (RtfParagraph& p : paragraphs_) {
            for (RtfRun& r : p.runs)
                r.face = faceOf(r.fontIndex);
            p.mark.face = faceOf(p.mark.fontIndex);
            p.mark.text.clear();
        }
        out.paragraphs = std::move(paragraphs_);
        out.fonts = std::move(fonts_);
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    std::vector<RtfParagraph> paragraphs_;
    RtfParagraph paragraph_;
    bool marks_ = false;
    int lastAlign_ = 0;
    RtfRun lastFormat_;
    int skip_ = 0;
    char32_t highSurrogate_ = 0;
    std::vector<RtfFont> fonts_;
    int defaultFont_ = kNoFontIndex;
    bool fontOpen_ = false;
    int fontNumber_ = 0;
    int fontCharset_ = 0;
    std::string fontName_;
    std::vector<uint32_t> colours_;
    bool colourSet_ = false;
    int red_ = 0, green_ = 0, blue_ = 0;
};

// Writes text with RTF escapes: \ { } escaped, tabs as \tab, Windows-1252
// characters as \'hh, others as \uN with '?' for readers without Unicode.
void WriteText(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = NextUtf8(text, i);
        if (cp == U'\\' || cp == U'{' || cp == U'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp == U'\t') {
            // The blank ends the word, so a letter that follows is not read as part of \tab.
            out += "\\tab ";
        } else if (cp >= 0x20 && cp < 0x7F) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x20 || cp == 0x7F) {
            continue; // other control characters have no place in the text
        } else if (const int byte = ToCp1252(cp); byte >= 0) {
            static const char* const kHex = "0123456789abcdef";
            out += "\\'";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        } else {
            auto unit = [&out](unsigned u) {
                const int v = u > 32767 ? static_cast<int>(u) - 65536 : static_cast<int>(u);
                out += "\\u" + std::to_string(v) + "?";
            };
            // Code points above U+FFFF are split into a surrogate pair, which Reader::Unicode
            // joins again.
            if (cp > 0xFFFF) {
                const char32_t v = cp - 0x10000;
                unit(0xD800 + (v >> 10));
                unit(0xDC00 + (v & 0x3FF));
            } else {
                unit(cp);
            }
        }
    }
}

} // namespace

// fontIndex is not compared, so runs whose different font numbers resolve to one face count as one
// format.
bool SameFormat(const RtfRun& a, const RtfRun& b) {
    return a.face == b.face && a.halfPoints == b.halfPoints && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.colour == b.colour &&
           a.up == b.up && a.down == b.down;
}

bool SameRun(const RtfRun& a, const RtfRun& b) {
    return a.text == b.text && SameFormat(a, b);
}

// Parses into a local document, so out is left as it was when the read fails.
bool ReadRtf(std::string_view rtf, RtfDocument& out, std::string* error) {
    Reader reader(rtf);
    RtfDocument doc;
    if (!reader.Run(doc, error))
        return false;
    out = std::move(doc);
    return true;
}

std::string WriteRtf(const RtfDocument& doc) {
    // Font and colour tables in order of first use.
    std::vector<std::string> faces;
    std::vector<uint32_t> colours;
    // An empty face is written as kFallbackFace, the face the reader gives to runs with no usable
    // font.
    auto faceOf = [](const RtfRun& r) {
        return r.face.empty() ? std::string(kFallbackFace) : r.face;
    };
    auto note = [&](const RtfRun& r) {
        const std::string face = faceOf(r);
        if (std::find(faces.begin(), faces.end(), face) == faces.end())
            faces.push_back(face);
        if (r.colour != 0 && std::find(colours.begin(), colours.end(), r.colour) == colours.end())
            colours.push_back(r.colour);
    };
    for (const RtfParagraph& p : doc.paragraphs) {
        for (const RtfRun& r : p.runs)
            note(r);
        // An empty paragraph's mark adds its face and colour to the tables, because its format is
        // written.
        if (p.runs.empty())
            note(p.mark);
    }
    // The font table always has at least one entry, so \deff0 names a font.
    if (faces.empty())
        faces.push_back(kFallbackFace);

    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < faces.size(); ++i) {
        out += "{\\f" + std::to_string(i);
        // The Symbol face carries its own character set; readers that honour
        // \fcharset then keep its letters as they are.
        if (faces[i] == "Symbol")
            out += "\\fcharset2";
        out += " ";
        WriteText(out, faces[i]);
        out += ";}";
    }
    out += "}";
    if (!colours.empty()) {
        out += "{\\colortbl ;";
        for (uint32_t c : colours)
            out += "\\red" + std::to_string(c & 0xFF) + "\\green" +
                   std::to_string((c >> 8) & 0xFF) + "\\blue" + std::to_string((c >> 16) & 0xFF) +
                   ";";
        out += "}";
    }
    out += "\\pard";

    // The format last written; the font and size are written before the
    // first run whatever they are, since a reader's defaults may differ.
    RtfRun cur;
    // cur starts as a default RtfRun, so flags that are off in the first run need no words; known
    // false forces \f and \fs before the first run.
    bool known = false;
    int align = 0;
    // A control word at the end of the output needs a blank before text.
    bool needBlank = true;
    // Returns the control words that turn cur into r, and makes r the current format. Example: a
    // first run in Arial, 28 half-points, bold, with Arial first in the table, gives \f0\fs28\b.
    auto format = [&](const RtfRun& r) {
        std::string words;
        const std::string face = faceOf(r);
        const int fontNumber =
            static_cast<int>(std::find(faces.begin(), faces.end(), face) - faces.begin());
        if (!known || faceOf(cur) != face)
            words += "\\f" + std::to_string(fontNumber);
        if (!known || cur.halfPoints != r.halfPoints)
            words += "\\fs" + std::to_string(r.halfPoints);
        if (cur.bold != r.bold)
            words += r.bold ? "\\b" : "\\b0";
        if (cur.italic != r.italic)
            words += r.italic ? "\\i" : "\\i0";
        if (cur.underline != r.underline)
            words += r.underline ? "\\ul" : "\\ulnone";
        if (cur.colour != r.colour) {
            const auto it = std::find(colours.begin(), colours.end(), r.colour);
            // \cf numbers count from 1 in the written table, after its leading empty entry; colour
            // 0 goes back to \cf0.
            words += "\\cf" + std::to_string(r.colour == 0 ? 0 : (it - colours.begin()) + 1);
        }
        if (cur.up != r.up)
            words += r.up ? "\\up6" : "\\up0";
        if (cur.down != r.down)
            words += r.down ? "\\dn6" : "\\dn0";
        cur = r;
        cur.face = face;
        known = true;
        // Any word written means the next text needs a blank as its delimiter.
        if (!words.empty())
            needBlank = true;
        return words;
    };
    for (std::size_t n = 0; n < doc.paragraphs.size(); ++n) {
        const RtfParagraph& p = doc.paragraphs[n];
        // Alignment is clamped to 0..2; align starts at 0, matching the bare \pard written after
        // the tables.
        const int a = std::clamp(p.align, 0, 2);
        if (a != align) {
            out += a == 0 ? "\\pard" : a == 1 ? "\\pard\\qc" : "\\pard\\qr";
            align = a;
            needBlank = true;
        }
        for (const RtfRun& r : p.runs) {
            // Empty runs write nothing, not even their format.
            if (r.text.empty())
                continue;
            out += format(r);
            if (needBlank)
                out += " ";
            needBlank = false;
            WriteText(out, r.text);
        }
        if (p.runs.empty())
            out += format(p.mark);
        // \par goes only between paragraphs, never after the last one; the newline is not text to
        // the reader and already ends the word, so no blank is needed before the next text.
        if (n + 1 < doc.paragraphs.size()) {
            out += "\\par\n";
            needBlank = false;
        }
    }
    out += "}";
    return out;
}

} // namespace richlabel
