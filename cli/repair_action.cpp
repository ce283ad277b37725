// repair over the inspection and repair of the immunize core. The JSON
// line also lists what was shown again, what was deleted, the payloads, the
// blank names shown again and the hidden links left as they are.
#include "cli/repair_action.h"

#include "cli/actions.h"
#include "cli/user_path.h"
#include "repair/worm_repair.h"
#include "text/blank_names.h"

namespace {

const char REPAIR[] = "repair";
// By RepairResult.
const char* const RESULT_WORDS[] = {"repaired", "clean", "failed"};
const char WATCH[] = "watch";
// By Sighting (SIGHTED_NOTHING never comes).
const char* const SIGHTED_WORDS[] = {"", "infected-on-arrival", "infected-here"};
const CliText SIGHTED_TEXTS[] = {TX_COUNT, TX_INFECTED_ON_ARRIVAL, TX_INFECTED_HERE};
const char WOULD_REPAIR[] = "would-repair";  // a dry run's word for what a repair would do

// Paths as the user finds them (TargetRoot).
std::vector<std::string> UserPaths(const Target& target, const std::vector<std::string>& below) {
  std::vector<std::string> paths;
  for (const std::string& path : below) paths.push_back(ShownPath(TargetRoot(target), path));
  return paths;
}

std::vector<std::string> PathsOf(const std::vector<RootItem>& items) {
  std::vector<std::string> paths;
  for (const RootItem& item : items) paths.push_back(item.path);
  return paths;
}

// Each path followed by the code points of its name in brackets, as the window writes them.
std::string WithCodePoints(const std::vector<std::string>& paths,
                           const std::vector<std::string>& names) {
  std::string listed;
  for (std::size_t i = 0; i < paths.size(); ++i)
    listed += (i ? ", " : "") + paths[i] + " (" + CodePointsOf(names[i]) + ")";
  return listed;
}

// An object with the repair's lists, as every repair object has them.
Outcome RepairObject(const Target& target, bool dryRun, const std::string& result,
                     const std::string& message) {
  Outcome outcome = MakeOutcome(target, REPAIR, result, message, result == RESULT_WORDS[RP_FAILED]);
  outcome.dryRun = dryRun;
  outcome.lists = {{"shown", {}}, {"deleted", {}}, {"payloads", {}}, {"blank", {}}, {"links", {}}};
  return outcome;
}

// "message; suspicious files: K:\\x.vbs, ..." when there are any.
std::string WithPayloads(Language language, const std::string& message,
                         const std::vector<std::string>& payloads) {
  if (payloads.empty()) return message;
  return Joined(language, Also(language, message, TX_PAYLOADS), Listed(payloads));
}

// Each bound of the inspection: its JSON word, its words and its count.
const struct {
  unsigned limit;
  const char* key;
  CliText text;
  std::size_t most;
} LIMITS[] = {
    {LIMIT_SHORTCUTS, "shortcuts", TX_LIMIT_SHORTCUTS, MOST_SHORTCUTS_READ},
    {LIMIT_ARGUMENT_WORDS, "words", TX_LIMIT_WORDS, MOST_ARGUMENT_WORDS},
    {LIMIT_FOLDERS, "folders", TX_LIMIT_FOLDERS, MOST_FOLDERS_LISTED},
    {LIMIT_PATH_PARTS, "path-parts", TX_LIMIT_PATH_PARTS, MOST_PATH_PARTS},
    {LIMIT_SHORTCUT_BYTES, "shortcut-bytes", TX_LIMIT_SHORTCUT_BYTES, MOST_SHORTCUT_BYTES},
};

// An inspection that reached a bound read the root in part: the message
// says which bounds ("; read in part: more than 1000 shortcuts"), the JSON
// object lists them ("limits": ["shortcuts"]), and the target counts as
// failed, since what lies beyond was not looked at.
void TellLimits(Language language, unsigned limits, Outcome* outcome) {
  if (!limits) return;
  std::vector<std::string> keys, words;
  for (const auto& bound : LIMITS) {
    if (!(limits & bound.limit)) continue;
    keys.push_back(bound.key);
    words.push_back(CountedText(language, bound.text, {bound.most}));
  }
  outcome->message = Joined(language, Also(language, outcome->message, TX_READ_IN_PART), Listed(words));
  outcome->lists.push_back({"limits", keys});
  outcome->failed = true;
}

}  // namespace

