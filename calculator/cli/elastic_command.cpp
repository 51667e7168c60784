// quelta-cli elastic: texture-averaged elastic compliances of a cubic
// polycrystal and the map of Young's modulus over the sample directions.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "calcjobs/elastic_job.h"
#include "cli_common.h"
#include "commands.h"
#include "json_writer.h"

namespace quelta_cli {
namespace {

// compliance, stiffness and coefficients each take three values; at most one of compliance and
// stiffness is given, as the options enforce.
struct ElasticOptions {
    std::vector<double> compliance, stiffness, coefficients;
    std::string young, output;
    bool json = false;
};

// Writes the nine averaged values of one kind as an object keyed by kComplianceNames, in that
// order.
void ComplianceObject(JsonWriter& json, const char* key, const std::array<double, 9>& values) {
    json.Key(key).BeginObject();
    for (int n = 0; n < 9; ++n)
        json.Key(calcjobs::kComplianceNames[n]).Number(values[n]);
    json.EndObject();
}

void RunElastic(const ElasticOptions& opt) {
    calcjobs::ElasticParams params;
    params.stiffness = !opt.stiffness.empty();
    // Stiffness is used when given, else compliance; the callback has made sure one of them is
    // present, and CLI11 makes sure it holds three values.
    const std::vector<double>& constants = params.stiffness ? opt.stiffness : opt.compliance;
    for (int i = 0; i < 3; ++i) {
        params.constants[i] = constants[i];
        params.c4[i] = opt.coefficients[i];
    }
    calcjobs::ElasticCompliances values;
    // The Voigt, Reuss and Hill averages are computed before any file is written, so bad constants
    // end the command with nothing written.
    if (std::string message = calcjobs::ComputeCompliances(params, &values); !message.empty())
        Fail(message);
    // The compliance table is written only with -o.
    if (!opt.output.empty() && !calcjobs::WriteComplianceFile(opt.output, values))
        Fail("Cannot write file " + opt.output);
    // The Young's modulus map is written only with --young; its path goes to stderr with --json so
    // that stdout carries only the JSON object.
    if (!opt.young.empty()) {
        calcjobs::JobContext context;
        context.launchViewer = PrintResultPath(opt.json ? stderr : stdout);
        calcjobs::JobResult result = calcjobs::YoungModulusJob(params, opt.young, context);
        if (!result.ok())
            Fail(result.message + ": " + opt.young);
    }
    if (opt.json) {
        JsonWriter json;
        json.BeginObject().Key("command").String("elastic");
        json.Key("inputs").BeginObject();
        json.Key("input").String(params.stiffness ? "stiffness" : "compliance");
        json.Key("constants").BeginObject();
        const char* names[3] = {"1111", "1122", "1212"};
        // Keys take the prefix of the input kind: C1111, C1122, C1212 for stiffnesses, S1111,
        // S1122, S1212 for compliances.
        for (int i = 0; i < 3; ++i)
            json.Key(std::string(params.stiffness ? "C" : "S") + names[i])
                .Number(params.constants[i]);
        json.EndObject();
        json.Key("coefficients").BeginObject();
        json.Key("C411").Number(params.c4[0]).Key("C412").Number(params.c4[1]);
        json.Key("C413").Number(params.c4[2]).EndObject().EndObject();
        json.Key("unit").String("1/GPa");
        ComplianceObject(json, "voigt", values.voigt);
        ComplianceObject(json, "reuss", values.reuss);
        ComplianceObject(json, "hill", values.hill);
        json.Key("outputs").BeginObject();
        if (!opt.output.empty())
            json.Key("compliance").String(opt.output);
        if (!opt.young.empty())
            json.Key("young").String(opt.young);
        json.EndObject().EndObject();
        std::printf("%s\n", json.Text().c_str());
    } else {
        std::printf("Compliances of the textured polycrystal (1/GPa)\n");
        std::printf("ijkl\tReuss\t\tVoigt\t\tHill\n");
        for (int n = 0; n < 9; ++n)
            std::printf("%s\t%.7f\t%.7f\t%.7f\n", calcjobs::kComplianceNames[n] + 1,
                        values.reuss[n], values.voigt[n], values.hill[n]);
    }
    std::fflush(stdout);
}

} // namespace

void AddElasticCommand(CLI::App& app) {
    auto opt = std::make_shared<ElasticOptions>();
    CLI::App* cmd = app.add_subcommand(
        "elastic",
        "Reuss, Voigt and Hill elastic compliances of a textured cubic polycrystal from the "
        "single-crystal constants (tensor components, GPa) and the fourth-order texture "
        "coefficients C4^11, C4^12, C4^13 (as printed by coef; 0 0 0 is a random texture). "
        "Compliances are printed in 1/GPa.");
    auto* s = cmd->add_option("--compliance", opt->compliance,
                              "single-crystal compliances S1111 S1122 S1212 (1/GPa; S1212 = "
                              "S44/4)")
                  ->expected(3);
    auto* c = cmd->add_option("--stiffness", opt->stiffness,
                              "single-crystal stiffnesses C1111 C1122 C1212 (GPa; C1212 = C44)")
                  ->expected(3);
    // Exclusion in both directions makes CLI11 refuse a command line that gives both constant
    // sets.
    s->excludes(c);
    c->excludes(s);
    // The three texture coefficients are required; 0 0 0 stands for a random texture.
    cmd->add_option("--coefficients", opt->coefficients, "texture coefficients C411 C412 C413")
        ->expected(3)
        ->required();
    cmd->add_option("--young", opt->young,
                    "write Young's modulus (GPa, Hill average) over the sample directions as a "
                    "5 degree pole figure file (.HPF)");
    cmd->add_option("-o,--output", opt->output,
                    "write the compliance table file (values in 1.0E-12 cm2/dyn, as its header "
                    "says)");
    cmd->add_flag("--json", opt->json,
                  "print one JSON object on stdout: the compliances under \"voigt\", \"reuss\" "
                  "and \"hill\", each keyed S1111 ... S2323, in 1/GPa");
    cmd->callback([opt, cmd] {
        // Neither constant set given is a usage error, since CLI11 can only enforce that they do
        // not appear together.
        if (opt->compliance.empty() && opt->stiffness.empty())
            Fail("elastic needs --compliance or --stiffness", kExitUsage);
        (void)cmd;
        RunElastic(*opt);
    });
}

} // namespace quelta_cli
