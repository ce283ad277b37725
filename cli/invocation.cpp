// Reads the arguments: options anywhere, the first other word is the
// command, the rest are targets; "--" ends the options.
#include "cli/invocation.h"

#include "cli/commands.h"
#include "cli/language.h"

namespace {

const char LANG_OPTION[] = "--lang";
const char LANG_OPTION_WITH_VALUE[] = "--lang=";
// sizeof counts the closing null, so this is 7, the index at which the value in "--lang=en"
// begins.
const size_t LANG_VALUE_AT = sizeof LANG_OPTION_WITH_VALUE - 1;

// A shorter argument does not match; "--lang=" alone does, with an empty value.
bool IsLangWithValue(const std::string& arg) {
  return arg.compare(0, LANG_VALUE_AT, LANG_OPTION_WITH_VALUE) == 0;
}

// "/?" asks for help as Windows programs are asked; elsewhere it is a path.
bool IsWindowsHelp(const std::string& arg) {
#ifdef _WIN32
  return arg == "/?";
#else
  (void)arg;
  return false;
#endif
}

enum UsageProblem {
  UP_UNKNOWN_OPTION,
  UP_UNKNOWN_COMMAND,
  UP_NO_COMMAND,
  UP_BAD_LANGUAGE,
  UP_OPTION_NOT_FOR_COMMAND,
  UP_EMPTY_TARGET,
  UP_NEEDS_TARGET,
  UP_TAKES_NO_TARGET,
  UP_TARGETS_AND_ALL_REMOVABLE,
  UP_COUNT
};

// Indexed by UsageProblem, then by language, so the rows must keep the order of the enum and the
// columns that of the language values.
const char* const PROBLEMS[UP_COUNT][TEXT_LANGUAGE_COUNT] = {
    {"未知的选项", "未知的選項", "unknown option"},
    {"未知的命令", "未知的命令", "unknown command"},
    {"缺少命令", "缺少命令", "no command given"},
    {"--lang 只接受 zh、zh-Hant 或 en", "--lang 只接受 zh、zh-Hant 或 en", "--lang takes zh, zh-Hant or en"},
    {"此命令不接受该选项", "此命令不接受該選項", "option not accepted by this command"},
    {"目标为空", "目標為空", "empty target"},
    {"此命令需要目标", "此命令需要目標", "this command needs a target"},
    {"此命令不接受目标", "此命令不接受目標", "this command takes no target"},
    {"--all-removable 不能与目标同用", "--all-removable 不能與目標同用", "--all-removable takes no target"},
};

// Always returns false, so that a caller can set the message and leave in one statement.
bool Fail(const Invocation& invocation, UsageProblem problem, const std::string& what,
          std::string* error) {
  const char* words = PROBLEMS[problem][invocation.language];
  *error = what.empty() ? words : Joined(invocation.language, words, what);
  return false;
}

// --lang is read first, so that every other complaint is in its language;
// checked but not followed where the Language policy decides.
bool ReadLanguage(const std::vector<std::string>& args, bool decidedByPolicy, Invocation* invocation,
                  std::string* error) {
  // Behind "--" the word --lang is a target, so the search stops there.
  for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    std::string value;
    if (args[i] == LANG_OPTION) {
      if (i + 1 >= args.size()) return Fail(*invocation, UP_BAD_LANGUAGE, "", error);
      // The value is taken whatever it looks like, even "--", and stepped over. ParseInvocation
      // skips the same word in its own loop; the two must agree, or a value would be read as a
      // command or target.
      value = args[++i];
    } else if (IsLangWithValue(args[i])) {
      value = args[i].substr(LANG_VALUE_AT);
    } else {
      continue;
    }
    Language chosen;
    if (!ParseLanguageOption(value, &chosen)) return Fail(*invocation, UP_BAD_LANGUAGE, value, error);
    // With several --lang the last one wins, and a bad one is reported in the language chosen so
    // far.
    if (!decidedByPolicy) invocation->language = chosen;
  }
  return true;
}

// Needs a command already found, as it is dereferenced at once; ParseInvocation makes sure of that
// before calling.
bool CheckAgainstCommand(const Invocation& invocation, std::string* error) {
  const Command& command = *invocation.command;
  for (const std::string& target : invocation.targets) {
    if (target.empty()) return Fail(invocation, UP_EMPTY_TARGET, "", error);
  }
  // Leaves the bits given but not accepted: status accepts 0, so --force after it remains and is
  // refused.
  unsigned refused = invocation.options & ~command.options;
  // Goes from the lowest bit up and ends when the shift has pushed the bit out, leaving 0. With
  // several refused options, the one with the lowest bit is named.
  for (unsigned bit = 1; bit != 0; bit <<= 1) {
    if (refused & bit) return Fail(invocation, UP_OPTION_NOT_FOR_COMMAND, OptionNameOf(bit), error);
  }
  bool allRemovable = (invocation.options & OPT_ALL_REMOVABLE) != 0;
  if (allRemovable && !invocation.targets.empty())
    return Fail(invocation, UP_TARGETS_AND_ALL_REMOVABLE, "", error);
  if (command.targets == TARGETS_NONE && !invocation.targets.empty())
    return Fail(invocation, UP_TAKES_NO_TARGET, command.name, error);
  // --all-removable stands in for targets; commands that do not accept it were already refused
  // above.
  if (command.targets == TARGETS_REQUIRED && invocation.targets.empty() && !allRemovable)
    return Fail(invocation, UP_NEEDS_TARGET, command.name, error);
  return true;
}

}  // namespace

bool ParseInvocation(const std::vector<std::string>& args, Invocation* invocation,
                     std::string* error) {
  Language language;
  bool decidedByPolicy = PolicyLanguage(&language);
  *invocation = Invocation{nullptr, 0, false, false, false, decidedByPolicy ? language : SystemLanguage(), {}};
  // Comes after the reset, which would otherwise overwrite the chosen language, and before the
  // loop, whose complaints need it.
  if (!ReadLanguage(args, decidedByPolicy, invocation, error)) return false;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an ordinary word. After "--" every word is: "immunize -- -x" has the target
    // "-x".
    bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!optionsEnded && IsWindowsHelp(arg)) {
      invocation->help = true;
    } else if (isOption) {
      // Null for the options without a bit, such as --json, which are matched by name below;
      // option is tested only after them.
      const OptionName* option = FindOption(arg);
      if (arg == "--") optionsEnded = true;
      else if (arg == "--json") invocation->json = true;
      else if (arg == "--help" || arg == "-h") invocation->help = true;
      else if (arg == "--version") invocation->version = true;
      else if (arg == LANG_OPTION) ++i;  // read above, with its value
      else if (option) invocation->options |= option->bit;
      else if (!IsLangWithValue(arg)) return Fail(*invocation, UP_UNKNOWN_OPTION, arg, error);
    } else if (!invocation->command) {
      invocation->command = FindCommand(arg);
      if (!invocation->command) return Fail(*invocation, UP_UNKNOWN_COMMAND, arg, error);
    } else {
      invocation->targets.push_back(arg);
    }
  }
  // Help and version need neither a command nor valid targets, so command may still be null on
  // success. Unknown options and commands have already failed in the loop, even beside --help.
  if (invocation->help || invocation->version) return true;
  if (!invocation->command) return Fail(*invocation, UP_NO_COMMAND, "", error);
  return CheckAgainstCommand(*invocation, error);
}
