// Writes the seed documents of the layout document fuzz target: documents
// saved by SaveLumenoFile (small enough for the fuzzer's input limit, so
// without the 5 degree ODF) and documents of the two older generations.
//   layoutstore_make_seeds <corpus folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "doc_fixture.h"

namespace fs = std::filesystem;
using namespace doc_fixture;

namespace {

bool Save(DisplayLists& lists, const fs::path& path) {
    std::string error;
    if (SaveLumenoFile(kPage, lists, path.c_str(), nullptr, &error))
        return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layoutstore_make_seeds <corpus folder>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    bool ok = true;
    DisplayLists empty;
    ok &= Save(empty, dir / "empty");
    DisplayLists all = EveryKindDocument(false);
    ok &= Save(all, dir / "every-kind-but-odf");
    {
        DisplayLists hires;
        hires[0].push_back(MakeText());
        hires[7].push_back(MakeHODF(30.0));
        hires[8].push_back(MakeHPF(15.0));
        hires[9].push_back(MakeHIPF(15.0));
        hires[10].push_back(MakeHSL(3));
        ok &= Save(hires, dir / "high-resolution");
    }
    {
        DisplayLists one;
        one[5].push_back(MakeScanLine(10));
        ok &= Save(one, dir / "ten-lines");
    }
    {
        DisplayLists one;
        one[4].push_back(MakeGBCD(0));
        one[6].push_back(MakeLegend());
        ok &= Save(one, dir / "gbcd-no-csl");
    }
    WriteBytes(dir / "generation1", GenerationOne().b);
    WriteBytes(dir / "generation2", GenerationTwo().b);
    return ok ? 0 : 1;
}
