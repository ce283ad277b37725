// The command line's events natively, from a table of real runs on
// directories: each command's outcome to its event ID, level and strings
// (the target, its label and serial number, which Linux cannot read, and
// the detail, in English whatever the language of the line, its lists cut
// to their first files); status, dry runs and outcomes that changed
// nothing write none.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "cli/actions.h"
#include "cli/repair_action.h"
#include "cli/report.h"
#include "gtest/gtest.h"
#include "tests/immunize/host_tree.h"
#include "tests/support/memory_stick.h"
#include "repair/worm_repair.h"

namespace {

// Findings of a stick the worm was at, field by field: WormFindings grows.
WormFindings Found(std::vector<RootItem> hidden, std::vector<RootItem> decoys, std::vector<RootItem> payloads) {
  WormFindings findings;
  findings.hidden = hidden;
  findings.decoys = decoys;
  findings.payloads = payloads;
  return findings;
}

// Each row of one table gets its own fresh directory, on which it performs a real command or
// builds a worm sighting. The Outcome it returns goes to OutcomeEvent together with the row's
// watching flag, which gives an event ID or NO_EVENT. Only where there is an event does BuildEvent
// make the record whose level and strings are compared. The fixture makes the temporary folder
// before the test and removes it with everything the rows left in it.
class CommandLineEvents : public ::testing::Test {
 protected:
  void SetUp() override { top = MakeTempFolder(); }
  void TearDown() override { RemoveTree(top); }
  // The path comes back without a closing separator, so the rows add "/AUTORUN.INF" or "/missing"
  // themselves.
  std::string Folder(const std::string& name) {
    std::string path = top + "/" + name;
    mkdir(path.c_str(), 0777);
    return path;
  }
  std::string top;
};

struct Row {
  const char* what;
  std::function<Outcome(const std::string& folder)> run;
  bool watching;
  EventId id;
  EventLevel level;
  const char* detail;  // nullptr: the outcome's own words in English; "@" the folder as the lines show it
};

// The folder as the command line's paths show it, with its separator: on
// Linux, '/' as the system joins paths.
std::string Shown(const std::string& folder) { return folder + "/"; }

// A repair of a clean stick that keeps hidden and system marks, in memory.
Outcome RepairCleanStick(const std::string&) {
  ResetStick();
  PutFolder("Photos");
  UseFileLayer(&MEMORY_STICK_LAYER);
  Outcome outcome = RepairTarget(Target{"K:", "K", "k:", TX_COUNT}, false, IN_ENGLISH);
  UseFileLayer(nullptr);
  return outcome;
}

Outcome Immunize(const std::string& folder) {
  return ImmunizeTarget(ResolveTarget(folder), false, IN_ENGLISH);
}

Outcome WatchImmunize(const std::string& folder) {
  return ImmunizeTarget(ResolveTarget(folder), false, IN_ENGLISH, true);
}

// The worm's work at its widest: as many decoys as an inspection reads, none starting a payload.
WormFindings ThousandDecoys() {
  std::vector<RootItem> decoys;
  for (int n = 0; n < 1000; ++n) decoys.push_back({"d" + std::to_string(n) + ".lnk", 32});
  return Found({{"工作文档", 6}}, decoys, {});
}

WormFindings Caught() {
  return Found({{"Photos", 6}}, {{"Photos.lnk", 32}}, {{"helper.exe", 2}, {"x.vbs", 6}});
}

TEST_F(CommandLineEvents, EachOutcomeToItsEvent) {
  const Row rows[] = {
      {"immunize", Immunize, false, EV_IMMUNIZED, EVENT_INFORMATION, "command line"},
      {"watch immunizes", WatchImmunize, true, EV_IMMUNIZED, EVENT_INFORMATION, "watch"},
      {"immunize, already immunized",
       [](const std::string& f) { Immunize(f); return Immunize(f); }, false, NO_EVENT, EVENT_INFORMATION, ""},
      {"immunize, an Autorun.inf file in the way",
       [](const std::string& f) { WriteFile(f + "/AUTORUN.INF", "x"); return Immunize(f); }, false,
       EV_IMMUNIZE_FAILED, EVENT_WARNING, "an Autorun.inf file is in the way: @AUTORUN.INF"},
      {"immunize in Chinese, an Autorun.inf file in the way",
       [](const std::string& f) {
         WriteFile(f + "/AUTORUN.INF", "x");
         return ImmunizeTarget(ResolveTarget(f), false, IN_CHINESE);
       },
       false, EV_IMMUNIZE_FAILED, EVENT_WARNING, "an Autorun.inf file is in the way: @AUTORUN.INF"},
      {"watch, an Autorun.inf file in the way",
       [](const std::string& f) { WriteFile(f + "/AUTORUN.INF", "x"); return WatchImmunize(f); }, true,
       EV_AUTORUN_FILE_SKIPPED, EVENT_WARNING, "an Autorun.inf file is in the way: @AUTORUN.INF"},
      {"immunize, no such directory", [](const std::string& f) { return Immunize(f + "/missing"); }, false,
       EV_IMMUNIZE_FAILED, EVENT_WARNING, "no such directory"},
      {"immunize in Traditional Chinese, no such directory",
       [](const std::string& f) { return ImmunizeTarget(ResolveTarget(f + "/missing"), false, IN_TRADITIONAL); },
       false, EV_IMMUNIZE_FAILED, EVENT_WARNING, "no such directory"},
      {"remove",
       [](const std::string& f) { Immunize(f); return RemoveTargetImmunity(ResolveTarget(f), IN_ENGLISH); }, false,
       EV_IMMUNITY_REMOVED, EVENT_INFORMATION, "command line"},
      {"remove, not immunized", [](const std::string& f) { return RemoveTargetImmunity(ResolveTarget(f), IN_ENGLISH); },
       false, NO_EVENT, EVENT_INFORMATION, ""},
      {"status", [](const std::string& f) { return TargetStatus(ResolveTarget(f), IN_ENGLISH, false); }, false,
       NO_EVENT, EVENT_INFORMATION, ""},
      {"repair, nothing hidden", RepairCleanStick, false, NO_EVENT, EVENT_INFORMATION, ""},
      // A folder of the Linux disk keeps no hidden and system marks: the repair cannot see the worm's work.
      {"repair where no marks are kept",
       [](const std::string& f) { return RepairTarget(ResolveTarget(f), false, IN_ENGLISH); }, false,
       EV_REPAIR_FAILED, EVENT_WARNING, nullptr},
      {"repair in Chinese where no marks are kept",
       [](const std::string& f) { return RepairTarget(ResolveTarget(f), false, IN_CHINESE); }, false,
       EV_REPAIR_FAILED, EVENT_WARNING, "cannot read hidden and system marks on *, nothing changed"},
      {"repair, no such directory",
       [](const std::string& f) { return RepairTarget(ResolveTarget(f + "/missing"), false, IN_ENGLISH); }, false,
       EV_REPAIR_FAILED, EVENT_WARNING, "no such directory"},
      {"repair dry run, no such directory",
       [](const std::string& f) { return RepairTarget(ResolveTarget(f + "/missing"), true, IN_ENGLISH); }, false,
       NO_EVENT, EVENT_INFORMATION, ""},
      {"the alarm",
       [](const std::string& f) { return WormSightedOutcome(ResolveTarget(f), SIGHTED_HERE, Caught(), IN_ENGLISH); },
       true, EV_INFECTED_HERE, EVENT_ERROR, "@helper.exe, @x.vbs"},
      {"the alarm in Chinese",
       [](const std::string& f) { return WormSightedOutcome(ResolveTarget(f), SIGHTED_HERE, Caught(), IN_CHINESE); },
       true, EV_INFECTED_HERE, EVENT_ERROR, "@helper.exe, @x.vbs"},
      // The first decoys named, the rest counted: the event is never too long to be written.
      {"the alarm of a thousand decoys",
       [](const std::string& f) {
         return WormSightedOutcome(ResolveTarget(f), SIGHTED_HERE, ThousandDecoys(), IN_ENGLISH);
       },
       true, EV_INFECTED_HERE, EVENT_ERROR,
       "@d0.lnk, @d1.lnk, @d2.lnk, @d3.lnk, @d4.lnk, @d5.lnk, @d6.lnk, @d7.lnk, @d8.lnk, @d9.lnk and 990 more"},
      // A stick infected elsewhere: a warning of its own beside the line.
      {"caught on arrival",
       [](const std::string& f) {
         return WormSightedOutcome(ResolveTarget(f), SIGHTED_ON_ARRIVAL, Caught(), IN_CHINESE);
       },
       true, EV_ARRIVED_INFECTED, EVENT_WARNING, "@helper.exe, @x.vbs"},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::string folder = Folder("t" + std::to_string(n++));
    Outcome outcome = row.run(folder);
    EventReport report = OutcomeEvent(outcome, row.watching);
    EXPECT_EQ(report.id, row.id) << row.what << ": " << outcome.message;
    if (report.id == NO_EVENT) continue;
    std::string detail = row.detail ? row.detail : outcome.message;
    for (size_t at; (at = detail.find('@')) != std::string::npos;) detail.replace(at, 1, Shown(folder));
    EventRecord record = BuildEvent(report, ReadDriveIdentity(outcome.target, outcome.root));
    EXPECT_EQ(record.level, row.level) << row.what;
    ASSERT_EQ(record.strings.size(), 4u) << row.what;
    // "*" stands for the folder's file system, whose name the repair reads.
    std::size_t any = detail.find('*');
    if (any != std::string::npos && record.strings[3].size() >= detail.size()) {
      std::size_t tail = detail.size() - any - 1;
      EXPECT_EQ(record.strings[3].substr(0, any), detail.substr(0, any)) << row.what;
      EXPECT_EQ(record.strings[3].substr(record.strings[3].size() - tail), detail.substr(any + 1)) << row.what;
      detail = record.strings[3];
    }
    EXPECT_EQ(record.strings, (std::vector<std::string>{outcome.target, "", "", detail})) << row.what;
  }
}

}  // namespace
