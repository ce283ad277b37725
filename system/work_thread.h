// A piece of work on a thread of its own, whose end comes back to the
// thread that started it (the asking thread, which has a window and a
// message loop). The work's thread only marks its work done and posts a
// wake-up; the end itself is taken on the asking thread: on the wake-up, on
// a timer that looks now and then while the work runs (a timer's message
// needs no room in the queue), and whenever that thread asks whether the
// work runs. A wake-up that could not be posted (a full queue, 10,000
// messages; a receiver gone) delays the end by a tick, and neither loses it
// nor leaves the work "running".
#pragma once
#include <windows.h>

typedef void (*WorkProcedure)(void* data);

// What the work's thread reserves for its stack: it reads a stick, and a
// stick decides how much work its readers do. The budget is the one of the
// programs' main threads, which read sticks too (cmake/shipped_program.cmake).
const SIZE_T WORK_STACK_RESERVE = STICK_READER_STACK_BYTES;
// How often the asking thread looks for an end whose wake-up was lost.
const UINT WORK_END_LOOK_MS = 1000;

// One place for work, kept by its user for as long as the program runs: one
// piece of work at a time runs in it. Its fields are the runner's.
struct Work {
  WorkProcedure run, ended;
  void* data;
  HWND receiver;
  UINT wakeUpMessage;
  HANDLE thread;       // null while no work is in it
  volatile LONG done;  // set by the work's thread once run has returned
  bool ending;         // ended is running: an end that comes meanwhile waits
};

// The post of a wake-up: PostMessageW; tests lose wake-ups through it.
extern BOOL(WINAPI* PostWakeUp)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Starts run(data) on a thread of its own, in a work place that holds no
// work (take or abandon the one before). Once run has returned,
// wakeUpMessage is posted to receiver (a window of this thread), whose
// procedure then calls TakeWorkEnd on its work places; ended(data) runs on
// this thread. False when no thread could be started (nothing runs).
bool StartWork(Work* work, WorkProcedure run, WorkProcedure ended, void* data, HWND receiver, UINT wakeUpMessage);
// On the asking thread: if its work is done, its end is taken: the place is
// emptied first (ended may start work in it again), then ended(data) runs.
// Nothing when the work still runs, or the place is empty.
void TakeWorkEnd(Work* work);
// Whether work is in the place, once an end that came has been taken.
bool WorkRunning(Work* work);
// The asking side's own end: waits at most timeoutMs for the work to be
// done, then empties the place without ended, and gives its data (for the
// caller to free). False when it was not done by then (it stays).
bool AbandonWork(Work* work, DWORD timeoutMs, void** data);
// On the asking thread, when it must not return before the work is done:
// waits at most timeoutMs (without taking messages), then takes the end as
// TakeWorkEnd does. False when it was not done by then (it stays).
bool FinishWork(Work* work, DWORD timeoutMs);
