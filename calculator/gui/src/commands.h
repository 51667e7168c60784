#pragma once
// The command table of the calculation program: every menu and toolbar
// command with its id, menu text, prompt (status tip, then tooltip after
// "\n") and the help file it names. Ids are the ones both programs and the
// help files use, kept so that tests and scripts can trigger a command by id.
#include <span>

namespace quelta {

enum CommandId : int {
    kCmdODF = 101,
    kCmdPoleFigure = 102,
    kCmdInversePoleFigure = 103,
    kCmdGBCD = 104,
    kCmdGBCDArbitrary = 32776,
    kCmdGBCDFiber = 32783,
    kCmdGBCDInODF = 32788,
    kCmdCCoefficients = 32787,
    kCmdMagnetic = 32778,
    kCmdElastic = 32791,
    kCmdODFFromOIM = 32800,
    kCmdStoredEnergy = 32774,
    kCmdInputDataFormat = 32777,
    kCmdExit = 57665,
    kCmdVolumeFractionIdeal = 32815,
    kCmdVolumeFractionArbitrary = 32816,
    kCmdRotatePF = 32813,
    kCmdPFPositions = 32811,
    kCmdMillerEuler = 32809,
    kCmdSymmetricalOrientations = 32812,
    kCmdRandomODF = 32810,
    kCmdMisorientation = 32780,
    kCmdHelpODF = 32801,
    kCmdHelpPF = 32802,
    kCmdHelpIPF = 32803,
    kCmdHelpGBCD = 32804,
    kCmdHelpGBCDArbitrary = 32805,
    kCmdHelpGBCDFiber = 32806,
    kCmdHelpGBCDInODF = 32807,
    kCmdHelpCCoefficients = 32818,
    kCmdHelpMagnetic = 32808,
    kCmdHelpElastic = 32814,
    kCmdHelpOIM = 32817,
    kCmdAbout = 57664,
};

enum class Menu { File, Calculation, Tools, Settings, Help };

struct Command {
    int id;
    Menu menu;
    const char* text;     // menu text, "&" marks the mnemonic
    const char* prompt;   // "status tip\ntooltip"
    const char* helpFile; // help commands only, else nullptr
    // Whether this build has what the command runs. Commands whose jobs or
    // dialogs are not part of the program yet stay in the menu, disabled.
    bool available;
    bool separatorBefore = false;
};

// Every command, in menu order.
std::span<const Command> Commands();
// The entry of id; nullptr for an unknown id.
const Command* FindCommand(int id);

// Toolbar contents in their order; 0 stands for a separator.
std::span<const int> MainToolbar();
std::span<const int> GBCDToolbar();

// Help file of the "&Help" buttons of the calculation dialogs; the Siemens
// variant of the ODF setup has its own.
inline constexpr char kODFHelpFile[] = "ODFCalculationHelp.rtf";
inline constexpr char kODFSiemensHelpFile[] = "ODFCalculationHelp1.rtf";
inline constexpr char kPFHelpFile[] = "PFCalculationHelp.rtf";
inline constexpr char kIPFHelpFile[] = "IPFCalculationHelp.rtf";
inline constexpr char kGBCDHelpFile[] = "GBCDCalculationHelp.rtf";
inline constexpr char kGBCDArbitraryHelpFile[] = "GBCDAOCalculationHelp.rtf";
inline constexpr char kGBCDFiberHelpFile[] = "GBCDFiberCalculationHelp.rtf";
inline constexpr char kGBCDInODFHelpFile[] = "GBCDInODFHelp.rtf";
inline constexpr char kCoefHelpFile[] = "CoefCalculationHelp.rtf";
inline constexpr char kElasticHelpFile[] = "ElasticCalculationHelp.rtf";
inline constexpr char kMagneticHelpFile[] = "MagCalculationHelp.rtf";
inline constexpr char kOIMHelpFile[] = "OIM2ODF.rtf";

} // namespace quelta
