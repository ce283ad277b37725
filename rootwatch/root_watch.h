// Watching the roots of the removable drives while a front end runs: each
// root (not its folders) is watched for changes, without polling; after a
// burst of changes settles, the root is inspected with the repair's rules,
// read only (bounded, on a thread of its own for each root, so that a slow
// stick holds up no other), and the alarm rule decides what it sighted.
// The watching runs on a thread of its own, with a message-only window of
// class QuelliborRootWatch that hears the notices of each watched root's handle: the handle is closed when the
// system asks whether the drive may be removed, opened again when the
// removal fails and forgotten when the drive is gone, so that safe removal
// still works.
#pragma once
#include "rootwatch/alarm_rule.h"

// Letter ('a' to 'z') arrived with the worm's decoys, or (the alarm) was
// seen without them since it was plugged in and now has them. Runs on the
// thread that started the watch, from its message loop; the alarm once per
// drive and plugging.
typedef void (*WormSightedEvent)(char letter, Sighting sighting, const WormFindings& findings);
// The first inspection of a drive after it was plugged in (or after the
// watch began), whatever it found; on the same thread, in the same way.
typedef void (*RootInspectedEvent)(char letter, const WormFindings& findings);

// Every drive letter, for WatchRoots at the start.
const unsigned long ALL_DRIVE_LETTERS = (1ul << 26) - 1;

// Starts the watch; call once, on the thread whose message loop runs.
// onPlugInspected may be null. False when it could not start (then
// nothing is watched).
bool StartRootWatch(WormSightedEvent onSighted, RootInspectedEvent onPlugInspected = nullptr);
// Ends the watch, on the thread that started it: every read cancelled and
// handle closed, the inspections running let end, the watching thread
// joined, alarms not yet told dropped. Waits at most timeoutMs; false when
// the thread had not ended by then (it then ends with the process).
bool StopRootWatch(unsigned long timeoutMs);
// Drives present or plugged in (bit 0 for a:): the root of each removable
// one with a medium is inspected (what it was at plugging) and watched.
// A front end that changes a stick at plugging (immunizing it) calls this
// after that, so that the inspection does not slow the change down. A
// drive watched already starts over, as a medium plugged in anew.
void WatchRoots(unsigned long unitMask);
// Drives pulled out: their handles closed and their history forgotten.
void ForgetRoots(unsigned long unitMask);
