// Synthetic grain microstructures.
#include "msgen/microstructure.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "dataformats/gbcd.h"
#include "orimath/arrays.h"
#include "orimath/constants.h"
#include "orimath/grainmap.h"
#include "orimath/misorientation.h"
#include "orimath/orientation.h"
#include "platform/msvc_rand.h"

namespace msgen {

std::string Generate(const Params& p, double*** odf, int nPhi1, int nPhi, int nPhi2, double res,
                     Microstructure* out) {
    if (p.W < 2 || p.H < 2 || p.W > 8192 || p.H > 8192)
        return "The map must be 2 to 8192 units on each side";
    if (p.grains < 1 || p.grains > kMaxMSGrains)
        return "The number of grains must be 1 to " + std::to_string(kMaxMSGrains);
    if (!orimath::IsValidCrystalType(p.crystalType))
        return "Unknown crystal system";
    Microstructure ms;
    ms.W = p.W;
    ms.H = p.H;
    ms.crystalType = p.crystalType;
    ms.lattice = p.lattice;
    ms.map = orimath::Grid2<int16_t>({.alpha = p.W, .beta = p.H}, 0);
    std::vector<int16_t> flat(size_t(p.grains) * 3);
    auto* grains = reinterpret_cast<int16_t(*)[3]>(flat.data());
    platform::MsvcSrand(p.seed);
    if (!GetMSMap(ms.map.Tree(), p.W, p.H, p.grains, grains, odf, nPhi1, nPhi, nPhi2, res))
        return odf ? "Can not draw grain orientations from this ODF" : "Can not make the map";
    for (int g = 0; g < p.grains; ++g)
        ms.grains.push_back({grains[g][0], grains[g][1], grains[g][2]});
    // Boundaries: every pair of neighbouring cells of different grains adds
    // one edge to that pair's boundary.
    std::map<std::pair<int, int>, int> lengths;
    for (int x = 0; x < p.W; ++x)
        for (int y = 0; y < p.H; ++y) {
            const int g = ms.map[x][y];
            if (x + 1 < p.W && ms.map[x + 1][y] != g)
                ++lengths[{std::min<int>(g, ms.map[x + 1][y]), std::max<int>(g, ms.map[x + 1][y])}];
            if (y + 1 < p.H && ms.map[x][y + 1] != g)
                ++lengths[{std::min<int>(g, ms.map[x][y + 1]), std::max<int>(g, ms.map[x][y + 1])}];
        }
    std::string names[51];
    InitCubicCSLName(names);
    for (const auto& [pair, length] : lengths) {
        Boundary b;
        b.grain1 = pair.first;
        b.grain2 = pair.second;
        b.length = length;
        const double e1[3] = {double(grains[b.grain1][0]), double(grains[b.grain1][1]),
                              double(grains[b.grain1][2])};
        const double e2[3] = {double(grains[b.grain2][0]), double(grains[b.grain2][1]),
                              double(grains[b.grain2][2])};
        if (p.crystalType == orimath::kCubic) {
            int sigma = orimath::kCubicCSLCount - 1;
            GetMisOri(e1, e2, &b.angle, &sigma);
            // Sigma 1 is a low-angle boundary; the map keeps its class too.
            b.label = sigma == orimath::kNotCSL ? "Ran." : "S" + names[sigma];
        } else {
            b.angle = GetMisOri_AllCrystalSym(e1, e2, p.crystalType, p.lattice.data());
            b.label = "Ran.";
        }
        ms.boundaries.push_back(b);
    }
    *out = std::move(ms);
    return {};
}

std::array<uint8_t, 3> IPFColour(const double euler[3], int crystalType,
                                 const std::array<double, 6>& lattice) {
    double g[3][3];
    Gmatrix(euler, g);
    // ND in the Cartesian crystal frame: g * (0, 0, 1), column 2.
    double v[3] = {g[0][2], g[1][2], g[2][2]};
    double r, gr, b;
    if (crystalType == orimath::kCubic) {
        // Fold into the standard triangle: 0 <= x <= y <= z.
        for (double& c : v)
            c = std::fabs(c);
        std::sort(v, v + 3);
        const double x = v[0], y = v[1], z = v[2];
        r = z - y;
        gr = y - x;
        b = x * std::sqrt(3.0);
    } else {
        (void)lattice;
        if (v[2] < 0)
            v[0] = -v[0], v[1] = -v[1], v[2] = -v[2];
        const double tilt = std::acos(std::min(1.0, v[2])) / (orimath::kPi / 2); // 0..1
        const int period = crystalType == orimath::kHexagonal    ? 60
                           : crystalType == orimath::kTrigonal   ? 120
                           : crystalType == orimath::kTetragonal ? 90
                           : crystalType == orimath::kTriclinic  ? 360
                                                                 : 180;
        double az = std::atan2(v[1], v[0]) / orimath::kDegToRad;
        az = std::fmod(az + 720.0, double(period)) / period; // 0..1
        // Along c: red; towards the basal plane the hue runs with azimuth.
        const double hue = tilt * (120 + 240 * az);
        const double h = std::fmod(hue, 360.0) / 60.0;
        const double c = 1.0, xx = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
        double rgb[3] = {0, 0, 0};
        const int sector = int(h) % 6;
        const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
        rgb[order[sector][0]] = c;
        rgb[order[sector][1]] = xx;
        r = rgb[0], gr = rgb[1], b = rgb[2];
    }
    const double m = std::max({r, gr, b, 1e-9});
    return {uint8_t(std::lround(255 * r / m)), uint8_t(std::lround(255 * gr / m)),
            uint8_t(std::lround(255 * b / m))};
}

std::vector<int> GrainAreas(const Microstructure& ms) {
    std::vector<int> areas(ms.grains.size(), 0);
    for (int16_t v : ms.map.values())
        if (v >= 0 && size_t(v) < areas.size())
            ++areas[size_t(v)];
    return areas;
}

bool SaveGrainMap(const std::string& path, const Microstructure& ms, double unitNm) {
    const int G = int(ms.grains.size()), B = int(ms.boundaries.size());
    orimath::Grid2<int16_t> grains({.alpha = std::max(1, G), .beta = 3}, 0);
    for (int g = 0; g < G; ++g)
        for (int k = 0; k < 3; ++k)
            grains[g][k] = ms.grains[g][k];
    orimath::Grid2<int16_t> pairs({.alpha = std::max(1, B), .beta = 2}, 0);
    std::vector<int32_t> values(std::max(1, B), 0);
    std::vector<std::string> labels;
    for (int b = 0; b < B; ++b) {
        pairs[b][0] = int16_t(ms.boundaries[b].grain1);
        pairs[b][1] = int16_t(ms.boundaries[b].grain2);
        values[b] = ms.boundaries[b].length;
        labels.push_back(ms.boundaries[b].label);
    }
    // Physical sizes in micrometres: a unit is unitNm nanometres.
    const double w = ms.W * unitNm / 1000, h = ms.H * unitNm / 1000;
    orimath::Grid2<int16_t> map = ms.map; // the writer takes a mutable tree
    return SaveGBMap(path.c_str(), ms.W, ms.H, 1, w, h, unitNm / 1000, unitNm, map.Tree(), G,
                     grains.Tree(), B, values.data(), labels, pairs.Tree()) == 1;
}

} // namespace msgen
