#pragma once
// Display objects with data for the viewer tests: one of every kind this
// build can make.
#include <memory>
#include <string>
#include <vector>

#include "display_lists.h"
#include "plotkit/display_structure.h"

namespace lumeno {
class Document;
}

namespace lumeno::testing {

// A made object and the list it belongs to.
struct TestObject {
    int list;
    std::unique_ptr<CDisplayStructure> object;
};

// One object of each plotkit kind except the legend (lists 1-5), with data,
// at distinct positions.
std::vector<TestObject> MakePlotkitObjects();
std::unique_ptr<CDisplayStructure> MakeTestPoleFigure(int x, int y);

// Adds one object of every kind made from files (the Add commands) that
// this build can make, from the sample data and files written to `dir`.
// Returns how many were added.
int AddFileObjects(lumeno::Document& doc, const std::string& dir);
// A 5 degree inverse pole figure file written to `dir`.
std::string WriteTestInversePoleFigure(const std::string& dir);
inline std::string SamplePath(const char* name) {
    return std::string(QUELTA_SAMPLES_DIR) + "/" + name;
}

} // namespace lumeno::testing
