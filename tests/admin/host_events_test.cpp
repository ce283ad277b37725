// The events natively: which outcome of the core makes which event at which
// level, the strings in their order, and the serial number's form.
#include <string>

#include "admin/events.h"
#include "gtest/gtest.h"

namespace {

ImmunizeOutcome Immunize(ImmunizeResult result) {
  ImmunizeOutcome outcome{};
  outcome.result = result;
  outcome.cause = result == IR_FAILED ? FileResult(FE_WRITE_PROTECTED) : FileResult(FE_OK);
  return outcome;
}

RepairOutcome Repair(RepairResult result) {
  return RepairOutcome{result, FE_OK, std::string(), WormFindings(), {}, {}, {}};
}

TEST(Events, EachOutcomeToItsIdAndLevel) {
  struct {
    const char* what;
    EventId id, expected;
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
    if (c.id != NO_EVENT) {
      EXPECT_EQ(LevelOf(c.id), c.level) << c.what;
    }
  }
  EXPECT_EQ(LevelOf(EV_INFECTED_HERE), EVENT_ERROR);
}

TEST(Events, StringsAreDriveLabelSerialAndDetail) {
  EventRecord record = BuildEvent({EV_IMMUNIZE_FAILED, "磁盘被写保护"}, {"E:", "KINGSTON", "1A2B-3C4D"});
  EXPECT_EQ(record.id, EV_IMMUNIZE_FAILED);
  EXPECT_EQ(record.level, EVENT_WARNING);
  EXPECT_EQ(record.strings, (std::vector<std::string>{"E:", "KINGSTON", "1A2B-3C4D", "磁盘被写保护"}));
  // A stick without a label still has its four strings, the label empty.
  EXPECT_EQ(BuildEvent({EV_IMMUNIZED, BY_BUTTON}, {"F:", "", "0000-0001"}).strings,
            (std::vector<std::string>{"F:", "", "0000-0001", "button"}));
}

TEST(Events, SerialNumberAsDirShowsIt) {
  EXPECT_EQ(SerialText(0x1A2B3C4D), "1A2B-3C4D");
  EXPECT_EQ(SerialText(0), "0000-0000");
  EXPECT_EQ(SerialText(0xFFFFFFFF), "FFFF-FFFF");
  EXPECT_EQ(SerialText(0x000A00B0), "000A-00B0");
}

}  // namespace
