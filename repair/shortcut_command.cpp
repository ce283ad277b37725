// Reading what a shortcut's command line names: the program it starts, the
// words of its arguments, and where a path among them lies below the root.
// Text only: nothing here touches a file.
#include "repair/shortcut_command.h"

#include <cstring>

#include "fileio/file_names.h"

namespace {

const char* const INTERPRETER_NAMES[] = {"cmd.exe",        "wscript.exe", "cscript.exe",
                                         "powershell.exe", "mshta.exe",   "rundll32.exe"};

// Blanks and the characters that cmd.exe splits a command line on.
const char WORD_BREAKS[] = " \t\r\n&|<>(),;=^";

// The wildcards that cmd.exe expands in a file name.
const char WILDCARDS[] = "*?";

std::string Unquoted(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\"");
  if (first == std::string::npos) return std::string();
  std::size_t last = text.find_last_not_of(" \t\"");
  return text.substr(first, last - first + 1);
}

std::string ForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// The parts of a relative path with "." and ".." worked out; false when it
// climbs above its start.
bool NormalizedRelative(const std::string& path, std::string* out) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  out->clear();
  for (const std::string& part : parts) *out += (out->empty() ? "" : "/") + part;
  return !out->empty();
}

bool HasDriveLetter(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && IsDriveLetter(path.substr(0, 1));
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  const std::string p = FoldedName(pattern), n = FoldedName(name);
  std::size_t pi = 0, ni = 0, star = std::string::npos, resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      // '?' takes a whole character, every byte of its UTF-8.
      bool any = p[pi++] == '?';
      ++ni;
      while (any && ni < n.size() && ((unsigned char)n[ni] & 0xC0) == 0x80) ++ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool IsInterpreterTarget(const std::string& target) {
  std::string path = ForwardSlashes(Unquoted(target));
  std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const char* interpreter : INTERPRETER_NAMES) {
    if (SameFileName(name, interpreter)) return true;
  }
  return false;
}

bool PathBelowRoot(const std::string& root, const std::string& path, const std::string& baseDir,
                   std::string* relative) {
  std::string given = ForwardSlashes(Unquoted(path));
  std::string top = ForwardSlashes(root);
  // A leading variable (%cd%, %~dp0) stands for the folder the command runs in.
  if (given.size() > 2 && given[0] == '%') {
    std::size_t close = given.find('%', 1);
    if (close != std::string::npos && close + 1 < given.size() && given[close + 1] == '/')
      given = given.substr(close + 2);
  }
  std::string rest;
  if (HasDriveLetter(given)) {
    if (given.size() <= top.size() || given[top.size()] != '/' ||
        !SameFileName(given.substr(0, top.size()), top))
      return false;
    rest = given.substr(top.size() + 1);
  } else if (given.compare(0, 2, "//") == 0) {
    return false;  // a network path
  } else if (!given.empty() && given[0] == '/') {
    if (!(top.size() == 2 && HasDriveLetter(top))) return false;
    rest = given.substr(1);
  } else {
    rest = baseDir.empty() ? given : baseDir + "/" + given;
  }
  return NormalizedRelative(rest, relative);
}

std::vector<std::string> ArgumentWords(const std::string& arguments) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : arguments) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && c && std::strchr(WORD_BREAKS, c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  // Switches (/c, //e:vbscript, -File) name no file.
  std::vector<std::string> files;
  for (const std::string& w : words) {
    if (w[0] != '/' && w[0] != '-') files.push_back(w);
  }
  return files;
}

bool HasWildcard(const std::string& path) { return path.find_first_of(WILDCARDS) != std::string::npos; }
