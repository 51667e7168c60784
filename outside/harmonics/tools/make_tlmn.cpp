// Writes the table of symmetrised harmonics (tlmn.bin) used by the texture
// coefficient calculation. Fails when a degree does not have the expected
// number of cubic functions or the file can not be written.
#include <cstdio>
#include <string>

#include "harmonics/harmonics.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tlmn OUTPUT\n");
        return 2;
    }
    for (int l = 4; l <= harmonics::kMaxDegree; l += 2) {
        const harmonics::Degree degree(l);
        if (degree.cubicCount() != harmonics::CubicCount(l)) {
            std::fprintf(stderr, "make_tlmn: degree %d has %d cubic functions, expected %d\n", l,
                         degree.cubicCount(), harmonics::CubicCount(l));
            return 1;
        }
    }
    const harmonics::Table table = harmonics::MakeTable(harmonics::kMaxDegree);
    const std::string temporary = std::string(argv[1]) + ".part";
    if (!harmonics::WriteTable(temporary, table) || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "make_tlmn: can not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
