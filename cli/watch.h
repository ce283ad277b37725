// watch: immunizes the removable drives present at start, then each one
// that arrives, one line per drive, and inspects each for the shortcut
// worm (a stick that came with it gets a line of its own, and with
// --repair is repaired), until Ctrl+C or a termination request (Linux:
// SIGINT, SIGTERM, SIGHUP) ends it: with status 1 when a stick came
// infected, else 0. A drive being immunized or repaired is always finished
// first.
#pragma once
#include "cli/invocation.h"
#include "cli/target.h"

int RunWatch(const Invocation& invocation);

#ifndef _WIN32
#include <poll.h>
// The Linux watch's wait on the mount table and the stop signals' pipe:
// poll(); tests make it fail.
extern int (*WaitForMountChange)(struct pollfd* waits, nfds_t count, int timeoutMs);
#endif

// Immunizes one drive (--force as given) and prints its line.
void ImmunizeAndTell(const Target& target, const Invocation& invocation);
