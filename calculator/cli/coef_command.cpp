// quelta-cli coef: texture coefficients of a cubic ODF with orthorhombic
// sample symmetry on the 5 degree grid.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "calcjobs/coef_job.h"
#include "calcjobs/recalc_jobs.h"
#include "cli_common.h"
#include "commands.h"
#include "json_writer.h"

namespace quelta_cli {
namespace {

// Filled by CLI11 while parsing and read by RunCoef in the callback; lmax defaults to 22.
struct CoefOptions {
    std::string odf, output, table;
    int lmax = 22;
    bool json = false;
};

void RunCoef(const CoefOptions& opt) {
    calcjobs::CoefJobParams params;
    params.odfFile = opt.odf;
    params.coefFile = opt.output;
    // A negative --lmax is raised to 0 before validation.
    params.lmax = std::max(opt.lmax, 0);
    // Without --table the job reads the default harmonics table.
    params.tableFile = opt.table.empty() ? calcjobs::DefaultHarmonicsTable() : opt.table;
    RawHODFInfo info{};
    std::string detail;
    // The ODF header is read before the job, so an unreadable file or one ValidateCoefSetup
    // rejects fails before any calculation.
    if (std::string message = calcjobs::LoadODFInfo(opt.odf, &info, &detail); !message.empty())
        FailWithDetail(message, detail);
    if (std::string message = calcjobs::ValidateCoefSetup(params.lmax, params.coefFile, info);
        !message.empty())
        Fail(message, params.lmax > calcjobs::kCoefMaxOrder ? kExitUsage : kExitFailure);
    std::vector<calcjobs::CoefRow> rows;
    calcjobs::JobContext context;
    // The job writes the coefficient file and also returns the rows for printing here.
    calcjobs::JobResult result = calcjobs::CoefJob(params, context, &rows);
    if (!result.ok())
        FailWithDetail(result.message, result.detail);
    // The JSON form lists every row with all its values for nu = 1 upward, whereas the plain form
    // prints only the three fourth-order coefficients.
    if (opt.json) {
        JsonWriter json;
        json.BeginObject().Key("command").String("coef");
        json.Key("inputs").BeginObject().Key("odf").String(opt.odf);
        json.Key("lmax").Integer(params.lmax).EndObject();
        json.Key("coefficients").BeginArray();
        for (const calcjobs::CoefRow& row : rows) {
            json.BeginObject().Key("l").Integer(row.l).Key("mu").Integer(row.mu);
            json.Key("values").BeginArray();
            for (double v : row.values)
                json.Number(v);
            json.EndArray().EndObject();
        }
        json.EndArray();
        json.Key("outputs").BeginObject().Key("coefficients").String(opt.output).EndObject();
        json.EndObject();
        std::printf("%s\n", json.Text().c_str());
    } else {
        // C4^11 comes from the first value of each l = 4 row; C4^12 and C4^13 are read from the
        // second and third values of the first row.
        for (const calcjobs::CoefRow& row : rows)
            if (row.l == 4)
                std::printf("C4^1%d = %.4f\n", 1, row.values[0]);
        if (!rows.empty())
            std::printf("C4^12 = %.4f\nC4^13 = %.4f\n", rows[0].values[1], rows[0].values[2]);
        std::printf("Coefficients: %s\n", opt.output.c_str());
    }
    std::fflush(stdout);
}

} // namespace

void AddCoefCommand(CLI::App& app) {
    // A shared pointer keeps the options alive after this function returns, since CLI11 fills them
    // during parsing and the callback reads them later.
    auto opt = std::make_shared<CoefOptions>();
    CLI::App* cmd = app.add_subcommand(
        "coef", "Texture coefficients C(l, mu, nu) of a cubic ODF with orthorhombic sample "
                "symmetry on the 5 degree grid, for even l from 4 to lmax, written as a text "
                "table; C4^11, C4^12, C4^13 are printed (the input of elastic).");
    cmd->add_option("odf", opt->odf, "ODF file (cubic, sample symmetry, 5 degrees)")->required();
    cmd->add_option("--lmax", opt->lmax, "order of the expansion (at most 32)")->default_val(22);
    cmd->add_option("-o,--output", opt->output, "coefficient table to write (.COEF)")->required();
    cmd->add_option("--table", opt->table,
                    "table of symmetrised harmonics (default: tlmn.bin beside the program or in "
                    "its data folder)");
    cmd->add_flag("--json", opt->json,
                  "print one JSON object on stdout: inputs, the coefficients (one entry per l "
                  "and mu with the values for nu = 1 ...) and the output path");
    // Runs only after CLI11 has parsed and checked the subcommand's options.
    cmd->callback([opt] { RunCoef(*opt); });
}

} // namespace quelta_cli
