// When a root in the shortcut worm's pattern means that this computer made
// it so: the root was seen without decoys after the drive was plugged in
// (or after the watch began), and now shows decoys. A stick that already
// had them was infected elsewhere; hidden files alone, or a plain shortcut,
// are no worm's pattern.
#pragma once
#include "repair/worm_findings.h"

// What the watch keeps of one drive from its plugging to its pulling.
struct DriveHistory {
  bool seenClean;  // an inspection read the root and found no decoy
  bool alarmed;    // the alarm went off: never again until the drive is pulled out
};

const DriveHistory NEW_DRIVE = {false, false};

// Takes one inspection of the root: the first right after plugging, then
// one after each burst of changes. True when the alarm goes off now.
bool TakeInspection(DriveHistory* history, const WormFindings& findings);
