/*
 * Shows one document's page inside a scroll area, in page pixels: the page size times the
 * document's integer scale, plus margins. UpdateLayout sets the margins and scroll ranges, and
 * paintEvent shifts the painter by the scroll offset so DrawPage and the drag outline can draw in
 * page pixels. Every mouse and context-menu position goes through ToPage into the same space the
 * document draws and hit-tests in. A left press on a selected object starts a drag that moves only
 * a dotted rectangle; the release converts the distance to page units and moves the selection
 * once.
 */
#include "page_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "commands.h"
#include "platform_qt/qt_dc.h"

namespace lumeno {

// Mouse tracking makes mouseMoveEvent fire with no button held, which is what lets the value
// readout follow the cursor; the final UpdateLayout gives the scroll bars their first ranges.
PageView::PageView(Document* doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc) {
    setObjectName("pageView");
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    UpdateLayout();
}

QPoint PageView::Offset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

CPoint PageView::ToPage(QPoint p) const {
    const QPoint q = p + Offset();
    return {q.x(), q.y()};
}

// Centres the page when the viewport is larger, otherwise keeps a 10-pixel margin and lets the
// scroll bars cover the overflow. Example: a page 600 wide at scale 2 is 1200 pixels; in a
// 1000-pixel viewport marginX_ is max(10, -100) = 10 and the range is 0..220 (1220 - 1000); in a
// 1500-pixel viewport marginX_ is 150 and the range is 0.
void PageView::UpdateLayout() {
    const int pw = doc_->pageWidth * doc_->scale;
    const int ph = doc_->pageHeight * doc_->scale;
    const QSize client = viewport()->size();
    marginX_ = std::max(10, (client.width() - pw) / 2);
    marginY_ = std::max(10, (client.height() - ph) / 2);
    const int totalW = pw + 20;
    const int totalH = ph + 20;
    horizontalScrollBar()->setRange(0, std::max(0, totalW - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, totalH - client.height()));
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setPageStep(client.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    viewport()->update();
}

void PageView::ZoomIn() {
    if (doc_->scale < kMaxScale) {
        ++doc_->scale;
        UpdateLayout();
    }
}

void PageView::ZoomOut() {
    if (doc_->scale > kMinScale) {
        --doc_->scale;
        UpdateLayout();
    }
}

void PageView::SetToolReadout(bool on) {
    toolReadout_ = on;
    viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Grey is filled up to the larger of the page plus both margins and the scrolled viewport edge,
// because the viewport is marked opaque and nothing else clears it. The objects are drawn at the
// same corner and scale as the white page.
void PageView::DrawPage(QPainter& painter) {
    const int pw = doc_->pageWidth * doc_->scale;
    const int ph = doc_->pageHeight * doc_->scale;
    const QColor grey(0x80, 0x80, 0x80);
    const int fullW = std::max(pw + 2 * marginX_, viewport()->width() + Offset().x());
    const int fullH = std::max(ph + 2 * marginY_, viewport()->height() + Offset().y());
    painter.fillRect(QRect(0, 0, fullW, fullH), grey);
    painter.fillRect(QRect(marginX_, marginY_, pw, ph), Qt::white);
    CQtDC dc(&painter);
    doc_->Draw(&dc, CPoint(marginX_, marginY_), doc_->scale);
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.translate(-Offset());
    DrawPage(painter);
    if (dragging_) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(dragRect_.adjusted(0, 0, -1, -1));
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateLayout();
}

// Only a press on an already selected object starts a drag; grabOffset_ keeps the cursor's place
// inside the selection's bounds so the outline does not jump. Other presses do nothing here, and
// selecting happens on release.
void PageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const CPoint p = ToPage(event->position().toPoint());
    for (ObjectRef r : doc_->SelectedObjects()) {
        int distance = 0;
        if (doc_->At(r)->IsIn(p, &distance)) {
            const RECT u = doc_->SelectionRect();
            dragging_ = true;
            dragStart_ = p;
            dragRect_ = QRect(QPoint(u.left, u.top), QPoint(u.right - 1, u.bottom - 1));
            grabOffset_ = QPoint(p.x - u.left, p.y - u.top);
            viewport()->setCursor(Qt::SizeAllCursor);
            viewport()->update();
            return;
        }
    }
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
    const CPoint p = ToPage(event->position().toPoint());
    if (dragging_) {
        dragRect_.moveTopLeft(QPoint(p.x, p.y) - grabOffset_);
        viewport()->update();
        return;
    }
    // Lists are searched in order, and the first object whose ReadValuePos returns non-zero fills
    // the position and value texts; when none does, both are emptied so the readout clears.
    std::string texts[2];
    bool found = false;
    for (int l = 0; l < kListCount && !found; ++l)
        for (int i = 0; i < doc_->Count(l) && !found; ++i)
            found = doc_->At(l, i)->ReadValuePos(p, texts) != 0;
    if (!found)
        texts[0].clear(), texts[1].clear();
    emit readout(QString::fromStdString(texts[0]), QString::fromStdString(texts[1]));
}

// The drag distance in pixels is divided by the scale and rounded to page units, with max(1, …)
// keeping the divisor non-zero. Example: at scale 3 a drag of 8 pixels gives lround(2.67) = 3
// units, while a 1-pixel drag gives 0 and falls through to act as a click. Without Shift or
// Control, a click clears the selection before SelectAt.
void PageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const CPoint p = ToPage(event->position().toPoint());
    if (dragging_) {
        dragging_ = false;
        viewport()->setCursor(toolReadout_ ? Qt::CrossCursor : Qt::ArrowCursor);
        const int scale = std::max(1, doc_->scale);
        const int dx = static_cast<int>(std::lround(double(p.x - dragStart_.x) / scale));
        const int dy = static_cast<int>(std::lround(double(p.y - dragStart_.y) / scale));
        if (dx != 0 || dy != 0) {
            doc_->MoveSelected(dx, dy);
            viewport()->update();
            return;
        }
    }
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        doc_->DeselectAll();
    doc_->SelectAt(p);
    viewport()->update();
}

void PageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (doc_->Selected() != nullptr && doc_->selType <= kListLegend)
        emit formatRequested(-1);
}

void PageView::keyPressEvent(QKeyEvent* event) {
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Shift moves in steps of ten units.
    if (event->modifiers() & Qt::ShiftModifier)
        dx *= 10, dy *= 10;
    if (doc_->MoveSelected(dx, dy))
        viewport()->update();
}

// A right click always replaces the selection with the object under the cursor. Text and GBCD
// objects open their format dialog at once. For other lists each action stores its entry index,
// which is emitted as the page; no menu appears when the list has no entries.
void PageView::contextMenuEvent(QContextMenuEvent* event) {
    const CPoint p = ToPage(event->pos());
    doc_->DeselectAll();
    doc_->SelectAt(p);
    viewport()->update();
    const int list = doc_->Selected() != nullptr ? doc_->selType : kNoSelection;
    if (list == kListText || list == kListGBCD) {
        emit formatRequested(-1);
        return;
    }
    const auto& entries = ContextMenuEntries(list);
    if (entries.empty())
        return;
    QMenu menu(ContextMenuTitle(list), this);
    menu.setObjectName("contextMenu292");
    for (size_t k = 0; k < entries.size(); ++k) {
        QAction* a = menu.addAction(entries[k].text);
        a->setData(static_cast<int>(k));
        a->setObjectName(QString("cmd_%1").arg(entries[k].id));
    }
    if (QAction* chosen = menu.exec(event->globalPos()))
        emit formatRequested(chosen->data().toInt());
}

} // namespace lumeno
