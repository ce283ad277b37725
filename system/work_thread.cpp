#include "system/work_thread.h"

BOOL(WINAPI* PostWakeUp)(HWND, UINT, WPARAM, LPARAM) = PostMessageW;

namespace {

DWORD WINAPI WorkThread(void* place) {
  Work* work = (Work*)place;
  work->run(work->data);
  HWND receiver = work->receiver;
  UINT message = work->wakeUpMessage;
  InterlockedExchange(&work->done, 1);
  PostWakeUp(receiver, message, 0, 0);
  return 0;
}

// The timer of a work is named by its place.
void CALLBACK LookForEnd(HWND, UINT, UINT_PTR place, DWORD) { TakeWorkEnd((Work*)place); }

// Its thread is past its work (only its wake-up is left) or gone: the
// place is empty once it has ended.
void Empty(Work* work) {
  WaitForSingleObject(work->thread, INFINITE);
  CloseHandle(work->thread);
  work->thread = nullptr;
  if (work->receiver) KillTimer(work->receiver, (UINT_PTR)work);
}

}  // namespace

bool StartWork(Work* work, WorkProcedure run, WorkProcedure ended, void* data, HWND receiver, UINT wakeUpMessage) {
  if (work->thread) return false;
  work->run = run;
  work->ended = ended;
  work->data = data;
  work->receiver = receiver;
  work->wakeUpMessage = wakeUpMessage;
  work->done = 0;
  work->thread = CreateThread(nullptr, WORK_STACK_RESERVE, WorkThread, work, STACK_SIZE_PARAM_IS_A_RESERVATION,
                              nullptr);
  if (!work->thread) return false;
  SetTimer(receiver, (UINT_PTR)work, WORK_END_LOOK_MS, LookForEnd);
  return true;
}

void TakeWorkEnd(Work* work) {
  if (!work->thread || !work->done || work->ending) return;
  Empty(work);
  WorkProcedure ended = work->ended;  // the place may take new work in it
  void* data = work->data;
  work->ending = true;
  ended(data);
  work->ending = false;
}

bool WorkRunning(Work* work) {
  TakeWorkEnd(work);
  return work->thread != nullptr;
}

bool FinishWork(Work* work, DWORD timeoutMs) {
  if (!work->thread) return true;
  if (WaitForSingleObject(work->thread, timeoutMs) != WAIT_OBJECT_0) return false;
  TakeWorkEnd(work);
  return true;
}

bool AbandonWork(Work* work, DWORD timeoutMs, void** data) {
  *data = nullptr;
  if (!work->thread) return true;
  if (WaitForSingleObject(work->thread, timeoutMs) != WAIT_OBJECT_0) return false;
  *data = work->data;
  Empty(work);
  return true;
}
