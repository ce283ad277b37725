// The three things the command line does to one target.
#pragma once
#include "cli/outcome.h"
#include "cli/target.h"

// listing: the target was found by drive discovery, not typed; an empty
// reader slot is then listed without counting as a failure.
Outcome TargetStatus(const Target& target, Language language, bool listing);
// force: an Autorun.inf file in the way, in any case of its name, is
// deleted first. watching: immunizing a drive plugged in, which an
// Autorun.inf file in the way skips rather than fails (for the event log).
Outcome ImmunizeTarget(const Target& target, bool force, Language language, bool watching = false);
// Refused for every target while the administrator's policy has turned
// removal off (result "disabled").
Outcome RemoveTargetImmunity(const Target& target, Language language);

// The words of every command for a failure: why a target's root could not be
// read (no such directory, not a directory, or the file layer's cause), and
// the cause of a failed step.
std::string UnreadableWords(const Target& target, Language language, FileResult cause);
// The same for the event, in English: what the target is not, else the
// cause as admin/event_details.h words it for both programs.
std::string UnreadableDetail(const Target& target, FileResult cause);
std::string FailureWords(Language language, FileResult cause);
