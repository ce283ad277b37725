// repair of one target: what the shortcut worm did, undone or, in a dry
// run, told. Windows only; elsewhere the command says it is not supported.
#pragma once
#include "cli/invocation.h"
#include "cli/outcome.h"
#include "cli/target.h"

Outcome RepairTarget(const Target& target, bool dryRun, Language language);

// One line saying the system does not support the command; exit status 1.
int RepairNotSupported(const Invocation& invocation);
