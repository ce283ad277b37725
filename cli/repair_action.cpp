// repair over the inspection and repair of the immunize core. The JSON
// line also lists what was shown again, what was deleted, the payloads and
// the blank names shown again.
#include "cli/repair_action.h"


#include "repair/worm_repair.h"
#include "text/blank_names.h"
#include "cli/cli_main.h"
#include "cli/output.h"

namespace {

const char REPAIR[] = "repair";
// By RepairResult.
const char* const RESULT_WORDS[] = {"repaired", "clean", "failed"};

// Paths as the user finds them: below the drive shown upper-case, or below
// the directory typed.
std::vector<std::string> UserPaths(const Target& target, const std::vector<std::string>& below) {
  bool drive = target.root.size() == 2 && target.root[1] == ':';
  std::vector<std::string> paths;
  for (const std::string& path : below) paths.push_back(DisplayPath(drive ? target.shown : target.root, path));
  return paths;
}

std::vector<std::string> PathsOf(const std::vector<RootItem>& items) {
  std::vector<std::string> paths;
  for (const RootItem& item : items) paths.push_back(item.path);
  return paths;
}

std::string Listed(const std::vector<std::string>& paths) {
  std::string listed;
  for (const std::string& path : paths) listed += (listed.empty() ? "" : ", ") + path;
  return listed;
}

// Each path followed by the code points of its name in brackets, as the window writes them.
std::string WithCodePoints(const std::vector<std::string>& paths,
                           const std::vector<std::string>& names) {
  std::string listed;
  for (std::size_t i = 0; i < paths.size(); ++i)
    listed += (i ? ", " : "") + paths[i] + " (" + CodePointsOf(names[i]) + ")";
  return listed;
}

// The text with its two "%u" replaced by the counts, in order.
std::string Counted(Language language, CliText text, std::size_t shown, std::size_t deleted) {
  std::string line = Text(language, text);
  for (std::size_t count : {shown, deleted}) {
    std::size_t at = line.find("%u");
    if (at != std::string::npos) line.replace(at, 2, std::to_string(count));
  }
  return line;
}

}  // namespace

Outcome RepairTarget(const Target& target, bool dryRun, Language language) {
  RepairOutcome repair{RP_FAILED, FE_OK, std::string(), WormFindings{FE_OK, {}, {}, {}}, {}, {}, {}};
  if (target.problem == TX_COUNT) repair = RepairRoot(target.root, dryRun);
  std::vector<std::string> payloads = UserPaths(target, PathsOf(repair.findings.payloads));
  std::vector<std::string> blank = UserPaths(target, repair.blankNamed);
  std::string message;
  switch (repair.result) {
    case RP_REPAIRED:
      message = Counted(language, dryRun ? TX_WOULD_REPAIR : TX_REPAIRED, repair.shownAgain.size(),
                        repair.deleted.size());
      if (!payloads.empty())
        message = Joined(language, Also(language, message, TX_PAYLOADS), Listed(payloads));
      if (!blank.empty())
        message = Joined(language, Also(language, message, TX_BLANK_NAMES),
                         WithCodePoints(blank, repair.blankNamed));
      break;
    case RP_CLEAN:
      message = Text(language, TX_NO_HIDDEN_ENTRIES);
      break;
    case RP_FAILED:
      if (target.problem != TX_COUNT) {
        message = Text(language, target.problem);
      } else {
        message = CauseWords(language, repair.cause);
        if (!repair.failedPath.empty()) message = Joined(language, message, repair.failedPath);
      }
      break;
  }
  Outcome outcome = MakeOutcome(target, REPAIR, RESULT_WORDS[repair.result], message,
                                repair.result == RP_FAILED);
  // What was done (in a dry run: what would be), also when a step failed.
  outcome.lists = {{"shown", UserPaths(target, repair.shownAgain)},
                   {"deleted", UserPaths(target, repair.deleted)},
                   {"payloads", payloads},
                   {"blank", blank}};
  return outcome;
}

int RepairNotSupported(const Invocation& invocation) {
  PrintText(std::string(PROGRAM_NAME) + " repair: " + Text(invocation.language, TX_NOT_SUPPORTED) + "\n",
            true);
  return EXIT_FAILED;
}
