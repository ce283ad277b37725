// What both programs write to the Application event log under the source
// "Quellibor", so that an organisation that collects its computers' logs
// sees where sticks were protected, failed or met the worm. The IDs are
// stable (administrators' queries name them) and match the message tables
// of admin/messages.mc. Each event's strings are, in order: the drive
// ("E:"), its volume label, its volume serial number ("1A2B-3C4D") and the
// detail (admin/event_details.h). Plain code: which outcome makes which
// event is tested natively.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "immunity/immunize.h"
#include "immunity/unimmunize.h"
#include "repair/worm_repair.h"
#include "rootwatch/alarm_rule.h"

enum EventId : unsigned {
  NO_EVENT = 0,
  EV_IMMUNIZED = 1,              // a drive immunized (button, automatically, command line)
  EV_IMMUNIZE_FAILED = 2,        // with the reason
  EV_IMMUNITY_REMOVED = 3,
  EV_AUTORUN_FILE_SKIPPED = 4,   // automatic immunizing met an Autorun.inf file
  EV_INFECTED_HERE = 10,         // a stick turned into the worm's pattern while plugged in
  EV_REPAIRED = 11,              // with the counts
  EV_REPAIR_FAILED = 12,         // with the reason
  EV_ARRIVED_INFECTED = 13,      // a stick plugged in with the worm's pattern, from elsewhere
};

enum EventLevel { EVENT_INFORMATION, EVENT_WARNING, EVENT_ERROR };

EventLevel LevelOf(EventId id);

// The drive as the events name it.
struct DriveIdentity {
  std::string drive;   // "E:", or the directory a command line target names
  std::string label;   // UTF-8; "" when it has none or it cannot be read
  std::string serial;  // "1A2B-3C4D"; "" when it cannot be read
};

// "1A2B-3C4D", as the system's dir command shows a volume's serial number.
std::string SerialText(std::uint32_t serial);

// What a front end has to report about one drive: which event and its
// detail (UTF-8).
struct EventReport {
  EventId id;
  std::string detail;
};

struct EventRecord {
  EventId id;
  EventLevel level;
  std::vector<std::string> strings;  // drive, label, serial, detail (UTF-8)
};

// ReportEventW takes each string up to 31,839 characters (UTF-16 units).
// Each string of an event is kept within MOST_STRING_UNITS, on one line
// (a control character becomes a space), and one past it is cut at a
// character and ends with "...": an event's four strings together stay
// within 8,000 units (16,000 bytes), a quarter of what one string may be.
const std::size_t MOST_STRING_UNITS = 2000;

EventRecord BuildEvent(const EventReport& report, const DriveIdentity& drive);

// How an immunity came or went, the detail of IDs 1 and 3 (the rest tell
// the program's own words for the outcome).
extern const char BY_BUTTON[];
extern const char BY_AUTOMATIC[];
extern const char BY_MENU[];
extern const char BY_COMMAND_LINE[];
extern const char BY_WATCH[];

// Which event an outcome of the core makes; NO_EVENT for one that changed
// nothing (already immunized, nothing found, a dry run). automatic: an
// Autorun.inf file in the way is automatic immunizing skipped, not failed.
EventId ImmunizeEvent(const ImmunizeOutcome& outcome, bool automatic);
EventId RemoveEvent(const RemoveOutcome& outcome);
EventId RepairEvent(const RepairOutcome& outcome, bool dryRun);
// The alarm (10) for a stick turned infected here, 13 for one that came so.
EventId SightedEvent(Sighting sighting);

// Writes the event to the Application log; a log that cannot be written
// is skipped without a word. Windows only.
void WriteEvent(const EventRecord& record);
// The drive's label and serial number ("E:", "E:\\", or a path on a drive).
DriveIdentity ReadDriveIdentity(const std::string& drive, const std::string& root);
// The report's event for the drive (named as in ReadDriveIdentity) written
// to the log; for NO_EVENT nothing, not even the volume read.
void LogDriveEvent(const EventReport& report, const std::string& drive, const std::string& root);
