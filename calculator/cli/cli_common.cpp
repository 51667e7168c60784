/*
 * Shared helpers for the quelta-cli subcommands: ending a command with a message and exit code,
 * reading crystal names and lattices, checking output paths, and registering the --threads and
 * --engine options with their CLI11 checks. InterruptScope works with the file-scope handler
 * state: its constructor publishes its token and installs OnInterrupt, and the handler cancels
 * that token and records the signal. ExitCode turns the recorded signal into the exit code. Fail
 * throws CLI::RuntimeError, so every caller's later lines run only when no failure came.
 */
#include "cli_common.h"

#include "calcjobs/odf_job.h"
#include "calcjobs/validation.h"
#include "dataformats/file_layouts.h"
#include "orimath/constants.h"

#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/thread_choice.h"

namespace quelta_cli {
namespace {

// Indexed by crystal code, so the position of each name is its code (hexagonal 1, tetragonal 2,
// trigonal 5); ParseCrystalType and LatticeForCrystal rely on this order.
constexpr const char* kCrystalNames[orimath::kCrystalTypeCount] = {
    "cubic", "hexagonal", "tetragonal", "orthorhombic", "monoclinic", "trigonal", "triclinic"};

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A bare file name has an empty parent, so "out.hodf" gives "." and the access check looks at the
// working folder.
std::string FolderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The token of the live InterruptScope and the signal that came; both are
// lock-free, so the handler may touch them.
std::atomic<const platform::CancelToken*> gInterruptToken{nullptr};
// Zero means no signal has come; the constructor clears it so ExitCode sees only signals of the
// current scope.
volatile sig_atomic_t gSignal = 0;

// Dispositions in force before the scope; a signal the program was started
// to ignore (a background job of a script ignores SIGINT) stays ignored.
struct sigaction gPrevious[2];
constexpr int kSignals[2] = {SIGINT, SIGTERM};

// Runs in signal context, so it only stores the signal number and cancels the token; with no live
// scope the load yields null and only the number is kept.
extern "C" void OnInterrupt(int signal) {
    gSignal = signal;
    if (const platform::CancelToken* token = gInterruptToken.load())
        token->Cancel();
}

} // namespace

// The token is published before the handler is installed, so a signal that comes at once already
// finds a token to cancel.
InterruptScope::InterruptScope() {
    gSignal = 0;
    gInterruptToken.store(&token_);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts back the default disposition once the handler has run, so a second Ctrl-C
    // ends the process.
    action.sa_flags = SA_RESETHAND;
    for (int i = 0; i < 2; ++i) {
        // The earlier disposition is saved for every signal, including ignored ones, so the
        // destructor can restore each exactly.
        sigaction(kSignals[i], nullptr, &gPrevious[i]);
        if (gPrevious[i].sa_handler != SIG_IGN)
            sigaction(kSignals[i], &action, nullptr);
    }
}

// The dispositions are restored while token_ still exists, and the token is cleared only
// afterwards.
InterruptScope::~InterruptScope() {
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    gInterruptToken.store(nullptr);
}

int InterruptScope::ExitCode() const {
    const int signal = gSignal;
    // A cancel without a recorded signal is reported as SIGINT: no signal gives 128 + 2 = 130,
    // SIGTERM (15) gives 143.
    return kExitSignalBase + (signal > 0 ? signal : SIGINT);
}

void InterruptScope::FailIfInterrupted() const {
    if (Interrupted())
        Fail("Cancelled", ExitCode());
}

// The environment default is stored first; the option function overwrites it only when --threads
// appears on the command line.
void AddThreadsOption(CLI::App* command, int* threads) {
    *threads = platform::ThreadsFromEnvironment();
    command
        ->add_option_function<std::string>(
            "--threads",
            [threads](const std::string& text) { platform::ParseThreadCount(text, threads); },
            "threads of the calculation: a count (1 to 256) or auto (the processors that other "
            "work leaves free); default: the environment variable QUELTA_THREADS, else auto. The "
            "result does not depend on it")
        ->type_name("N|auto")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The check parses into a throwaway value; an empty string tells CLI11 the text is
                // valid, any other string is the error shown.
                int ignored = 0;
                return platform::ParseThreadCount(text, &ignored)
                           ? std::string()
                           : "--threads takes a count from 1 to 256 or auto, not \"" + text + "\"";
            },
            ""));
}

void Fail(const std::string& text, int exitCode, bool alreadyShown) {
    std::fflush(stdout);
    if (!alreadyShown)
        std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    throw CLI::RuntimeError(exitCode);
}

// With a detail the combined line is printed even when alreadyShown is set, since the shown
// progress line lacks the detail.
void FailWithDetail(const std::string& text, const std::string& detail, int exitCode,
                    bool alreadyShown) {
    // A progress log that already ends with the text lacks the detail.
    if (detail.empty())
        Fail(text, exitCode, alreadyShown);
    Fail(text + ": " + detail, exitCode);
}

