#pragma once
// Elastic properties of a textured cubic polycrystal: the Reuss, Voigt and
// Hill compliances from the single-crystal constants and the fourth-order
// texture coefficients, the compliance table file, and the map of Young's
// modulus over the sample directions written as a pole figure file.
#include <array>
#include <string>

#include "calcjobs/job_common.h"

namespace calcjobs {

// Single-crystal constants in GPa: compliance tensor components S1111,
// S1122, S1212 (1/GPa) or stiffness components C1111, C1122, C1212 (GPa).
struct ElasticParams {
    bool stiffness = false; // false: the values are compliances
    std::array<double, 3> constants{};
    std::array<double, 3> c4{}; // C4^11, C4^12, C4^13
};

// Compliances of the nine components 1111, 2222, 3333, 1122, 1133, 2233,
// 1212, 1313, 2323, in 1/GPa.
struct ElasticCompliances {
    std::array<double, 9> reuss{}, voigt{}, hill{};
};

// Component names in result order ("S1111" ... "S2323").
extern const char* const kComplianceNames[9];

// Why the constants are refused ("" when they are usable): the message
// "The elastic constants do not describe a stable crystal" for a crystal
// tensor that is not positive definite or not finite, and "The texture
// coefficients give an unstable average" when the coefficients lie outside
// what any texture can give.
std::string ComputeCompliances(const ElasticParams& params, ElasticCompliances* out);

// The compliance table of the "Save as" of the display dialog. The file's
// unit line says 10^-12 cm2/dyn; the values (1/GPa in out) are written in
// that unit, i.e. multiplied by 100. Returns false when the file can not
// be written (the file that was there stays).
bool WriteComplianceFile(const std::string& path, const ElasticCompliances& values);

// Young's modulus (GPa) of the Hill compliance over the 5 degree pole
// figure grid, written as a .HPF file titled "YOUNG's modulus". Failures:
// kInvalidInput (the ComputeCompliances message), kSaveFailed ("Cannot save
// file"). Success hands the file to the viewer as a pole figure.
JobResult YoungModulusJob(const ElasticParams& params, const std::string& hpfFile,
                          const JobContext& context);

} // namespace calcjobs
