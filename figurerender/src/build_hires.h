#pragma once
// Figures drawn through the high-resolution display objects at the file's
// own resolution (quelta-cli render --hires).
#include <string>

#include "dataformats/file_layouts.h"
#include "figurerender/figure_render.h"

namespace figurerender {

// Builds the figure of a pole figure, ODF or inverse pole figure file with
// CHPFDisplay, CHODFDisplay or CHIPFDisplay, each with its built-in legend
// (unless options.legend is off) and the levels of the options. 1, or 0
// with *error.
int BuildHiresFigure(const dataformats::FileLayout& layout, const std::string& input,
                     const Options& options, Figure* figure, std::string* error);

} // namespace figurerender
