// UTF-8 straight to the file descriptors.
#include <errno.h>
#include <unistd.h>

#include "cli/output.h"

namespace {

void WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed pipe or full disk: nothing more can be told
    p += n;
    left -= (size_t)n;
  }
}

}  // namespace

void PrintLine(const std::string& utf8) { WriteAll(STDOUT_FILENO, utf8 + "\n"); }

void PrintText(const std::string& utf8, bool toError) {
  WriteAll(toError ? STDERR_FILENO : STDOUT_FILENO, utf8);
}
