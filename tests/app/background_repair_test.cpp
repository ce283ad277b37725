// The window's repair on a thread of its own, when the post that wakes the
// window for its end is lost (as it is in a full message queue, 10,000
// messages, or when the receiver is gone): the end still comes, once,
// RepairRunning() turns false, and the next repair of that drive runs. Run
// with a fresh folder mapped to x: (on_mapped_drive.sh); y: is no drive, whose
// repair ends at once with its failure.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/background_repair.h"
#include "system/work_thread.h"

namespace {

const char MAPPED = 'x';
const char NO_DRIVE = 'y';
const DWORD WAIT_MS = 20000;  // for the ends a test expects; none is waited for in vain
// Long enough for an end that should not come to show up if it did.
const DWORD QUIET_MS = 3000;

std::string Ended;  // the letters of the ends, in order

void OnEnded(char letter, const RepairOutcome&) { Ended += letter; }

BOOL WINAPI LosePost(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  return FALSE;
}

// Dispatches this thread's messages, as the window's loop does, without
// asking RepairRunning(), until count ends have come or the wait is over.
void DispatchUntil(size_t count, DWORD waitMs) {
  DWORD start = GetTickCount();
  while (Ended.size() < count && GetTickCount() - start < waitMs) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

// Asks RepairRunning() now and then, dispatching nothing, until it is false.
bool RunningEnds() {
  DWORD start = GetTickCount();
  while (RepairRunning() && GetTickCount() - start < WAIT_MS) Sleep(20);
  return !RepairRunning();
}

class LostWakeUps : public testing::Test {
 protected:
  void SetUp() override {
    Ended.clear();
    PostWakeUp = LosePost;
  }
  void TearDown() override {
    PostWakeUp = PostMessageW;
    EXPECT_TRUE(EndBackgroundRepairs(WAIT_MS));
  }
};

TEST_F(LostWakeUps, TheEndComesFromTheMessageLoopAndTheNextRepairRuns) {
  ASSERT_TRUE(StartBackgroundRepair(MAPPED, OnEnded));
  DispatchUntil(1, WAIT_MS);
  EXPECT_EQ(Ended, std::string(1, MAPPED));
  EXPECT_FALSE(RepairRunning());
  ASSERT_TRUE(StartBackgroundRepair(MAPPED, OnEnded));
  DispatchUntil(2, WAIT_MS);
  EXPECT_EQ(Ended, std::string(2, MAPPED));
  EXPECT_FALSE(RepairRunning());
}

TEST_F(LostWakeUps, AskingWhetherARepairRunsTakesItsEnd) {
  for (int repair = 1; repair <= 2; ++repair) {
    ASSERT_TRUE(StartBackgroundRepair(MAPPED, OnEnded));
    EXPECT_TRUE(RunningEnds()) << "repair " << repair;
    EXPECT_EQ(Ended, std::string(repair, MAPPED));
  }
}

// The second is asked for while the first runs, or after its thread ended
// and before its end was taken: either way it waits for that end, then runs.
TEST_F(LostWakeUps, ARepairAskedForMeanwhileRunsAfterTheFirstEnds) {
  ASSERT_TRUE(StartBackgroundRepair(MAPPED, OnEnded));
  ASSERT_TRUE(StartBackgroundRepair(NO_DRIVE, OnEnded));
  DispatchUntil(2, WAIT_MS);
  EXPECT_EQ(Ended, std::string() + MAPPED + NO_DRIVE);
  EXPECT_FALSE(RepairRunning());
}

TEST_F(LostWakeUps, TheWindowsEndDropsTheEndOfTheRepairRunning) {
  ASSERT_TRUE(StartBackgroundRepair(MAPPED, OnEnded));
  ASSERT_TRUE(StartBackgroundRepair(NO_DRIVE, OnEnded));
  EXPECT_TRUE(EndBackgroundRepairs(WAIT_MS));
  EXPECT_FALSE(RepairRunning());
  DispatchUntil(1, QUIET_MS);
  EXPECT_EQ(Ended, "");
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
