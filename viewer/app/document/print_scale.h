#pragma once
// Scales of the page on other devices than the screen.

namespace lumeno {

// Device pixels per drawing unit that fit the whole page on a printable
// area: the floor of the smaller of the two ratios, at least 1. Rounding
// the height ratio up, as a height-only rule would, clips the width of a
// portrait page (A4 at 600 dpi: 5270 pixels against about 4760).
int PrintScale(int printableWidth, int printableHeight, int pageWidth, int pageHeight);

// Export resolution from the dialog's text: an integer clamped to 72..600.
int ClampExportDpi(int dpi);

// Pixels per drawing unit at a resolution: 200 units span 11 inches.
inline int ExportScale(int dpi) {
    return dpi * 11 / 200;
}

} // namespace lumeno
