/*
 * Prints an outcome's line first, then works out its event and passes that on with the target and
 * its root. The choice of event touches no output, so it depends only on the outcome and on
 * whether watch is the command.
 */
#include "cli/report.h"

#include <cstring>

#include "cli/commands.h"
#include "cli/output.h"

namespace {

const char WATCH_COMMAND[] = "watch";

bool IsWatching(const Invocation& invocation) {
  // command is null with --help or --version alone, so it is tested before its name is read.
  return invocation.command && std::strcmp(invocation.command->name, WATCH_COMMAND) == 0;
}

}  // namespace

EventReport OutcomeEvent(const Outcome& outcome, bool watching) {
  // Comes before the switch, so that a dry run logs nothing even where the outcome carries an
  // event, as RepairTarget's do.
  if (outcome.dryRun) return EventReport{NO_EVENT, std::string()};
  switch (outcome.event) {
    case EV_IMMUNIZED:
      // The outcome's detail is passed over here and for a removal: the text says who acted
      // instead.
      return EventReport{outcome.event, watching ? BY_WATCH : BY_COMMAND_LINE};
    case EV_IMMUNITY_REMOVED:
      return EventReport{outcome.event, BY_COMMAND_LINE};
    default:
      return EventReport{outcome.event, outcome.detail};
  }
}

void ReportOutcome(const Outcome& outcome, const Invocation& invocation) {
  PrintLine(OutcomeLine(outcome, invocation.json), outcome.failed ? WARNING_LINE : PLAIN_LINE);
  EventReport event = OutcomeEvent(outcome, IsWatching(invocation));
  LogDriveEvent(event, outcome.target, outcome.root);
}
