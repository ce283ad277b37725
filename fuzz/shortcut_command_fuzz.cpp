// A shortcut's command line read as the inspection reads it: the words of
// the arguments, each placed against the root from the root itself, from
// the working folder (placed first) and from a base taken as given. Input:
// the root, the working folder and the base, a line each, then the
// arguments. What is placed below the root is a relative path of at most
// MOST_PATH_PARTS parts, none empty, "." or "..", with no separator at
// either end and no backslash, each name of at most MOST_NAME_UNITS units
// (three bytes each at most); and its file name matches itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "repair/shortcut_command.h"
#include "text/utf8.h"

namespace {

// The next line of input at *at, or the rest.
std::string NextLine(const std::string& input, std::size_t* at) {
  std::size_t end = input.find('\n', *at);
  if (end == std::string::npos) end = input.size();
  std::string line = input.substr(*at, end - *at);
  *at = end < input.size() ? end + 1 : end;
  return line;
}

void RequireRelative(const std::string& relative) {
  Require(!relative.empty(), "a path below the root is not the root");
  Require(relative.find('\\') == std::string::npos, "a relative path has '/' alone between its parts");
  Require(relative.front() != '/' && relative.back() != '/', "a relative path has no separator at its ends");
  std::size_t parts = 0;
  for (std::size_t at = 0; at <= relative.size();) {
    std::size_t end = relative.find('/', at);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(at, end - at);
    at = end + 1;
    ++parts;
    Require(!part.empty() && part != "." && part != "..", "no part is empty, '.' or '..'");
    Require(part.size() <= 3 * MOST_NAME_UNITS, "no name is longer than the bound");
  }
  Require(parts <= MOST_PATH_PARTS, "no relative path is deeper than the bound");
  const std::string name = relative.substr(relative.rfind('/') + 1);
  if (IsValidUtf8(name)) Require(WildcardMatch(name, name), "a name matches itself as a pattern");
}

void Place(const std::string& root, const std::string& path, const std::string& base) {
  std::string relative;
  PathPlace place = PlacePath(root, path, base, &relative);
  if (place == PP_BELOW) RequireRelative(relative);
  std::string again;
  Require(PathBelowRoot(root, path, base, &again) == (place == PP_BELOW), "PathBelowRoot is PP_BELOW alone");
  Require(place != PP_BELOW || again == relative, "PathBelowRoot gives the same relative path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input((const char*)data, size);
  std::size_t at = 0;
  const std::string root = NextLine(input, &at);
  const std::string workingDir = NextLine(input, &at);
  const std::string base = NextLine(input, &at);
  const std::string arguments = input.substr(at);
  std::vector<std::string> baseDirs{std::string(), base};
  std::string working;
  if (PlacePath(root, workingDir, "", &working) == PP_BELOW) {
    RequireRelative(working);
    baseDirs.push_back(working);
  }
  Place(root, workingDir, "");
  IsInterpreterTarget(workingDir);
  for (const std::string& word : ArgumentWords(arguments)) {
    Require(!word.empty(), "no word is empty");
    Require(word[0] != '/' && word[0] != '-', "no switch is taken for a word");
    HasWildcard(word);
    for (const std::string& dir : baseDirs) Place(root, word, dir);
  }
  return 0;
}
