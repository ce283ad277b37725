// status, immunize and remove of one target over the immunize core.
#include "cli/actions.h"

#include "admin/policy.h"
#include "cli/user_path.h"
#include "fileio/file_layer.h"
#include "immunity/immunize.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"

namespace {

const char STATUS[] = "status";
const char IMMUNIZE[] = "immunize";
const char REMOVE[] = "remove";
const char FAILED[] = "failed";

Outcome Failure(const Target& target, const char* action, const std::string& message) {
  return MakeOutcome(target, action, FAILED, message, true);
}

Outcome Immunized(const Target& target, Language language) {
  return MakeOutcome(target, IMMUNIZE, "immunized", Text(language, TX_IMMUNIZED), false);
}

// What is on the medium after a failed run, as read back from it; TX_COUNT
// when nothing can be told (a stick pulled mid-run leaves no root to read).
CliText WhatWasLeft(const RootReading& after, bool deletedAutorunFiles) {
  switch (after.state) {
    case RS_NOT_IMMUNIZED:
      return deletedAutorunFiles ? TX_LEFT_FILE_DELETED : TX_LEFT_NOTHING;
    case RS_PARTIAL:
      if (after.inner == IK_FILE) return TX_LEFT_INNER_FILE;
      if (after.inner == IK_LINK) return TX_LEFT_INNER_LINK;
      return TX_LEFT_PARTIAL;
    case RS_IMMUNIZED:
      if (after.page == PS_MISSING) return TX_LEFT_NO_PAGE;
      if (after.page == PS_CUT_SHORT) return TX_LEFT_CUT_PAGE;
      return TX_COUNT;
    default:
      return TX_COUNT;
  }
}

// The failure's cause, then what the run left.
std::string FailureMessage(const Target& target, const ImmunizeOutcome& outcome,
                           Language language) {
  std::string message = FailureWords(language, outcome.cause);
  CliText left = WhatWasLeft(ReadRootWithPage(target.root), outcome.deletedAutorunFiles);
  return left == TX_COUNT ? message : Also(language, message, left);
}

// A readable root's words: an Autorun.inf file in the way whatever else is
// there, named when a directory of that name stands beside it (a listing
// would show both), said when it is a link; an immunized root's page when it
// is missing, cut short or a link; a half-made tree's Con when it is a file
// or a link.
Outcome ReadableStatus(const Target& target, const RootReading& reading, Language language) {
  RootState state = AutorunFileInTheWay(reading) ? RS_AUTORUN_FILE : reading.state;
  std::string words = StateWords(language, state);
  if (state == RS_AUTORUN_FILE && reading.state != RS_AUTORUN_FILE)
    words = Joined(language, words, Listed(reading.autorunFiles));
  if (state == RS_IMMUNIZED && reading.page == PS_MISSING)
    words = Also(language, words, TX_PAGE_MISSING);
  if (state == RS_IMMUNIZED && reading.page == PS_CUT_SHORT)
    words = Also(language, words, TX_PAGE_CUT_SHORT);
  if (state == RS_IMMUNIZED && reading.page == PS_LINK) words = Also(language, words, TX_PAGE_LINK);
  if (state == RS_PARTIAL && reading.inner == IK_FILE) words = Also(language, words, TX_INNER_FILE);
  if (state == RS_PARTIAL && reading.inner == IK_LINK) words = Also(language, words, TX_INNER_LINK);
  if (reading.state == RS_AUTORUN_FILE && reading.autorunLink)
    words = Also(language, words, TX_AUTORUN_LINK);
  return MakeOutcome(target, STATUS, StateKey(state), words, false);
}

}  // namespace

std::string FailureWords(Language language, FileResult cause) {
  if (cause == FE_INVALID_NAME && IsPathTooLong(cause))
    return Text(language, TX_PATH_TOO_LONG);
  return CauseWords(language, cause);
}

std::string UnreadableWords(const Target& target, Language language, FileResult cause) {
  if (cause == FE_NOT_READY) return FailureWords(language, cause);  // a drive without medium
  CliText problem = DiagnoseTarget(target);
  return problem != TX_COUNT ? Text(language, problem) : FailureWords(language, cause);
}