// A single digit is taken as a code only when IsValidCrystalType accepts it; other digits fall
// through and, being one character, give -1.
int ParseCrystalType(const std::string& text) {
    if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0])) &&
        orimath::IsValidCrystalType(text[0] - '0'))
        return text[0] - '0';
    std::string name = Lower(text);
    // These spellings map to trigonal (code 5) before prefix matching, since "rhombohedral" is not
    // in kCrystalNames.
    if (name == "rhombohedral" || name == "rhombohedral/trigonal" ||
        name == "rhombohedral/trigoanl")
        return 5;
    // Single letters are refused, so "c" gives -1 rather than cubic.
    if (name.size() < 2)
        return -1;
    int found = -1;
    // Prefixes must match exactly one name: "te" gives tetragonal (2), but "tr" matches trigonal
    // and triclinic and gives -1.
    for (int code = 0; code < orimath::kCrystalTypeCount; ++code) {
        if (std::string(kCrystalNames[code]).rfind(name, 0) == 0) {
            if (found >= 0)
                return -1; // ambiguous
            found = code;
        }
    }
    // A prefix of "rhombohedral" such as "rh" gives trigonal when no listed name matched.
    if (found < 0 && std::string("rhombohedral").rfind(name, 0) == 0)
        found = 5;
    return found;
}

// Missing entries keep the defaults 1, 1, 1, 90, 90, 90 and entries past the sixth are ignored.
void LatticeForCrystal(int crystalType, const std::vector<double>& given, double out[6]) {
    double lattice[6] = {1, 1, 1, 90, 90, 90};
    for (size_t i = 0; i < 6 && i < given.size(); ++i)
        lattice[i] = given[i];
    // For hexagonal and tetragonal c is turned into c/a: a = 2.66, c = 4.95 gives 4.95 / 2.66 =
    // 1.86; a non-positive a leaves c unchanged.
    if ((crystalType == 1 || crystalType == 2) && lattice[0] > 0)
        lattice[2] /= lattice[0];
    calcjobs::ApplyCrystalSystemRule(crystalType, lattice, out);
}

const char* CrystalHelp() {
    return "crystal system: cubic, hexagonal, tetragonal, orthorhombic, monoclinic, trigonal "
           "(rhombohedral axes), triclinic, or the code 0..6";
}

// The leading dot is removed before upper-casing, so "out.hodf" gives "HODF" and a name without an
// extension gives "".
std::string UpperExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    // On a failed rename the source file is removed as well; the error of that removal is not
    // checked.
    if (error) {
        std::filesystem::remove(from, error);
        return false;
    }
    return true;
}

bool OutputFolderWritable(const std::string& path) {
    std::error_code error;
    // An existing directory at the output path is refused, since a file can not be written in its
    // place.
    if (std::filesystem::is_directory(path, error))
        return false;
    // Creating a file needs write and search permission on the folder, hence W_OK | X_OK on the
    // parent.
    return access(FolderOf(path).c_str(), W_OK | X_OK) == 0;
}

void AddEngineOption(CLI::App* command, calcjobs::ODFEngine* engine, const std::string& help) {
    *engine = calcjobs::ODFEngine::kAuto;
    command
        ->add_option_function<std::string>(
            "--engine",
            [engine](const std::string& text) {
                // The check below refuses any other name before this runs, so the kAuto fallback
                // is reached only for "auto".
                const std::string name = Lower(text);
                *engine = name == "classic"     ? calcjobs::ODFEngine::kClassic
                          : name == "arbitrary" ? calcjobs::ODFEngine::kArbitrary
                                                : calcjobs::ODFEngine::kAuto;
            },
            help + " (default auto)")
        ->type_name("auto|classic|arbitrary")
        ->check(CLI::Validator(
            [](std::string& text) {
                const std::string name = Lower(text);
                return name == "auto" || name == "classic" || name == "arbitrary"
                           ? std::string()
                           : "--engine takes auto, classic or arbitrary, not \"" + text + "\"";
            },
            ""));
}

void RefuseClassicEngine(calcjobs::ODFEngine engine, double res, double tolerance) {
    // Passes unless classic was chosen at a resolution away from 5: with tolerance 0.001, res 5.0
    // passes and res 2.5 ends the command as a usage error.
    if (engine != calcjobs::ODFEngine::kClassic || std::fabs(res - 5.0) < tolerance)
        return;
    char text[240];
    std::snprintf(text, sizeof text,
                  "%s; --engine classic can not be used at a resolution of %g degrees (use "
                  "--engine auto or arbitrary)",
                  calcjobs::kClassicEngineResolutionText, res);
    Fail(text, kExitUsage);
}

calcjobs::LaunchViewerFn PrintResultPath() {
    return PrintResultPath(stdout);
}

calcjobs::LaunchViewerFn PrintResultPath(FILE* stream) {
    // The stream is captured by value, so the returned function writes to the stream chosen when
    // it was made.
    return [stream](int kind, const std::string& file) {
        const char* label = kind == calcjobs::kResultODF                 ? "ODF"
                            : kind == calcjobs::kResultPoleFigure        ? "Pole figure"
                            : kind == calcjobs::kResultInversePoleFigure ? "Inverse pole figure"
                                                                         : "Result";
        std::fprintf(stream, "%s: %s\n", label, file.c_str());
        // Flushed after each line so every path appears at once, even when the stream goes to a
        // pipe.
        std::fflush(stream);
    };
}

CLI::Validator ExistingFigureFile() {
    return CLI::Validator(
        [](std::string& text) {
            // Only the path part of "FILE#N" must exist; the message repeats the whole argument as
            // the user typed it.
            const std::string path = dataformats::SplitFigureReference(text).path;
            std::error_code ignored;
            return std::filesystem::is_regular_file(path, ignored) ? std::string()
                                                                   : "File does not exist: " + text;
        },
        "FILE");
}

} // namespace quelta_cli
