// Synthetic grain microstructures.
#include "msgen/microstructure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "dataformats/gbcd.h"
#include "orimath/arrays.h"
#include "orimath/constants.h"
#include "orimath/grainmap.h"
#include "orimath/misorientation.h"
#include "orimath/orientation.h"
#include "platform/msvc_rand.h"

namespace msgen {

namespace {

// Each group spans kGBCDGroupDeg degrees of the distribution: group k holds angles from
// k*kGBCDGroupDeg up to the next multiple.
constexpr int kGroups = (kGBCDAngleCount - 1) / kGBCDGroupDeg; // 36 groups over 0..180

// Zero, negative and NaN angles fall in group 0, because the negated comparison is also true for
// NaN. Angles past the last group are clamped into kGroups-1. With 36 groups over 0..180 (5
// degrees each), 57.3 gives int(11.46) = group 11.
int AngleGroup(double angle) {
    if (!(angle > 0))
        return 0;
    return std::min(kGroups - 1, int(angle / kGBCDGroupDeg));
}

// Misorientation angle in degrees; cubic takes the fast path.
double PairAngle(const std::array<int16_t, 3>& a, const std::array<int16_t, 3>& b, int crystalType,
                 const double lattice[6]) {
    // The misorientation routines take Euler triples as doubles, so the stored int16 angles are
    // widened first.
    const double e1[3] = {double(a[0]), double(a[1]), double(a[2])};
    const double e2[3] = {double(b[0]), double(b[1]), double(b[2])};
    if (crystalType == orimath::kCubic) {
        double angle = 0;
        int sigma = -1; // angle only, no CSL test
        GetMisOri(e1, e2, &angle, &sigma);
        return angle;
    }
    // The all-symmetry result is clamped so the returned angle is never negative.
    return std::max(0.0, GetMisOri_AllCrystalSym(e1, e2, crystalType, lattice));
}

// The angle distribution summed into groups and normalised; false when it
// holds no weight. Negative and non-finite entries count as 0.
bool TargetGroups(const std::vector<double>& angles, double target[kGroups]) {
    // The target is zeroed first, so groups that a short input never reaches stay at 0. Only the
    // first kGBCDAngleCount entries are read.
    std::fill(target, target + kGroups, 0.0);
    double total = 0;
    for (size_t i = 0; i < angles.size() && i < size_t(kGBCDAngleCount); ++i) {
        const double w = std::isfinite(angles[i]) && angles[i] > 0 ? angles[i] : 0.0;
        // The last index, kGBCDAngleCount-1, divides to exactly kGroups. The clamp folds it into
        // the last group instead of one past the end.
        target[std::min(kGroups - 1, int(i) / kGBCDGroupDeg)] += w;
        total += w;
    }
    // An empty input, or one whose weights are all zero, leaves total at 0 and is refused. The
    // target then stays all zeros.
    if (!(total > 0))
        return false;
    // After this step the target sums to 1, like the histogram fractions it is compared with.
    for (int k = 0; k < kGroups; ++k)
        target[k] /= total;
    return true;
}

// L1 distance between the histogram as fractions of total and the target. Both sum to 1, so the
// result lies in 0..2. For example, all length in group 11 against a target entirely in group 0
// gives |1-0| + |0-1| = 2. The caller must pass total > 0.
double GroupDistance(const long hist[kGroups], long total, const double target[kGroups]) {
    double d = 0;
    for (int k = 0; k < kGroups; ++k)
        d += std::fabs(double(hist[k]) / double(total) - target[k]);
    return d;
}

// Permutes orientations among grains (seeded swap passes) so that the
// boundary-length weighted angle histogram of neighbouring grains comes
// closer to the GBCD's. A swap is kept only when it lowers the L1 distance,
// so the set of orientations is never changed, only who carries which.
void FollowGBCD(const Params& p, const std::map<std::pair<int, int>, int>& lengths,
                std::vector<std::array<int16_t, 3>>* orientations) {
    double target[kGroups];
    const int G = int(orientations->size());
    // Nothing is steered with fewer than two grains, with no boundaries, or with a weightless
    // target. The orientations are then left exactly as drawn.
    if (G < 2 || lengths.empty() || !TargetGroups(p.gbcdAngles, target))
        return;
    // Angle group of every pair of orientations, computed once.
    std::vector<uint8_t> group(size_t(G) * G, 0);
    // The table is symmetric and its diagonal stays 0. It costs G*(G-1)/2 misorientations but lets
    // every later swap be scored by lookup alone. Group numbers fit in uint8_t because kGroups is
    // below 256.
    for (int i = 0; i < G; ++i)
        for (int j = i + 1; j < G; ++j)
            group[size_t(i) * G + j] = group[size_t(j) * G + i] = uint8_t(AngleGroup(PairAngle(
                (*orientations)[i], (*orientations)[j], p.crystalType, p.lattice.data())));
    // Each boundary becomes one Edge. incident[g] lists the indices of the edges that touch grain
    // g, so a swap only revisits the edges of the two grains involved. The lengths keys must be
    // grain indices below G.
    struct Edge {
        int g1, g2, length;
    };
    std::vector<Edge> edges;
    std::vector<std::vector<int>> incident(static_cast<size_t>(G));
    for (const auto& [pair, length] : lengths) {
        incident[size_t(pair.first)].push_back(int(edges.size()));
        incident[size_t(pair.second)].push_back(int(edges.size()));
        edges.push_back({pair.first, pair.second, length});
    }
    // Moves exchange perm entries, not orientations. The orientations vector is only rewritten
    // once, after the search.
    std::vector<int> perm(static_cast<size_t>(G)); // grain -> orientation index
    for (int g = 0; g < G; ++g)
        perm[size_t(g)] = g;
    // groupOf reads the current perm, so its result changes with every swap. The update below must
    // therefore subtract the old groups before swapping and add the new ones after.
    auto groupOf = [&](const Edge& e) {
        return group[size_t(perm[size_t(e.g1)]) * G + perm[size_t(e.g2)]];
    };
    // total is fixed for the whole search, because swaps move lengths between groups but never add
    // or remove any.
    long hist[kGroups] = {}, total = 0;
    for (const Edge& e : edges) {
        hist[groupOf(e)] += e.length;
        total += e.length;
    }
    double distance = GroupDistance(hist, total, target);
    // The generator is mixed from p.seed. Equal seeds therefore give equal swap sequences and
    // equal results.
    std::mt19937 rng(p.seed * 2654435761u + 97u);
    std::vector<int> touched;
    // A negative gbcdPasses gives no passes. Each pass makes G attempts with two draws each,
    // including attempts that are skipped because a equals b.
    for (int pass = 0; pass < std::max(0, p.gbcdPasses); ++pass)
        for (int t = 0; t < G; ++t) {
            const int a = int(rng() % uint32_t(G)), b = int(rng() % uint32_t(G));
            if (a == b)
                continue;
            // The a-b boundary keeps its angle under the swap; leave it out.
            touched.clear();
            // The a-b edge sits in both incident lists but is excluded from both. Each edge to a
            // third grain appears in exactly one list, so no length is counted twice.
            for (int e : incident[size_t(a)])
                if (edges[size_t(e)].g1 != b && edges[size_t(e)].g2 != b)
                    touched.push_back(e);
            for (int e : incident[size_t(b)])
                if (edges[size_t(e)].g1 != a && edges[size_t(e)].g2 != a)
                    touched.push_back(e);
            // next is a scratch histogram, so a rejected swap leaves hist untouched.
            long next[kGroups];
            std::copy(hist, hist + kGroups, next);
            for (int e : touched)
                next[groupOf(edges[size_t(e)])] -= edges[size_t(e)].length;
            std::swap(perm[size_t(a)], perm[size_t(b)]);
            for (int e : touched)
                next[groupOf(edges[size_t(e)])] += edges[size_t(e)].length;
            const double d = GroupDistance(next, total, target);
            // A swap is kept only when it improves the distance by more than 1e-12. A tie or a
            // rounding-level change is undone, which keeps the search from drifting between equal
            // states.
            if (d < distance - 1e-12) {
                distance = d;
                std::copy(next, next + kGroups, hist);
            } else {
                // Undoing the swap restores perm, so groupOf again matches hist.
                std::swap(perm[size_t(a)], perm[size_t(b)]);
            }
        }
    // The copy is needed because perm is a permutation. With perm = {1, 0}, writing grain 0 in
    // place would overwrite orientation 0 before grain 1 reads it.
    const std::vector<std::array<int16_t, 3>> drawn = *orientations;
    for (int g = 0; g < G; ++g)
        (*orientations)[size_t(g)] = drawn[size_t(perm[size_t(g)])];
}

} // namespace

// Returns an empty string on success and a message otherwise. *angles and *crystalType are written
// only on success, so callers keep their old values on failure. crystalType may be null.
std::string LoadGBCDAngles(const std::string& path, std::vector<double>* angles, int* crystalType) {
    if (Get_GBCD_File_Type(path.c_str()) != 0)
        return "Not a GBCD file: " + path;
    GBCDFileInfo info;
    std::vector<double> angle(kGBCDAngleCount, 0.0), csl(kCSLClassCount, 0.0);
    if (Open_GBCD_File(path.c_str(), &info, 0, angle.data(), csl.data()) != 1)
        return "Can not read GBCD file: " + path;
    // The grouped target is built only to reject a file whose angle distribution has no positive
    // weight.
    double target[kGroups];
    if (!TargetGroups(angle, target))
        return "The GBCD file holds no angle distribution: " + path;
    *angles = std::move(angle);
    if (crystalType)
        *crystalType = info.crystalType;
    return {};
}

// Uses the angles and lengths stored in ms.boundaries. It returns 2, the largest possible
// distance, when either the target or the boundary length is empty.
double AngleHistogramDistance(const Microstructure& ms, const std::vector<double>& angles) {
    double target[kGroups];
    if (!TargetGroups(angles, target))
        return 2;
    long hist[kGroups] = {}, total = 0;
    for (const Boundary& b : ms.boundaries) {
        hist[AngleGroup(b.angle)] += b.length;
        total += b.length;
    }
    return total > 0 ? GroupDistance(hist, total, target) : 2;
}

// Validates the parameters, draws the map and orientations, counts shared edges between grains,
// optionally permutes orientations toward the GBCD, and then computes each boundary's angle and
// label. *out is assigned only at the end, so on any error it keeps its previous contents.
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
    // The map is indexed [x][y], with alpha as the width. Every cell starts at grain 0 until
    // GetMSMap fills it.
    ms.map = orimath::Grid2<int16_t>({.alpha = p.W, .beta = p.H}, 0);
    std::vector<int16_t> flat(size_t(p.grains) * 3);
    // The flat vector gives GetMSMap contiguous rows of three int16 values per grain.
    auto* grains = reinterpret_cast<int16_t(*)[3]>(flat.data());
    // The platform generator is seeded immediately before GetMSMap draws the map.
    platform::MsvcSrand(p.seed);
    if (!GetMSMap(ms.map.Tree(), p.W, p.H, p.grains, grains, odf, nPhi1, nPhi, nPhi2, res))
        return odf ? "Can not draw grain orientations from this ODF" : "Can not make the map";
    for (int g = 0; g < p.grains; ++g)
        ms.grains.push_back({grains[g][0], grains[g][1], grains[g][2]});
    // Boundaries: every pair of neighbouring cells of different grains adds
    // one edge to that pair's boundary.
    std::map<std::pair<int, int>, int> lengths;
    // Each cell is compared only with its right and lower neighbours, so each adjacent pair of
    // cells is counted once. Two grains sharing a straight edge 5 cells long get length 5. Keys
    // are (smaller, larger), so each grain pair appears once. Because std::map is sorted, the
    // boundaries come out in ascending pair order.
    for (int x = 0; x < p.W; ++x)
        for (int y = 0; y < p.H; ++y) {
            const int g = ms.map[x][y];
            if (x + 1 < p.W && ms.map[x + 1][y] != g)
                ++lengths[{std::min<int>(g, ms.map[x + 1][y]), std::max<int>(g, ms.map[x + 1][y])}];
            if (y + 1 < p.H && ms.map[x][y + 1] != g)
                ++lengths[{std::min<int>(g, ms.map[x][y + 1]), std::max<int>(g, ms.map[x][y + 1])}];
        }
    // FollowGBCD permutes ms.grains, but the boundary angles below read the grains buffer. Without
    // this copy back, the angles and labels would describe the orientations before steering.
    if (!p.gbcdAngles.empty()) {
        FollowGBCD(p, lengths, &ms.grains);
        for (int g = 0; g < p.grains; ++g)
            for (int k = 0; k < 3; ++k)
                grains[g][k] = ms.grains[size_t(g)][k];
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
            // Unlike the -1 used in PairAngle, this starting value asks GetMisOri for a CSL class
            // as well as the angle.
            int sigma = orimath::kCubicCSLCount - 1;
            GetMisOri(e1, e2, &b.angle, &sigma);
            // Sigma 1 is a low-angle boundary; the map keeps its class too.
            b.label = sigma == orimath::kNotCSL ? "Ran." : "S" + names[sigma];
        } else {
            // Non-cubic boundaries get an angle but are always labelled "Ran.".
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
    // The normal direction in the crystal frame is the third column of g. It is folded into a
    // colour triangle and scaled so the strongest channel becomes 255.
    double g[3][3];
    Gmatrix(euler, g);
    // ND in the Cartesian crystal frame: g * (0, 0, 1), column 2.
    double v[3] = {g[0][2], g[1][2], g[2][2]};
    double r, gr, b;
    if (crystalType == orimath::kCubic) {
        // Fold into the standard triangle: 0 <= x <= y <= z.
        for (double& c : v)
            c = std::fabs(c);
        // After taking absolute values and sorting, x <= y <= z. For [001], x=y=0 and z=1, giving
        // r=1 (red). For [011], x=0 and y=z=0.707, giving g=0.707 (green). For [111], every
        // component is 0.577, giving b=1 (blue).
        std::sort(v, v + 3);
        const double x = v[0], y = v[1], z = v[2];
        r = z - y;
        gr = y - x;
        b = x * std::sqrt(3.0);
    } else {
        (void)lattice;
        // Flipping to the upper hemisphere makes v and -v give the same colour.
        if (v[2] < 0)
            v[0] = -v[0], v[1] = -v[1], v[2] = -v[2];
        // The min keeps acos defined when rounding pushes v[2] just above 1. Tilt is 0 along c and
        // 1 in the basal plane.
        const double tilt = std::acos(std::min(1.0, v[2])) / (orimath::kPi / 2); // 0..1
        const int period = crystalType == orimath::kHexagonal    ? 60
                           : crystalType == orimath::kTrigonal   ? 120
                           : crystalType == orimath::kTetragonal ? 90
                           : crystalType == orimath::kTriclinic  ? 360
                                                                 : 180;
        double az = std::atan2(v[1], v[0]) / orimath::kDegToRad;
        // atan2 returns -180..180 degrees; adding 720 makes the fmod argument positive before
        // folding by the period.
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
    // The 1e-9 floor prevents division by zero when all channels are 0.
    const double m = std::max({r, gr, b, 1e-9});
    return {uint8_t(std::lround(255 * r / m)), uint8_t(std::lround(255 * gr / m)),
            uint8_t(std::lround(255 * b / m))};
}

std::vector<int> GrainAreas(const Microstructure& ms) {
    std::vector<int> areas(ms.grains.size(), 0);
    // Map values outside 0..grains-1 are skipped rather than counted.
    for (int16_t v : ms.map.values())
        if (v >= 0 && size_t(v) < areas.size())
            ++areas[size_t(v)];
    return areas;
}

bool SaveGrainMap(const std::string& path, const Microstructure& ms, double unitNm) {
    const int G = int(ms.grains.size()), B = int(ms.boundaries.size());
    // Each table keeps at least one row, so its buffers exist even when there are no grains or no
    // boundaries.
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
    // The writer reports success as 1.
    return SaveGBMap(path.c_str(), ms.W, ms.H, 1, w, h, unitNm / 1000, unitNm, map.Tree(), G,
                     grains.Tree(), B, values.data(), labels, pairs.Tree()) == 1;
}

} // namespace msgen
