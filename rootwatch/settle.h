// A burst of changes to a root has settled when SETTLE_MS pass without a
// new one: the worm writes a stick in a burst, and one inspection after it
// sees the whole of it. A burst that goes on is due SETTLE_LONGEST_MS
// after its first change all the same, so that a root that never stops
// changing (a program writing to it all the time) is still inspected at
// least every 2 s. Times are the system's millisecond ticks, which wrap
// around.
#pragma once

const unsigned long SETTLE_MS = 500;
// With a change at most SETTLE_MS after an inspection starting the next
// burst, inspections come at most SETTLE_LONGEST_MS + SETTLE_MS apart.
const unsigned long SETTLE_LONGEST_MS = 1500;
// No change is waiting to settle: the watch sleeps until the next one.
const unsigned long NOT_DUE = 0xFFFFFFFFul;

struct Settle {
  bool pending;              // a change came that no inspection has seen
  unsigned long firstChange; // the tick of the burst's first one
  unsigned long lastChange;  // the tick of the latest one
};

const Settle SETTLED = {false, 0, 0};

void NoteChange(Settle* settle, unsigned long now);
// An inspection wanted at once (a stick plugged in): due now.
void NoteDueNow(Settle* settle, unsigned long now);
// Milliseconds until the pending burst is due: 0 when it has settled or
// gone on for SETTLE_LONGEST_MS, NOT_DUE when nothing is pending.
unsigned long MsUntilSettled(const Settle& settle, unsigned long now);
