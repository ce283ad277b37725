// The window's events natively, from a table: the button and automatic
// immunizing on real folders behind e:, the drive list's undo and repair
// and the sightings of the worm from the core's outcomes, each to its event
// ID, level and strings (the drive, its label and serial number, the
// detail: in English, on one line, the drive as E:, while the window
// speaks Simplified Chinese).
#include <functional>
#include <string>

#include "app/auto_immunize.h"
#include "app/immunize_drive.h"
#include "app/window_events.h"
#include "app/window_lines.h"
#include "gtest/gtest.h"
#include "tests/immunize/host_tree.h"
#include "tests/support/drive_folder_layer.h"

namespace {

// BuildEvent is handed this identity directly, so the label and serial number expected in each
// record come from here and not from the temporary folder behind e:.
const DriveIdentity STICK = {"E:", "KINGSTON", "1A2B-3C4D"};

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempFolder();
    MapDriveToFolder('e', root);
  }
  void TearDown() override {
    // The mapping goes before the folder does, so e: does not point at a deleted folder in
    // between.
    MapDriveToFolder('e', "");
    RemoveTree(root);
    UseFileLayer(nullptr);
  }
  std::string root;
};

// Findings of a stick the worm was at, field by field: WormFindings grows.
WormFindings Found(std::vector<RootItem> hidden, std::vector<RootItem> decoys, std::vector<RootItem> payloads) {
  WormFindings findings;
  findings.hidden = hidden;
  findings.decoys = decoys;
  findings.payloads = payloads;
  return findings;
}

// The event starts out as EV_REPAIRED with "not set", which no immunizing row expects. A call that
// leaves it untouched therefore fails its row, also where NO_EVENT is expected: ImmunizeDrive has
// to write that itself.
EventReport Button(bool forced) {
  EventReport event{EV_REPAIRED, "not set"};
  ImmunizeDrive("e", forced, &event);
  return event;
}

// The same preset as in Button. The kind is passed in rather than found out, so one empty folder
// gives EV_IMMUNIZED as a removable drive and NO_EVENT as a fixed one.
EventReport Automatic(DriveKind kind) {
  EventReport event{EV_REPAIRED, "not set"};
  AutoImmunizeDrive("e", "e:", kind, &event);
  return event;
}

// Makes the outcome by hand; no repair runs. Only RP_REPAIRED fills the lists: two names shown
// again and one deleted become "2 hidden entries shown again, 1 shortcut deleted". x.vbs is in two
// lists, so it is counted among the entries shown and also named as suspicious.
RepairOutcome Repair(RepairResult result, FileError cause) {
  RepairOutcome outcome{result, cause, std::string(), WormFindings(), {}, {}, {}};
  if (result == RP_REPAIRED) {
    outcome.findings.payloads = {{"x.vbs", 6}};
    outcome.shownAgain = {"Photos", "x.vbs"};
    outcome.deleted = {"Photos.lnk"};
  }
  return outcome;
}

// before prepares the drive and action then yields the report. In a row with NO_EVENT, level and
// detail are only fillers, as the loop stops at the ID.
struct Row {
  const char* what;
  std::function<void(const std::string& root)> before;
  std::function<EventReport()> action;
  EventId id;
  EventLevel level;
  const char* detail;
};

