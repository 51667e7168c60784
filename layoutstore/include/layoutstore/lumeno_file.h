#pragma once
// The viewer's layout document (".grdoc"): the page header and every display
// object of the page, grouped in eleven lists by kind, stored as the objects'
// format records followed by their data arrays.
//
// Kind order of the file and of the lists:
//   0 CTextStructure   1 CODFStructure   2 CPFStructure   3 CIPFStructure
//   4 CGBCDStructure   5 CScanLine       6 CLegendMap     7 CHODFDisplay
//   8 CHPFDisplay      9 CHIPFDisplay   10 CHSLDisplay
//
// The newest generation of the layout is written; all three are read.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "plotkit/display_structure.h"

using DisplayList = std::vector<std::unique_ptr<CDisplayStructure>>;
using DisplayLists = std::array<DisplayList, 11>;

// Writes the page header {scale, page width, page height} and the lists to
// fileName. The file is replaced only once it is complete: a failed save
// leaves the previous document as it was. odfBuffer: caller's scratch of at
// least 73 x 37 x 73 doubles for the 5 degree ODF objects, or nullptr.
// 1 on success; 0 with *error (when given) saying what failed. Shows nothing.
int SaveLumenoFile(const int header[3], DisplayLists& lists, const char* fileName,
                   double* odfBuffer, std::string* error = nullptr);

// Reads a document of any generation: fills header and appends the objects
// to the end of their lists. Nothing in the file is trusted: a count, size or
// value that the file cannot hold or an object cannot draw refuses the whole
// document, and a refused document leaves header and lists untouched.
// 1 on success; 0 with *error (when given) naming the problem and where.
int OpenLumenoFile(int header[3], DisplayLists& lists, const char* fileName, double* odfBuffer,
                   std::string* error = nullptr);
