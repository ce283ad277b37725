// The watch's thread waits, in one MsgWaitForMultipleObjectsEx, for a
// change to any watched root, for the moment the soonest burst settles and
// for its window's messages (among them the wake-ups and timer ticks of the
// inspections that run); nothing else wakes it. Everything of the roots
// (handles, reads, notices, histories) lives on that thread alone. Each
// inspection runs on a thread of its own, one at a time per root, and its
// findings are taken back on the watch's thread (system/work_thread.h): a
// slow stick holds up no other stick's watch.
#include <windows.h>
#include <dbt.h>

#include <cstddef>
#include <string>
#include <utility>

#include "rootwatch/alarm_rule.h"
#include "rootwatch/root_watch.h"
#include "rootwatch/settle.h"
#include "system/work_thread.h"

namespace {

const wchar_t WATCHER_CLASS[] = L"QuelliborRootWatch";
const wchar_t RECEIVER_CLASS[] = L"QuelliborRootAlarm";
const UINT WATCH_ROOTS_MESSAGE = WM_APP + 1;   // to the watcher; wParam: the letters
const UINT FORGET_ROOTS_MESSAGE = WM_APP + 2;  // to the watcher; wParam: the letters
const UINT CAUGHT_MESSAGE = WM_APP + 3;        // to the receiver; lParam: a Caught
const UINT INSPECTED_MESSAGE = WM_APP + 4;     // to the watcher: an inspection is done
const UINT STOP_MESSAGE = WM_APP + 5;          // to the watcher: end the watch
// How long the end of the watch waits for a cancelled read to complete.
const DWORD CANCEL_WAIT_MS = 1000;
const int LETTER_COUNT = 26;
// What the worm changes in a root: names and attributes; writes too, so
// that a shortcut filled after it was made is seen whole.
const DWORD WATCHED_CHANGES = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                              FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                              FILE_NOTIFY_CHANGE_LAST_WRITE;
// What changed is never read (any change means: inspect once it settles),
// and an overflowing buffer still tells that something did.
const DWORD CHANGE_BUFFER_WORDS = 64;
// A notice of a handle holds at least its header, the handle and the
// registration.
const DWORD HANDLE_NOTICE_SIZE = offsetof(DEV_BROADCAST_HANDLE, dbch_eventguid);
const UINT QUIET_ERRORS = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

struct Root {
  bool plugged;           // watched since its plugging; the handle may be closed for a removal query
  HANDLE directory;       // INVALID_HANDLE_VALUE while closed
  HANDLE lastDirectory;   // its value, also once closed: what the system's notices name
  HDEVNOTIFY notice;
  bool reading;           // a ReadDirectoryChangesW is pending
  OVERLAPPED overlapped;  // its event is signalled when the read completes
  DWORD changes[CHANGE_BUFFER_WORDS];
  Settle settle;
  DriveHistory history;
  unsigned plugging;      // counts the pluggings: findings of an earlier one are dropped
  Work inspector;         // the root's inspection, one at a time
  bool inspected;         // findings of this plugging came back already
};

// Static: a cancelled read may still write its buffer and OVERLAPPED after
// its handle went.
Root Roots[LETTER_COUNT];
HWND Watcher, Receiver;
HANDLE WatchThreadHandle;
WormSightedEvent OnSighted;
RootInspectedEvent OnPlugInspected;
bool Stopping;  // the watch's thread leaves its loop

struct Caught {
  char letter;
  Sighting sighting;
  bool atPlugging;  // the first inspection after plugging, for OnPlugInspected
  WormFindings findings;
};

// One inspection on its own thread, its findings taken back on the watcher's.
struct RootInspection {
  int index;
  unsigned plugging;
  WormFindings findings;
};

char LetterOf(int index) { return (char)('a' + index); }

void ReadChanges(Root& root) {
  ResetEvent(root.overlapped.hEvent);
  root.reading = ReadDirectoryChangesW(root.directory, root.changes, sizeof root.changes, FALSE,
                                       WATCHED_CHANGES, nullptr, &root.overlapped, nullptr) != 0;
}

bool OpenRoot(int index) {
  Root& root = Roots[index];
  if (!root.overlapped.hEvent) root.overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!root.overlapped.hEvent) return false;
  wchar_t path[] = L"\\\\?\\A:\\";
  path[4] = (wchar_t)(L'A' + index);
  // Shared every way: the owner and the worm alike go on using the stick.
  root.directory = CreateFileW(path, FILE_LIST_DIRECTORY,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (root.directory == INVALID_HANDLE_VALUE) return false;
  root.lastDirectory = root.directory;
  DEV_BROADCAST_HANDLE filter = {};
  filter.dbch_size = sizeof filter;
  filter.dbch_devicetype = DBT_DEVTYP_HANDLE;
  filter.dbch_handle = root.directory;
  root.notice = RegisterDeviceNotificationW(Watcher, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  ReadChanges(root);
  return true;
}

// The handle goes, so that the drive can be removed; its history stays.
void CloseRoot(Root& root) {
  if (root.directory == INVALID_HANDLE_VALUE) return;
  if (root.reading) CancelIo(root.directory);
  CloseHandle(root.directory);
  root.directory = INVALID_HANDLE_VALUE;
  root.reading = false;
}

void Unregister(Root& root) {
  if (root.notice) UnregisterDeviceNotification(root.notice);
  root.notice = nullptr;
}

void ForgetRoot(Root& root) {
  CloseRoot(root);
  Unregister(root);
  root.plugged = false;
  root.settle = SETTLED;
  ++root.plugging;
}

void InspectionThread(void* data) {
  RootInspection* inspection = (RootInspection*)data;
  inspection->findings = InspectRoot(std::string(1, LetterOf(inspection->index)) + ":");
}

void TakeFindings(void* data);

// The settled root's inspection starts on a thread of its own; changes
// that come meanwhile wait for the next one.
void Inspect(int index) {
  Root& root = Roots[index];
  RootInspection* inspection = new RootInspection{index, root.plugging, WormFindings()};
  if (!StartWork(&root.inspector, InspectionThread, TakeFindings, inspection, Watcher, INSPECTED_MESSAGE)) {
    delete inspection;
    return;  // still pending: tried again at the next wake-up
  }
  root.settle = SETTLED;
}

void Tell(char letter, Sighting sighting, bool atPlugging, WormFindings& findings) {
  Caught* caught = new Caught{letter, sighting, atPlugging, std::move(findings)};
  if (!PostMessageW(Receiver, CAUGHT_MESSAGE, 0, (LPARAM)caught)) delete caught;
}

// Findings back from a root's inspection, whose thread has ended: the
// alarm rule takes them unless the root was pulled out since.
void TakeFindings(void* data) {
  RootInspection* inspection = (RootInspection*)data;
  Root& root = Roots[inspection->index];
  if (root.plugged && inspection->plugging == root.plugging) {
    bool atPlugging = !root.inspected && OnPlugInspected;
    root.inspected = true;
    Sighting sighting = TakeInspection(&root.history, inspection->findings);
    if (sighting != SIGHTED_NOTHING || atPlugging)
      Tell(LetterOf(inspection->index), sighting, atPlugging, inspection->findings);
  }
  delete inspection;
}

// A medium plugged in, or present when the watch began: watched from now,
// with its first inspection as what it was at plugging.
void StartRoot(int index) {
  Root& root = Roots[index];
  ForgetRoot(root);
  wchar_t drive[] = L"A:\\";
  drive[0] = (wchar_t)(L'A' + index);
  if (GetDriveTypeW(drive) != DRIVE_REMOVABLE || !OpenRoot(index)) return;
  root.plugged = true;
  root.history = NEW_DRIVE;
  root.inspected = false;
  NoteDueNow(&root.settle, GetTickCount());
}

// The removal was refused: a new handle and a new registration (the old
// one is tied to the closed handle), and one inspection for what may have
// changed meanwhile.
void ReopenRoot(int index) {
  Root& root = Roots[index];
  if (root.directory != INVALID_HANDLE_VALUE) return;
  Unregister(root);
  if (!OpenRoot(index)) {
    ForgetRoot(root);
    return;
  }
  NoteChange(&root.settle, GetTickCount());
}

// The root that a notice names: by its registration, else by its handle
// (an open one first: a closed one's value may have been given again).
int RootOfNotice(const DEV_BROADCAST_HANDLE& notice) {
  int byClosedHandle = -1;
  for (int i = 0; i < LETTER_COUNT; ++i) {
    const Root& root = Roots[i];
    if (!root.plugged) continue;
    if (root.notice && notice.dbch_hdevnotify == root.notice) return i;
    bool open = root.directory != INVALID_HANDLE_VALUE;
    if (open && notice.dbch_handle == root.directory) return i;
    if (!open && notice.dbch_handle == root.lastDirectory) byClosedHandle = i;
  }
  return byClosedHandle;
}

void OnHandleNotice(WPARAM event, LPARAM data) {
  const DEV_BROADCAST_HDR* header = (const DEV_BROADCAST_HDR*)data;
  if (!header || header->dbch_size < HANDLE_NOTICE_SIZE || header->dbch_devicetype != DBT_DEVTYP_HANDLE)
    return;
  int index = RootOfNotice(*(const DEV_BROADCAST_HANDLE*)header);
  if (index < 0) return;
  switch (event) {
    case DBT_DEVICEQUERYREMOVE:
      CloseRoot(Roots[index]);
      break;
    case DBT_DEVICEQUERYREMOVEFAILED:
      ReopenRoot(index);
      break;
    case DBT_DEVICEREMOVEPENDING:
    case DBT_DEVICEREMOVECOMPLETE:
      ForgetRoot(Roots[index]);
      break;
  }
}

void EachLetter(unsigned long mask, void (*act)(int index)) {
  for (int i = 0; i < LETTER_COUNT; ++i)
    if (mask & (1ul << i)) act(i);
}

LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DEVICECHANGE:
      OnHandleNotice(wParam, lParam);
      return TRUE;  // never refuse a removal: the handle is closed by now
    case WATCH_ROOTS_MESSAGE:
      EachLetter((unsigned long)wParam, StartRoot);
      return 0;
    case FORGET_ROOTS_MESSAGE:
      EachLetter((unsigned long)wParam, [](int index) { ForgetRoot(Roots[index]); });
      return 0;
    case INSPECTED_MESSAGE:  // one inspection or more is done
      for (Root& root : Roots) TakeWorkEnd(&root.inspector);
      return 0;
    case STOP_MESSAGE:
      Stopping = true;
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != CAUGHT_MESSAGE) return DefWindowProcW(window, message, wParam, lParam);
  Caught* caught = (Caught*)lParam;
  if (caught->atPlugging) OnPlugInspected(caught->letter, caught->findings);
  if (caught->sighting != SIGHTED_NOTHING) OnSighted(caught->letter, caught->sighting, caught->findings);
  delete caught;
  return 0;
}

