// The watch's decisions without a window: when a burst of changes has
// settled, and which inspection after plugging tells a stick that arrived
// infected or raises the alarm.
#include <algorithm>
#include <string>

#include "gtest/gtest.h"
#include "rootwatch/alarm_rule.h"
#include "rootwatch/settle.h"

namespace {

// One inspection by letter: C clean, H hidden entries without a decoy,
// D decoys (the worm's pattern), U a root that could not be read.
WormFindings Inspection(char kind) {
  WormFindings findings;
  if (kind == 'U') findings.cause = FileResult(FE_NOT_READY, 21);
  if (kind == 'H' || kind == 'D') findings.hidden = {{"Photos", 0x6}};
  if (kind == 'D') {
    findings.decoys = {{"Photos.lnk", 0x20}};
    findings.payloads = {{"x.vbs", 0x6}};
  }
  return findings;
}

struct AlarmCase {
  const char* inspections;  // the first one right after plugging
  const char* sightings;    // A where the alarm goes off, W where the stick is told
                            // to have arrived infected, - elsewhere
  const char* why;
};

const AlarmCase ALARM_CASES[] = {
    {"CD", "-A", "clean at plugging, decoys later: infected here"},
    {"CDDCD", "-A---", "once per plugging, however often it changes"},
    {"D", "W", "decoys at plugging: infected elsewhere"},
    {"DDD", "W--", "still the decoys it came with: told once"},
    {"DCD", "W-A", "seen clean after a repair here, then rewritten"},
    {"CHH", "---", "hidden entries without decoys are no worm's pattern"},
    {"HD", "-A", "hidden at plugging without decoys, decoys later"},
    {"UD", "-W", "unreadable at plugging: the first readable inspection tells"},
    {"UUDD", "--W-", "however long it stays unreadable"},
    {"UCD", "--A", "the first readable inspection counts"},
    {"CUD", "--A", "an unreadable moment in between changes nothing"},
};

char Letter(Sighting sighting) {
  return sighting == SIGHTED_HERE ? 'A' : sighting == SIGHTED_ON_ARRIVAL ? 'W' : '-';
}

TEST(AlarmRule, TellsAStickThatArrivedInfectedAndRaisesOnceWhenOneSeenCleanTurnsIntoTheWormsPattern) {
  for (const AlarmCase& c : ALARM_CASES) {
    DriveHistory history = NEW_DRIVE;
    std::string sightings;
    for (const char* kind = c.inspections; *kind; ++kind)
      sightings += Letter(TakeInspection(&history, Inspection(*kind)));
    EXPECT_EQ(sightings, c.sightings) << c.inspections << ": " << c.why;
  }
}

TEST(AlarmRule, APluggedInAgainStickStartsOver) {
  DriveHistory history = NEW_DRIVE;
  ASSERT_EQ(TakeInspection(&history, Inspection('C')), SIGHTED_NOTHING);
  ASSERT_EQ(TakeInspection(&history, Inspection('D')), SIGHTED_HERE);
  history = NEW_DRIVE;  // pulled out and plugged in again, infected elsewhere
  EXPECT_EQ(TakeInspection(&history, Inspection('D')), SIGHTED_ON_ARRIVAL);
  history = NEW_DRIVE;  // and again, repaired elsewhere
  EXPECT_EQ(TakeInspection(&history, Inspection('C')), SIGHTED_NOTHING);
  EXPECT_EQ(TakeInspection(&history, Inspection('D')), SIGHTED_HERE);
}

struct SettleCase {
  std::vector<unsigned long> changes;  // ticks of the changes of one burst
  unsigned long now;
  unsigned long expected;
  const char* why;
};

TEST(Settle, DueHalfASecondAfterTheLastChangeOfABurst) {
  const SettleCase cases[] = {
      {{}, 1000, NOT_DUE, "nothing changed: no wake-up"},
      {{1000}, 1000, SETTLE_MS, "just changed"},
      {{1000}, 1499, 1, "a moment before"},
      {{1000}, 1500, 0, "settled"},
      {{1000}, 90000, 0, "long settled"},
      {{1000, 1300, 1700}, 2000, 200, "each change of the burst starts the wait again"},
      {{1000, 1300, 1700}, 2200, 0, "settled after the last"},
      {{1000, 1400, 1800, 2200}, 2400, 100, "a burst that goes on: due 1.5 s after its first change"},
      {{1000, 1400, 1800, 2200}, 2500, 0, "due then, however recent the last"},
      {{0xFFFFFF00ul}, 0x000000F4ul, 0, "across the wrap-around of the ticks"},
      {{0xFFFFFF00ul}, 0x00000010ul, SETTLE_MS - 0x110, "not yet, across the wrap-around"},
  };
  for (const SettleCase& c : cases) {
    Settle settle = SETTLED;
    for (unsigned long tick : c.changes) NoteChange(&settle, tick);
    EXPECT_EQ(MsUntilSettled(settle, c.now), c.expected) << c.why;
  }
  // A stick just plugged in: due at once, also across the wrap-around.
  for (unsigned long now : {100000ul, 0x10ul}) {
    Settle settle = SETTLED;
    NoteDueNow(&settle, now);
    EXPECT_EQ(MsUntilSettled(settle, now), 0ul) << now;
  }
}

// A root touched every 400 ms (and at any other pace) is inspected at
// least every 2 s: the watch inspects when MsUntilSettled says so, and a
// change coming meanwhile starts a new burst.
TEST(Settle, ARootThatNeverStopsChangingIsInspectedAtLeastEvery2s) {
  const unsigned long longestGap = 2000, end = 20000;
  for (unsigned long pace : {50ul, 400ul, 499ul, 600ul}) {
    Settle settle = SETTLED;
    unsigned long lastInspection = 0, widest = 0;
    for (unsigned long now = 0; now <= end; ++now) {
      if (now % pace == 0) NoteChange(&settle, now);
      if (MsUntilSettled(settle, now) != 0) continue;
      settle = SETTLED;
      widest = std::max(widest, now - lastInspection);
      lastInspection = now;
    }
    widest = std::max(widest, end - lastInspection);
    EXPECT_LE(widest, longestGap) << "a change every " << pace << " ms";
  }
}

}  // namespace
