// One target's outcome told: its line, a failure marked as a warning for
// the journal, and its event in the system's log (none for status and dry
// runs).
#pragma once
#include "cli/invocation.h"
#include "cli/outcome.h"

// The event of an outcome: IDs 1 and 3 tell how (the command line, or the
// watch), the others the outcome's detail, in English whatever the
// language of its line.
EventReport OutcomeEvent(const Outcome& outcome, bool watching);

void ReportOutcome(const Outcome& outcome, const Invocation& invocation);
