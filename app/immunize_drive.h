// The operation behind Command1: immunizes the drive, or in forced mode
// only deletes its file Autorun.inf, and words the outcome for the log.
#pragma once
#include <string>

#include "admin/events.h"

// driveLetter: one character as the drive list gives it. Returns the log line
// (UTF-8, CR LF included) or "" when nothing is to be logged; *event, when
// given, what goes to the event log (nothing in forced mode).
std::string ImmunizeDrive(const std::string& driveLetter, bool forced, EventReport* event = nullptr);
