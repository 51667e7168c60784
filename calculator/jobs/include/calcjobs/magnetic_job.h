#pragma once
// Magnetocrystalline property: the texture-averaged anisotropy energy and
// its torque for every field direction of a pole figure grid, written as
// two .HPF files (energy and torque).
#include <string>

#include "calcjobs/job_common.h"

namespace calcjobs {

struct MagneticJobParams {
    std::string odfFile;
    std::string energyFile;      // .MGE
    std::string torqueFile;      // .MGT
    double K4 = 35.0, K6 = 10.6; // anisotropy constants K1, K2
};

// The torque file name derived from the energy file name: its extension
// (or the end of the name, if it has none) becomes ".MGT".
std::string TorqueFileName(const std::string& energyFile);

// Checks before the job starts: "Must give an output file name" without an
// energy or torque name, and "The torque file must not be the energy file"
// when both name the same file (the torque would overwrite the energy).
std::string ValidateMagneticSetup(const MagneticJobParams& params);

// Progress: "Openning ODF File", "Calculating", the engine's percentages,
// "Calculation finished". Both files are written completely or neither
// (each replaces its old file only when both were written). Failures:
// kInvalidInput (the checks above), kOpenFailed ("Can not open ODF file"),
// kEngineFailed, kSaveFailed ("Can not save file"), kCancelled; the viewer
// is offered the energy map (kResultMagnetic) only on success.
JobResult MagneticJob(const MagneticJobParams& params, const JobContext& context);

} // namespace calcjobs
