#pragma once
// Display objects made from data files, as the Add commands of the viewer
// make them. Each returns null (after telling the user why, where the
// object's own library does) when the file cannot be used.
#include <memory>
#include <string>

#include "plotkit/display_structure.h"

namespace lumeno {

// Whether this build can make objects of the list from files or anew.
bool FactoryAvailable(int list);

// List 8: high-resolution pole figure; magnetic maps clear the index text.
std::unique_ptr<CDisplayStructure> MakePoleFigureObject(const std::string& name, bool magnetic);
// List 9.
std::unique_ptr<CDisplayStructure> MakeInversePoleFigureObject(const std::string& name);
// List 4: the GBCD chart with the crystal description read from the file.
std::unique_ptr<CDisplayStructure> MakeGBCDObject(const std::string& name);
// List 7; section 0 Phi, 1 phi1, 2 phi2.
std::unique_ptr<CDisplayStructure> MakeODFObject(const std::string& name, int section);
// List 10: a chart of the given kind with one data set read from the file.
std::unique_ptr<CDisplayStructure> MakeLineObject(const std::string& name, int chartKind,
                                                  double constant1, double constant2);
// List 0: an empty text object.
std::unique_ptr<CDisplayStructure> MakeTextObject();

} // namespace lumeno
