/*
 * Computes texture coefficients for a 19 x 19 x 19 cubic ODF with sample symmetry and writes them
 * as a tab-separated table. CoefJob finds the ODF's layout and reads it. It then checks the ODF
 * with ValidateCoefSetup and with a stricter resolution and grid-size test. ComputeCoefficients
 * multiplies each grid value by CoefCellWeight and sums the result against every harmonic of the
 * table file. WriteCoefFile saves the rows through SaveBeside. Every failure returns a JobResult
 * built by Failure, carrying a status, a message and an optional detail.
 */
#include "calcjobs/coef_job.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "calcjobs/job_output.h"
#include "dataformats/file_layouts.h"
#include "harmonics/harmonics.h"
#include "odfengine/engine_result.h"

namespace calcjobs {
namespace {

constexpr char kWrongOdfText[] =
    "This program only appllies to Cubic-orthorhombic system with 5 degree resolution";
// ComputeCoefficients returns this both for a table that does not read and for one lacking a
// needed (l, mu, nu) function, so CoefJob reports either case as kOpenFailed.
constexpr char kNoTableText[] = "Can not find tlmn.bin file";

JobResult Failure(JobStatus status, std::string message, std::string detail = {}) {
    JobResult result;
    result.status = status;
    result.message = std::move(message);
    result.detail = std::move(detail);
    return result;
}

} // namespace

std::string DefaultHarmonicsTable() {
    std::error_code ec;
    // /proc/self/exe links to the running executable; if it cannot be read, ec is set and the
    // current working directory stands in for the executable's folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    const std::filesystem::path beside = folder / "tlmn.bin";
    const std::filesystem::path installed =
        folder / ".." / "share" / "quelta" / "data" / "tlmn.bin";
    // The installed path is chosen only when the path beside the executable is missing and the
    // installed one exists; otherwise the beside path is returned even if absent, so the later
    // read reports it. lexically_normal removes the "..".
    if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(installed, ec))
        return installed.lexically_normal().string();
    return beside.string();
}

std::string ValidateCoefSetup(int lmax, const std::string& coefFile, const RawHODFInfo& odf) {
    if (lmax > kCoefMaxOrder)
        return "lMax value can not exceed 32";
    if (coefFile.empty())
        return "Coef file name must be specified.";
    if (odf.crystalType != 0 || !odf.sampleSymmetry)
        return "This program only applies to Cubic system with sample symmetry";
    // The test is written as a negated <= so that a NaN resolution, for which every comparison is
    // false, is refused too.
    if (!(std::fabs(odf.resolution - 5.0) <= 1e-5))
        return "This program only applies to ODF with 5 degree resolution";
    return {};
}

double CoefCellWeight(int i1, int iPhi, int i2) {
    using std::numbers::pi;
    // The Phi band weight is the integral of sin Phi over Phi ± 2.5 degrees, clipped to 0..90: 2
    // sin Phi sin 2.5 = cos(Phi - 2.5) - cos(Phi + 2.5). The bands telescope to a sum of 1.
    const double half = 2.5 * pi / 180.0;
    double wPhi;
    if (iPhi == 0)
        wPhi = 1.0 - std::cos(half);
    else if (iPhi == 18)
        wPhi = std::cos(87.5 * pi / 180.0);
    else
        wPhi = 2.0 * std::sin(5.0 * iPhi * pi / 180.0) * std::sin(half);
    const double w1 = (i1 == 0 || i1 == 18) ? 0.5 : 1.0;
    const double w2 = (i2 == 0 || i2 == 18) ? 0.5 : 1.0;
    // 4 d^2 / pi^2 = (1/18)^2, since d = pi/36; the trapezoid weights of each phi axis sum to 18,
    // so 18 x 18 / 324 = 1. Example: cell (0, 0, 0) gets 0.000952 x 0.25 / 324 ≈ 7.3e-7.
    const double d = 5.0 * pi / 180.0;
    return wPhi * w1 * w2 * 4.0 * d * d / (pi * pi);
}

