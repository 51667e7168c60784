#pragma once
// Small fixtures of the high-resolution display tests.
#include <cmath>
#include <filesystem>
#include <string>

#include "dataformats/odf.h"
#include "orimath/grid.h"
#include "orimath/ranges.h"

namespace hirestest {

// A pole figure grid at a resolution, value f(alpha, beta) in degrees.
template <class F> orimath::Grid2<double> PoleGrid(double res, F f) {
    int nA = 0, nB = 0;
    Get_AB_Range_In_Full_PF_Space(&nA, &nB, res);
    orimath::Grid2<double> g(orimath::Extent2{nA, nB});
    for (int i = 0; i < nA; ++i)
        for (int j = 0; j < nB; ++j)
            g[i][j] = f(i * res, j * res);
    return g;
}

// A cubic ODF with orthorhombic sample symmetry, value f(phi1, Phi, phi2).
struct CubicOdf {
    RawHODFInfo info{};
    orimath::Grid3<double> grid;
    template <class F> CubicOdf(double res, F f) {
        info.crystalType = 0;
        info.resolution = res;
        info.sampleSymmetry = 1;
        const double cubic[6] = {1, 1, 1, 90, 90, 90};
        for (int k = 0; k < 6; ++k)
            info.lattice[k] = cubic[k];
        int n1 = 0, n = 0, n2 = 0;
        GetEulerRangeInODFSpace(&n1, &n, &n2, 0, res, 1);
        grid = orimath::Grid3<double>(orimath::Extent3{n1, n, n2});
        for (int k = 0; k < n2; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n1; ++i)
                    grid[k][j][i] = f(i * res, j * res, k * res);
    }
    // Written as an HODF file in a fresh temporary folder.
    std::string Write(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "hiresplot_tests";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        if (!Save_ODF_File(path.c_str(), grid.Tree(), &info, grid.phi1Count(), grid.PhiCount(),
                           grid.phi2Count()))
            return {};
        return path;
    }
};

} // namespace hirestest
