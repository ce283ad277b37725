#include "app/auto_immunize.h"

#include "app/texts.h"
#include "app/window_lines.h"

const ImmunizeOptions AUTO_RUN = {true, false, false};

bool IsAutoImmunized(DriveKind kind) {
  return kind == RemovableDrive;
}

// Only the steps that make a directory can fail with FE_EXISTS.
static bool MadeMeanwhile(const ImmunizeOutcome& outcome) {
  return outcome.cause == FE_EXISTS &&
         (outcome.failedStep == IS_MAKING_AUTORUN || outcome.failedStep == IS_MAKING_INNER);
}

std::string AutoImmunizeLine(const std::string& driveLetter, const ImmunizeOutcome& outcome) {
  switch (outcome.result) {
    case IR_IMMUNIZED:
      return ImmunizedLine(driveLetter);
    case IR_ALREADY_IMMUNIZED:
      return driveLetter + AUTO_ALREADY_TEXT + LOG_LINE_END;
    case IR_AUTORUN_FILE:
      return driveLetter + AUTO_AUTORUN_FILE_TEXT + LOG_LINE_END;
    case IR_FAILED:
      if (MadeMeanwhile(outcome)) return driveLetter + AUTO_ALREADY_TEXT + LOG_LINE_END;
      break;
    case IR_FILE_DELETED:  // never asked for here
      break;
  }
  return FailureLine(outcome.cause);
}

std::string AutoImmunizeDrive(const std::string& driveLetter, const std::string& root, DriveKind kind) {
  if (!IsAutoImmunized(kind)) return std::string();
  return AutoImmunizeLine(driveLetter, ImmunizeRoot(root, AUTO_RUN));
}
