// The Linux watch when its wait on the mount table fails: poll() itself,
// a poll on a descriptor that is closed, and a table that cannot be read
// once it changed. The watch ends with status 1 and an error line (the
// journal's <3>) that tells which call failed and the system's cause.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "cli/invocation.h"
#include "cli/watch.h"
#include "fileio/mount_table.h"
#include "gtest/gtest.h"

namespace {

const int CallsBeforeStop = 3;  // a watch that went on waiting is stopped, as by systemctl stop

int Calls = 0;
std::string Directory;  // what the table becomes in UnreadableTable

// Ends the watch that did not end by itself with SIGTERM, which its
// handler takes as a stop.
bool StopOnceWaitedTooOften() {
  if (++Calls <= CallsBeforeStop) return false;
  raise(SIGTERM);
  return true;
}

int PollFailing(struct pollfd*, nfds_t, int) {
  if (StopOnceWaitedTooOften()) return 0;
  errno = EINVAL;
  return -1;
}

int PollOnClosedTable(struct pollfd* waits, nfds_t count, int timeoutMs) {
  if (StopOnceWaitedTooOften()) return 0;
  close(waits[0].fd);
  return poll(waits, count, timeoutMs);
}

// The table changed, and what its descriptor now reads is a directory.
int UnreadableTable(struct pollfd* waits, nfds_t, int) {
  if (StopOnceWaitedTooOften()) return 0;
  int directory = open(Directory.c_str(), O_RDONLY | O_DIRECTORY);
  dup2(directory, waits[0].fd);
  close(directory);
  waits[0].revents = POLLPRI | POLLERR;
  waits[1].revents = 0;
  return 1;
}

struct WatchRun {
  int status;
  std::string said;  // standard error
};

class FailingWait : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/watch-wait.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    top = folder;
    table = top + "/mounts";
    Directory = top + "/a-directory";
    ASSERT_EQ(mkdir(Directory.c_str(), 0755), 0);
    int made = open(table.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);  // no removable mount in it
    ASSERT_GE(made, 0);
    close(made);
    setenv("QUELLIBOR_MOUNTS", table.c_str(), 1);
    Calls = 0;
  }

  void TearDown() override {
    WaitForMountChange = poll;
    unsetenv("QUELLIBOR_MOUNTS");
    unsetenv("JOURNAL_STREAM");
    unlink((top + "/said").c_str());
    unlink(table.c_str());
    rmdir(Directory.c_str());
    rmdir(top.c_str());
  }

  // The watch with its standard error in a file that the journal's stream names.
  WatchRun Watch(int (*wait)(struct pollfd*, nfds_t, int)) {
    std::string saidPath = top + "/said";
    int said = open(saidPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    struct stat status;
    fstat(said, &status);
    std::string stream = std::to_string((unsigned long long)status.st_dev) + ":" +
                         std::to_string((unsigned long long)status.st_ino);
    setenv("JOURNAL_STREAM", stream.c_str(), 1);
    WaitForMountChange = wait;
    Invocation invocation = {nullptr, 0, false, false, false, IN_ENGLISH, {}};
    int savedError = dup(STDERR_FILENO);
    dup2(said, STDERR_FILENO);
    int exitStatus = RunWatch(invocation);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    lseek(said, 0, SEEK_SET);
    std::string text = ReadWholeText(said);
    close(said);
    return {exitStatus, text};
  }

  std::string top, table;
};

const char WAITING[] = "waiting for drives to be plugged in; Ctrl+C ends\n";
const char FAILED[] = "<3>cannot watch for plugged drives: ";

// Each wait or read that fails once the watch runs: the step named (the
// table's path after a step that names it) and errno's text.
struct FailureCase {
  const char* name;
  int (*wait)(struct pollfd*, nfds_t, int);
  const char* step;
  bool namesTable;
  int error;
};

const FailureCase FAILURE_CASES[] = {
    {"a failing poll", PollFailing, "cannot wait for a change of the mount table (poll)", false, EINVAL},
    {"a poll on the closed table", PollOnClosedTable, "cannot wait for a change of the mount table (poll)", false,
     EBADF},
    {"a table that cannot be read once changed", UnreadableTable, "cannot read the mount table ", true, EISDIR},
};

TEST_F(FailingWait, EachFailureEndsTheWatchWithItsCause) {
  for (const FailureCase& failure : FAILURE_CASES) {
    SCOPED_TRACE(failure.name);
    Calls = 0;
    WatchRun run = Watch(failure.wait);
    std::string step = std::string(failure.step) + (failure.namesTable ? table : std::string());
    EXPECT_EQ(run.said, std::string(WAITING) + FAILED + step + ": " + strerror(failure.error) + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Calls, 1);
  }
}

}  // namespace
