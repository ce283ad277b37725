// repair of one target: what the shortcut worm did, undone or, in a dry
// run, told. Windows only; elsewhere the command says it is not supported.
#pragma once
#include "cli/invocation.h"
#include "cli/outcome.h"
#include "cli/target.h"
#include "repair/worm_findings.h"
#include "rootwatch/alarm_rule.h"

Outcome RepairTarget(const Target& target, bool dryRun, Language language);

// watch's line for a stick that came with the worm's decoys when it was
// plugged in, or (the alarm) that was seen without them since and now has
// them. It names the payloads; under --json the lists hidden, decoys and
// payloads of the inspection.
Outcome WormSightedOutcome(const Target& target, Sighting sighting, const WormFindings& findings,
                           Language language);

// One line saying the system does not support the command; exit status 1.
int RepairNotSupported(const Invocation& invocation);
