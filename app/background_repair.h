// The repair of a drive's root on a thread of its own, so that the window
// goes on answering while a large stick is read and changed; the outcome
// comes back to the thread that asked, from its message loop. One repair
// runs at a time: one asked for meanwhile (the alarm's, for another
// stick) waits its turn, and while any runs or waits, RepairRunning() is
// true, for what must wait for it (the button, the menu items that change
// a stick).
#pragma once
#include "repair/worm_repair.h"

typedef void (*RepairEndedEvent)(char letter, const RepairOutcome& outcome);

// letter: 'a' to 'z'. onEnded runs on this thread once the repair is done:
// from its message loop, or from RepairRunning() or StartBackgroundRepair()
// when one of them is called first. False when no thread could be started
// (then nothing was done).
bool StartBackgroundRepair(char letter, RepairEndedEvent onEnded);
bool RepairRunning();
// The window's end: those waiting are dropped, the one running is waited
// for at most timeoutMs, its outcome dropped. False when it had not ended.
bool EndBackgroundRepairs(unsigned long timeoutMs);
// The session's end: those waiting are dropped (nothing of them was done),
// the one running is waited for at most timeoutMs and ends as any other,
// its onEnded run here. False when it had not ended by then.
bool FinishBackgroundRepairs(unsigned long timeoutMs);
