/*
 * Keeps only the ticks of a burst's first and latest change and works out the remaining wait from
 * them at each call, so no timer runs here.
 */
#include "rootwatch/settle.h"

namespace {

// Unsigned and cut to 32 bits: right across the tick's wrap-around.
unsigned long Since(unsigned long tick, unsigned long now) { return (now - tick) & 0xFFFFFFFFul; }

unsigned long Left(unsigned long passed, unsigned long wait) { return passed >= wait ? 0 : wait - passed; }

}  // namespace

void NoteChange(Settle* settle, unsigned long now) {
  if (!settle->pending) settle->firstChange = now;
  settle->pending = true;
  settle->lastChange = now;
}

void NoteDueNow(Settle* settle, unsigned long now) {
  settle->pending = true;
  // Both ticks go back by their full waits, so MsUntilSettled gives 0 at this now. With now = 100
  // the subtraction wraps, and Since still yields 1500.
  settle->firstChange = now - SETTLE_LONGEST_MS;
  settle->lastChange = now - SETTLE_MS;
}

unsigned long MsUntilSettled(const Settle& settle, unsigned long now) {
  if (!settle.pending) return NOT_DUE;
  unsigned long quiet = Left(Since(settle.lastChange, now), SETTLE_MS);
  unsigned long longest = Left(Since(settle.firstChange, now), SETTLE_LONGEST_MS);
  return quiet < longest ? quiet : longest;
}
