// Waits with poll() on the mount table, which the kernel marks with
// POLLPRI | POLLERR whenever a file system is mounted or unmounted, and
// immunizes each removable mount point that was not there before, then
// inspects it as the Windows watch inspects a stick at its plugging: one
// that came with the shortcut worm gets its line (and with --repair is
// repaired at once), and the watch then ends with status 1. Signals reach
// the loop through a pipe, so that they never cut a page or a repair short.
// A watch that cannot go on (the table cannot be opened or read, the wait
// fails) ends with status 1 and an error line that tells which step
// failed and errno's text.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "cli/cli_main.h"
#include "cli/linux_mounts.h"
#include "cli/output.h"
#include "cli/repair_action.h"
#include "cli/report.h"
#include "cli/watch.h"
#include "rootwatch/alarm_rule.h"

int (*WaitForMountChange)(struct pollfd*, nfds_t, int) = poll;

namespace {

int StopPipe[2] = {-1, -1};
volatile sig_atomic_t StopAsked = 0;
bool Alarmed = false;  // a stick came infected: the watch then ends with status 1

void AskStop(int) {
  int saved = errno;
  StopAsked = 1;
  char byte = 0;
  if (write(StopPipe[1], &byte, 1) < 0) {}  // the flag alone is enough when the pipe is full
  errno = saved;
}

bool CatchStopSignals() {
  if (pipe(StopPipe) != 0) return false;
  for (int fd : StopPipe) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, O_NONBLOCK);  // a full pipe never blocks the handler
  }
  struct sigaction action = {};
  action.sa_handler = AskStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Ctrl+C, a termination request, and the terminal going away.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigaction(signal, &action, nullptr) != 0) return false;
  }
  return true;
}

// A copy of the mount table cannot signal a change: tests that give one
// name an interval at which it is read again. The real table needs none.
int RescanMilliseconds() {
  const char* given = getenv("QUELLIBOR_RESCAN_MS");
  return given && *given ? atoi(given) : -1;
}

// The removable mount points that the table names now; false, with errno
// in *error, when it cannot be read.
bool ReadCurrentPoints(int fd, std::vector<std::string>* points, int* error) {
  if (lseek(fd, 0, SEEK_SET) != 0) {
    *error = errno;
    return false;
  }
  std::string text = ReadWholeText(fd, error);
  if (*error) return false;
  *points = RemovableMountPoints(text, SysBlockPath());
  return true;
}

// The error line: what could not be done (step, naming what with %s), and
// the system's own words for the cause.
int WatchFailed(const Invocation& invocation, CliText step, int error) {
  Language language = invocation.language;
  std::string what = NamedText(language, step, MountsPath());
  std::string line = Joined(language, Joined(language, Text(language, TX_WATCH_FAILED), what), strerror(error));
  PrintText(line + "\n", true, ERROR_LINE);
  return EXIT_FAILED;
}

// A descriptor that poll() finds unusable fails the wait as a failed call would.
bool WaitFailed(int ready, const struct pollfd* waits, nfds_t count, int* error) {
  if (ready < 0) {
    *error = errno;
    return *error != EINTR;
  }
  for (nfds_t i = 0; i < count; ++i) {
    if (waits[i].revents & POLLNVAL) {
      *error = EBADF;
      return true;
    }
  }
  return false;
}

// The inspection of a stick just immunized, as what it was at plugging. With
// --repair, a stick whose file system keeps no hidden and system marks gets
// the repair's line saying so: it could not be looked at.
void InspectArrived(const Target& target, const Invocation& invocation) {
  bool repairing = (invocation.options & OPT_REPAIR) != 0;
  WormFindings findings = InspectRoot(target.root);
  DriveHistory history = NEW_DRIVE;
  Sighting sighting = TakeInspection(&history, findings);
  if (sighting != SIGHTED_NOTHING) {
    ReportOutcome(WormSightedOutcome(target, sighting, findings, invocation.language), invocation);
    Alarmed = true;
  }
  if (repairing && (sighting != SIGHTED_NOTHING || !findings.unmarkedFileSystem.empty()))
    ReportOutcome(RepairTarget(target, false, invocation.language), invocation);
}

void ImmunizeNew(const std::vector<std::string>& now, const std::vector<std::string>& before,
                 const Invocation& invocation) {
  for (const std::string& point : now) {
    if (StopAsked) return;
    if (std::find(before.begin(), before.end(), point) != before.end()) continue;
    Target target = DirectoryTarget(point);
    ImmunizeAndTell(target, invocation);
    InspectArrived(target, invocation);
  }
}

}  // namespace

int RunWatch(const Invocation& invocation) {
  StopAsked = 0;  // a stop asked of an earlier watch of this process (a test's) is not this one's
  int mounts = open(MountsPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (mounts < 0) return WatchFailed(invocation, TX_MOUNTS_UNOPENED, errno);
  if (!CatchStopSignals()) {
    int error = errno;
    close(mounts);
    return WatchFailed(invocation, TX_SIGNALS_UNCAUGHT, error);
  }
  std::vector<std::string> known;
  int error = 0;
  if (!ReadCurrentPoints(mounts, &known, &error)) {
    close(mounts);
    return WatchFailed(invocation, TX_MOUNTS_UNREAD, error);
  }
  PrintText(std::string(Text(invocation.language, TX_WATCHING)) + "\n", true);
  ImmunizeNew(known, {}, invocation);
  int rescan = RescanMilliseconds();
  CliText failedStep = TX_COUNT;  // none
  while (!StopAsked) {
    struct pollfd waits[2] = {{mounts, POLLPRI | POLLERR, 0}, {StopPipe[0], POLLIN, 0}};
    int ready = WaitForMountChange(waits, 2, rescan);
    if (WaitFailed(ready, waits, 2, &error)) {
      failedStep = TX_WAIT_FAILED;
      break;
    }
    if (StopAsked) break;
    std::vector<std::string> now;
    if (!ReadCurrentPoints(mounts, &now, &error)) {
      failedStep = TX_MOUNTS_UNREAD;
      break;
    }
    ImmunizeNew(now, known, invocation);
    known = now;
  }
  close(mounts);
  if (failedStep != TX_COUNT) return WatchFailed(invocation, failedStep, error);
  return Alarmed ? EXIT_FAILED : 0;
}
