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

std::string FailureWords(Language language, FileError cause) {
  if (cause == FE_INVALID_NAME && LastFailureWasPathTooLong())
    return Text(language, TX_PATH_TOO_LONG);
  return CauseWords(language, cause);
}

// Why a target could not be read: it is no directory, or the core's cause.
std::string UnreadableWords(const Target& target, Language language, FileError cause) {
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

// What a failed run left behind, told after its cause.
std::string FailureMessage(const Target& target, RootState before, FileError cause,
                           Language language) {
  std::string message = FailureWords(language, cause);
  RootState after = ReadRootState(target.root);
  if (after == before) return message;
  if (after == RS_PARTIAL) return Also(language, message, TX_LEFT_PARTIAL);
  if (after == RS_IMMUNIZED) return Also(language, message, TX_LEFT_PAGE);
  return message;
}

}  // namespace

Outcome TargetStatus(const Target& target, Language language, bool listing) {
  std::string unreadable = StateWords(language, RS_UNREADABLE);
  if (target.problem != TX_COUNT)
    return MakeOutcome(target, STATUS, RootStateKey(RS_UNREADABLE),
                       Joined(language, unreadable, Text(language, target.problem)), true);
  RootReading reading = ReadRoot(target.root);
  if (reading.state != RS_UNREADABLE)
    return MakeOutcome(target, STATUS, RootStateKey(reading.state),
                       StateWords(language, reading.state), false);
  bool emptySlot = listing && reading.cause == FE_NOT_READY;
  return MakeOutcome(target, STATUS, RootStateKey(RS_UNREADABLE),
                     Joined(language, unreadable, UnreadableWords(target, language, reading.cause)),
                     !emptySlot);
}

Outcome ImmunizeTarget(const Target& target, bool force, Language language) {
  if (target.problem != TX_COUNT) return Failure(target, IMMUNIZE, Text(language, target.problem));
  RootReading reading = ReadRoot(target.root);
  if (reading.state == RS_UNREADABLE)
    return Failure(target, IMMUNIZE, UnreadableWords(target, language, reading.cause));

  bool deleted = !reading.autorunFiles.empty();
  if (deleted && !force) return Failure(target, IMMUNIZE, Text(language, TX_AUTORUN_FILE_IN_WAY));
  for (const std::string& name : reading.autorunFiles) {
    FileError cause = ActiveFileLayer().deleteFile(target.root + "/" + name);
    if (cause != FE_OK)
      return Failure(target, IMMUNIZE,
                     Joined(language, Text(language, TX_FORCE_DELETE_FAILED),
                            FailureWords(language, cause)));
  }
  if (deleted) reading = ReadRoot(target.root);

  FileError cause;
  switch (reading.state) {
    case RS_IMMUNIZED:
      if (deleted) return Immunized(target, language);  // the file beside it is gone
      return MakeOutcome(target, IMMUNIZE, "already-immunized",
                         Text(language, TX_ALREADY_IMMUNIZED), false);
    case RS_PARTIAL:
      cause = CompleteImmunity(target.root, reading.autorunName);
      break;
    case RS_NOT_IMMUNIZED:
      cause = WriteImmunity(target.root);
      break;
    case RS_AUTORUN_FILE:
      return Failure(target, IMMUNIZE, Text(language, TX_AUTORUN_FILE_IN_WAY));
    default:
      return Failure(target, IMMUNIZE, FailureWords(language, reading.cause));
  }
  if (cause != FE_OK)
    return Failure(target, IMMUNIZE, FailureMessage(target, reading.state, cause, language));
  return Immunized(target, language);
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