std::string ComputeCoefficients(const double* const* const* odf, int lmax,
                                const std::string& tableFile, std::vector<CoefRow>* rows) {
    rows->clear();
    // When lmax is below 4 there is no even degree from 4 upward, so the result is success with no
    // rows, and the file then holds only the header.
    lmax = std::min(lmax, kCoefMaxOrder);
    if (lmax < 4)
        return {};
    harmonics::Table table;
    // lmax - lmax % 2 is the highest degree computed: lmax 23 needs a table reaching degree 22.
    if (!harmonics::ReadTable(tableFile, &table) || table.lmax < lmax - lmax % 2)
        return kNoTableText;
    // The cell weight and the ODF value are combined once, so each harmonic costs one dot product
    // of 6859 terms; the index (i2*19 + iPhi)*19 + i1 is also used for f->values in the sum.
    double weight[19 * 19 * 19];
    for (int i2 = 0; i2 < 19; ++i2)
        for (int iPhi = 0; iPhi < 19; ++iPhi)
            for (int i1 = 0; i1 < 19; ++i1)
                weight[(i2 * 19 + iPhi) * 19 + i1] =
                    CoefCellWeight(i1, iPhi, i2) * odf[i2][iPhi][i1];
    for (int l = 4; l <= lmax; l += 2)
        for (int mu = 1; mu <= harmonics::CubicCount(l); ++mu) {
            CoefRow row;
            row.l = l;
            row.mu = mu;
            for (int nu = 1; nu <= harmonics::SampleCount(l); ++nu) {
                const harmonics::Table::Function* f = table.Find(l, mu, nu);
                if (!f)
                    return kNoTableText;
                double sum = 0.0;
                for (int c = 0; c < 19 * 19 * 19; ++c)
                    sum += weight[c] * f->values[c];
                row.values.push_back((2 * l + 1) * sum);
            }
            rows->push_back(std::move(row));
        }
    return {};
}

bool WriteCoefFile(const std::string& path, const std::vector<CoefRow>& rows) {
    size_t widest = 0;
    for (const CoefRow& row : rows)
        widest = std::max(widest, row.values.size());
    // A token that is never cancelled, so the save can only succeed or fail.
    const platform::CancelToken never;
    return SaveBeside(path, never, [&](const char* file) {
               std::FILE* f = std::fopen(file, "w");
               if (!f)
                   return 0;
               std::fputs(" Codf coefficients calculated by Quelta (Corvan Corp.)\n\n", f);
               std::fputs("\t   Nu", f);
               for (size_t nu = 1; nu <= widest; ++nu)
                   std::fprintf(f, "\t%zu", nu);
               std::fputs("\nL\tMu\n", f);
               for (const CoefRow& row : rows) {
                   std::fprintf(f, "%d\t%d", row.l, row.mu);
                   for (double v : row.values)
                       std::fprintf(f, "\t%.3f", v);
                   std::fputs("\n", f);
               }
               // The stream error flag is read before fclose, so both a failed write and a failed
               // close count as a failure (0).
               const bool ok = std::ferror(f) == 0;
               return std::fclose(f) == 0 && ok ? 1 : 0;
           }) == SaveOutcome::kSaved;
}

JobResult CoefJob(const CoefJobParams& params, const JobContext& context,
                  std::vector<CoefRow>* rowsOut) {
    dataformats::FileProbe probe(params.odfFile);
    const dataformats::FileLayout* layout =
        dataformats::DetectLayout(probe, dataformats::FileFamily::ODF);
    if (!layout)
        return Failure(JobStatus::kOpenFailed, "Can not open ODF file",
                       params.odfFile + ": not an ODF file");
    auto data = layout->Read(params.odfFile);
    if (!data)
        return Failure(JobStatus::kOpenFailed, "Can not open ODF file",
                       params.odfFile + ": " + data.error().Text());
    const RawHODFInfo& info = data->description.odf;
    // The setup checks need the ODF's description, so they run only after the file has been read.
    if (std::string message = ValidateCoefSetup(params.lmax, params.coefFile, info);
        !message.empty())
        return Failure(JobStatus::kInvalidInput, message);
    const orimath::Extent3 e = data->grid3.extent();
    // This test is stricter than ValidateCoefSetup: a resolution of 5.000002 passes the 1e-5 check
    // but is refused here. The test also requires exactly 19 points on every axis.
    if (!(std::fabs(info.resolution - 5.0) <= 1e-7) || e.phi1 != 19 || e.Phi != 19 || e.phi2 != 19)
        return Failure(JobStatus::kInvalidInput, kWrongOdfText);
    if (context.progress)
        context.progress("Calculating", kStatusPosition);
    std::vector<CoefRow> rows;
    // A negative lmax becomes 0 and yields no rows; a table failure carries the table path as its
    // detail.
    if (std::string message = ComputeCoefficients(data->grid3.Tree(), std::max(params.lmax, 0),
                                                  params.tableFile, &rows);
        !message.empty())
        return Failure(JobStatus::kOpenFailed, message, params.tableFile);
    // Cancellation is checked only here, between computing and writing, so a cancelled run leaves
    // no file.
    if (context.cancel.Cancelled())
        return Failure(JobStatus::kCancelled, kCancelledText);
    if (!WriteCoefFile(params.coefFile, rows))
        return Failure(JobStatus::kSaveFailed, "Can not save file");
    // The caller's rows are filled only after the file has been written.
    if (rowsOut)
        *rowsOut = std::move(rows);
    JobResult result;
    result.outputFile = params.coefFile;
    return result;
}

} // namespace calcjobs
