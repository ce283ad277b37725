/*
 * Decides which event an outcome makes, how severe it is and what its strings look like. A front
 * end gets an ID from one of the outcome functions, puts it with a detail into an EventReport and
 * hands that to LogDriveEvent. From there the drive's identity is read, BuildEvent adds the level
 * and trims the four strings, and WriteEvent passes the record to the platform.
 */
#include "admin/events.h"

const char BY_BUTTON[] = "button";
const char BY_AUTOMATIC[] = "automatic";
const char BY_MENU[] = "menu";
const char BY_COMMAND_LINE[] = "command line";
const char BY_WATCH[] = "watch";

// The Windows WriteEvent uses the level as an index into its table of event types, so EventLevel
// and that table must keep the same order.
EventLevel LevelOf(EventId id) {
  switch (id) {
    case EV_IMMUNIZE_FAILED:
    case EV_AUTORUN_FILE_SKIPPED:
    case EV_REPAIR_FAILED:
    case EV_ARRIVED_INFECTED:
      return EVENT_WARNING;
    case EV_INFECTED_HERE:
      return EVENT_ERROR;
    default:
      return EVENT_INFORMATION;
  }
}

std::string SerialText(std::uint32_t serial) {
  const char hex[] = "0123456789ABCDEF";
  std::string text;
  // Takes four bits at a time from the top, so leading zeros stay: 0x2B gives "0000-002B". The
  // hyphen follows shift 16, the fourth digit.
  for (int shift = 28; shift >= 0; shift -= 4) {
    text += hex[(serial >> shift) & 0xF];
    if (shift == 16) text += '-';
  }
  return text;
}

namespace {

const char CUT_MARK[] = "...";

// The UTF-16 units of the UTF-8 sequence that begins with lead: two for a
// character beyond the Basic Multilingual Plane, none for a continuation.
std::size_t UnitsOf(unsigned char lead) {
  if ((lead & 0xC0) == 0x80) return 0;
  return lead >= 0xF0 ? 2 : 1;
}

// One line within MOST_STRING_UNITS, as the event log is to keep it.
std::string Kept(const std::string& text) {
  std::string line = text;
  std::size_t units = 0;
  for (char& c : line) {
    unsigned char byte = (unsigned char)c;
    // Bytes of a multi-byte UTF-8 sequence are 0x80 or above and never match here. One byte
    // replaces one byte, so the unit count stays right.
    if (byte < 0x20 || byte == 0x7F) c = ' ';
    units += UnitsOf(byte);
  }
  if (units <= MOST_STRING_UNITS) return line;
  // Cut before the first character that leaves no room for the mark.
  const std::size_t room = MOST_STRING_UNITS - (sizeof CUT_MARK - 1);
  std::size_t kept = 0, end = 0;
  for (; end < line.size(); ++end) {
    std::size_t more = UnitsOf((unsigned char)line[end]);
    // Continuation bytes count 0 and never stop the loop, so a sequence is kept whole or left out
    // whole. The room is 2000 - 3 = 1997 units: with 1996 kept, a two-unit character would make
    // 1998 and is cut, leaving 1999 with the mark.
    if (more && kept + more > room) break;
    kept += more;
  }
  return line.substr(0, end) + CUT_MARK;
}

}  // namespace

EventRecord BuildEvent(const EventReport& report, const DriveIdentity& drive) {
  return EventRecord{report.id, LevelOf(report.id),
                     {Kept(drive.drive), Kept(drive.label), Kept(drive.serial), Kept(report.detail)}};
}

EventId ImmunizeEvent(const ImmunizeOutcome& outcome, bool automatic) {
  // There is no default case, so a result added later makes no event until it gets a case here.
  switch (outcome.result) {
    case IR_IMMUNIZED:
      return EV_IMMUNIZED;
    case IR_AUTORUN_FILE:
      return automatic ? EV_AUTORUN_FILE_SKIPPED : EV_IMMUNIZE_FAILED;
    case IR_FAILED:
      return EV_IMMUNIZE_FAILED;
    case IR_ALREADY_IMMUNIZED:
    case IR_FILE_DELETED:
      break;
  }
  return NO_EVENT;
}

EventId RemoveEvent(const RemoveOutcome& outcome) {
  return outcome.result == RR_REMOVED ? EV_IMMUNITY_REMOVED : NO_EVENT;
}

EventId RepairEvent(const RepairOutcome& outcome, bool dryRun) {
  // Tested before the result, so even a dry run that failed makes no event.
  if (dryRun) return NO_EVENT;
  switch (outcome.result) {
    case RP_REPAIRED:
      return EV_REPAIRED;
    case RP_FAILED:
      return EV_REPAIR_FAILED;
    case RP_CLEAN:
      break;
  }
  return NO_EVENT;
}

EventId SightedEvent(Sighting sighting) {
  switch (sighting) {
    case SIGHTED_HERE:
      return EV_INFECTED_HERE;
    case SIGHTED_ON_ARRIVAL:
      return EV_ARRIVED_INFECTED;
    case SIGHTED_NOTHING:
      break;
  }
  return NO_EVENT;
}

void LogDriveEvent(const EventReport& report, const std::string& drive, const std::string& root) {
  if (report.id == NO_EVENT) return;
  WriteEvent(BuildEvent(report, ReadDriveIdentity(drive, root)));
}
