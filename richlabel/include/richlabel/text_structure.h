#pragma once
// The formatted text display object (type code 0): a block of text kept as
// RTF in its record, parsed into runs of one character format, laid out in
// lines and drawn run by run through the device context.
//
// Units as for every display object: the origin and all rectangles are
// device pixels, the start position is in drawing units, and `scale` is
// device pixels per drawing unit. Font sizes are RTF half-points.
#include <string>
#include <vector>

#include "plotkit/display_structure.h"
#include "richlabel/text_info.h"

// Character format of one run after parsing and layout.
struct CharFormat {
    int32_t x = 0; // top-left of the run after layout, device pixels
    int32_t y = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t underline = 0;
    int32_t up = 0;
    int32_t down = 0;
    int32_t fontIndex = 2; // RTF font number; see CTextStructure::FaceOf
    int32_t size = 24;     // half-points
    uint8_t alignment = 0; // 0 left, 1 centre, 2 right
    // Line index (count of paragraph marks before the run). Counted in full,
    // not in 8 bits, so that a 256th line cannot wrap onto the first.
    int32_t line = 0;
    int32_t height = 0; // measured extent, device pixels
    int32_t width = 0;
};

struct TextRun {
    std::string text; // UTF-8; empty for the placeholder of an empty line
    CharFormat format;
    uint32_t colour = 0; // COLORREF of the run's text
};

class CTextStructure : public CDisplayStructure {
  public:
    // Lines laid out; runs on later lines are not drawn.
    static constexpr int kMaxLines = 100;

    CTextStructure();
    ~CTextStructure() override;

    int GetType() override { return kDisplayText; }
    // Opens the "Text Format" dialog (registered by richlabel_dialogs); 1 when
    // it ends with OK and the record was replaced, else 0 (record unchanged).
    int OnFormat() override;
    CPoint GetStartPos() override { return {info_.x, info_.y}; }
    void SetStartPos(CPoint pos) override;
    int GetSelection() override { return info_.selected; }
    void SetSelection(int selected) override { info_.selected = selected; }
    int IsIn(CPoint pixel, int* distance) override;
    RECT GetRect() override { return rect_; }
    void Draw(CDC* dc, CPoint origin, int scale, const COLORREF colours[10]) override;

    // Copies the record (checked with richlabel::CheckRecord) and parses it.
    void SetInfo(const TextInfo& info);
    TextInfo GetInfo() const { return info_; }

    // Parsed state, for the editor and for tests.
    const std::vector<std::string>& GetFontNames() const { return fontNames_; }
    const std::vector<TextRun>& GetRuns() const { return runs_; }
    int GetLineCount() const { return lineCount_; }
    // Face of an RTF font number: the font table's name, or "Times New Roman"
    // when the number is negative, not in the table, or names nothing.
    std::string FaceOf(int fontIndex) const;
    // Pixel height of a run's font at a scale: round((size / 2 + 4) * scale *
    // 200 / 792), halved when the run is both raised and lowered.
    static int FontHeight(const CharFormat& format, int scale);

  private:
    void pParse();
    void pSetDefaultCharFormat(CharFormat& format) const;
    void pGetElementDimension(CDC* dc, int scale);
    void pSetElementPos(CPoint origin, int scale);
    void pDrawBorder(CDC* dc, int scale);
    void pDrawText(CDC* dc, int scale);
    void pDrawFlag(CDC* dc);

    TextInfo info_;
    std::vector<std::string> fontNames_; // in table order
    std::vector<int> fontNumbers_;       // the \fN of each name
    std::vector<TextRun> runs_;
    int lineCount_ = 0;
    RECT rect_{};
};
