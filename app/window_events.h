// The window's events: what each of its actions on a drive reports to the
// event log, beside the line that it logs. IDs 1 and 3 tell how (the
// button, automatically, the drive list's menu); the others the window's
// own words for the outcome (its lines without their last line end), and
// the alarm its suspicious files.
#pragma once
#include <string>

#include "admin/events.h"

EventReport ButtonEvent(const ImmunizeOutcome& outcome, const std::string& line);
EventReport AutoImmunizeEvent(const ImmunizeOutcome& outcome, const std::string& line);
EventReport RemoveImmunityEvent(const RemoveOutcome& outcome);
EventReport RepairEventOf(const RepairOutcome& outcome, const std::string& lines);
EventReport AlarmEvent(const std::string& driveLetter, const WormFindings& findings);
