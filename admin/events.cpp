/*
 * Turns the outcomes of immunizing, removing an immunity and repairing into event log entries.
 * ImmunizeEvent, RemoveEvent and RepairEvent choose an id or NO_EVENT, and an EventReport carries
 * that id with its detail to LogDriveEvent. There the drive's label and serial are read,
 * BuildEvent adds the level and the strings, and WriteEvent gets the finished record.
 */
#include "admin/events.h"

const char BY_BUTTON[] = "button";
const char BY_AUTOMATIC[] = "automatic";
const char BY_MENU[] = "menu";
const char BY_COMMAND_LINE[] = "command line";
const char BY_WATCH[] = "watch";

EventLevel LevelOf(EventId id) {
  switch (id) {
    case EV_IMMUNIZE_FAILED:
    case EV_AUTORUN_FILE_SKIPPED:
    case EV_REPAIR_FAILED:
      return EVENT_WARNING;
    case EV_INFECTED_HERE:
      return EVENT_ERROR;
    // An id not listed above is logged as information, so a new failure id needs its own case.
    default:
      return EVENT_INFORMATION;
  }
}

std::string SerialText(std::uint32_t serial) {
  const char hex[] = "0123456789ABCDEF";
  std::string text;
  // Takes four bits at a time from the top: 0x1A2B3C4D gives 1 at shift 28, B and then the dash at
  // shift 16, D at shift 0. Leading zeros stay, so the text has nine characters.
  for (int shift = 28; shift >= 0; shift -= 4) {
    text += hex[(serial >> shift) & 0xF];
    if (shift == 16) text += '-';
  }
  return text;
}

EventRecord BuildEvent(const EventReport& report, const DriveIdentity& drive) {
  return EventRecord{report.id, LevelOf(report.id), {drive.drive, drive.label, drive.serial, report.detail}};
}

EventId ImmunizeEvent(const ImmunizeOutcome& outcome, bool automatic) {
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
  // Tested before the result, so a dry run stays out of the log whatever its outcome says.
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

void LogDriveEvent(const EventReport& report, const std::string& drive, const std::string& root) {
  if (report.id == NO_EVENT) return;
  WriteEvent(BuildEvent(report, ReadDriveIdentity(drive, root)));
}
