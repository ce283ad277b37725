// The window's events: what each of its actions on a drive reports to the
// event log, beside the line that it logs. IDs 1 and 3 tell how (the
// button, automatically, the drive list's menu); the others their detail
// as admin/event_details.h words it for both programs, in English whatever
// the window speaks.
#pragma once
#include <string>

#include "admin/events.h"

EventReport ButtonEvent(const std::string& driveLetter, const ImmunizeOutcome& outcome);
EventReport AutoImmunizeEvent(const std::string& driveLetter, const ImmunizeOutcome& outcome);
EventReport RemoveImmunityEvent(const RemoveOutcome& outcome);
EventReport RepairEventOf(const std::string& driveLetter, const RepairOutcome& outcome);
// A stick that came with the worm's pattern (13), or the alarm (10).
EventReport SightingEvent(const std::string& driveLetter, Sighting sighting, const WormFindings& findings);
