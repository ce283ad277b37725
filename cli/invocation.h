// The command line as typed: which command, its options and its targets.
#pragma once
#include <string>
#include <vector>

#include "cli/cli_texts.h"

struct Command;

// Options that only some commands take.
enum CommandOption {
  OPT_FORCE = 1 << 0,
  OPT_ALL_REMOVABLE = 1 << 1,
  OPT_DRY_RUN = 1 << 2,
  OPT_REPAIR = 1 << 3,
};

struct Invocation {
  const Command* command;  // null with --help or --version alone
  unsigned options;        // CommandOption bits
  bool json;
  bool help;               // --help, -h (Windows also /?): the command's usage, or the whole
  bool version;
  Language language;
  std::vector<std::string> targets;  // UTF-8, in argument order
};

// args: the arguments after the program's name, UTF-8. On a usage error
// returns false and says why in *error (in the invocation's language).
bool ParseInvocation(const std::vector<std::string>& args, Invocation* invocation,
                     std::string* error);
