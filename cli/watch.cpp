#include "cli/watch.h"

#include "cli/actions.h"
#include "cli/output.h"

void ImmunizeAndTell(const Target& target, const Invocation& invocation) {
  Outcome outcome = ImmunizeTarget(target, (invocation.options & OPT_FORCE) != 0,
                                   invocation.language);
  PrintLine(OutcomeLine(outcome, invocation.json));
}
