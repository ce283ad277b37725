#include "rootwatch/settle.h"

void NoteChange(Settle* settle, unsigned long now) {
  settle->pending = true;
  settle->lastChange = now;
}

unsigned long MsUntilSettled(const Settle& settle, unsigned long now) {
  if (!settle.pending) return NOT_DUE;
  // Unsigned and cut to 32 bits: right across the tick's wrap-around.
  unsigned long quiet = (now - settle.lastChange) & 0xFFFFFFFFul;
  return quiet >= SETTLE_MS ? 0 : SETTLE_MS - quiet;
}
