// The events natively: which outcome of the core makes which event at which
// level, the strings in their order, the serial number's form, and each
// event's detail: in English, on one line, a drive as E:, a list of files
// cut to its first ones, every string within what the event log takes.
#include <string>

#include "admin/event_details.h"
#include "admin/events.h"
#include "gtest/gtest.h"

namespace {

// Empty braces give the fields not named here their initial values, so a test adds only what its
// case needs, as the Autorun.inf case does with found.autorunFiles.
ImmunizeOutcome Immunize(ImmunizeResult result) {
  ImmunizeOutcome outcome{};
  outcome.result = result;
  // Only a failed step carries a cause. FE_WRITE_PROTECTED is what the detail test expects to read
  // as "disk write-protected".
  outcome.cause = result == IR_FAILED ? FileResult(FE_WRITE_PROTECTED) : FileResult(FE_OK);
  return outcome;
}

RepairOutcome Repair(RepairResult result) {
  // The values go by position, so a field added to RepairOutcome before the last one needs its
  // place in this list too.
  return RepairOutcome{result, FE_OK, std::string(), WormFindings(), {}, {}, {}};
}

TEST(Events, EachOutcomeToItsIdAndLevel) {
  // The mapping functions run while the table is built, so id already holds the actual event when
  // the loop compares it with expected.
  struct {
    const char* what;
    EventId id, expected;
    // Compared only where an event comes out; in the NO_EVENT rows EVENT_INFORMATION merely fills
    // the column.
    EventLevel level;
  } const cases[] = {
      {"immunized", ImmunizeEvent(Immunize(IR_IMMUNIZED), false), EV_IMMUNIZED, EVENT_INFORMATION},
      {"immunized automatically", ImmunizeEvent(Immunize(IR_IMMUNIZED), true), EV_IMMUNIZED, EVENT_INFORMATION},
      {"a step failed", ImmunizeEvent(Immunize(IR_FAILED), false), EV_IMMUNIZE_FAILED, EVENT_WARNING},
      {"a step failed automatically", ImmunizeEvent(Immunize(IR_FAILED), true), EV_IMMUNIZE_FAILED, EVENT_WARNING},
      {"an Autorun.inf file refused", ImmunizeEvent(Immunize(IR_AUTORUN_FILE), false), EV_IMMUNIZE_FAILED,
       EVENT_WARNING},
      {"an Autorun.inf file skipped automatically", ImmunizeEvent(Immunize(IR_AUTORUN_FILE), true),
       EV_AUTORUN_FILE_SKIPPED, EVENT_WARNING},
      {"already immunized", ImmunizeEvent(Immunize(IR_ALREADY_IMMUNIZED), true), NO_EVENT, EVENT_INFORMATION},
      {"forced deletion only", ImmunizeEvent(Immunize(IR_FILE_DELETED), false), NO_EVENT, EVENT_INFORMATION},
      {"removed", RemoveEvent({RR_REMOVED, FE_OK, ""}), EV_IMMUNITY_REMOVED, EVENT_INFORMATION},
      {"not immunized, nothing removed", RemoveEvent({RR_NOT_IMMUNIZED, FE_OK, ""}), NO_EVENT, EVENT_INFORMATION},
      {"foreign content, nothing removed", RemoveEvent({RR_FOREIGN, FE_OK, "e:/Autorun.inf/x"}), NO_EVENT,
       EVENT_INFORMATION},
      {"removal failed", RemoveEvent({RR_FAILED, FE_WRITE_PROTECTED, ""}), NO_EVENT, EVENT_INFORMATION},
      {"repaired", RepairEvent(Repair(RP_REPAIRED), false), EV_REPAIRED, EVENT_INFORMATION},
      {"repair failed", RepairEvent(Repair(RP_FAILED), false), EV_REPAIR_FAILED, EVENT_WARNING},
      {"nothing to repair", RepairEvent(Repair(RP_CLEAN), false), NO_EVENT, EVENT_INFORMATION},
      {"dry run that would repair", RepairEvent(Repair(RP_REPAIRED), true), NO_EVENT, EVENT_INFORMATION},
      {"dry run that failed", RepairEvent(Repair(RP_FAILED), true), NO_EVENT, EVENT_INFORMATION},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.id, c.expected) << c.what;
    // NO_EVENT has no level to check. The test looks at the actual id, so a row that wrongly makes
    // an event has its level compared as well.
    if (c.id != NO_EVENT) {
      EXPECT_EQ(LevelOf(c.id), c.level) << c.what;
    }
  }
  // Sightings come from no immunize, remove or repair outcome, so they are checked apart from the
  // table. This is the one event expected at EVENT_ERROR; the same finding on an arriving stick is
  // a warning.
  EXPECT_EQ(LevelOf(EV_INFECTED_HERE), EVENT_ERROR);
  EXPECT_EQ(SightedEvent(SIGHTED_HERE), EV_INFECTED_HERE);
  EXPECT_EQ(SightedEvent(SIGHTED_ON_ARRIVAL), EV_ARRIVED_INFECTED);
  EXPECT_EQ(LevelOf(EV_ARRIVED_INFECTED), EVENT_WARNING);
  EXPECT_EQ(SightedEvent(SIGHTED_NOTHING), NO_EVENT);
}

