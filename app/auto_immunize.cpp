#include "app/auto_immunize.h"

#include "app/texts.h"
#include "app/window_events.h"
#include "app/window_lines.h"

const ImmunizeOptions AUTO_RUN = {true, false, false};

bool IsAutoImmunized(DriveKind kind) {
  return kind == RemovableDrive;
}

// Only the steps that make a directory fail with FE_EXISTS; whether another
// copy made it is for the stick to tell, read again.
static bool MadeMeanwhile(const std::string& root, const ImmunizeOutcome& outcome) {
  return outcome.cause == FE_EXISTS &&
         (outcome.failedStep == IS_MAKING_AUTORUN || outcome.failedStep == IS_MAKING_INNER) &&
         ReadRootState(root) == RS_IMMUNIZED;
}

// The line of the outcome; madeMeanwhile as MadeMeanwhile found it.
static std::string LineOf(const std::string& driveLetter, const ImmunizeOutcome& outcome, bool madeMeanwhile) {
  switch (outcome.result) {
    case IR_IMMUNIZED:
      return ImmunizedLine(driveLetter);
    case IR_ALREADY_IMMUNIZED:
      return LogLine(WT_AUTO_ALREADY, {driveLetter});
    case IR_AUTORUN_FILE:
      return LogLine(WT_AUTO_AUTORUN_FILE, {driveLetter});
    case IR_FAILED:
      if (madeMeanwhile) return LogLine(WT_AUTO_ALREADY, {driveLetter});
      break;
    case IR_FILE_DELETED:  // never asked for here
      break;
  }
  // Each line names its drive: several sticks may be plugged in at once.
  WindowText failed = outcome.failedStep == IS_READING_ROOT ? WT_AUTO_UNREADABLE : WT_AUTO_FAILED;
  return LogLine(failed, {driveLetter, FileErrorTextIn(WindowLanguage(), outcome.cause)});
}

std::string AutoImmunizeLine(const std::string& driveLetter, const std::string& root,
                             const ImmunizeOutcome& outcome) {
  return LineOf(driveLetter, outcome, MadeMeanwhile(root, outcome));
}

std::string AutoImmunizeDrive(const std::string& driveLetter, const std::string& root, DriveKind kind,
                              EventReport* event) {
  EventReport none{NO_EVENT, std::string()};
  if (!event) event = &none;
  *event = none;
  if (!IsAutoImmunized(kind)) return std::string();
  ImmunizeOutcome outcome = ImmunizeRoot(root, AUTO_RUN);
  // The stick read once: the line and the event tell the same.
  bool madeMeanwhile = MadeMeanwhile(root, outcome);
  std::string line = LineOf(driveLetter, outcome, madeMeanwhile);
  // Found immunized, also by another copy meanwhile: nothing was done here.
  if (!madeMeanwhile) *event = AutoImmunizeEvent(driveLetter, outcome);
  return line;
}
