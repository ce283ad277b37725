/*
 * Words the outcomes of immunizing, undoing, repairing and inspecting a drive as text in the
 * window's language. The functions build strings and hand them back; showing them is the caller's
 * part. A repair's text is put together from its result, its items and then the bounds reached,
 * while a failed step is worded from its FileError. The two warnings are worded once and reused as
 * the first line of their longer forms.
 */
#include "app/window_lines.h"

#include "app/texts.h"
#include "text/blank_names.h"

namespace {

std::string ItemLines(WindowText head, const std::string& driveLetter, const std::vector<RootItem>& items) {
  std::string lines;
  // An empty list gives an empty string, so callers append the result without checking.
  for (const RootItem& item : items) lines += LogLine(head, {DisplayPath(driveLetter + ":", item.path)});
  return lines;
}

std::string PayloadLines(const std::string& driveLetter, const std::vector<RootItem>& payloads) {
  return ItemLines(WT_PAYLOAD, driveLetter, payloads);
}

// Each bound of the inspection, in the order they are told.
const struct {
  // The bit looked for in the findings' limits; most is the number put into the text. A bound
  // without a row here adds no words to the line.
  unsigned limit;
  WindowText text;
  std::size_t most;
} LIMIT_LINES[] = {
    {LIMIT_SHORTCUTS, WT_LIMIT_SHORTCUTS, MOST_SHORTCUTS_READ},
    {LIMIT_ARGUMENT_WORDS, WT_LIMIT_WORDS, MOST_ARGUMENT_WORDS},
    {LIMIT_FOLDERS, WT_LIMIT_FOLDERS, MOST_FOLDERS_LISTED},
    {LIMIT_PATH_PARTS, WT_LIMIT_PATH_PARTS, MOST_PATH_PARTS},
    {LIMIT_SHORTCUT_BYTES, WT_LIMIT_SHORTCUT_BYTES, MOST_SHORTCUT_BYTES},
};

// The line that tells the bounds reached; none when the root was read whole.
std::string LimitsLine(const std::string& driveLetter, unsigned limits) {
  if (!limits) return std::string();
  std::string bounds;
  for (const auto& bound : LIMIT_LINES) {
    if (!(limits & bound.limit)) continue;
    // The joining text goes only between bounds: with LIMIT_SHORTCUTS and LIMIT_FOLDERS set, the
    // result is the shortcuts' words, one join, then the folders' words.
    bounds += (bounds.empty() ? "" : Text(WT_LIMITS_JOIN)) + Worded(bound.text, {std::to_string(bound.most)});
  }
  return LogLine(WT_LIMITS_REACHED, {driveLetter, bounds});
}

// The lines of a repair that read the root, before the bounds' line.
std::string RepairDoneLines(const std::string& driveLetter, const RepairOutcome& outcome) {
  switch (outcome.result) {
    case RP_CLEAN:
      return LogLine(WT_REPAIR_CLEAN, {driveLetter}) + ItemLines(WT_LINK_LEFT, driveLetter, outcome.findings.links);
    case RP_REPAIRED: {
      // The order of the arguments matters: 3 items shown again and 2 deleted on e give "e", "3",
      // "2".
      std::string lines = LogLine(WT_REPAIRED, {driveLetter, std::to_string(outcome.shownAgain.size()),
                                                std::to_string(outcome.deleted.size())});
      lines += PayloadLines(driveLetter, outcome.findings.payloads);
      // These are plain names, not RootItems, and their line takes the code points as well, so
      // ItemLines does not serve for them.
      for (const std::string& name : outcome.blankNamed)
        lines += LogLine(WT_BLANK_NAME, {DisplayPath(driveLetter + ":", name), CodePointsOf(name)});
      lines += ItemLines(WT_LINK_LEFT, driveLetter, outcome.findings.links) +
               ItemLines(WT_AMBIGUOUS_NAME, driveLetter, outcome.findings.ambiguous);
      return outcome.unfinished ? lines + LogLine(WT_REPAIR_AGAIN, {driveLetter}) : lines;
    }
    case RP_FAILED:
      break;
  }
  // Reached by RP_FAILED, which breaks out of the switch; the cause is read only on this path.
  return FailureLine(outcome.cause);
}

}  // namespace

std::string FailureLine(FileError cause) {
  return std::string(FileErrorTextIn(WindowLanguage(), cause)) + LOG_LINE_END;
}

const char* DriveStateText(RootState state) {
  // The state indexes the language's table, so a value below 0 or from RS_STATE_COUNT up gives an
  // empty text instead of a read outside it.
  return state >= 0 && state < RS_STATE_COUNT ? WindowTextsOf(WindowLanguage()).states[state] : "";
}

std::string ImmunizedLine(const std::string& driveLetter) {
  return LogLine(WT_IMMUNIZED, {driveLetter});
}

std::string RemoveImmunityLine(const std::string& driveLetter, const RemoveOutcome& outcome) {
  switch (outcome.result) {
    case RR_REMOVED:
      return LogLine(WT_REMOVED, {driveLetter});
    case RR_NOT_IMMUNIZED:
      return LogLine(WT_NOT_IMMUNIZED, {driveLetter});
    case RR_FOREIGN:
      return LogLine(WT_FOREIGN_CONTENT, {driveLetter});
    case RR_FAILED:
      break;
  }
  return FailureLine(outcome.cause);
}

std::string RepairLines(const std::string& driveLetter, const RepairOutcome& outcome) {
  // The bounds' line follows a failed repair too, if its findings have a limit set.
  return RepairDoneLines(driveLetter, outcome) + LimitsLine(driveLetter, outcome.findings.limits);
}

std::string AutoRepairLines(const std::string& driveLetter, const RepairOutcome& outcome) {
  if (outcome.result != RP_FAILED) return RepairLines(driveLetter, outcome);
  // Unlike RepairLines, a failure here is this one line, without the bounds.
  return LogLine(WT_AUTO_REPAIR_FAILED, {driveLetter, FileErrorTextIn(WindowLanguage(), outcome.cause)});
}

std::string WormCaughtWarning(const std::string& driveLetter) {
  return Worded(WT_CAUGHT, {driveLetter});
}

std::string WormCaughtLines(const std::string& driveLetter, const WormFindings& findings) {
  return WormCaughtWarning(driveLetter) + LOG_LINE_END + PayloadLines(driveLetter, findings.payloads) +
         LimitsLine(driveLetter, findings.limits);
}

std::string ArrivedInfectedWarning(const std::string& driveLetter) {
  return Worded(WT_ARRIVED_INFECTED, {driveLetter});
}

std::string ArrivedInfectedLines(const std::string& driveLetter, const WormFindings& findings) {
  return ArrivedInfectedWarning(driveLetter) + LOG_LINE_END + PayloadLines(driveLetter, findings.payloads) +
         LimitsLine(driveLetter, findings.limits);
}
