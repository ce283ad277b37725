// watch: immunizes the removable drives present at start, then each one
// that arrives, one line per drive, until Ctrl+C or a termination request
// (Linux: SIGINT, SIGTERM, SIGHUP) ends it with status 0. A drive being
// immunized is always finished first.
#pragma once
#include "cli/invocation.h"
#include "cli/target.h"

int RunWatch(const Invocation& invocation);

// Immunizes one drive (--force as given) and prints its line.
void ImmunizeAndTell(const Target& target, const Invocation& invocation);
