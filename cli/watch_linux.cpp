// Waits with poll() on the mount table, which the kernel marks with
// POLLPRI | POLLERR whenever a file system is mounted or unmounted, and
// immunizes each removable mount point that was not there before, then
// inspects it as the Windows watch inspects a stick at its plugging: one
// that came with the shortcut worm gets its line (and with --repair is
// repaired at once), and the watch then ends with status 1. Signals reach
// the loop through a pipe, so that they never cut a page or a repair short.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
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

std::vector<std::string> CurrentPoints(int fd) {
  if (lseek(fd, 0, SEEK_SET) != 0) return {};
  return RemovableMountPoints(ReadWholeText(fd), SysBlockPath());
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
  int mounts = open(MountsPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (mounts < 0 || !CatchStopSignals()) {
    PrintText(std::string(Text(invocation.language, TX_WATCH_FAILED)) + "\n", true, ERROR_LINE);
    return 1;
  }
  PrintText(std::string(Text(invocation.language, TX_WATCHING)) + "\n", true);
  std::vector<std::string> known = CurrentPoints(mounts);
  ImmunizeNew(known, {}, invocation);
  int rescan = RescanMilliseconds();
  while (!StopAsked) {
    struct pollfd waits[2] = {{mounts, POLLPRI | POLLERR, 0}, {StopPipe[0], POLLIN, 0}};
    int ready = WaitForMountChange(waits, 2, rescan);
    if (ready < 0 && errno != EINTR) break;
    if (StopAsked) break;
    std::vector<std::string> now = CurrentPoints(mounts);
    ImmunizeNew(now, known, invocation);
    known = now;
  }
  close(mounts);
  return Alarmed ? EXIT_FAILED : 0;
}
