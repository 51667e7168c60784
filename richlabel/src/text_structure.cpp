#include "richlabel/text_structure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plotkit/display_common.h"
#include "plotkit/format_dialog_registry.h"
#include "richlabel/rtf.h"

namespace richlabel {

bool StoreRtf(TextInfo& info, std::string_view rtf) {
    if (rtf.size() > kMaxRtfBytes)
        return false;
    std::memset(info.rtf, 0, sizeof(info.rtf));
    std::memcpy(info.rtf, rtf.data(), rtf.size());
    return true;
}

std::string RtfOf(const TextInfo& info) {
    return std::string(info.rtf, strnlen(info.rtf, sizeof(info.rtf)));
}

void CheckRecord(TextInfo& info) {
    info.rtf[kMaxRtfBytes] = '\0';
    if (!std::isfinite(info.lineWidth) || info.lineWidth < 0.0 || info.lineWidth > 100.0)
        info.lineWidth = 0.3;
    constexpr int32_t kFar = 100000;
    if (info.x < -kFar || info.x > kFar)
        info.x = 0;
    if (info.y < -kFar || info.y > kFar)
        info.y = 0;
}

} // namespace richlabel

namespace {

// Font height per point and pixel of scale: 200 drawing units over the 792
// points of 11 inches.
constexpr double kPointsToUnits = 0.25252525252525254;
// Margin around the text: 1.5 mm in drawing units (1.5 * 200 / 279.4).
constexpr double kMarginUnits = 1.0737294201861132;
// Millimetres to drawing units for the border pen (200 / 279.4).
constexpr double kMmToUnits = 0.7158196134574089;
// Lowered (and raised) runs move by this part of their font height.
constexpr double kShift = 0.3;

int Round(double v) {
    return static_cast<int>(v + 0.5);
}

// A tab is drawn as four blanks: the device context draws no tab stops.
std::string Shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "    ";
        else
            out.push_back(c);
    }
    return out;
}

void MakeFont(CFont& font, const CharFormat& f, int height, const std::string& face) {
    font.CreateFont(height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic != 0, f.underline != 0,
                    false, DEFAULT_CHARSET, face.c_str());
}

} // namespace

CTextStructure::CTextStructure() {
    pParse();
}

CTextStructure::~CTextStructure() = default;

int CTextStructure::OnFormat() {
    return plotkit::OpenFormatDialog(*this);
}

void CTextStructure::SetStartPos(CPoint pos) {
    info_.x = pos.x;
    info_.y = pos.y;
}

int CTextStructure::IsIn(CPoint pixel, int* distance) {
    return plotkit::HitTestRect(rect_, pixel, distance);
}

void CTextStructure::SetInfo(const TextInfo& info) {
    info_ = info;
    richlabel::CheckRecord(info_);
    pParse();
}

std::string CTextStructure::FaceOf(int fontIndex) const {
    for (std::size_t i = 0; i < fontNumbers_.size(); ++i)
        if (fontNumbers_[i] == fontIndex)
            return fontNames_[i].empty() ? richlabel::kFallbackFace : fontNames_[i];
    return richlabel::kFallbackFace;
}

int CTextStructure::FontHeight(const CharFormat& format, int scale) {
    int h = Round((format.size * 0.5 + 4.0) * scale * kPointsToUnits);
    if (format.up && format.down)
        h /= 2;
    return h;
}

void CTextStructure::pSetDefaultCharFormat(CharFormat& format) const {
    format.bold = format.italic = format.underline = format.up = format.down = 0;
    format.fontIndex = 2;
    format.size = 24;
}

// Runs and font names from the record's RTF. Text that does not read as RTF
// gives no runs (the object then draws as an empty frame). A run without a
// font number takes the default index 2; an empty paragraph between others
// keeps one run without text so that its line has the height of its font.
void CTextStructure::pParse() {
    fontNames_.clear();
    fontNumbers_.clear();
    runs_.clear();
    lineCount_ = 0;
    richlabel::RtfDocument doc;
    if (!richlabel::ReadRtf(richlabel::RtfOf(info_), doc))
        return;
    for (const richlabel::RtfFont& f : doc.fonts) {
        fontNames_.push_back(f.name);
        fontNumbers_.push_back(f.number);
    }
    // Trailing empty paragraphs (the mark a rich edit control writes at the
    // end) add no lines.
    std::size_t used = doc.paragraphs.size();
    while (used > 0 && doc.paragraphs[used - 1].runs.empty())
        --used;
    auto formatOf = [this](const richlabel::RtfRun& r, int align, int line) {
        CharFormat f;
        pSetDefaultCharFormat(f);
        f.bold = r.bold;
        f.italic = r.italic;
        f.underline = r.underline;
        f.up = r.up;
        f.down = r.down;
        if (r.fontIndex != richlabel::kNoFontIndex)
            f.fontIndex = r.fontIndex;
        f.size = r.halfPoints;
        f.alignment = static_cast<uint8_t>(align);
        f.line = line;
        return f;
    };
    for (std::size_t p = 0; p < used && static_cast<int>(p) < kMaxLines; ++p) {
        const richlabel::RtfParagraph& para = doc.paragraphs[p];
        const int line = static_cast<int>(p);
        if (para.runs.empty())
            runs_.push_back(TextRun{"", formatOf(para.mark, para.align, line), 0});
        for (const richlabel::RtfRun& r : para.runs)
            runs_.push_back(TextRun{Shown(r.text), formatOf(r, para.align, line), r.colour});
        lineCount_ = line + 1;
    }
}

