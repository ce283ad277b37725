/*
 * Carries one command line from its arguments to an exit status. Parsing fills the invocation that
 * all later branches read. Help and version are answered before the command is dereferenced,
 * because either may be asked for without one. A command with its own runner then takes over
 * completely; any other is called once for each target, typed or discovered, and its outcome is
 * reported before the next target starts.
 */
#include "cli/cli_main.h"

#include "cli/commands.h"
#include "cli/drives.h"
#include "cli/invocation.h"
#include "cli/output.h"
#include "cli/report.h"

namespace {

const char VERSION[] = QUELLIBOR_VERSION;  // the project version of CMakeLists.txt
const char USAGE_PROGRAM[] = "quellibor ";

// text: the whole usage or a command's, with the program's own name.
std::string Usage(Language language, CliText text = TX_USAGE) {
  std::string usage = Text(language, text);
  std::string name = std::string(PROGRAM_NAME) + " ";
  // The search resumes after the inserted name, so a program name that itself contains the
  // searched word is not replaced again without end.
  for (size_t at = usage.find(USAGE_PROGRAM); at != std::string::npos;
       at = usage.find(USAGE_PROGRAM, at + name.size()))
    usage.replace(at, sizeof USAGE_PROGRAM - 1, name);
  return usage;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
  Invocation invocation;
  std::string error;
  if (!ParseInvocation(args, &invocation, &error)) {
    PrintText(std::string(PROGRAM_NAME) + ": " + error + "\n" + Usage(invocation.language), true);
    return EXIT_USAGE;
  }
  if (invocation.help) {
    CliText usage = invocation.command ? invocation.command->usage : TX_USAGE;
    PrintText(Usage(invocation.language, usage), false);
    return 0;
  }
  if (invocation.version) {
    PrintLine(std::string(PROGRAM_NAME) + " " + VERSION);
    return 0;
  }
  const Command& command = *invocation.command;
  if (command.runAlone) return command.runAlone(invocation);

  // Parsing has already refused a missing target where one is required, so an empty list here
  // means status or --all-removable.
  bool listing = invocation.targets.empty();
  std::vector<Target> targets;
  if (listing) {
    targets = DiscoverDrives((invocation.options & OPT_ALL_REMOVABLE) ? REMOVABLE_DRIVES
                                                                        : EVERY_DRIVE);
    // Said on standard error, so that standard output holds only targets' lines.
    if (targets.empty())
      PrintText(std::string(PROGRAM_NAME) + ": " + Text(invocation.language, TX_NO_REMOVABLE_DRIVES) +
                    "\n",
                true);
  } else {
    for (const std::string& typed : invocation.targets) targets.push_back(ResolveTarget(typed));
  }
  int status = 0;
  for (const Target& target : targets) {
    Outcome outcome = command.runOnTarget(target, invocation, listing);
    ReportOutcome(outcome, invocation);
    // A failure is remembered but does not stop the loop, so the remaining targets are still
    // handled.
    if (outcome.failed) status = EXIT_FAILED;
  }
  return status;
}