std::string UnreadableDetail(const Target& target, FileResult cause) {
  CliText problem = cause == FE_NOT_READY ? TX_COUNT : DiagnoseTarget(target);
  if (problem != TX_COUNT) return Text(IN_ENGLISH, problem);
  if (cause == FE_INVALID_NAME && IsPathTooLong(cause)) return Text(IN_ENGLISH, TX_PATH_TOO_LONG);
  return CauseDetail(cause);
}

Outcome TargetStatus(const Target& target, Language language, bool listing) {
  std::string unreadable = StateWords(language, RS_UNREADABLE);
  if (target.problem != TX_COUNT)
    return MakeOutcome(target, STATUS, StateKey(RS_UNREADABLE),
                       Joined(language, unreadable, Text(language, target.problem)), true);
  RootReading reading = ReadRootWithPage(target.root);
  if (reading.state != RS_UNREADABLE) return ReadableStatus(target, reading, language);
  bool emptySlot = listing && reading.cause == FE_NOT_READY;
  return MakeOutcome(target, STATUS, StateKey(RS_UNREADABLE),
                     Joined(language, unreadable, UnreadableWords(target, language, reading.cause)),
                     !emptySlot);
}

namespace {

// The core's run in the command line's words.
Outcome ImmunizeOutcomeOf(const Target& target, const ImmunizeOutcome& outcome, Language language) {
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
    case IS_DELETING_AUTORUN_FILE: {
      std::string message = Joined(language, Text(language, TX_FORCE_DELETE_FAILED), FailureWords(language, outcome.cause));
      // Those deleted before the one that failed are gone: said.
      if (outcome.deletedAutorunFiles) message = Also(language, message, TX_LEFT_SOME_DELETED);
      return Failure(target, IMMUNIZE, message);
    }
    default:
      return Failure(target, IMMUNIZE, FailureMessage(target, outcome, language));
  }
}

}  // namespace

Outcome ImmunizeTarget(const Target& target, bool force, Language language, bool watching) {
  if (target.problem != TX_COUNT) {
    Outcome failed = Failure(target, IMMUNIZE, Text(language, target.problem));
    failed.event = EV_IMMUNIZE_FAILED;
    failed.detail = Text(IN_ENGLISH, target.problem);
    return failed;
  }
  ImmunizeOutcome run = ImmunizeRoot(target.root, ImmunizeOptions{true, force, false});
  Outcome outcome = ImmunizeOutcomeOf(target, run, language);
  outcome.event = ImmunizeEvent(run, watching);
  bool unreadable = run.result == IR_FAILED && run.failedStep == IS_READING_ROOT;
  outcome.detail = unreadable ? UnreadableDetail(target, run.cause) : ImmunizeDetail(run, TargetRoot(target));
  return outcome;
}

Outcome RemoveTargetImmunity(const Target& target, Language language) {
  if (ReadPolicy(SystemPolicies, NO_REMOVE_IMMUNITY_POLICY) == POLICY_ON)
    return MakeOutcome(target, REMOVE, "disabled", Text(language, TX_REMOVAL_DISABLED), true);
  if (target.problem != TX_COUNT) return Failure(target, REMOVE, Text(language, target.problem));
  RemoveOutcome outcome = RemoveImmunity(target.root);
  switch (outcome.result) {
    case RR_REMOVED: {
      Outcome removed = MakeOutcome(target, REMOVE, "removed", Text(language, TX_REMOVED), false);
      removed.event = RemoveEvent(outcome);
      return removed;
    }
    case RR_NOT_IMMUNIZED:
      return MakeOutcome(target, REMOVE, "not-immunized", Text(language, TX_NOT_IMMUNIZED),
                         false);
    case RR_FOREIGN: {
      // Told below the target, as the user would look for it.
      std::string found = UserPath(outcome.foreignPath.substr(target.root.size() + 1));
      return Failure(target, REMOVE, Joined(language, Text(language, TX_FOREIGN_CONTENT), found));
    }
    case RR_FAILED:
      break;
  }
  return Failure(target, REMOVE, UnreadableWords(target, language, outcome.cause));
}