// A root being inspected waits for its findings, whose wake-up (or timer)
// wakes the watch.
unsigned long SoonestSettle(unsigned long now) {
  unsigned long wait = NOT_DUE;
  for (Root& root : Roots) {
    if (WorkRunning(&root.inspector)) continue;
    unsigned long due = MsUntilSettled(root.settle, now);
    if (due < wait) wait = due;
  }
  return wait;
}

void TakeChanges(unsigned long now) {
  for (Root& root : Roots) {
    if (!root.reading || !HasOverlappedIoCompleted(&root.overlapped)) continue;
    DWORD bytes = 0;
    bool read = GetOverlappedResult(root.directory, &root.overlapped, &bytes, FALSE) ||
                GetLastError() == ERROR_NOTIFY_ENUM_DIR;
    NoteChange(&root.settle, now);
    // A read that failed (the medium went) is not asked again: no loop on it.
    if (read) ReadChanges(root);
    else root.reading = false;
  }
}

void InspectSettled(unsigned long now) {
  for (int i = 0; i < LETTER_COUNT; ++i)
    if (!WorkRunning(&Roots[i].inspector) && MsUntilSettled(Roots[i].settle, now) == 0) Inspect(i);
}

void DispatchWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// The end: every read cancelled, every handle closed, the inspections let
// end (bounded, they do not take long) and their findings dropped.
void EndWatch() {
  for (Root& root : Roots) {
    if (root.reading) {
      CancelIo(root.directory);
      WaitForSingleObject(root.overlapped.hEvent, CANCEL_WAIT_MS);
    }
    ForgetRoot(root);
    if (root.overlapped.hEvent) CloseHandle(root.overlapped.hEvent);
    root.overlapped.hEvent = nullptr;
    void* inspection = nullptr;
    AbandonWork(&root.inspector, INFINITE, &inspection);
    delete (RootInspection*)inspection;
  }
  DestroyWindow(Watcher);
}

