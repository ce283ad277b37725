#include "app/immunize_drive.h"

#include "app/window_events.h"
#include "app/window_lines.h"
#include "fileio/file_names.h"
#include "immunity/immunize.h"

namespace {

// The button makes the tree outright: on a drive already immunized (or with
// a file Autorun.inf) the first step fails and its failure is the line.
const ImmunizeOptions BUTTON_RUN = {false, false, false};
// Forced mode deletes the file, makes nothing and tells nothing.
const ImmunizeOptions FORCED_RUN = {false, false, true};

}  // namespace

std::string ImmunizeDrive(const std::string& driveLetter, bool forced, EventReport* event) {
  EventReport none{NO_EVENT, std::string()};
  if (!event) event = &none;
  *event = none;
  if (forced) {
    if (IsDriveLetter(driveLetter)) ImmunizeRoot(driveLetter + ":", FORCED_RUN);
    return std::string();
  }
  if (!IsDriveLetter(driveLetter)) return FailureLine(FE_INVALID_NAME);
  ImmunizeOutcome outcome = ImmunizeRoot(driveLetter + ":", BUTTON_RUN);
  std::string line = outcome.result == IR_FAILED ? FailureLine(outcome.cause) : ImmunizedLine(driveLetter);
  *event = ButtonEvent(driveLetter, outcome);
  return line;
}
