#include "cli/commands.h"

#include "cli/actions.h"
#include "cli/watch.h"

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

const Command COMMANDS[] = {
    {"status", 0, TARGETS_OPTIONAL, Status, nullptr},
    {"immunize", OPT_FORCE | OPT_ALL_REMOVABLE, TARGETS_REQUIRED, Immunize, nullptr},
    {"remove", 0, TARGETS_REQUIRED, Remove, nullptr},
    {"watch", OPT_FORCE, TARGETS_NONE, nullptr, RunWatch},
};

const OptionName OPTIONS[] = {
    {"--force", OPT_FORCE},
    {"--all-removable", OPT_ALL_REMOVABLE},
};

}  // namespace

const Command* FindCommand(const std::string& name) {
  for (const Command& command : COMMANDS) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

const OptionName* FindOption(const std::string& name) {
  for (const OptionName& option : OPTIONS) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

const char* OptionNameOf(unsigned bit) {
  for (const OptionName& option : OPTIONS) {
    if (option.bit == bit) return option.name;
  }
  return "";
}
