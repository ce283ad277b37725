// Reading what a shortcut's command line names: the program it starts, the
// words of its arguments, and where a path among them lies below the root.
// Text only: nothing here touches a file.
#include "repair/shortcut_command.h"

#include <cstring>

#include "fileio/file_names.h"
#include "text/utf8.h"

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

// The UTF-16 units of length bytes of text at at: two for a character past
// U+FFFF, one for any other, and one for each ill-formed run that would
// become U+FFFD (so that no unit stands for more than three bytes).
std::size_t Utf16Units(const std::string& text, std::size_t at, std::size_t length) {
  std::size_t units = 0;
  for (std::size_t i = at; i < at + length;) {
    std::size_t bad = 0, sequence = Utf8SequenceLength(text, i, &bad);
    units += sequence == 4 ? 2 : 1;
    i += sequence ? sequence : bad;
  }
  return units;
}

// The parts of a relative path with "." and ".." worked out. Only the
// first MOST_PATH_PARTS are kept, as offsets into path; deeper ones are
// counted, a ".." there taking one back, so that a path that climbs back
// within the bound is read exactly.
PathPlace NormalizedRelative(const std::string& path, std::string* out) {
  struct Part {
    std::size_t at, length;
  } parts[MOST_PATH_PARTS];
  std::size_t kept = 0, deeper = 0;
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const Part part{at, end - at};
    at = end + 1;
    if (part.length == 0 || path.compare(part.at, part.length, ".") == 0) continue;
    if (path.compare(part.at, part.length, "..") == 0) {
      if (deeper) {
        --deeper;
      } else if (kept) {
        --kept;
      } else {
        return PP_OUTSIDE;
      }
    } else if (kept < MOST_PATH_PARTS) {
      parts[kept++] = part;
    } else {
      ++deeper;
    }
  }
  if (deeper) return PP_TOO_DEEP;
  if (!kept) return PP_OUTSIDE;
  for (std::size_t i = 0; i < kept; ++i) {
    if (Utf16Units(path, parts[i].at, parts[i].length) > MOST_NAME_UNITS) return PP_NAME_TOO_LONG;
  }
  out->clear();
  for (std::size_t i = 0; i < kept; ++i) {
    if (i) *out += '/';
    out->append(path, parts[i].at, parts[i].length);
  }
  return PP_BELOW;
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

PathPlace PlacePath(const std::string& root, const std::string& path, const std::string& baseDir,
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
      return PP_OUTSIDE;
    rest = given.substr(top.size() + 1);
  } else if (given.compare(0, 2, "//") == 0) {
    return PP_OUTSIDE;  // a network path
  } else if (!given.empty() && given[0] == '/') {
    if (!(top.size() == 2 && HasDriveLetter(top))) return PP_OUTSIDE;
    rest = given.substr(1);
  } else {
    rest = baseDir.empty() ? given : ForwardSlashes(baseDir) + "/" + given;
  }
  return NormalizedRelative(rest, relative);
}

bool PathBelowRoot(const std::string& root, const std::string& path, const std::string& baseDir,
                   std::string* relative) {
  return PlacePath(root, path, baseDir, relative) == PP_BELOW;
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
