/*
 * Integer page scales for printing and export: the whole page must fit, and the export resolution
 * stays within 72..600.
 */
#include "print_scale.h"

#include <algorithm>

namespace lumeno {

int PrintScale(int printableWidth, int printableHeight, int pageWidth, int pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0)
        return 1;
    return std::max(1, std::min(printableWidth / pageWidth, printableHeight / pageHeight));
}

int ClampExportDpi(int dpi) {
    return std::clamp(dpi, 72, 600);
}

} // namespace lumeno
