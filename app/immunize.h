// The immunize command, apart from the window so that it runs against any drive.
#pragma once
#include <string>

// driveLetter: one character as the drive list gives it. Returns the log line
// (UTF-8, CR LF included) or "" when nothing is to be logged.
std::string ImmunizeDrive(const std::string& driveLetter, bool forced);
