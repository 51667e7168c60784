#pragma once
// Qt Widgets dialogs of the high-resolution display objects and the scatter
// and line chart. Each edits its object in place, lets Preview redraw the
// page, and returns 1 for OK (changes kept) or 0 (everything restored).
//
// The objects reach them through plotkit's format dialog registry: a GUI
// program calls InstallHiresplotDialogs() once at start-up, after
// plotkit::InstallFormatDialogs(), and OnFormat opens them.
#include "hiresplot/hiresplot.h"

namespace hiresplot {

// Registers the dialogs under display types 7, 8, 9 and 5 (type 5 opens the
// chart's dialog for a CHSLDisplay and the intensity-line chart's for a
// CScanLine).
void InstallHiresplotDialogs();

// The pages a dialog can show; the format dialog of OnFormat shows all of
// its object's pages as tabs, the viewer windows' menu one at a time.
enum class HiresPage {
    Plot,          // "Plot Options"
    Legend,        // "Legend Options"
    ContourLevels, // "Contour Level Options"
    ContourMap,    // "Contour Map Options" (ODF sections only)
    Info,          // "File Information", "ODF Information", "Iverse PF Information"
};

int HPFFormatDialog(CHPFDisplay& pf);
int HODFFormatDialog(CHODFDisplay& odf);
int HIPFFormatDialog(CHIPFDisplay& ipf);
// "Graph Options", "Legend Options" and "Dataset Options" as tabs.
int ChartFormatDialog(CHSLDisplay& chart);

// One page as a dialog of its own, titled as the page.
int HPFPageDialog(CHPFDisplay& pf, HiresPage page);
int HODFPageDialog(CHODFDisplay& odf, HiresPage page);
int HIPFPageDialog(CHIPFDisplay& ipf, HiresPage page);

} // namespace hiresplot

using hiresplot::InstallHiresplotDialogs;
