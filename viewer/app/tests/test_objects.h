#pragma once
// Display objects with data for the viewer tests: one of every kind this
// build can make.
#include <memory>
#include <vector>

#include "display_lists.h"
#include "plotkit/display_structure.h"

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

} // namespace lumeno::testing
