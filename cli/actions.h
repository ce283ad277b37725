// The three things the command line does to one target.
#pragma once
#include "cli/outcome.h"
#include "cli/target.h"

// listing: the target was found by drive discovery, not typed; an empty
// reader slot is then listed without counting as a failure.
Outcome TargetStatus(const Target& target, Language language, bool listing);
// force: an Autorun.inf file in the way, in any case of its name, is
// deleted first.
Outcome ImmunizeTarget(const Target& target, bool force, Language language);
Outcome RemoveTargetImmunity(const Target& target, Language language);
