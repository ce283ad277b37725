/*
 * Turns the command line into a WindowArguments and builds the argument string for a restart. The
 * line is first split into words, then read once from left to right, where a language or drive
 * word is consumed together with the word before it. Both directions share the same word
 * constants, so a changed spelling stays consistent between parsing and writing. Nothing here
 * keeps state between calls.
 */
#include "app/window_arguments.h"

#include <vector>

#include "text/ascii.h"

namespace {

const wchar_t QUOTE = L'"';

struct NamedCommand {
  const char* word;
  WindowCommand command;
};

const NamedCommand COMMAND_WORDS[] = {
    {"/immunize", IMMUNIZE_DRIVE},
    {"/repair", REPAIR_DRIVE},
};
const char TRAY_WORD[] = "/tray";
const char LANGUAGE_WORD[] = "/lang";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::vector<std::wstring> SplitArguments(const std::wstring& commandLine) {
  std::vector<std::wstring> arguments;
  size_t next = 0;
  while (true) {
    while (next < commandLine.size() && IsBlank(commandLine[next])) ++next;
    if (next == commandLine.size()) return arguments;
    std::wstring argument;
    // An unclosed quote runs to the end of the line, and a bare "" still yields an empty argument.
    for (bool quoted = false; next < commandLine.size() && (quoted || !IsBlank(commandLine[next])); ++next) {
      if (commandLine[next] == QUOTE)
        quoted = !quoted;
      else
        argument += commandLine[next];
    }
    arguments.push_back(argument);
  }
}

// One character outside ASCII empties the whole result, so such an argument matches no command
// word.
std::string AsciiOf(const std::wstring& argument) {
  std::string ascii;
  for (wchar_t c : argument) {
    if (c >= 0x80) return std::string();
    ascii += (char)c;
  }
  return ascii;
}

bool IsWord(const std::wstring& argument, const char* word) {
  return SameIgnoringAsciiCase(AsciiOf(argument), word);
}

// The range check comes before the cast, which would otherwise cut U+0145 down to 0x45, an 'E'.
bool IsAsciiLetterAt(const std::wstring& text, size_t i) {
  return i < text.size() && text[i] < 0x80 && IsAsciiLetter((char)text[i]);
}

// "e", "e:", "e:\" or "e:/", in either case; 0 for anything else.
char DriveOf(const std::wstring& argument) {
  if (!IsAsciiLetterAt(argument, 0)) return 0;
  bool ok = argument.size() == 1 || (argument[1] == L':' && (argument.size() == 2 ||
                                                                  (argument.size() == 3 &&
                                                                   (argument[2] == L'\\' || argument[2] == L'/'))));
  return ok ? AsciiLower((char)argument[0]) : 0;
}

const NamedCommand* NamedCommandOf(const std::wstring& argument) {
  for (const NamedCommand& word : COMMAND_WORDS)
    if (IsWord(argument, word.word)) return &word;
  return nullptr;
}

}  // namespace

WindowArguments ParseWindowArguments(const std::wstring& commandLine) {
  std::vector<std::wstring> arguments = SplitArguments(commandLine);
  WindowArguments parsed = {false, SHOW_WINDOW, 0, std::string()};
  for (size_t i = 1; i < arguments.size(); ++i) {  // the program's name first
    if (IsWord(arguments[i], TRAY_WORD)) {
      parsed.tray = true;
      continue;
    }
    // As the last argument, the word has nothing to consume and falls through to be ignored.
    if (IsWord(arguments[i], LANGUAGE_WORD) && i + 1 < arguments.size()) {
      parsed.language = AsciiOf(arguments[++i]);
      continue;
    }
    const NamedCommand* word = NamedCommandOf(arguments[i]);
    if (!word) continue;  // any other argument is ignored
    char drive = i + 1 < arguments.size() ? DriveOf(arguments[i + 1]) : 0;
    // "/immunize E: /repair F:" drops the first command too. Parsing stops here, so a /tray or
    // /lang further on is not read, while earlier ones are kept.
    if (parsed.command != SHOW_WINDOW || !drive) {
      parsed.command = MALFORMED_COMMAND;
      parsed.drive = 0;
      return parsed;
    }
    parsed.command = word->command;
    parsed.drive = drive;
    ++i;
  }
  return parsed;
}

std::string RestartArguments(bool behindIcon, const std::string& language) {
  std::string arguments = behindIcon ? TRAY_WORD : "";
  bool oneWord = !language.empty() && language.find_first_of(" \t\"") == std::string::npos;
  // The separating blank is added only after "/tray", giving "/tray /lang en" or "/lang en".
  if (oneWord) arguments += std::string(arguments.empty() ? "" : " ") + LANGUAGE_WORD + " " + language;
  return arguments;
}

const char* CommandWord(WindowCommand command) {
  for (const NamedCommand& word : COMMAND_WORDS)
    if (word.command == command) return word.word;
  return "";
}
