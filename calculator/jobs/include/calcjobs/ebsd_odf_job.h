#pragma once
// ODF from orientation maps: the indexed orientations of one or more
// ".ang" / ".ctf" maps of a cubic phase are counted in the 18 x 18 x 18
// cells of 5 degrees of the 90 degree box and turned into a 19 x 19 x 19
// ODF (cubic crystal, orthorhombic sample symmetry, 5 degrees) written as
// an .HODF file.
#include <cstdint>
#include <string>
#include <vector>

#include "calcjobs/job_common.h"
#include "dataformats/odf.h"

namespace calcjobs {

struct EbsdOdfJobParams {
    std::vector<std::string> mapFiles;
    std::string odfFile;
    // The phase to read (its number in the maps); 0 reads the only phase of
    // a single-phase map and refuses a map of several phases.
    int phase = 0;
};

inline constexpr char kCubicOnlyText[] =
    "Currently, it only works for the cubic system with sample symmetry";

// The description of the ODF written: cubic, the lattice of the first map's
// phase, resolution 5, sample symmetry 1, no pole figures; the map file
// names (up to six) stand in the pole figure name fields, the ODF path in
// the path field.
RawHODFInfo EbsdOdfDescription(const std::vector<std::string>& mapFiles, const double lattice[6],
                               const std::string& odfFile);

// Progress (the dialog's list box, one line each): every map's name and
// "Reading ...", the reader's percentages, "Calculating ODF ... ",
// "Calculation Finished". Failures: kInvalidInput (no map or output name;
// a map of several phases without a phase chosen: "<map> holds N phases:
// choose a cubic one"; a chosen phase the map lacks; a phase that is not
// cubic: kCubicOnlyText; no indexed orientation in any map), kOpenFailed
// ("Cannot open file: <map>", "Error in reading data" with the map in
// detail), kEngineFailed ("Cannot calculate ODF from ODH"), kSaveFailed
// ("Cannot save ODF file"), kCancelled. Success offers the ODF to the
// viewer (kResultODF); orientations (may be null) receives the number of
// orientations counted.
JobResult EbsdOdfJob(const EbsdOdfJobParams& params, const JobContext& context,
                     int64_t* orientations = nullptr);

} // namespace calcjobs
