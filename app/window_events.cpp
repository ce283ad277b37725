/*
 * Turns the outcome of an action on a drive into an EventReport: the outcome is first mapped to an
 * event ID, and the ID then decides the text. NO_EVENT goes with an empty text. Nothing is sent or
 * stored here; the caller gets the report back.
 */
#include "app/window_events.h"

#include "admin/event_details.h"

namespace {

EventReport Immunizing(EventId id, const char* how, const std::string& driveLetter,
                       const ImmunizeOutcome& outcome) {
  if (id == NO_EVENT) return EventReport{id, std::string()};
  if (id == EV_IMMUNIZED) return EventReport{id, how};
  // An ID other than the two above carries the outcome's detail, so how is dropped here. Only the
  // first character of driveLetter is used.
  return EventReport{id, ImmunizeDetail(outcome, DriveRoot(driveLetter[0]))};
}

}  // namespace

EventReport ButtonEvent(const std::string& driveLetter, const ImmunizeOutcome& outcome) {
  return Immunizing(ImmunizeEvent(outcome, false), BY_BUTTON, driveLetter, outcome);
}

EventReport AutoImmunizeEvent(const std::string& driveLetter, const ImmunizeOutcome& outcome) {
  // true marks the immunization as automatic; ButtonEvent passes false for the same outcome.
  return Immunizing(ImmunizeEvent(outcome, true), BY_AUTOMATIC, driveLetter, outcome);
}

EventReport RemoveImmunityEvent(const RemoveOutcome& outcome) {
  EventId id = RemoveEvent(outcome);
  return EventReport{id, id == NO_EVENT ? "" : BY_MENU};
}

EventReport RepairEventOf(const std::string& driveLetter, const RepairOutcome& outcome) {
  EventId id = RepairEvent(outcome, false);
  return EventReport{id, id == NO_EVENT ? std::string() : RepairDetail(outcome, DriveRoot(driveLetter[0]))};
}

EventReport SightingEvent(const std::string& driveLetter, Sighting sighting, const WormFindings& findings) {
  EventId id = SightedEvent(sighting);
  return EventReport{id, id == NO_EVENT ? std::string() : SuspiciousFilesDetail(findings, DriveRoot(driveLetter[0]))};
}
