// repair of one target: what the shortcut worm did, undone or, in a dry
// run, told. Windows only; elsewhere the command says it is not supported.
#pragma once
#include "cli/invocation.h"
#include "cli/outcome.h"
#include "cli/target.h"
#include "repair/worm_findings.h"

Outcome RepairTarget(const Target& target, bool dryRun, Language language);

// watch's alarm: the stick was seen without decoys since it was plugged in
// and now has them. Its line names the payloads; under --json the lists
// hidden, decoys and payloads of the inspection.
Outcome InfectedHereOutcome(const Target& target, const WormFindings& findings, Language language);

// One line saying the system does not support the command; exit status 1.
int RepairNotSupported(const Invocation& invocation);
