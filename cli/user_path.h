// Paths in messages as the system's users write them.
#pragma once
#include <string>

#include "admin/event_details.h"
#include "cli/target.h"

// path with its parts joined by '\\' on Windows; as it is elsewhere.
inline std::string UserPath(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}

// Where the paths below a target lie: below the drive shown upper-case, or
// below the directory typed, its parts joined as the system joins them.
inline ShownRoot TargetRoot(const Target& target) {
#ifdef _WIN32
  bool drive = target.root.size() == 2 && target.root[1] == ':';
  return ShownRoot{drive ? target.shown : target.root, '\\'};
#else
  return ShownRoot{target.root, '/'};
#endif
}
