// A burst of changes to a root has settled when SETTLE_MS pass without a
// new one: the worm writes a stick in a burst, and one inspection after it
// sees the whole of it. Times are the system's millisecond ticks, which
// wrap around.
#pragma once

const unsigned long SETTLE_MS = 500;
// No change is waiting to settle: the watch sleeps until the next one.
const unsigned long NOT_DUE = 0xFFFFFFFFul;

struct Settle {
  bool pending;              // a change came that no inspection has seen
  unsigned long lastChange;  // the tick of the latest one
};

const Settle SETTLED = {false, 0};

void NoteChange(Settle* settle, unsigned long now);
// Milliseconds until the pending burst has settled: 0 when it has, NOT_DUE
// when nothing is pending.
unsigned long MsUntilSettled(const Settle& settle, unsigned long now);
