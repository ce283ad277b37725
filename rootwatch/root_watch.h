// Watching the roots of the removable drives while a front end runs: each
// root (not its folders) is watched for changes, without polling; after a
// burst of changes settles, the root is inspected with the repair's rules,
// read only, and the alarm rule decides. It all runs on a thread of its
// own, with a message-only window of class QuelliborRootWatch that hears
// the notices of each watched root's handle: the handle is closed when the
// system asks whether the drive may be removed, opened again when the
// removal fails and forgotten when the drive is gone, so that safe removal
// still works.
#pragma once
#include "repair/worm_findings.h"

// The alarm: letter ('a' to 'z') was seen without decoys since it was
// plugged in and now has them. Runs on the thread that started the watch,
// from its message loop, once per drive and plugging.
typedef void (*WormCaughtEvent)(char letter, const WormFindings& findings);

// Every drive letter, for WatchRoots at the start.
const unsigned long ALL_DRIVE_LETTERS = (1ul << 26) - 1;

// Starts the watch; call once, on the thread whose message loop runs.
// False when it could not start (then nothing is watched).
bool StartRootWatch(WormCaughtEvent onCaught);
// Drives present or plugged in (bit 0 for a:): the root of each removable
// one with a medium is inspected (what it was at plugging) and watched. A
// drive watched already starts over, as a medium plugged in anew.
void WatchRoots(unsigned long unitMask);
// Drives pulled out: their handles closed and their history forgotten.
void ForgetRoots(unsigned long unitMask);
