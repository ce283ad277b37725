/*
 * Pairs the event ID worked out from an outcome with a detail text. The actions on a drive share
 * Reported, which picks the detail by the ID, while the alarm builds its own from the findings.
 */
#include "app/window_events.h"

namespace {

// The lines as one detail, without the last line end.
std::string Detail(const std::string& lines) {
  // Only the end is trimmed; the CR LF between two lines stays in the detail.
  std::string detail = lines;
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
  return detail;
}

EventReport Reported(EventId id, const char* how, const std::string& lines) {
  return EventReport{id, id == EV_IMMUNIZED || id == EV_IMMUNITY_REMOVED ? std::string(how) : Detail(lines)};
}

}  // namespace

EventReport ButtonEvent(const ImmunizeOutcome& outcome, const std::string& line) {
  return Reported(ImmunizeEvent(outcome, false), BY_BUTTON, line);
}

EventReport AutoImmunizeEvent(const ImmunizeOutcome& outcome, const std::string& line) {
  return Reported(ImmunizeEvent(outcome, true), BY_AUTOMATIC, line);
}

EventReport RemoveImmunityEvent(const RemoveOutcome& outcome) {
  return Reported(RemoveEvent(outcome), BY_MENU, std::string());
}

EventReport RepairEventOf(const RepairOutcome& outcome, const std::string& lines) {
  return Reported(RepairEvent(outcome, false), "", lines);
}

EventReport AlarmEvent(const std::string& driveLetter, const WormFindings& findings) {
  // The decoys stand in only when no payload was found, so the report can still name files.
  const std::vector<RootItem>& suspicious = findings.payloads.empty() ? findings.decoys : findings.payloads;
  std::string files;
  for (const RootItem& item : suspicious)
    files += (files.empty() ? "" : ", ") + DisplayPath(driveLetter + ":", item.path);
  return EventReport{EV_INFECTED_HERE, files};
}
