// What the inspections of a stick tell about the shortcut worm. Decoys in
// the first inspection that reads the root after the drive was plugged in
// (or after the watch began): the stick arrived infected, from elsewhere.
// Decoys later, on a root seen without them: something running on this
// very computer put them there, the alarm. Hidden files alone, or a plain
// shortcut, are no worm's pattern.
#pragma once
#include "repair/worm_findings.h"

enum Sighting {
  SIGHTED_NOTHING,
  SIGHTED_ON_ARRIVAL,  // the stick came with the worm's pattern
  SIGHTED_HERE         // the alarm: a stick seen clean turned into it
};

// What the watch keeps of one drive from its plugging to its pulling.
struct DriveHistory {
  bool read;       // an inspection read the root
  bool seenClean;  // an inspection read the root and found no decoy
  bool alarmed;    // the alarm went off: never again until the drive is pulled out
};

const DriveHistory NEW_DRIVE = {false, false, false};

// Takes one inspection of the root: the first right after plugging, then
// one after each burst of changes; tells what it sighted.
Sighting TakeInspection(DriveHistory* history, const WormFindings& findings);
