// What a fuzz target requires of the code it drives, beyond what the
// sanitizers catch: a broken promise aborts, so that libFuzzer keeps the
// input as a crash and the replay of regressions fails on it.
#pragma once
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

inline void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

// A drive such as "C:\\", then names without separators, one per part.
inline bool IsDrivePath(const std::string& path) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\' || !std::isalpha((unsigned char)path[0]))
    return false;
  if (path.size() == 3) return true;
  std::size_t at = 3;
  while (true) {
    std::size_t end = path.find('\\', at);
    std::string part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return false;
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}
