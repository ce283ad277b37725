// status, immunize and remove of one target over the immunize core.
#include "cli/actions.h"

#include "immunity/immunize.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"
#include "fileio/file_layer.h"

namespace {

const char STATUS[] = "status";
const char IMMUNIZE[] = "immunize";
const char REMOVE[] = "remove";
const char FAILED[] = "failed";

std::string FailureWords(Language language, FileResult cause) {
  if (cause == FE_INVALID_NAME && IsPathTooLong(cause))
    return Text(language, TX_PATH_TOO_LONG);
  return CauseWords(language, cause);
}

// Why a target could not be read: it is no directory, or the core's cause.
std::string UnreadableWords(const Target& target, Language language, FileResult cause) {
  if (cause == FE_NOT_READY) return FailureWords(language, cause);  // a drive without medium
  CliText problem = DiagnoseTarget(target);
  return problem != TX_COUNT ? Text(language, problem) : FailureWords(language, cause);
}

Outcome Failure(const Target& target, const char* action, const std::string& message) {
  return MakeOutcome(target, action, FAILED, message, true);
}

Outcome Immunized(const Target& target, Language language) {
  return MakeOutcome(target, IMMUNIZE, "immunized", Text(language, TX_IMMUNIZED), false);
}

// What a failed run left behind, read back from the medium and told after
// its cause: a stick pulled mid-run has left nothing to tell of.
std::string FailureMessage(const Target& target, const ImmunizeOutcome& outcome,
                           Language language) {
  std::string message = FailureWords(language, outcome.cause);
  RootState after = ReadRootState(target.root);
  if (after == outcome.found.state) return message;
  if (after == RS_PARTIAL) return Also(language, message, TX_LEFT_PARTIAL);
  if (after == RS_IMMUNIZED) return Also(language, message, TX_LEFT_PAGE);
  return message;
}

}  // namespace

Outcome TargetStatus(const Target& target, Language language, bool listing) {
  std::string unreadable = StateWords(language, RS_UNREADABLE);
  if (target.problem != TX_COUNT)
    return MakeOutcome(target, STATUS, StateKey(RS_UNREADABLE),
                       Joined(language, unreadable, Text(language, target.problem)), true);
  RootReading reading = ReadRoot(target.root);
  if (reading.state != RS_UNREADABLE)
    return MakeOutcome(target, STATUS, StateKey(reading.state),
                       StateWords(language, reading.state), false);
  bool emptySlot = listing && reading.cause == FE_NOT_READY;
  return MakeOutcome(target, STATUS, StateKey(RS_UNREADABLE),
                     Joined(language, unreadable, UnreadableWords(target, language, reading.cause)),
                     !emptySlot);
}

Outcome ImmunizeTarget(const Target& target, bool force, Language language) {
  if (target.problem != TX_COUNT) return Failure(target, IMMUNIZE, Text(language, target.problem));
  ImmunizeOutcome outcome = ImmunizeRoot(target.root, ImmunizeOptions{true, force, false});
  switch (outcome.result) {
    case IR_IMMUNIZED:
      return Immunized(target, language);
    case IR_ALREADY_IMMUNIZED:
      return MakeOutcome(target, IMMUNIZE, "already-immunized",
                         Text(language, TX_ALREADY_IMMUNIZED), false);
    case IR_AUTORUN_FILE:
      return Failure(target, IMMUNIZE, Text(language, TX_AUTORUN_FILE_IN_WAY));
    case IR_FILE_DELETED:
    case IR_FAILED:
      break;
  }
  switch (outcome.failedStep) {
    case IS_READING_ROOT:
      return Failure(target, IMMUNIZE, UnreadableWords(target, language, outcome.cause));
    case IS_DELETING_AUTORUN_FILE:
      return Failure(target, IMMUNIZE,
                     Joined(language, Text(language, TX_FORCE_DELETE_FAILED),
                            FailureWords(language, outcome.cause)));
    default:
      return Failure(target, IMMUNIZE, FailureMessage(target, outcome, language));
  }
}

Outcome RemoveTargetImmunity(const Target& target, Language language) {
  if (target.problem != TX_COUNT) return Failure(target, REMOVE, Text(language, target.problem));
  RemoveOutcome outcome = RemoveImmunity(target.root);
  switch (outcome.result) {
    case RR_REMOVED:
      return MakeOutcome(target, REMOVE, "removed", Text(language, TX_REMOVED), false);
    case RR_NOT_IMMUNIZED:
      return MakeOutcome(target, REMOVE, "not-immunized", Text(language, TX_NOT_IMMUNIZED),
                         false);
    case RR_FOREIGN: {
      // Told below the target, as the user would look for it.
      std::string found = outcome.foreignPath.substr(target.root.size() + 1);
      return Failure(target, REMOVE, Joined(language, Text(language, TX_FOREIGN_CONTENT), found));
    }
    case RR_FAILED:
      break;
  }
  return Failure(target, REMOVE, UnreadableWords(target, language, outcome.cause));
}
