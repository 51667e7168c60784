#pragma once
// The page and the selection on other devices: printer and PDF, image files
// of the selected objects, the whole page as PDF/SVG/PNG, and the system
// clipboard.
#include <QImage>
#include <QString>

#include "document.h"

class QMimeData;
class QPrinter;

namespace lumeno {

// Prints the page on one sheet at the largest whole scale that fits the
// printable area (PrintScale). The printer's orientation follows the page.
bool PrintPage(Document& doc, QPrinter& printer);
// Print to a PDF file at the printer's resolution (A4 or Letter).
bool PrintPageToPdf(Document& doc, const QString& path, int dpi = 600);

// The selected objects drawn alone at a resolution, in colour or black and
// white; the picture's width and height are multiples of 4 pixels. Null
// image when nothing is selected.
QImage RenderSelection(Document& doc, int dpi, bool blackWhite);

// Writes the selected objects to an image file by its extension: BMP and
// JPEG through the image export, PNG, and SVG as vector drawing. 1 on
// success; 0 with *error.
int ExportSelection(Document& doc, const QString& path, int dpi, bool blackWhite, QString* error);

// The whole page: PDF or SVG as vector drawing, PNG at dpi.
bool ExportPage(Document& doc, const QString& path, int dpi, QString* error);

// The selection as PNG and SVG for other programs.
QMimeData* SelectionMimeData(Document& doc);

} // namespace lumeno
