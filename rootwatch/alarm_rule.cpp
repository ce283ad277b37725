#include "rootwatch/alarm_rule.h"

Sighting TakeInspection(DriveHistory* history, const WormFindings& findings) {
  // A root that could not be read tells nothing either way.
  if (findings.cause != FE_OK) return SIGHTED_NOTHING;
  bool first = !history->read;
  history->read = true;
  if (findings.decoys.empty()) {
    history->seenClean = true;
    return SIGHTED_NOTHING;
  }
  if (first) return SIGHTED_ON_ARRIVAL;
  if (!history->seenClean || history->alarmed) return SIGHTED_NOTHING;
  history->alarmed = true;
  return SIGHTED_HERE;
}
