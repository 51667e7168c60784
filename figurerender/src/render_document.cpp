// A layout document drawn as its one page, the way the viewer prints it:
// a white page of the document's size, every object at its start position,
// lists 10 down to 0 (text last, on top), the viewer's colour table, and a
// printing device context, so that selected objects show no selection
// marks. The drawing scale follows the resolution as the viewer's printing
// scale follows the printer's.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

#include "figurerender/figure_render.h"
#include "imageexport/image_export.h"
#include "layoutstore/lumeno_file.h"
#include "platform_qt/qt_dc.h"

namespace figurerender {

namespace {

// Puts text into *error when error is not null and returns 0, so each failure below is a single
// return Fail(...).
int Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return 0;
}

// The viewer's colour table (0x00BBGGRR).
const COLORREF kPageColours[10] = {0x000000, 0x808080, 0xFFFF00, 0xFF0000, 0x00FF00,
                                   0xB2B2B2, 0xCCCC33, 0x33CC33, 0x0099FF, 0x0000FF};

// Millimetres per drawing unit: 200 units across 11 inches.
constexpr double kMmPerUnit = 279.4 / 200.0;

// Paints the white background, then each list from the last index down to index 0, so a lower list
// index is drawn over a higher one; every object gets the same origin, scale and colour table.
void DrawPage(QPainter& painter, DisplayLists& lists, int width, int height, int scale) {
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    QtDCOptions dcOptions;
    dcOptions.printing = true;
    CQtDC dc(&painter, dcOptions);
    for (int kind = static_cast<int>(lists.size()) - 1; kind >= 0; --kind)
        for (auto& object : lists[static_cast<std::size_t>(kind)])
            object->Draw(&dc, {0, 0}, scale, kPageColours);
}

} // namespace

// Only the last suffix counts, in any case: "a.GRDOC" and "x.old.grdoc" match, "page.grdoc.bak"
// does not.
bool IsLayoutDocument(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).suffix().compare("grdoc", Qt::CaseInsensitive) ==
           0;
}

int RenderDocumentFile(const std::string& input, const std::string& output, const Options& options,
                       std::string* error) {
    if (output.empty())
        return Fail(error, "no output file given");
    // Lowercased so "PAGE.PNG" is accepted; the format is chosen from this suffix alone, before
    // the input is opened.
    const QString ext = QFileInfo(QString::fromStdString(output)).suffix().toLower();
    const QStringList known = {"png", "bmp", "jpg", "jpeg", "svg", "pdf"};
    if (!known.contains(ext))
        return Fail(error, "unknown output format '." + ext.toStdString() +
                               "' (use .png, .bmp, .jpg, .jpeg, .svg or .pdf)");
    if (options.dpi < 10 || options.dpi > 2400)
        return Fail(error, "dpi must be 10..2400");

    DisplayLists lists;
    int page[3] = {};
    std::string why;
    if (!OpenLumenoFile(page, lists, input.c_str(), nullptr, &why))
        return Fail(error, "cannot open the layout document " + input + ": " + why);
    // Checked after the document is read but before any output file is opened, so this failure
    // leaves no file behind.
    if (!QGuiApplication::instance())
        return Fail(error, "no Qt application object");
    // Black and white is pushed into every object before drawing, since Draw takes no such
    // argument.
    for (auto& list : lists)
        for (auto& object : list)
            object->bBlackWhite = options.blackWhite ? 1 : 0;

    const int scale = ScaleForDpi(options.dpi);
    // page[1] and page[2] are the width and height in drawing units: a 155 x 200 page at scale 5
    // gives 775 x 1000 pixels.
    const int width = page[1] * scale;
    const int height = page[2] * scale;
    // Checked before any image or file is created; a 200-unit page passes at scale 200 (40000) and
    // fails at scale 201 (40200).
    if (width > 40000 || height > 40000)
        return Fail(error, "the page is too large at this resolution");
    // The resolution the page really has at the whole-number scale.
    const double dpi = scale / kMmPerUnit * 25.4;
    const QString title = QFileInfo(QString::fromStdString(input)).fileName();

    if (ext == "pdf") {
        // QSaveFile replaces output only on commit, so a run that fails after this point leaves no
        // partial PDF.
        QSaveFile file(QString::fromStdString(output));
        if (!file.open(QIODevice::WriteOnly))
            return Fail(error, "cannot write file " + output);
        {
            // Writer and painter live in this inner scope so that painting has ended and the
            // writer has finished before commit.
            QPdfWriter pdf(&file);
            // Rounded to whole dots per inch: at scale 5 the page has 5 / 1.397 * 25.4 = 90.9 dpi,
            // written as 91, which is why the painter is rescaled below.
            pdf.setResolution(static_cast<int>(std::lround(dpi)));
            // The page size comes from the drawing units: 155 x 200 units give 216.5 x 279.4 mm.
            pdf.setPageSize(QPageSize(QSizeF(page[1] * kMmPerUnit, page[2] * kMmPerUnit),
                                      QPageSize::Millimeter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setTitle(title);
            QPainter painter(&pdf);
            // The page fills the PDF page exactly whatever the rounding of
            // its resolution.
            const double fit = painter.device()->width() / static_cast<double>(width);
            painter.scale(fit, fit);
            DrawPage(painter, lists, width, height, scale);
        }
        if (!file.commit())
            return Fail(error, "cannot write file " + output);
        return 1;
    }
    if (ext == "svg") {
        QSaveFile file(QString::fromStdString(output));
        if (!file.open(QIODevice::WriteOnly))
            return Fail(error, "cannot write file " + output);
        {
            QSvgGenerator svg;
            svg.setOutputDevice(&file);
            // Size and view box are both the pixel size, so one SVG user unit is one pixel of the
            // raster output.
            svg.setSize(QSize(width, height));
            svg.setViewBox(QRect(0, 0, width, height));
            svg.setResolution(static_cast<int>(std::lround(dpi)));
            svg.setTitle(title);
            QPainter painter(&svg);
            DrawPage(painter, lists, width, height, scale);
        }
        if (!file.commit())
            return Fail(error, "cannot write file " + output);
        return 1;
    }

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return Fail(error, "cannot render the page (too large)");
    // Dots per metre from the real dpi, not the rounded one: 90.9 dpi gives 3579.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    {
        QPainter painter(&image);
        DrawPage(painter, lists, width, height, scale);
    }
    // PNG is written here through QSaveFile; BMP and JPEG go through SaveImageFile, which gets the
    // image through a callback and the rounded dpi.
    if (ext == "png") {
        QSaveFile file(QString::fromStdString(output));
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
            return Fail(error, "cannot write file " + output);
        return 1;
    }
    if (!SaveImageFile(
            output, [&] { return image; }, static_cast<int>(std::lround(dpi)), &why))
        return Fail(error, why);
    return 1;
}

} // namespace figurerender
