// Paths in messages as the system's users write them.
#pragma once
#include <string>

// path with its parts joined by '\\' on Windows; as it is elsewhere.
inline std::string UserPath(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}
