// UTF-8 straight to the file descriptors.
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "cli/output.h"

namespace {

const char* const JOURNAL_PREFIXES[] = {"", "<4>", "<3>"};  // by LinePriority

// systemd names the journal's stream in JOURNAL_STREAM ("device:inode"):
// only a stream that is that one goes to the journal (not one redirected
// to a file by a script that the service runs).
bool IsJournalStream(int fd) {
  const char* stream = getenv("JOURNAL_STREAM");
  unsigned long long device, inode;
  if (!stream || sscanf(stream, "%llu:%llu", &device, &inode) != 2) return false;
  struct stat status;
  return fstat(fd, &status) == 0 && (unsigned long long)status.st_dev == device &&
         (unsigned long long)status.st_ino == inode;
}

std::string Marked(int fd, const std::string& text, LinePriority priority) {
  if (priority == PLAIN_LINE || !IsJournalStream(fd)) return text;
  return JOURNAL_PREFIXES[priority] + text;
}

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

void PrintLine(const std::string& utf8, LinePriority priority) {
  WriteAll(STDOUT_FILENO, Marked(STDOUT_FILENO, utf8 + "\n", priority));
}

void PrintText(const std::string& utf8, bool toError, LinePriority priority) {
  int fd = toError ? STDERR_FILENO : STDOUT_FILENO;
  WriteAll(fd, Marked(fd, utf8, priority));
}
