/*
 * Maps the words typed on the command line to command rows and option bits, and adapts each
 * per-target action to one common signature. ParseInvocation looks up commands and options here,
 * then checks the parsed bits and targets against the row found. The adapters turn option bits
 * into the plain flags the actions take.
 */
#include "cli/commands.h"

#include "cli/actions.h"
#include "cli/repair_action.h"
#include "cli/watch.h"
#include "text/ascii.h"

namespace {

Outcome Status(const Target& target, const Invocation& invocation, bool listing) {
  return TargetStatus(target, invocation.language, listing);
}

Outcome Immunize(const Target& target, const Invocation& invocation, bool) {
  return ImmunizeTarget(target, (invocation.options & OPT_FORCE) != 0, invocation.language);
}

Outcome Remove(const Target& target, const Invocation& invocation, bool) {
  return RemoveTargetImmunity(target, invocation.language);
}

Outcome Repair(const Target& target, const Invocation& invocation, bool) {
  return RepairTarget(target, (invocation.options & OPT_DRY_RUN) != 0, invocation.language);
}

// A row sets either runOnTarget or runAlone and leaves the other null, so a caller must test which
// one is there before calling. Here watch alone has runAlone.
const Command COMMANDS[] = {
    {"status", 0, TARGETS_OPTIONAL, Status, nullptr, TX_USAGE_STATUS},
    {"immunize", OPT_FORCE | OPT_ALL_REMOVABLE, TARGETS_REQUIRED, Immunize, nullptr, TX_USAGE_IMMUNIZE},
    {"remove", 0, TARGETS_REQUIRED, Remove, nullptr, TX_USAGE_REMOVE},
    {"watch", OPT_FORCE | OPT_REPAIR, TARGETS_NONE, nullptr, RunWatch, TX_USAGE_WATCH},
    {"repair", OPT_DRY_RUN, TARGETS_REQUIRED, Repair, nullptr, TX_USAGE_REPAIR},
};

bool IsCommandName(const std::string& typed, const char* name) {
#ifdef _WIN32
  return SameIgnoringAsciiCase(typed, name);
#else
  return typed == name;
#endif
}

const OptionName OPTIONS[] = {
    {"--force", OPT_FORCE},
    {"--all-removable", OPT_ALL_REMOVABLE},
    {"--dry-run", OPT_DRY_RUN},
    {"--repair", OPT_REPAIR},
};

}  // namespace

const Command* FindCommand(const std::string& name) {
  for (const Command& command : COMMANDS) {
    if (IsCommandName(name, command.name)) return &command;
  }
  return nullptr;
}

const OptionName* FindOption(const std::string& name) {
  for (const OptionName& option : OPTIONS) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Takes a single bit, not a combination; a bit without a row gives an empty name.
const char* OptionNameOf(unsigned bit) {
  for (const OptionName& option : OPTIONS) {
    if (option.bit == bit) return option.name;
  }
  return "";
}
