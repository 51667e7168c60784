#pragma once
// The page of one document in a scrollable window: a white page on a grey
// surround, the objects at the document's scale, selection and moving with
// mouse and keys, the context menu of the high-resolution objects and the
// value readout under the mouse.
#include <QAbstractScrollArea>
#include <QRect>
#include <memory>

#include "document.h"

namespace lumeno {

class PageView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit PageView(Document* doc, QWidget* parent = nullptr);

    Document* GetDocument() const { return doc_; }
    // Page corner in page pixels (margins of at least 10 pixels).
    int MarginX() const { return marginX_; }
    int MarginY() const { return marginY_; }
    // Recomputes margins and scroll range (after zoom and page changes).
    void UpdateLayout();
    void ZoomIn();
    void ZoomOut();
    // Whether moving the mouse computes readouts for the tool windows
    // (the cross cursor shows while it does).
    void SetToolReadout(bool on);
    // Page pixel (scroll offset added) of a viewport point.
    CPoint ToPage(QPoint viewportPoint) const;
    // Draws the page into a painter as the screen shows it, with objects'
    // rectangles updated (used before hit tests when nothing was painted).
    void DrawPage(QPainter& painter);

  signals:
    // A format request: page -1 opens the object's dialog as it opens by
    // itself, otherwise that page of it (context menu 292).
    void formatRequested(int page);
    void readout(const QString& position, const QString& value);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QPoint Offset() const;
    Document* doc_;
    int marginX_ = 10;
    int marginY_ = 10;
    bool dragging_ = false;
    CPoint dragStart_;
    QRect dragRect_;
    QPoint grabOffset_;
    bool toolReadout_ = false;
};

} // namespace lumeno
