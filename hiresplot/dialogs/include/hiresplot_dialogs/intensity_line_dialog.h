#pragma once
// "Intensity Line File Open": the source file of a chart line, what it holds
// and the line through it, asked before CHSLDisplay::AddDataset.
#include <string>

#include "hiresplot/hsl_display.h"

class QWidget;

namespace hiresplot {

struct IntensityLineChoice {
    std::string file;
    int origin = 0; // 0 "ODF Definition", 1 "PF Definition / Magnetic property", 2 "IPF Definition"
    int freeVariable = 2; // 0 "Fi", 1 "Fi1", 2 "Fi2"
    double constant1 = 0; // degrees
    double constant2 = 0;
    // The chart kind of the choice: ODF lines by their free angle; pole
    // figure and inverse pole figure lines along alpha for "Fi", along beta
    // otherwise (their one constant is constant1).
    int Kind() const;
};

// Modal; the choice is filled in (and kept as the next call's start) when
// the dialog ends with OK, which needs a file name. 1 for OK, 0 otherwise.
int IntensityLineFileDialog(QWidget* parent, IntensityLineChoice& choice);

} // namespace hiresplot