std::vector<RootItem> Items(const std::vector<std::string>& paths) {
  std::vector<RootItem> items;
  // Keeps the order given, which the expected lists of files rely on. Each item gets the same
  // second value, and no expected text here shows it.
  for (const std::string& path : paths) items.push_back(RootItem{path, 6});
  return items;
}

std::vector<std::string> Numbered(const char* stem, int count) {
  std::vector<std::string> names;
  // Counts from 1 without padding: Numbered("d", 3) gives d1.lnk, d2.lnk, d3.lnk.
  for (int n = 1; n <= count; ++n) names.push_back(stem + std::to_string(n) + ".lnk");
  return names;
}

// Takes the two lists separately because the detail names the payloads alone when there are some,
// and the decoys only when there are none.
WormFindings Findings(const std::vector<std::string>& decoys, const std::vector<std::string>& payloads) {
  WormFindings findings;
  findings.decoys = Items(decoys);
  findings.payloads = Items(payloads);
  return findings;
}

RepairOutcome Repaired(std::size_t shown, std::size_t deleted, const std::vector<std::string>& payloads) {
  RepairOutcome outcome = Repair(RP_REPAIRED);
  // The detail takes its numbers from the sizes of these lists, so copies of one name are enough:
  // Repaired(6, 3, ...) must read "6 hidden entries shown again, 3 shortcuts deleted".
  outcome.shownAgain.assign(shown, "x");
  outcome.deleted.assign(deleted, "x.lnk");
  outcome.findings.payloads = Items(payloads);
  return outcome;
}

