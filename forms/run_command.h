#pragma once
#include <string>

const int ShowNormal = 1;  // SW_SHOWNORMAL: shown normally and activated

// Starts a command line (UTF-8) without waiting for it. The program is
// searched as the system searches it: the program's own directory first.
// showState as for ShowWindow (1 is normal and activated). False when it
// could not be started.
bool RunCommandLine(const std::string& commandLine, int showState);
