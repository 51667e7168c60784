/*
 * Renders a document's page or its selected objects to a printer, PDF, SVG, PNG, other image files
 * and clipboard data. Each output picks a scale (PrintScale or ExportScale), wraps a QPainter in a
 * CQtDC and calls Document::Draw. Selection output takes two passes: SelectionExtent draws once on
 * a throwaway painter to measure the selection, then DrawSelection draws again with the origin
 * shifted so the extent's corner lands at (0, 0). BlackWhiteScope holds the black-and-white flag
 * on every object for as long as an output is being drawn.
 */
#include "page_output.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>

#include "imageexport/image_export.h"
#include "platform_qt/qt_dc.h"
#include "print_scale.h"

namespace lumeno {

namespace {

// Sets every object's black flag for a black-and-white output and clears
// it again afterwards.
class BlackWhiteScope {
  public:
    // With `on` false the constructor still writes 0, which clears any flag left set earlier. The
    // destructor resets only when it had set the flag.
    BlackWhiteScope(Document& doc, bool on) : doc_(doc), on_(on) { Set(on ? 1 : 0); }
    ~BlackWhiteScope() {
        if (on_)
            Set(0);
    }

  private:
    void Set(int v) {
        for (const auto& list : doc_.Lists())
            for (const auto& o : list)
                o->bBlackWhite = v;
    }
    Document& doc_;
    bool on_;
};

// The union rectangle of the selected objects drawn at `scale` with the
// page corner at (0, 0), measured with the fonts of a real painter.
QRect SelectionExtent(Document& doc, int scale) {
    // A 1×1 image gives a painter with real font metrics. SelectionRect is read after Draw, so it
    // reflects sizes drawn at this same scale.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    CQtDC dc(&painter);
    doc.Draw(&dc, CPoint(0, 0), scale, true);
    const RECT u = doc.SelectionRect();
    // An empty or inverted union yields an empty QRect, and every caller then returns empty
    // output.
    if (u.right <= u.left || u.bottom <= u.top)
        return {};
    // One pixel of room for pens centred on the outermost pixel rows.
    return QRect(QPoint(u.left - 1, u.top - 1), QPoint(u.right, u.bottom));
}

void DrawSelection(Document& doc, QPainter& painter, int scale, QPoint corner) {
    CQtDC dc(&painter);
    // The negated corner becomes the origin, so the extent's top-left is drawn at pixel (0, 0).
    doc.Draw(&dc, CPoint(-corner.x(), -corner.y()), scale, true);
}

void DrawWholePage(Document& doc, QPainter& painter, int scale, bool printing, int dpi) {
    QtDCOptions options;
    options.printing = printing;
    options.logPixels = dpi;
    CQtDC dc(&painter, options);
    doc.Draw(&dc, CPoint(0, 0), scale);
}

} // namespace

bool PrintPage(Document& doc, QPrinter& printer) {
    // A square page counts as portrait.
    printer.setPageOrientation(doc.pageWidth > doc.pageHeight ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The scale fits the whole page into the printable area, measured in printer pixels.
    const int scale = PrintScale(area.width(), area.height(), doc.pageWidth, doc.pageHeight);
    DrawWholePage(doc, painter, scale, true, printer.resolution());
    painter.end();
    return true;
}

bool PrintPageToPdf(Document& doc, const QString& path, int dpi) {
    // The paper is always A4; PrintPage then sets its orientation.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return PrintPage(doc, printer);
}

QImage RenderSelection(Document& doc, int dpi, bool blackWhite) {
    BlackWhiteScope bw(doc, blackWhite);
    // The scale comes from the clamped dpi, while the dots-per-metre below uses `dpi` as given.
    const int scale = ExportScale(ClampExportDpi(dpi));
    const QRect extent = SelectionExtent(doc, scale);
    if (extent.isEmpty())
        return {};
    // Widths and heights are whole multiples of 4 pixels, rounded up so no
    // object is cut.
    const int w = (extent.width() + 3) / 4 * 4;
    // A 42 × 22 extent becomes (45/4)·4 = 44 by (25/4)·4 = 24 pixels.
    const int h = (extent.height() + 3) / 4 * 4;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // The white fill also covers the padding columns and rows added by the rounding.
    image.fill(Qt::white);
    // Converts inches to metres with rounding, e.g. 300 dpi gives 11811.02, stored as 11811.
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawSelection(doc, painter, scale, extent.topLeft());
    return image;
}

static QByteArray SelectionSvg(Document& doc, int dpi) {
    const int scale = ExportScale(ClampExportDpi(dpi));
    const QRect extent = SelectionExtent(doc, scale);
    if (extent.isEmpty())
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(extent.size());
    // The view box equals the size, so one SVG unit is one pixel at `scale`.
    svg.setViewBox(QRect(QPoint(0, 0), extent.size()));
    svg.setResolution(dpi);
    svg.setTitle("Lumeno objects");
    {
        QPainter painter(&svg);
        DrawSelection(doc, painter, scale, extent.topLeft());
    }
    return buffer.data();
}

int ExportSelection(Document& doc, const QString& path, int dpi, bool blackWhite, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::string message;
    if (suffix == "svg") {
        // The SVG path needs its own scope here; the raster path gets one inside RenderSelection.
        BlackWhiteScope bw(doc, blackWhite);
        const QByteArray data = SelectionSvg(doc, dpi);
        QFile file(path);
        // An empty selection is reported with the same "Can not write" message.
        if (data.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            if (error)
                *error = "Can not write " + path;
            return 0;
        }
        return 1;
    }
    const QImage image = RenderSelection(doc, dpi, blackWhite);
    if (image.isNull()) {
        if (error)
            *error = "Out of memory";
        return 0;
    }
    if (suffix == "png") {
        if (!image.save(path, "PNG")) {
            if (error)
                *error = "Can not write " + path;
            return 0;
        }
        return 1;
    }
    // BMP, or JPEG for a name ending in jpg/jpeg.
    if (!SaveImageFile(
            path.toStdString(), [&] { return image; }, dpi, &message)) {
        if (error)
            *error = QString::fromStdString(message);
        return 0;
    }
    return 1;
}

bool ExportPage(Document& doc, const QString& path, int dpi, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The page is 200 drawing units across 11 inches.
    const double widthInch = doc.pageWidth * 11.0 / 200.0;
    const double heightInch = doc.pageHeight * 11.0 / 200.0;
    // The scale is clamped to at least 1, so the pixel size is never zero when ExportScale returns
    // 0 or less.
    const int scale = std::max(1, ExportScale(dpi));
    const QSize pixels(doc.pageWidth * scale, doc.pageHeight * scale);
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (suffix == "pdf") {
        QPdfWriter writer(path);
        writer.setResolution(dpi);
        // The PDF page is exactly the document page, with no margins.
        writer.setPageSize(QPageSize(QSizeF(widthInch, heightInch), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail("Can not write " + path);
        DrawWholePage(doc, painter, scale, true, dpi);
        return painter.end();
    }
    if (suffix == "svg") {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(pixels);
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        svg.setResolution(dpi);
        QPainter painter;
        if (!painter.begin(&svg))
            return fail("Can not write " + path);
        // SVG gets an explicit white background; the PDF page is drawn without one.
        painter.fillRect(QRect(QPoint(0, 0), pixels), Qt::white);
        DrawWholePage(doc, painter, scale, true, dpi);
        return painter.end();
    }
    if (suffix == "png") {
        QImage image(pixels, QImage::Format_RGB32);
        if (image.isNull())
            return fail("Out of memory");
        image.fill(Qt::white);
        const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            DrawWholePage(doc, painter, scale, true, dpi);
        }
        if (!image.save(path, "PNG"))
            return fail("Can not write " + path);
        return true;
    }
    // Any other suffix fails without writing a file.
    return fail("The page is exported as PDF, SVG or PNG");
}

QMimeData* SelectionMimeData(Document& doc) {
    // The returned object is allocated with new and handed to the caller. It is still returned,
    // with no formats set, when nothing is selected.
    auto* mime = new QMimeData;
    const QImage image = RenderSelection(doc, 144, false);
    if (!image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The PNG bytes and the QImage both go in, so a reader that takes either format finds one.
        mime->setData("image/png", png);
        mime->setImageData(image);
    }
    const QByteArray svg = SelectionSvg(doc, 144);
    if (!svg.isEmpty())
        mime->setData("image/svg+xml", svg);
    return mime;
}

} // namespace lumeno