TEST(EventDetails, EachEventsDetailInEnglishOnOneLine) {
  // The letter goes in lower case and is expected as E:, with the slashes inside a path turned
  // too: sub/x.vbs becomes E:\sub\x.vbs. The folder root below keeps its forward slashes.
  const ShownRoot e = DriveRoot('e');
  const ShownRoot folder = {"/media/stick", '/'};
  ImmunizeOutcome autorunFile = Immunize(IR_AUTORUN_FILE);
  // Two spellings of one name, to show that each found file is listed with its own case.
  autorunFile.found.autorunFiles = {"AUTORUN.INF", "autorun.inf"};
  RepairOutcome stopped = Repair(RP_FAILED);
  stopped.cause = FE_ACCESS_DENIED;
  // A failed path follows the cause after a colon; without one the cause stands alone.
  stopped.failedPath = "Photos/beach.jpg";
  RepairOutcome unmarked = Repair(RP_FAILED);
  unmarked.cause = FE_IO;
  // The expected text names the file system and not the I/O error set above: this field takes
  // precedence over the cause.
  unmarked.findings.unmarkedFileSystem = "FAT";
  // One of each tests the singular forms, and no payloads means no "suspicious files" part. The
  // two fields set next each add a clause of their own, the partial reading before the unfinished
  // repair.
  RepairOutcome partly = Repaired(1, 1, {});
  partly.findings.limits = LIMIT_SHORTCUTS;
  partly.unfinished = true;
  const struct {
    const char* what;
    std::string detail, expected;
  } cases[] = {
      {"2: a step failed", ImmunizeDetail(Immunize(IR_FAILED), e), "disk write-protected"},
      {"2 and 4: Autorun.inf files in the way", ImmunizeDetail(autorunFile, e),
       "an Autorun.inf file is in the way: E:\\AUTORUN.INF, E:\\autorun.inf"},
      {"11: the counts and the suspicious files", RepairDetail(Repaired(6, 3, {"helper.exe", "sub/x.vbs"}), e),
       "6 hidden entries shown again, 3 shortcuts deleted; suspicious files: E:\\helper.exe, E:\\sub\\x.vbs"},
      {"11: one of each, read in part, not finished", RepairDetail(partly, e),
       "1 hidden entry shown again, 1 shortcut deleted; the stick was read in part; "
       "not finished: run the repair again"},
      {"11: below a directory, its own separator", RepairDetail(Repaired(2, 0, {"a/x.vbs"}), folder),
       "2 hidden entries shown again, 0 shortcuts deleted; suspicious files: /media/stick/a/x.vbs"},
      {"12: the cause", RepairDetail(Repair(RP_FAILED), e), "device I/O error"},
      {"12: the cause and the path of the step", RepairDetail(stopped, e),
       "permission denied: E:\\Photos\\beach.jpg"},
      {"12: a file system without the marks", RepairDetail(unmarked, e),
       "cannot read hidden and system marks on FAT, nothing changed"},
      {"10 and 13: the payloads", SuspiciousFilesDetail(Findings({"Photos.lnk"}, {"helper.exe", "x.vbs"}), e),
       "E:\\helper.exe, E:\\x.vbs"},
      {"10 and 13: without payloads, the decoys", SuspiciousFilesDetail(Findings({"Photos.lnk"}, {}), e),
       "E:\\Photos.lnk"},
      {"10 and 13: as many as are listed", SuspiciousFilesDetail(Findings(Numbered("d", 10), {}), e),
       "E:\\d1.lnk, E:\\d2.lnk, E:\\d3.lnk, E:\\d4.lnk, E:\\d5.lnk, E:\\d6.lnk, E:\\d7.lnk, "
       "E:\\d8.lnk, E:\\d9.lnk, E:\\d10.lnk"},
      {"10 and 13: one more than are listed", SuspiciousFilesDetail(Findings(Numbered("d", 11), {}), e),
       "E:\\d1.lnk, E:\\d2.lnk, E:\\d3.lnk, E:\\d4.lnk, E:\\d5.lnk, E:\\d6.lnk, E:\\d7.lnk, "
       "E:\\d8.lnk, E:\\d9.lnk, E:\\d10.lnk and 1 more"},
      {"10 and 13: a thousand decoys", SuspiciousFilesDetail(Findings(Numbered("d", 1000), {}), e),
       "E:\\d1.lnk, E:\\d2.lnk, E:\\d3.lnk, E:\\d4.lnk, E:\\d5.lnk, E:\\d6.lnk, E:\\d7.lnk, "
       "E:\\d8.lnk, E:\\d9.lnk, E:\\d10.lnk and 990 more"},
      {"11: the suspicious files cut too", RepairDetail(Repaired(12, 1, Numbered("p", 12)), e),
       "12 hidden entries shown again, 1 shortcut deleted; suspicious files: E:\\p1.lnk, E:\\p2.lnk, "
       "E:\\p3.lnk, E:\\p4.lnk, E:\\p5.lnk, E:\\p6.lnk, E:\\p7.lnk, E:\\p8.lnk, E:\\p9.lnk, "
       "E:\\p10.lnk and 2 more"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.detail, c.expected) << c.what;
}

// The UTF-16 units that ReportEventW counts.
std::size_t Units(const std::string& utf8) {
  std::size_t units = 0;
  // Assumes well-formed UTF-8. Continuation bytes count nothing, a lead byte from 0xF0 on starts a
  // surrogate pair, any other byte is one unit: F0 9F 98 80 gives 2, E6 96 87 gives 1.
  for (unsigned char byte : utf8) units += (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
  return units;
}

TEST(EventDetails, EveryStringOneLineAndWithinTheLogsLimit) {
  // ReportEventW's limit for one string; the four together stay far below it.
  const std::size_t MOST_CHARACTERS_OF_A_STRING = 31839;
  const std::string longName(300, 'n');
  // Exactly as many names as are listed, so the "and 1 more" shortening stays out and only the
  // length of the text matters.
  std::vector<std::string> longNames(MOST_FILES_LISTED, longName + ".lnk");
  const struct {
    const char* what;
    std::string detail;
    // Varied as well, because the limit holds for each string of the record and not just for the
    // detail.
    std::string drive;
  } cases[] = {
      {"ten names of 300 characters", SuspiciousFilesDetail(Findings(longNames, {}), DriveRoot('e')), "E:"},
      {"a path of Chinese names", std::string(3000, 'x') + std::string("\xe6\x96\x87") + std::string(3000, 'x'),
       "E:"},
      {"characters beyond the Basic Multilingual Plane", [] {
         std::string text;
         // 1,500 characters make 3,000 units but 6,000 bytes, so counting bytes or characters
         // instead of units would give another length.
         for (int i = 0; i < 1500; ++i) text += "\xf0\x9f\x98\x80";  // U+1F600, two units each
         return text;
       }(), "E:"},
      {"a directory of 5,000 characters", "short", "/media/" + std::string(5000, 'd')},
  };
  for (const auto& c : cases) {
    EventRecord record = BuildEvent({EV_INFECTED_HERE, c.detail}, {c.drive, "KINGSTON", "1A2B-3C4D"});
    std::size_t total = 0;
    for (const std::string& text : record.strings) {
      EXPECT_LE(Units(text), MOST_STRING_UNITS) << c.what;
      total += Units(text);
    }
    EXPECT_LE(total, 4 * MOST_STRING_UNITS) << c.what;
    // Ties the two constants together: half of 31839 is 15919 in whole numbers, so
    // MOST_STRING_UNITS may be at most 3979.
    EXPECT_LT(4 * MOST_STRING_UNITS, MOST_CHARACTERS_OF_A_STRING / 2);
    const std::string& detail = record.strings[3];
    // Measures the detail as it went in; a row whose detail fits, such as "short", skips the
    // checks of the cut.
    if (Units(c.detail) > MOST_STRING_UNITS) {
      // Cut at a character, its start kept, the cut marked.
      EXPECT_EQ(detail.substr(detail.size() - 3), "...") << c.what;
      // The three dots are three bytes, so size() - 3 is the length of the kept text, which must
      // equal the start of the input.
      EXPECT_EQ(c.detail.compare(0, detail.size() - 3, detail, 0, detail.size() - 3), 0) << c.what;
      // The cut must not drop more than it has to. An exact length cannot be asked for, since a
      // two-unit character that no longer fits can leave a unit unused.
      EXPECT_GE(Units(detail), MOST_STRING_UNITS - 3) << c.what;
      // The first byte dropped. Were an emoji cut after F0 9F, this would be 98, a continuation
      // byte, and the next check would fail; a cut before the whole character finds F0.
      unsigned char next = (unsigned char)c.detail[detail.size() - 3];
      EXPECT_NE(next & 0xC0, 0x80) << c.what << ": cut inside a character";
    }
  }
  // A name may hold line ends on Linux and a stick read there: each becomes a space.
  EXPECT_EQ(BuildEvent({EV_REPAIR_FAILED, "permission denied: E:\\a\r\nb\tc"}, {"E:", "US\nB", "1A2B-3C4D"}).strings,
            (std::vector<std::string>{"E:", "US B", "1A2B-3C4D", "permission denied: E:\\a  b c"}));
  // A short record is kept as it is.
  EXPECT_EQ(BuildEvent({EV_IMMUNIZED, BY_BUTTON}, {"E:", "KINGSTON", "1A2B-3C4D"}).strings[3], "button");
}

TEST(Events, StringsAreDriveLabelSerialAndDetail) {
  EventRecord record = BuildEvent({EV_IMMUNIZE_FAILED, "磁盘被写保护"}, {"E:", "KINGSTON", "1A2B-3C4D"});
  EXPECT_EQ(record.id, EV_IMMUNIZE_FAILED);
  // No level is passed in: BuildEvent derives it from the id.
  EXPECT_EQ(record.level, EVENT_WARNING);
  EXPECT_EQ(record.strings, (std::vector<std::string>{"E:", "KINGSTON", "1A2B-3C4D", "磁盘被写保护"}));
  // A stick without a label still has its four strings, the label empty.
  EXPECT_EQ(BuildEvent({EV_IMMUNIZED, BY_BUTTON}, {"F:", "", "0000-0001"}).strings,
            (std::vector<std::string>{"F:", "", "0000-0001", "button"}));
}

TEST(Events, SerialNumberAsDirShowsIt) {
  // The high 16 bits come first, then the low ones, in upper-case hexadecimal.
  EXPECT_EQ(SerialText(0x1A2B3C4D), "1A2B-3C4D");
  EXPECT_EQ(SerialText(0), "0000-0000");
  EXPECT_EQ(SerialText(0xFFFFFFFF), "FFFF-FFFF");
  // Each half is padded to four digits by itself: 0x000A and 0x00B0 keep their leading zeros.
  EXPECT_EQ(SerialText(0x000A00B0), "000A-00B0");
}

}  // namespace
