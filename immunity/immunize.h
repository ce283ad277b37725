// The immunize command, apart from the window so that it runs against any drive.
#pragma once
#include <string>

#include "fileio/file_layer.h"

// driveLetter: one character as the drive list gives it. Returns the log line
// (UTF-8, CR LF included) or "" when nothing is to be logged.
std::string ImmunizeDrive(const std::string& driveLetter, bool forced);

// The log line that tells a failed file step: the cause's text and CR LF.
std::string FailureLine(FileError cause);

// root: "L:" for a drive, or a directory path without a closing slash.
// Makes root/Autorun.inf/Con/ and its page; stops at the first failing step,
// leaving what was made before it.
FileError WriteImmunity(const std::string& root);
// Makes Con and its page inside an Autorun.inf directory that is already
// there (as a run that stopped half-way leaves it), named as found.
FileError CompleteImmunity(const std::string& root, const std::string& autorunName);
// Deletes the file root/Autorun.inf, also a read-only, hidden or system one.
FileError DeleteAutorunFile(const std::string& root);
