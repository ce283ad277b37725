// The table of commands: adding one is a row here and a function that does
// it to one target (or, like watch, runs on its own).
#pragma once
#include "cli/invocation.h"
#include "cli/outcome.h"
#include "cli/target.h"

enum TargetRule {
  TARGETS_NONE,      // watch
  TARGETS_OPTIONAL,  // status: every drive without any
  TARGETS_REQUIRED,  // immunize (or --all-removable), remove
};

struct Command {
  const char* name;
  unsigned options;  // the CommandOption bits it accepts
  TargetRule targets;
  Outcome (*runOnTarget)(const Target& target, const Invocation& invocation, bool listing);
  int (*runAlone)(const Invocation& invocation);  // instead of one line per target
  CliText usage;  // its own usage, for COMMAND --help
};

// On Windows without regard to case, as its commands are matched.
const Command* FindCommand(const std::string& name);

struct OptionName {
  const char* name;
  CommandOption bit;
};
const OptionName* FindOption(const std::string& name);
const char* OptionNameOf(unsigned bit);
