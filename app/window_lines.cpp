#include "app/window_lines.h"

#include "app/texts.h"
#include "text/blank_names.h"

namespace {

const char* const STATE_TEXTS[RS_STATE_COUNT] = {
    STATE_IMMUNIZED_TEXT, STATE_PARTIAL_TEXT, STATE_AUTORUN_FILE_TEXT, STATE_NOT_IMMUNIZED_TEXT,
    STATE_UNREADABLE_TEXT,
};

std::string ItemLines(const char* head, const std::string& driveLetter, const std::vector<RootItem>& items) {
  std::string lines;
  for (const RootItem& item : items) lines += head + DisplayPath(driveLetter + ":", item.path) + LOG_LINE_END;
  return lines;
}

std::string PayloadLines(const std::string& driveLetter, const std::vector<RootItem>& payloads) {
  return ItemLines(PAYLOAD_TEXT, driveLetter, payloads);
}

}  // namespace

std::string FailureLine(FileError cause) {
  return std::string(FileErrorText(cause)) + LOG_LINE_END;
}

const char* DriveStateText(RootState state) {
  return state >= 0 && state < RS_STATE_COUNT ? STATE_TEXTS[state] : "";
}

std::string ImmunizedLine(const std::string& driveLetter) {
  return driveLetter + IMMUNIZED_TEXT + LOG_LINE_END;
}

std::string RemoveImmunityLine(const std::string& driveLetter, const RemoveOutcome& outcome) {
  switch (outcome.result) {
    case RR_REMOVED:
      return driveLetter + REMOVED_TEXT + LOG_LINE_END;
    case RR_NOT_IMMUNIZED:
      return driveLetter + NOT_IMMUNIZED_TEXT + LOG_LINE_END;
    case RR_FOREIGN:
      return driveLetter + FOREIGN_CONTENT_TEXT + LOG_LINE_END;
    case RR_FAILED:
      break;
  }
  return FailureLine(outcome.cause);
}

std::string RepairLines(const std::string& driveLetter, const RepairOutcome& outcome) {
  switch (outcome.result) {
    case RP_CLEAN:
      return driveLetter + REPAIR_CLEAN_TEXT + LOG_LINE_END +
             ItemLines(LINK_LEFT_TEXT, driveLetter, outcome.findings.links);
    case RP_REPAIRED: {
      std::string lines = driveLetter + REPAIRED_TEXT + std::to_string(outcome.shownAgain.size()) +
                          REPAIRED_COUNT_JOIN + std::to_string(outcome.deleted.size()) +
                          REPAIRED_TAIL + LOG_LINE_END;
      lines += PayloadLines(driveLetter, outcome.findings.payloads);
      for (const std::string& name : outcome.blankNamed)
        lines += BLANK_NAME_TEXT + DisplayPath(driveLetter + ":", name) + " (" + CodePointsOf(name) + ")" +
                 LOG_LINE_END;
      return lines + ItemLines(LINK_LEFT_TEXT, driveLetter, outcome.findings.links);
    }
    case RP_FAILED:
      break;
  }
  return FailureLine(outcome.cause);
}

std::string WormCaughtWarning(const std::string& driveLetter) {
  return CAUGHT_WARNING_TEXT + driveLetter + CAUGHT_TEXT;
}

std::string WormCaughtLines(const std::string& driveLetter, const WormFindings& findings) {
  return WormCaughtWarning(driveLetter) + LOG_LINE_END + PayloadLines(driveLetter, findings.payloads);
}
