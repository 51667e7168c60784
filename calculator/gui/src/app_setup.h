#pragma once
// Start-up pieces of the program that tests drive as well.
#include "platform_suitelink/single_instance.h"

namespace quelta {

class CMainFrame;

// Shows platform messages (engine and file-library failures, dialog
// checks) in a message box on the window thread, whatever thread reports
// them.
void InstallMessageBoxHandler();

// Claims the program's suite-link name. A second instance has asked the
// first to restore its window and should exit without one.
platform::InstanceRole ClaimQueltaInstance(platform::SuiteLinkServer& server);
// Restores window whenever a later start of the program asks.
void RestoreOnRequest(platform::SuiteLinkServer& server, CMainFrame* window);

} // namespace quelta
