#pragma once
// Every profile value the calculation program's dialogs read and write, with
// its section, key and default in one place.
#include "platform_profile/profile_entry.h"

namespace quelta {

using platform::ProfileInt;
using platform::ProfileText;

// ODF command (dialogs 130 and 176).
inline constexpr ProfileInt kInputDataFormat{"ODFCalculation", "IDFS", 0};
inline constexpr ProfileInt kCrystalType{"ODFCalculation", "CrystalType", 0};
inline constexpr ProfileText kCrystalPar[6] = {
    {"ODFCalculation", "CrystalPar1", "1"},  {"ODFCalculation", "CrystalPar2", "1"},
    {"ODFCalculation", "CrystalPar3", "1"},  {"ODFCalculation", "CrystalPar4", "90"},
    {"ODFCalculation", "CrystalPar5", "90"}, {"ODFCalculation", "CrystalPar6", "90"}};
inline constexpr ProfileInt kNumberOfPF{"ODFCalculation", "NumbofPF", 3};
inline constexpr ProfileText kPFName[6] = {
    {"ODFCalculation", "FirstPolfigName", ""}, {"ODFCalculation", "SecondPolfigName", ""},
    {"ODFCalculation", "ThirdPolfigName", ""}, {"ODFCalculation", "PolfigName4", ""},
    {"ODFCalculation", "PolfigName5", ""},     {"ODFCalculation", "PolfigName6", ""}};
// "HKL%d%d": pole figure 0..5, index 0..2 (h, k, l); default 0.
ProfileInt HklEntry(int poleFigure, int index);
inline constexpr ProfileText kODFFileName{"ODFCalculation", "ODFFileName", ""};
inline constexpr ProfileInt kNormalise{"ODFCalculation", "NorPol", 0};
inline constexpr ProfileText kResolution{"ODFCalculation", "Resolution", "5.00"};
inline constexpr ProfileInt kSampleSym{"ODFCalculation", "SampleSym", 0};
inline constexpr ProfileInt kFiberForcing{"ODFCalculation", "FiberForcing", 0};
// Beyond the original keys: the engine choice (0 automatic, 1 classic, 2
// arbitrary resolution) and whether runs of zeros count as unmeasured.
inline constexpr ProfileInt kODFEngine{"ODFCalculation", "Engine", 0};
inline constexpr ProfileInt kUnmeasuredZeros{"ODFCalculation", "UnmeasuredZeros", 0};

// Pole figure command (dialog 157).
inline constexpr ProfileInt kPFH{"PFCalculation", "H", 1};
inline constexpr ProfileInt kPFK{"PFCalculation", "K", 0};
inline constexpr ProfileInt kPFL{"PFCalculation", "L", 0};
inline constexpr ProfileText kPFFileName{"PFCalculation", "PFFileName", ""};

// Inverse pole figure command (dialog 131).
inline constexpr ProfileInt kIPFAlpha{"IPFCalculation", "Alfa", 0};
inline constexpr ProfileInt kIPFBeta{"IPFCalculation", "Beta", 0};
inline constexpr ProfileText kIPFFileName{"IPFCalculation", "IPFFileName", ""};

// GBCD commands (dialogs 147 and 172 share their section).
inline constexpr ProfileInt kGBCDPairs{"GBCDCalculation", "Pair number", 100};
inline constexpr ProfileInt kGBCDCSL{"GBCDCalculation", "CSL", 0};
inline constexpr ProfileText kGBCDFileName{"GBCDCalculation", "GBCDFileName", ""};
// The fixed orientation of dialog 172: phi1, Phi, phi2 in degrees.
inline constexpr ProfileText kGBCDEuler[3] = {{"GBCDCalculation", "EULER1", "0"},
                                              {"GBCDCalculation", "EULER", "0"},
                                              {"GBCDCalculation", "EULER2", "0"}};
inline constexpr ProfileInt kGBCDFiberPairs{"GBCDFiber", "Pair number", 5000};
inline constexpr ProfileInt kGBCDFiberCSL{"GBCDFiber", "CSL", 0};
inline constexpr ProfileText kGBCDFiberFileName{"GBCDFiber", "GBCDFileName", ""};
inline constexpr ProfileText kGBCDFiberHkl[3] = {
    {"GBCDFiber", "h", "1"}, {"GBCDFiber", "k", "1"}, {"GBCDFiber", "l", "1"}};
inline constexpr ProfileText kGBCDFiberTolerance{"GBCDFiber", "Tolerance", "15"};
inline constexpr ProfileInt kGBCDAngleFrom{"GBCDInODF", "Angle From", 25};
inline constexpr ProfileInt kGBCDAngleTo{"GBCDInODF", "Angle To", 40};
// Selection of the CSL list, 0-based (0 = "1", 1 = "3", ...).
inline constexpr ProfileInt kGBCDCSLValue{"GBCDInODF", "CSL Value", 1};
// 0 = misorientation range, 1 = CSL class.
inline constexpr ProfileInt kGBCDMisOrCSL{"GBCDInODF", "Mis Or CSL", 0};
inline constexpr ProfileText kGBCDInODFFileName{"GBCDInODF", "GBCDFileName", ""};

// Property commands.
inline constexpr ProfileInt kCoefOrder{"Coef", "ODF Order", 22};
inline constexpr ProfileText kCoefFileName{"Coef", "CoefFileName", ""};
// 0 = compliance, 1 = stiffness.
inline constexpr ProfileInt kElasticInputType{"Elastic", "InputType", 0};
inline constexpr ProfileText kElasticS[3] = {
    {"Elastic", "S1111", ""}, {"Elastic", "S1122", ""}, {"Elastic", "S1212", ""}};
inline constexpr ProfileText kElasticC[3] = {
    {"Elastic", "C1111", ""}, {"Elastic", "C1122", ""}, {"Elastic", "C1212", ""}};
inline constexpr ProfileText kElasticC4[3] = {
    {"Elastic", "C411", ""}, {"Elastic", "C412", ""}, {"Elastic", "C413", ""}};
inline constexpr ProfileText kMagK4{"MagCalculation", "K4", "35.0"};
inline constexpr ProfileText kMagK6{"MagCalculation", "K6", "10.6"};
inline constexpr ProfileText kMagFileName{"MagCalculation", "MagFileName", ""};
inline constexpr ProfileText kTorFileName{"MagCalculation", "TorFileName", ""};

} // namespace quelta