Outcome RepairTarget(const Target& target, bool dryRun, Language language) {
  RepairOutcome repair{RP_FAILED, FE_OK, std::string(), WormFindings{}, {}, {}, {}};
  if (target.problem == TX_COUNT) repair = RepairRoot(target.root, dryRun);
  std::vector<std::string> payloads = UserPaths(target, PathsOf(repair.findings.payloads));
  std::vector<std::string> blank = UserPaths(target, repair.blankNamed);
  std::vector<std::string> links = UserPaths(target, PathsOf(repair.findings.links));
  std::string message;
  switch (repair.result) {
    case RP_REPAIRED:
      message = WithPayloads(language, CountedText(language, dryRun ? TX_WOULD_REPAIR : TX_REPAIRED,
                                                   {repair.shownAgain.size(), repair.deleted.size()}),
                             payloads);
      if (!blank.empty())
        message = Joined(language, Also(language, message, TX_BLANK_NAMES),
                         WithCodePoints(blank, repair.blankNamed));
      break;
    case RP_CLEAN:
      message = Text(language, TX_NO_HIDDEN_ENTRIES);
      break;
    case RP_FAILED:
      // The root unreadable: in the words of every command; a failed step: its cause and path.
      if (!repair.findings.unmarkedFileSystem.empty())
        message = NamedText(language, TX_MARKS_UNREADABLE, repair.findings.unmarkedFileSystem);
      else if (target.problem != TX_COUNT)
        message = Text(language, target.problem);
      else if (repair.failedPath.empty())
        message = UnreadableWords(target, language, repair.cause);
      else
        message = Joined(language, FailureWords(language, repair.cause), UserPath(repair.failedPath));
      break;
  }
  std::vector<std::string> ambiguous = UserPaths(target, PathsOf(repair.findings.ambiguous));
  if (!links.empty() && repair.result != RP_FAILED)
    message = Joined(language, Also(language, message, TX_LINKS_LEFT), Listed(links));
  if (!ambiguous.empty() && repair.result != RP_FAILED)
    message = Joined(language, Also(language, message, TX_AMBIGUOUS), Listed(ambiguous));
  if (repair.unfinished) message = Also(language, message, TX_REPAIR_AGAIN);
  bool would = dryRun && repair.result == RP_REPAIRED;
  Outcome outcome = RepairObject(target, dryRun, would ? WOULD_REPAIR : RESULT_WORDS[repair.result], message);
  outcome.event = RepairEvent(repair, dryRun);
  if (target.problem != TX_COUNT)
    outcome.detail = Text(IN_ENGLISH, target.problem);
  else if (repair.result == RP_FAILED && repair.failedPath.empty() && repair.findings.unmarkedFileSystem.empty())
    outcome.detail = UnreadableDetail(target, repair.cause);
  else
    outcome.detail = RepairDetail(repair, TargetRoot(target));
  // What was done (in a dry run: what would be), also when a step failed.
  outcome.lists = {{"shown", UserPaths(target, repair.shownAgain)},
                   {"deleted", UserPaths(target, repair.deleted)},
                   {"payloads", payloads},
                   {"blank", blank},
                   {"links", links},
                   {"ambiguous", ambiguous}};
  TellLimits(language, repair.findings.limits, &outcome);
  return outcome;
}

Outcome WormSightedOutcome(const Target& target, Sighting sighting, const WormFindings& findings,
                           Language language) {
  std::vector<std::string> payloads = UserPaths(target, PathsOf(findings.payloads));
  Outcome outcome = MakeOutcome(target, WATCH, SIGHTED_WORDS[sighting],
                                WithPayloads(language, Text(language, SIGHTED_TEXTS[sighting]), payloads), true);
  outcome.event = SightedEvent(sighting);
  outcome.detail = SuspiciousFilesDetail(findings, TargetRoot(target));
  outcome.lists = {{"hidden", UserPaths(target, PathsOf(findings.hidden))},
                   {"decoys", UserPaths(target, PathsOf(findings.decoys))},
                   {"payloads", payloads}};
  TellLimits(language, findings.limits, &outcome);
  return outcome;
}
