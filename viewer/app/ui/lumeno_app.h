#pragma once
// Start-up and shut-down of the viewer: the single-instance rule over the
// suite link, the "Running" flag, results and files handed over by other
// processes, files on the command line and the recovery offer.

namespace lumeno {

// Runs the program; the process exit code.
int RunLumeno(int argc, char** argv);

} // namespace lumeno