void CTextStructure::pGetElementDimension(CDC* dc, int scale) {
    for (TextRun& run : runs_) {
        CFont font;
        MakeFont(font, run.format, FontHeight(run.format, scale), FaceOf(run.format.fontIndex));
        CFont* old = dc->SelectObject(&font);
        const CSize extent = dc->GetTextExtent(run.text);
        dc->SelectObject(old);
        run.format.width = run.text.empty() ? 0 : extent.cx;
        run.format.height = extent.cy;
    }
}

void CTextStructure::pSetElementPos(CPoint origin, int scale) {
    const int lines = std::min(lineCount_, kMaxLines);
    std::vector<int> width(static_cast<std::size_t>(lines), 0);
    std::vector<int> height(static_cast<std::size_t>(lines), 0);
    for (const TextRun& run : runs_) {
        const auto i = static_cast<std::size_t>(run.format.line);
        width[i] += run.format.width;
        height[i] = std::max(height[i], run.format.height);
    }
    int W = 0, H = 0;
    for (int i = 0; i < lines; ++i) {
        W = std::max(W, width[static_cast<std::size_t>(i)]);
        H += height[static_cast<std::size_t>(i)];
    }
    const int X = origin.x + scale * info_.x;
    const int Y = origin.y + scale * info_.y;
    const int c = Round(scale * kMarginUnits);
    rect_ = RECT{X - c, Y - c, X + c + W, Y + c + H};

    int line = -1;
    int x = X, y = Y;
    for (TextRun& run : runs_) {
        const int i = run.format.line;
        if (i != line) {
            // The line's top is the sum of the heights above it; its start
            // follows the alignment of the run that opens it.
            if (line >= 0)
                for (int k = line; k < i; ++k)
                    y += height[static_cast<std::size_t>(k)];
            line = i;
            const int wi = width[static_cast<std::size_t>(i)];
            x = run.format.alignment == 1   ? X + (W - wi) / 2
                : run.format.alignment == 2 ? X + W - wi
                                            : X;
        }
        run.format.x = x;
        run.format.y = y;
        x += run.format.width;
    }
}

void CTextStructure::pDrawBorder(CDC* dc, int scale) {
    const int width = std::max(1, Round(scale * info_.lineWidth * kMmToUnits));
    CPen pen(PS_SOLID, width, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    if (info_.transparent) {
        dc->MoveTo(rect_.left, rect_.top);
        dc->LineTo(rect_.right, rect_.top);
        dc->LineTo(rect_.right, rect_.bottom);
        dc->LineTo(rect_.left, rect_.bottom);
        dc->LineTo(rect_.left, rect_.top);
    } else {
        dc->Rectangle(rect_.left, rect_.top, rect_.right, rect_.bottom);
    }
    dc->SelectObject(old);
}

void CTextStructure::pDrawText(CDC* dc, int scale) {
    for (const TextRun& run : runs_) {
        if (run.text.empty())
            continue;
        const int h = FontHeight(run.format, scale);
        CFont font;
        MakeFont(font, run.format, h, FaceOf(run.format.fontIndex));
        CFont* old = dc->SelectObject(&font);
        dc->SetTextColor(plotkit::ChooseColor(dc, bBlackWhite, run.colour));
        // Lowered runs move down by 0.3 of their font height; raised ones move
        // up by the same amount so that superscripts show as such.
        int dy = 0;
        if (run.format.down)
            dy = static_cast<int>(kShift * h);
        else if (run.format.up)
            dy = -static_cast<int>(kShift * h);
        dc->TextOut(run.format.x, run.format.y + dy, run.text);
        dc->SelectObject(old);
    }
}

void CTextStructure::pDrawFlag(CDC* dc) {
    plotkit::DrawSelectionMarks(dc, rect_);
}

void CTextStructure::Draw(CDC* dc, CPoint origin, int scale, const COLORREF colours[10]) {
    (void)colours; // the text keeps its own colours
    pGetElementDimension(dc, scale);
    pSetElementPos(origin, scale);
    if (info_.showBorder)
        pDrawBorder(dc, scale);
    const COLORREF oldBk = dc->SetBkColor(RGB(255, 255, 255));
    const int oldMode = dc->SetBkMode(info_.transparent ? TRANSPARENT : OPAQUE);
    const COLORREF oldText = dc->GetTextColor();
    pDrawText(dc, scale);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBk);
    if (info_.selected && !dc->IsPrinting())
        pDrawFlag(dc);
}
