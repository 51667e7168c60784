#pragma once
// Start-up and shut-down of the viewer: the single-instance rule over the
// suite link, the "Running" flag, results and files handed over by other
// processes, files on the command line and the recovery offer.

namespace platform {
class SuiteLinkServer;
}

namespace lumeno {

class MainWindow;

// Connects the suite link to the main frame: "restore" shows the window,
// "result KIND PATH" hands a result over (with whatever waits in the
// profile), "open PATH" opens a layout document or data file.
void ConnectSuiteLink(platform::SuiteLinkServer& server, MainWindow& window);

// Runs the program; the process exit code.
int RunLumeno(int argc, char** argv);

} // namespace lumeno
