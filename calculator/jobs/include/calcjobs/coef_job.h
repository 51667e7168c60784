#pragma once
// Texture coefficients: the expansion of a cubic ODF with orthorhombic
// sample symmetry on the 5 degree grid in symmetrised harmonics, written as
// a text table of C(l, mu, nu) for even l from 4 to lmax.
#include <string>
#include <vector>

#include "calcjobs/job_common.h"
#include "dataformats/odf.h"

namespace calcjobs {

inline constexpr int kCoefMaxOrder = 32;

struct CoefJobParams {
    std::string odfFile;
    std::string coefFile;
    std::string tableFile; // the harmonics table (tlmn.bin)
    int lmax = 22;
};

// The harmonics table of the running program: tlmn.bin beside the
// executable, else <folder of the executable>/../share/quelta/data/tlmn.bin
// (the installed layout). The first path when neither exists.
std::string DefaultHarmonicsTable();

// One row of the table: C(l, mu, nu) for nu = 1..l/2 + 1.
struct CoefRow {
    int l = 0, mu = 0;
    std::vector<double> values;
};

// Checks of the dialog on OK, first failure wins: lmax above 32, no output
// name, an ODF that is not cubic with sample symmetry, or one whose
// resolution is not within 1e-5 of 5 degrees. "" when the input is usable.
std::string ValidateCoefSetup(int lmax, const std::string& coefFile, const RawHODFInfo& odf);

// The weight of grid point (i1, iPhi, i2) of the 19 x 19 x 19 grid in the
// mean over orientation space: the Phi band weight (1 - cos 2.5 degrees at
// Phi = 0, 2 sin Phi sin 2.5 degrees inside, cos 87.5 degrees at 90) times
// the phi1 and phi2 trapezoid weights (half at 0 and 90) times the
// normalisation 4 d^2 / pi^2 (d = 5 degrees in radians), the share of the
// 90 degree box in orientation space. The weights sum to 1.
double CoefCellWeight(int i1, int iPhi, int i2);

// Computes the coefficients of odf (19 x 19 x 19, [phi2][Phi][phi1]) from
// the table file; the printed value is (2l + 1) x the weighted sum of f T,
// so that f = sum C T. Returns "" or "Can not find tlmn.bin file" when the
// table does not read (also when it holds fewer degrees than lmax needs).
std::string ComputeCoefficients(const double* const* const* odf, int lmax,
                                const std::string& tableFile, std::vector<CoefRow>* rows);

// Writes the table file: the title line, an empty line, the header with one
// nu column per value of the widest row, "L\tMu", and one line per (l, mu).
bool WriteCoefFile(const std::string& path, const std::vector<CoefRow>& rows);

// Reads the ODF, refuses one that is not cubic with sample symmetry on the 5
// degree grid (within 1e-7) with "This program only appllies to
// Cubic-orthorhombic system with 5 degree resolution", computes and writes
// the table. rows (may be null) receives the coefficients. Failures:
// kInvalidInput (the dialog's checks, the grid), kOpenFailed ("Can not open
// ODF file", "Can not find tlmn.bin file"), kSaveFailed ("Can not save
// file"). There is no viewer hand-off for a coefficient table.
JobResult CoefJob(const CoefJobParams& params, const JobContext& context,
                  std::vector<CoefRow>* rows);

} // namespace calcjobs