TEST_F(WindowEvents, EachActionToItsEvent) {
  auto nothing = [](const std::string&) {};
  // Works through e: and not through the folder it is given, so the drive must already be mapped
  // when this runs.
  auto immunized = [](const std::string&) { ImmunizeDrive("e", false); };
  auto autorunFile = [](const std::string& r) { WriteFile(r + "/AUTORUN.INF", "[autorun]\r\n"); };
  WormFindings caught = Found({{"Photos", 6}}, {{"Photos.lnk", 32}}, {{"helper.exe", 2}, {"x.vbs", 6}});
  // The same findings without payloads: the event names payloads if there are any, and falls back
  // to the decoys, here Photos.lnk.
  WormFindings caughtWithoutPayloads = Found({{"Photos", 6}}, {{"Photos.lnk", 32}}, {});
  const Row rows[] = {
      {"the button", nothing, [] { return Button(false); }, EV_IMMUNIZED, EVENT_INFORMATION, "button"},
      {"the button on an immunized drive", immunized, [] { return Button(false); }, EV_IMMUNIZE_FAILED,
       EVENT_WARNING, "path/file access error"},
      {"the button on a drive not there", [](const std::string&) { MapDriveToFolder('e', ""); },
       [] { return Button(false); }, EV_IMMUNIZE_FAILED, EVENT_WARNING, "device unavailable"},
      {"forced mode deletes and tells nothing", autorunFile, [] { return Button(true); }, NO_EVENT,
       EVENT_INFORMATION, ""},
      {"automatically", nothing, [] { return Automatic(RemovableDrive); }, EV_IMMUNIZED, EVENT_INFORMATION,
       "automatic"},
      {"automatically, already immunized", immunized, [] { return Automatic(RemovableDrive); }, NO_EVENT,
       EVENT_INFORMATION, ""},
      {"automatically, an Autorun.inf file", autorunFile, [] { return Automatic(RemovableDrive); },
       EV_AUTORUN_FILE_SKIPPED, EVENT_WARNING, "an Autorun.inf file is in the way: E:\\AUTORUN.INF"},
      {"automatically, no stick in the slot", [](const std::string&) { MapDriveToFolder('e', ""); },
       [] { return Automatic(RemovableDrive); }, EV_IMMUNIZE_FAILED, EVENT_WARNING, "device unavailable"},
      {"automatically, a fixed drive is never touched", nothing, [] { return Automatic(FixedDrive); }, NO_EVENT,
       EVENT_INFORMATION, ""},
      {"undo", nothing, [] { return RemoveImmunityEvent({RR_REMOVED, FE_OK, ""}); }, EV_IMMUNITY_REMOVED,
       EVENT_INFORMATION, "menu"},
      {"undo, not immunized", nothing, [] { return RemoveImmunityEvent({RR_NOT_IMMUNIZED, FE_OK, ""}); }, NO_EVENT,
       EVENT_INFORMATION, ""},
      {"repair",
       nothing,
       [] {
         RepairOutcome outcome = Repair(RP_REPAIRED, FE_OK);
         return RepairEventOf("e", outcome);
       },
       EV_REPAIRED, EVENT_INFORMATION, "2 hidden entries shown again, 1 shortcut deleted; suspicious files: E:\\x.vbs"},
      {"repair that stopped at a step", nothing,
       [] {
         RepairOutcome outcome = Repair(RP_FAILED, FE_ACCESS_DENIED);
         // Relative to the drive's root and with a forward slash; the event is expected to show it
         // as E:\Photos\beach.jpg after the cause. With no path set, as in the write-protected
         // row, the cause stands alone.
         outcome.failedPath = "Photos/beach.jpg";
         return RepairEventOf("e", outcome);
       },
       EV_REPAIR_FAILED, EVENT_WARNING, "permission denied: E:\\Photos\\beach.jpg"},
      {"repair, nothing found", nothing,
       [] {
         RepairOutcome outcome = Repair(RP_CLEAN, FE_OK);
         return RepairEventOf("e", outcome);
       },
       NO_EVENT, EVENT_INFORMATION, ""},
      {"repair failed", nothing,
       [] {
         RepairOutcome outcome = Repair(RP_FAILED, FE_WRITE_PROTECTED);
         return RepairEventOf("e", outcome);
       },
       EV_REPAIR_FAILED, EVENT_WARNING, "disk write-protected"},
      {"the alarm", nothing, [&] { return SightingEvent("e", SIGHTED_HERE, caught); }, EV_INFECTED_HERE,
       EVENT_ERROR, "E:\\helper.exe, E:\\x.vbs"},
      {"the alarm without payloads names the decoys", nothing,
       [&] { return SightingEvent("e", SIGHTED_HERE, caughtWithoutPayloads); }, EV_INFECTED_HERE, EVENT_ERROR,
       "E:\\Photos.lnk"},
      {"a stick that came infected", nothing, [&] { return SightingEvent("e", SIGHTED_ON_ARRIVAL, caught); },
       EV_ARRIVED_INFECTED, EVENT_WARNING, "E:\\helper.exe, E:\\x.vbs"},
      {"nothing sighted", nothing, [&] { return SightingEvent("e", SIGHTED_NOTHING, caught); }, NO_EVENT,
       EVENT_INFORMATION, ""},
  };
  for (const Row& row : rows) {
    // The rows share one folder, so what an earlier row left, such as its immunity or an
    // AUTORUN.INF, has to go first.
    EmptyFolder(root);
    // Mapped anew for each row because some rows unmap e:, and later ones would then report
    // "device unavailable". It must come ahead of before, which may use the mapping or take it
    // away.
    MapDriveToFolder('e', root);
    row.before(root);
    EventReport report = row.action();
    EXPECT_EQ(report.id, row.id) << row.what;
    if (report.id == NO_EVENT) continue;
    EventRecord record = BuildEvent(report, STICK);
    EXPECT_EQ(record.level, row.level) << row.what;
    // Comparing the whole vector also fixes the number and order of the strings.
    EXPECT_EQ(record.strings, (std::vector<std::string>{"E:", "KINGSTON", "1A2B-3C4D", row.detail})) << row.what;
  }
}

}  // namespace
