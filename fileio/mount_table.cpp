/*
 * Turns escaped mount-table fields back into bytes and drains a descriptor, which stays open for
 * the caller.
 */
#include "fileio/mount_table.h"

#include <errno.h>
#include <unistd.h>

#include <cstdlib>

std::string UnescapedMountField(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three octal digits must follow: "a\040b" gives "a b"; otherwise the backslash stays.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out += (char)std::strtol(digits.c_str(), nullptr, 8);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::string ReadWholeText(int fd, int* error) {
  std::string text;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, (std::size_t)got);
  // errno holds a cause only when got is negative.
  if (error) *error = got < 0 ? errno : 0;
  return text;
}
