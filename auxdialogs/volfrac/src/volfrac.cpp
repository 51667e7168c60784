// Volume fractions of ideal orientations, fibres and Euler-angle boxes.
#include "volfrac/volfrac.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataformats/file_layouts.h"
#include "orimath/constants.h"
#include "orimath/misorientation.h"
#include "orimath/orientation.h"
#include "orimath/symmetry.h"

namespace volfrac {
namespace {

// Volume of a uniform density of 1 over the whole Euler space, in the units
// of FractionFromSum: 1 / (360 * 90 * 90) degrees^3 scaled by 1/8, so that
// the region of the file divides out (its Phi range is 90 or 180 degrees,
// where the cos-measure of the rows and the Phi length agree).
constexpr double kUnitVolume = 4.2866941015089164e-8;

// Integer percentage, clamped at 100, with an empty or negative total counting as done. For 5 of
// 19 it gives 500/19 = 26. The clamp is what lets a caller whose total is one short, as in
// CalculateIdealOri, end at exactly 100.
int Percent(long done, long total) {
    if (total <= 0)
        return 100;
    return static_cast<int>(std::min<long>(100, 100 * done / total));
}

// An empty callback means never cancel; otherwise a false answer from the callback is the request
// to stop.
bool Report(const Progress& progress, int percent) {
    return !progress || progress(percent);
}

} // namespace

// Returns an empty string when the grid is usable and a message otherwise. The form !(res > 0)
// also rejects NaN. Two points per angle keep every (n-1) factor in FractionFromSum non-zero.
std::string CheckGrid(int nPhi1, int nPhi, int nPhi2, double res) {
    if (!(res > 0) || !std::isfinite(res))
        return "The ODF has no valid resolution";
    if (nPhi1 < 2 || nPhi < 2 || nPhi2 < 2)
        return "The ODF has a single section along phi1, Phi or phi2; a volume fraction needs at "
               "least two grid points along each angle";
    return {};
}

// Weight of one grid point. Along Phi, the row covers half a step on each side, clipped at 0 and
// at the last row, and is weighted by the drop in cosine over that span. For res 5, row 0 spans
// 0..2.5. Along phi1 and phi2, the first and last points get half weight, as in the trapezoid
// rule.
double CellWeight(int i1, int i, int i2, int nPhi1, int nPhi, int nPhi2, double res) {
    const double lo = i == 0 ? 0.0 : (i - 0.5) * res;
    const double hi = i == nPhi - 1 ? i * res : (i + 0.5) * res;
    const double w = std::cos(lo * orimath::kDegToRadNorm) - std::cos(hi * orimath::kDegToRadNorm);
    const double a1 = (i1 == 0 || i1 == nPhi1 - 1) ? 0.5 : 1.0;
    const double a2 = (i2 == 0 || i2 == nPhi2 - 1) ? 0.5 : 1.0;
    return a1 * a2 * w;
}

// Turns the weighted sum into a fraction by dividing it by the volume of the file's region, so a
// density of 1 over all of it gives 1. steps is 180/res, 36 for res 5.
double FractionFromSum(double S, int nPhi1, int nPhi, int nPhi2, double res) {
    const double steps = 180.0 / res;
    const double numerator = S / (steps * steps) * 0.125;
    const double region =
        double(nPhi1 - 1) * double(nPhi - 1) * double(nPhi2 - 1) * res * res * res * kUnitVolume;
    return numerator / region;
}

// Adds the weighted density of every cell that CompareOri puts within the tolerance of the given
// orientation or, on request, one of its sample-symmetric companions. Returns kInvalidGrid or
// kCancelled instead of a fraction on failure.
double CalculateIdealOri(double*** odf, const RawHODFInfo* info, int nPhi1, int nPhi, int nPhi2,
                         const double angles[3], double tolerance, int withSampleSym,
                         const Progress& progress) {
    const double res = info->resolution;
    if (!odf || !CheckGrid(nPhi1, nPhi, nPhi2, res).empty())
        return kInvalidGrid;
    // The companions under orthorhombic sample symmetry: the triclinic type
    // leaves only the sample operators acting.
    double given[4][3];
    // If GetSO fails or finds nothing, the given angles alone are searched.
    int count = 1;
    given[0][0] = angles[0];
    given[0][1] = angles[1];
    given[0][2] = angles[2];
    if (withSampleSym) {
        double start[3] = {angles[0], angles[1], angles[2]};
        double out[4][3];
        int n = 0;
        if (GetSO(start, out, &n, orimath::kTriclinic, info->lattice, 1) && n > 0) {
            // Capped at the four rows of the given table.
            count = std::min(n, 4);
            std::copy(&out[0][0], &out[0][0] + 3 * count, &given[0][0]);
        }
    }
    const int type = info->crystalType;
    // One less than the number of (phi2, Phi) rows. The last row therefore reports more than the
    // total, which Percent clamps to 100.
    const long rows = long(nPhi) * nPhi2 - 1;
    long rowsDone = 0;
    double S = 0;
    for (int i2 = 0; i2 < nPhi2; ++i2)
        for (int i = 0; i < nPhi; ++i) {
            for (int i1 = 0; i1 < nPhi1; ++i1) {
                const double grid[3] = {i1 * res, i * res, i2 * res};
                bool selected = false;
                // Stops at the first matching companion, so a cell near several of them is still
                // counted once.
                for (int k = 0; k < count && !selected; ++k)
                    selected = CompareOri(given[k], grid, type, info->lattice, tolerance) == 1;
                if (selected)
                    S += CellWeight(i1, i, i2, nPhi1, nPhi, nPhi2, res) * odf[i2][i][i1];
            }
            // Progress and cancellation are checked once per (phi2, Phi) row, not per cell.
            if (!Report(progress, Percent(++rowsDone, rows)))
                return kCancelled;
        }
    return FractionFromSum(S, nPhi1, nPhi, nPhi2, res);
}

// Works in two passes. The first tests the fibre once per (phi2, Phi) pair with phi1 set to 0 and
// stores the result in a mask. The second adds every phi1 cell of each marked pair. Each pass
// reports half of the progress: with nPhi2 = 19, the first runs 0..50 and the second 50..100.
double CalculateFiberVol(double*** odf, const RawHODFInfo* info, int nPhi1, int nPhi, int nPhi2,
                         const double hkl[3], double tolerance, const Progress& progress) {
    const double res = info->resolution;
    if (!odf || !CheckGrid(nPhi1, nPhi, nPhi2, res).empty())
        return kInvalidGrid;
    double normal[3];
    // A plane normal that cannot be formed, as for a zero {hkl}, is reported as kInvalidGrid.
    if (!GetPlaneNormal(hkl, info->crystalType, info->lattice, normal))
        return kInvalidGrid;
    // Which (phi2, Phi) pairs hold the fibre; the poles of {hkl} are formed
    // on the first test and reused.
    std::vector<char> mask(size_t(nPhi2) * nPhi, 0);
    double poles[24][3];
    int poleCount = 0;
    // Set only for the first call, so CompareFiberAxis forms the poles into poles and poleCount
    // once and reuses them on every later call.
    int recompute = 1;
    for (int i2 = 0; i2 < nPhi2; ++i2) {
        for (int i = 0; i < nPhi; ++i) {
            const double e[3] = {0.0, i * res, i2 * res};
            mask[size_t(i2) * nPhi + i] =
                CompareFiberAxis(e, hkl, info->crystalType, info->lattice, tolerance, recompute,
                                 &poleCount, poles) != 0;
            recompute = 0;
        }
        if (!Report(progress, Percent(i2, 2L * (nPhi2 - 1))))
            return kCancelled;
    }
    double S = 0;
    for (int i2 = 0; i2 < nPhi2; ++i2) {
        for (int i = 0; i < nPhi; ++i) {
            if (!mask[size_t(i2) * nPhi + i])
                continue;
            for (int i1 = 0; i1 < nPhi1; ++i1)
                S += CellWeight(i1, i, i2, nPhi1, nPhi, nPhi2, res) * odf[i2][i][i1];
        }
        if (!Report(progress, Percent(nPhi2 - 1 + i2, 2L * (nPhi2 - 1))))
            return kCancelled;
    }
    return FractionFromSum(S, nPhi1, nPhi, nPhi2, res);
}

// Selects cells by inclusive Euler ranges and/or a density strictly above the threshold. With
// neither flag set, the whole region is taken. The count is reset first, so it reads 0 even when
// the grid is refused.
double BoxVolumeFraction(double*** odf, int nPhi1, int nPhi, int nPhi2, double res,
                         const BoxSelection& sel, long* selectedCells) {
    if (selectedCells)
        *selectedCells = 0;
    if (!odf || !CheckGrid(nPhi1, nPhi, nPhi2, res).empty())
        return kInvalidGrid;
    // Grid angles are multiples of the step; a hundredth of a step keeps a
    // bound typed as 45 from missing the row at 44.99999.
    const double eps = 0.01 * res;
    // Bounds may be given in either order, and both ends are widened by eps.
    auto within = [eps](double angle, double from, double to) {
        return angle >= std::min(from, to) - eps && angle <= std::max(from, to) + eps;
    };
    long cells = 0;
    double S = 0;
    for (int i2 = 0; i2 < nPhi2; ++i2) {
        if (sel.useRanges && !within(i2 * res, sel.phi2From, sel.phi2To))
            continue;
        for (int i = 0; i < nPhi; ++i) {
            if (sel.useRanges && !within(i * res, sel.PhiFrom, sel.PhiTo))
                continue;
            for (int i1 = 0; i1 < nPhi1; ++i1) {
                if (sel.useRanges && !within(i1 * res, sel.phi1From, sel.phi1To))
                    continue;
                const double f = odf[i2][i][i1];
                // Strictly greater, so a threshold of 3 skips cells of density exactly 3. A NaN
                // density is never selected.
                if (sel.useThreshold && !(f > sel.threshold))
                    continue;
                S += CellWeight(i1, i, i2, nPhi1, nPhi, nPhi2, res) * f;
                ++cells;
            }
        }
    }
    if (selectedCells)
        *selectedCells = cells;
    return FractionFromSum(S, nPhi1, nPhi, nPhi2, res);
}

// Resets info before anything else, so a failure leaves a default description. Returns an empty
// string on success and otherwise a message with the path.
std::string ReadODFDescription(const std::string& path, RawHODFInfo* info) {
    *info = RawHODFInfo{};
    const std::string message = "Can not read the description of ODF file " + path;
    dataformats::FileProbe probe(path);
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::ODF);
    if (!layout)
        return message + ": not an ODF file of a known layout";
    auto described = layout->Describe(path);
    if (!described)
        return message + ": " + described.error().Text();
    *info = described->odf;
    return {};
}

// The description is read first, so a missing or unknown file yields that step's message. The file
// is then probed and read in full, and the full read's description replaces the first one. The
// grid is moved into out before the final CheckGrid, so a refused grid still leaves out filled.
std::string LoadODF(const std::string& path, LoadedODF* out) {
    if (std::string message = ReadODFDescription(path, &out->info); !message.empty())
        return message;
    dataformats::FileProbe probe(path);
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::ODF);
    if (!layout)
        return "Can not open ODF file";
    auto data = layout->Read(path);
    if (!data)
        return "Can not open ODF file: " + data.error().Text();
    out->info = data->description.odf;
    out->grid = std::move(data->grid3);
    return CheckGrid(out->nPhi1(), out->nPhi(), out->nPhi2(), out->info.resolution);
}

} // namespace volfrac
