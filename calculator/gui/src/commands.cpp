/*
 * Holds the static command table that the menus are built from, in menu order, and the id lists of
 * the two toolbars. Commands() returns the whole table as a span and FindCommand() looks up one
 * entry by id. MainToolbar() and GBCDToolbar() return command ids in toolbar order, with 0 marking
 * a separator. All the data lives in static-storage arrays in an unnamed namespace, so the
 * returned spans and pointers stay valid for the whole run and never change. Only the GBCD,
 * Calculate C Coefficients and About entries set separatorBefore; every other entry keeps the
 * default false.
 */
#include "commands.h"

#include <algorithm>
#include <array>

namespace quelta {

namespace {

using M = Menu;

// "Stored Energy Distribution" is always disabled; every other command opens
// its dialog (the tool commands open the modeless tool dialogs).
const Command kCommands[] = {
    {kCmdExit, M::File, "E&xit", "Quit the application; prompts to save documents\nExit", nullptr,
     true},

    {kCmdODF, M::Calculation, "&ODF", "Calculate ODF from experimental pole figure(s)\nODF",
     nullptr, true},
    {kCmdPoleFigure, M::Calculation, "&Pole Figure",
     "Calculate a pole figure from an ODF\nPole Figure", nullptr, true},
    {kCmdInversePoleFigure, M::Calculation, "&Inverse Pole Figure",
     "Calculate an inverse pole figure from an ODF\nInverse Pole Figure", nullptr, true},
    {kCmdStoredEnergy, M::Calculation, "Stored Energy Distribution",
     "Calculate the stored energy distribution\nStored Energy", nullptr, false},
    {kCmdGBCD, M::Calculation, "&GBCD",
     "Calculate the grain boundary misorientation distribution from an ODF\nGBCD", nullptr, true,
     true},
    {kCmdGBCDArbitrary, M::Calculation, "GBCD for Arbitrary Orientation",
     "Calculate the GBCD around an arbitrary orientation\nGBCD for Arbitrary Orientation", nullptr,
     true},
    {kCmdGBCDFiber, M::Calculation, "GBCD for Fiber Component",
     "Calculate the GBCD of a fiber component\nGBCD for Fiber Component", nullptr, true},
    {kCmdGBCDInODF, M::Calculation, "GBCD in ODF Space",
     "Calculate the GBCD in ODF space\nGBCD in ODF Space", nullptr, true},
    {kCmdCCoefficients, M::Calculation, "Calculate C Coefficients",
     "Calculate the texture coefficients of an ODF\nC Coefficients", nullptr, true, true},
    {kCmdMagnetic, M::Calculation, "Magnetocrystalline Property",
     "Calculate magnetocrystalline energy and torque from an ODF\nMagnetocrystalline Property",
     nullptr, true},
    {kCmdElastic, M::Calculation, "Elastic Properties",
     "Calculate texture-averaged elastic properties\nElastic Properties", nullptr, true},
    {kCmdODFFromOIM, M::Calculation, "ODF Calculation from OIM",
     "Calculate an ODF from orientation-map files\nODF from OIM", nullptr, true},

    {kCmdVolumeFractionIdeal, M::Tools, "Volume Fraction (Ideal Orientations and Fibers)",
     "Volume fractions of ideal orientations and fibers in an ODF\nVolume Fraction", nullptr, true},
    {kCmdVolumeFractionArbitrary, M::Tools, "Volume Fraction (Arbitrary Orientations)",
     "Volume fractions of arbitrary orientations in an ODF\nVolume Fraction", nullptr, true},
    {kCmdRotatePF, M::Tools, "Rotate Pole Figure", "Rotate a pole figure\nRotate Pole Figure",
     nullptr, true},
    {kCmdPFPositions, M::Tools, "Calculate Orientations' Postitions on PF",
     "Show the poles of an orientation on a pole figure\nPositions on PF", nullptr, true},
    {kCmdMillerEuler, M::Tools, "Miller <--> Euler",
     "Convert between Miller indices and Euler angles\nMiller <--> Euler", nullptr, true},
    {kCmdSymmetricalOrientations, M::Tools, "Calculate Symmetrical Orientations",
     "List the symmetrically equivalent orientations\nSymmetrical Orientations", nullptr, true},
    {kCmdRandomODF, M::Tools, "Generate Random ODF/PF File",
     "Write a random ODF or pole figure file\nRandom ODF/PF", nullptr, true},
    {kCmdMisorientation, M::Tools, "Calculation Mis-Orientation between two grains",
     "Misorientation between two grains\nMis-Orientation", nullptr, true},

    {kCmdInputDataFormat, M::Settings, "Input Data Format Setting ...",
     "Choose the input data format of the ODF calculation\nInput Data Format", nullptr, true},

    {kCmdHelpODF, M::Help, "ODF Calculation", "Help on the ODF calculation\nODF Calculation",
     "ODFCalculationHelp.rtf", true},
    {kCmdHelpPF, M::Help, "Pole Figure Calculation",
     "Help on the pole figure calculation\nPole Figure Calculation", "PFCalculationHelp.rtf", true},
    {kCmdHelpIPF, M::Help, "Inverse PF Calculation",
     "Help on the inverse pole figure calculation\nInverse PF Calculation",
     "IPFCalculationHelp.rtf", true},
    {kCmdHelpGBCD, M::Help, "GBCD Calculation", "Help on the GBCD calculation\nGBCD Calculation",
     "GBCDCalculationHelp.rtf", true},
    {kCmdHelpGBCDArbitrary, M::Help, "GBCD for Arbitrary Orientation",
     "Help on the GBCD for an arbitrary orientation\nGBCD for Arbitrary Orientation",
     "GBCDAOCalculationHelp.rtf", true},
    {kCmdHelpGBCDFiber, M::Help, "GBCD for Fiber Component",
     "Help on the GBCD of a fiber component\nGBCD for Fiber Component",
     "GBCDFiberCalculationHelp.rtf", true},
    {kCmdHelpGBCDInODF, M::Help, "GBCD in ODF space",
     "Help on the GBCD in ODF space\nGBCD in ODF space", "GBCDInODFHelp.rtf", true},
    {kCmdHelpCCoefficients, M::Help, "Calculation of C Coefficients",
     "Help on the texture coefficients\nCalculation of C Coefficients", "CoefCalculationHelp.rtf",
     true},
    {kCmdHelpMagnetic, M::Help, "Magnetic Property Calculation",
     "Help on the magnetocrystalline property\nMagnetic Property Calculation",
     "MagCalculationHelp.rtf", true},
    {kCmdHelpElastic, M::Help, "Elastic Property Calculation",
     "Help on the elastic properties\nElastic Property Calculation", "ElasticCalculationHelp.rtf",
     true},
    {kCmdHelpOIM, M::Help, "ODF Calculation from OIM",
     "Help on the ODF from orientation maps\nODF Calculation from OIM", "OIM2ODF.rtf", true},
    {kCmdAbout, M::Help, "&About Quelta...",
     "Display program information, version number and copyright\nAbout", nullptr, true, true},
};

// Eight slots: the four calculation commands, a 0 separator, then C coefficients, magnetic and
// elastic. kCmdStoredEnergy is listed here even though its table entry has available set to false.
constexpr std::array<int, 8> kMainToolbar{
    kCmdODF, kCmdPoleFigure,    kCmdInversePoleFigure, kCmdStoredEnergy,
    0,       kCmdCCoefficients, kCmdMagnetic,          kCmdElastic};
// Six slots: the four GBCD variants, a 0 separator, then ODF from OIM. The std::array size must
// match the initializer count, because a shorter list is padded with 0, which reads as an extra
// separator.
constexpr std::array<int, 6> kGBCDToolbar{kCmdGBCD, kCmdGBCDArbitrary, kCmdGBCDFiber, kCmdGBCDInODF,
                                          0,        kCmdODFFromOIM};

} // namespace

// The span's size is deduced from the array, so adding an entry to kCommands needs no change here.
std::span<const Command> Commands() {
    return kCommands;
}

const Command* FindCommand(int id) {
    // Linear scan in table order that returns the first entry whose id matches. No table id is 0,
    // so the toolbar separator value also gives nullptr.
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [id](const Command& c) { return c.id == id; });
    // &*it turns the iterator into a pointer into the static array, which the caller may keep for
    // the life of the program.
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Both toolbar functions expose their fixed-size std::array as a span of const int. A 0 entry
// means a separator, not a command.
std::span<const int> MainToolbar() {
    return kMainToolbar;
}
std::span<const int> GBCDToolbar() {
    return kGBCDToolbar;
}

} // namespace quelta
