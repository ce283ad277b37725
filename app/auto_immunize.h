// Automatic immunizing of a stick plugged in: which drives it touches, the
// one run of the core it makes, and the window's line for its outcome.
#pragma once
#include <string>

#include "admin/events.h"
#include "forms/drive_entries.h"
#include "immunity/immunize.h"

// Removable drives only: fixed, network, CD and RAM drives are never touched.
bool IsAutoImmunized(DriveKind kind);

// The command line's rules: an immunized stick stays as it is, a half-made
// tree is completed, an Autorun.inf file is left where it is.
extern const ImmunizeOptions AUTO_RUN;

// The log line (UTF-8, CR LF included) for an automatic run's outcome on
// root, the drive letter first, also for a failure. A run that found a
// directory it was making already there reads the stick again: when it now
// reads immunized, another copy of the tool made it meanwhile and the stick
// counts as immunized; else the failure is told (a file or link named Con
// stays a failure, whatever exists).
std::string AutoImmunizeLine(const std::string& driveLetter, const std::string& root,
                             const ImmunizeOutcome& outcome);

// Runs the core on root for a drive of that kind and words the outcome;
// "" for a kind that is not touched. *event, when given, what goes to the
// event log: nothing for a stick found immunized, also by another copy.
std::string AutoImmunizeDrive(const std::string& driveLetter, const std::string& root, DriveKind kind,
                              EventReport* event = nullptr);