DWORD WINAPI WatchThread(void* ready) {
  SetThreadErrorMode(QUIET_ERRORS, nullptr);  // no "insert a disk" box for a slot
  for (Root& root : Roots) root.directory = INVALID_HANDLE_VALUE;
  Watcher = CreateWindowExW(0, WATCHER_CLASS, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetEvent((HANDLE)ready);
  if (!Watcher) return 1;
  while (!Stopping) {
    HANDLE changed[LETTER_COUNT];
    DWORD count = 0;
    for (const Root& root : Roots)
      if (root.reading) changed[count++] = root.overlapped.hEvent;
    MsgWaitForMultipleObjectsEx(count, changed, SoonestSettle(GetTickCount()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    DispatchWaiting();
    if (Stopping) break;
    unsigned long now = GetTickCount();
    TakeChanges(now);
    InspectSettled(now);
  }
  EndWatch();
  return 0;
}

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = name;
  return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool StartRootWatch(WormSightedEvent onSighted, RootInspectedEvent onPlugInspected) {
  if (Watcher) return true;
  OnSighted = onSighted;
  OnPlugInspected = onPlugInspected;
  Stopping = false;
  if (!RegisterWindowClass(WATCHER_CLASS, WatcherProc) || !RegisterWindowClass(RECEIVER_CLASS, ReceiverProc))
    return false;
  Receiver = CreateWindowExW(0, RECEIVER_CLASS, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!Receiver || !ready) return false;
  WatchThreadHandle = CreateThread(nullptr, 0, WatchThread, ready, 0, nullptr);
  if (WatchThreadHandle) WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  return Watcher != nullptr;
}

bool StopRootWatch(unsigned long timeoutMs) {
  if (!WatchThreadHandle) return true;
  if (Watcher) PostMessageW(Watcher, STOP_MESSAGE, 0, 0);
  if (WaitForSingleObject(WatchThreadHandle, timeoutMs) != WAIT_OBJECT_0) return false;
  CloseHandle(WatchThreadHandle);
  WatchThreadHandle = nullptr;
  Watcher = nullptr;
  // Alarms not yet taken go with the watch.
  MSG message;
  while (PeekMessageW(&message, Receiver, CAUGHT_MESSAGE, CAUGHT_MESSAGE, PM_REMOVE)) delete (Caught*)message.lParam;
  DestroyWindow(Receiver);
  Receiver = nullptr;
  return true;
}

void WatchRoots(unsigned long unitMask) {
  if (Watcher) PostMessageW(Watcher, WATCH_ROOTS_MESSAGE, unitMask & ALL_DRIVE_LETTERS, 0);
}

void ForgetRoots(unsigned long unitMask) {
  if (Watcher) PostMessageW(Watcher, FORGET_ROOTS_MESSAGE, unitMask & ALL_DRIVE_LETTERS, 0);
}
