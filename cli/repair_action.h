// repair of one target: what the shortcut worm did, undone or, in a dry
// run, told. On a file system that keeps no hidden and system marks (exFAT
// or ext4 on Linux) it fails, saying so with the file system's name, and
// changes nothing.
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
