/*
 * Gives the watch loops one step per drive: immunize, then report the outcome.
 */
#include "cli/watch.h"

#include "cli/actions.h"
#include "cli/report.h"

void ImmunizeAndTell(const Target& target, const Invocation& invocation) {
  ReportOutcome(ImmunizeTarget(target, (invocation.options & OPT_FORCE) != 0, invocation.language, true),
                invocation);
}
