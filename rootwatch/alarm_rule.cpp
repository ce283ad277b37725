#include "rootwatch/alarm_rule.h"

bool TakeInspection(DriveHistory* history, const WormFindings& findings) {
  // A root that could not be read tells nothing either way.
  if (findings.cause != FE_OK) return false;
  if (findings.decoys.empty()) {
    history->seenClean = true;
    return false;
  }
  if (!history->seenClean || history->alarmed) return false;
  history->alarmed = true;
  return true;
}
