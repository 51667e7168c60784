#pragma once
// Grain boundary misorientation distributions from an ODF, by Monte Carlo
// sampling of uncorrelated grain pairs.
//
// Four modes:
// - kPairs: both grains drawn from the ODF (GBCD file, result kind 9);
// - kOrientation: grain 1 is a fixed orientation, grain 2 drawn from the ODF
//   (GBCD file, kind 9);
// - kFibre: grain 1 drawn from the ODF among the orientations whose {hkl}
//   lies within `tolerance` degrees of ND, grain 2 from the ODF (GBCD file,
//   kind 11);
// - kODFSpace: for every cell of the ODF grid, `partners` grains drawn from
//   the ODF are paired with the cell's orientation; the cell's value is the
//   percentage of those boundaries whose angle lies in angleFrom..angleTo
//   (whole degrees, both included) or, in CSL mode, that are of the chosen
//   CSL class (an ODF file on the grid of the input, kind 12).
//
// Draws use the ODF on its own grid, constant on each grid cell: a cell is
// chosen with probability f x (its volume) and a point uniform in it (in
// phi1, cos Phi and phi2), the density of the rejection rule of
// GetOneRandOri without its rejected draws. An ODF stored with sample
// symmetry covers only part of the phi1 range; each orientation drawn from
// it is then turned by one of the four orthorhombic sample operators chosen
// at random, so that the pairs see the whole sample-symmetric texture and
// not only the stored box (drawing both grains from the box alone biases
// the distribution: a uniform cubic ODF would give about 2.7 % boundaries
// under 15 degrees instead of 2.28 %).
//
// Angles: cubic crystals use the cubic misorientation with the CSL test
// (Brandon criterion); other systems the smallest angle over their crystal
// symmetry. A boundary of angle a counts in bin trunc(a), at most 179.
//
// Reproducibility: each job owns its generator. The pairs (the cells in
// ODF-space mode) are cut into blocks of a fixed size that does not depend
// on the thread count; block k draws from a stream seeded from (seed, k);
// threads take whole blocks and the histograms are integer counts summed at
// the end. The file written for a given seed is therefore the same byte for
// byte whatever the thread count.
#include <cstdint>
#include <string>

#include "calcjobs/job_common.h"

namespace calcjobs {

enum class GBCDMode { kPairs, kOrientation, kFibre, kODFSpace };

// Default draws per fibre orientation before a job gives up (a few seconds),
// far more than any ODF with mass near the fibre needs.
inline constexpr long kGBCDMaxDraws = 20000000;

struct GBCDJobParams {
    GBCDMode mode = GBCDMode::kPairs;
    std::string odfFile;
    std::string outputFile;            // .TGB (three pair modes) or an ODF file (ODF space)
    int pairs = 100;                   // grain pairs (three pair modes), at least 1
    bool csl = false;                  // count CSL classes too (cubic crystals)
    double orientation[3] = {0, 0, 0}; // kOrientation: phi1, Phi, phi2 (degrees)
    double hkl[3] = {1, 1, 1};         // kFibre: the plane whose normal lies along ND
    double tolerance = 15;             // kFibre: degrees, above 0
    // kODFSpace: the misorientation range (whole degrees, 0 <= from <= to
    // <= 179) or, with cslMode, the CSL table index 0..49 (cslIndex; see
    // CSLListTableIndex for the dialog's list).
    bool cslMode = false;
    int angleFrom = 25, angleTo = 40;
    int cslIndex = 1;
    int partners = kODFSpacePartners;
    uint64_t seed = 1;
    // kFibre: draws tried for one orientation before the job gives up (an
    // ODF that is zero near the fibre, or a tolerance no drawn orientation
    // passes).
    long maxDraws = kGBCDMaxDraws;

    static constexpr int kODFSpacePartners = 10;
};

// Pairs per block of the pair modes. Fixed: the result for a seed depends
// on it, never on the number of threads.
inline constexpr int kGBCDPairsPerBlock = 4096;

// The CSL classes offered by the ODF-space dialog's list ("1", "3", "5",
// "9", "11") and the CSL table index of each selection: 0, 1, 2, 4, 5. -1
// for a selection outside 0..4.
inline constexpr int kCSLListCount = 5;
int CSLListTableIndex(int selection);
// The CSL table index of a class name ("3", "13a", ...; also "Sigma3",
// "S3"), or -1.
int CSLTableIndexByName(const std::string& name);

// Checks a parameter block before any file is read; "" when it is fine,
// otherwise the message for the user.
std::string ValidateGBCDParams(const GBCDJobParams& params);

// What a run computed besides the file (for summaries): the 180 angle
// fractions and the 51 CSL fractions (zero when not counted), the ODF's
// crystal system, and the number of orientations drawn from the ODF.
struct GBCDSummary {
    double angle[180] = {};
    double csl[51] = {};
    bool cslCounted = false;
    int crystalType = 0;
    int64_t pairs = 0;
};

// Runs the job. Progress: "Openning ODF File" (kStatusPosition), then the
// pair number ("%d") with the percentage, or in ODF-space mode "Fi2 = %d, Fi
// = %d, Fi1 = %d: %d" (the cell's angles and the last partner), each at
// most four times a second; "Calculation finished" at the end. Failures:
// kInvalidInput (ValidateGBCDParams, CSL mode for a non-cubic ODF),
// kOpenFailed ("Can not open ODF file", detail why; also an ODF without a
// positive value), kEngineFailed (no fibre orientation found within
// maxDraws draws), kSaveFailed ("Can not save file"), kCancelled.
// Nothing is handed to the viewer unless the file was written. summary
// (optional) receives the distributions of a pair-mode run.
JobResult GBCDJob(GBCDJobParams params, const JobContext& context, GBCDSummary* summary = nullptr);

// Result kind of a mode: 9 (pairs, orientation), 11 (fibre), 12 (ODF space).
int GBCDResultKind(GBCDMode mode);

} // namespace calcjobs
