// Listens for WM_DEVICECHANGE on a hidden top-level window: the system
// broadcasts a volume's arrival only to top-level windows (a message-only
// window hears nothing). Ctrl+C, a console close and WM_CLOSE end the loop
// between drives, never inside one. The roots of the removable drives are
// inspected once immunized and watched meanwhile: a stick that came with the
// worm, and the alarm of one that the worm rewrites here, come through the
// same loop. Before the watch returns, the root watch's thread is stopped
// and joined; a console close or Ctrl+C that finds the loop not ended in
// time leaves the process to Windows to end.
#include <windows.h>
#include <dbt.h>

#include "cli/cli_main.h"
#include "cli/drives.h"
#include "admin/policy.h"
#include "cli/output.h"
#include "cli/repair_action.h"
#include "cli/report.h"
#include "cli/watch.h"
#include "rootwatch/root_watch.h"

namespace {

const wchar_t WATCH_CLASS[] = L"QuelliborWatch";
const DWORD STOP_WAIT_MS = 10000;  // how long a console close waits for the current drive
const DWORD ROOT_WATCH_STOP_MS = 5000;  // of which the root watch's end takes at most this
const int LETTER_COUNT = 26;

const Invocation* Watching = nullptr;
HWND WatchWindow = nullptr;
HANDLE Stopped = nullptr;  // set once the loop has ended and the root watch with it
volatile LONG StopAsked = 0;
bool Alarmed = false;  // the watch then ends with status 1

// The administrator's RepairOnAlarm, where set, decides over --repair.
bool RepairsOnAlarm() {
  return Decided(ReadPolicy(SystemPolicies, REPAIR_ON_ALARM_POLICY), (Watching->options & OPT_REPAIR) != 0);
}

// A stick came with the worm's decoys, or one seen clean since it was
// plugged in has them now: its line, and with --repair the repair's line
// after it.
void OnWormSighted(char letter, Sighting sighting, const WormFindings& findings) {
  Target target = ResolveTarget(std::string(1, letter));
  ReportOutcome(WormSightedOutcome(target, sighting, findings, Watching->language), *Watching);
  Alarmed = true;
  if (RepairsOnAlarm()) ReportOutcome(RepairTarget(target, false, Watching->language), *Watching);
}

void ImmunizeAtStart() {
  for (const Target& target : DiscoverDrives(REMOVABLE_DRIVES)) {
    if (StopAsked) return;
    ImmunizeAndTell(target, *Watching);
  }
}

// Every removable letter that arrived gets its line, also one whose medium
// is not ready yet: the user sees that it was not immunized, and why.
void ImmunizeArrived(DWORD unitMask) {
  for (int i = 0; i < LETTER_COUNT && !StopAsked; ++i) {
    wchar_t root[] = {(wchar_t)(L'A' + i), L':', L'\\', L'\0'};
    if ((unitMask & (1ul << i)) && GetDriveTypeW(root) == DRIVE_REMOVABLE)
      ImmunizeAndTell(ResolveTarget(std::string(1, (char)('A' + i))), *Watching);
  }
}

void OnDeviceChange(WPARAM event, LPARAM data) {
  const DEV_BROADCAST_HDR* header = (const DEV_BROADCAST_HDR*)data;
  if (!header || header->dbch_size < sizeof(DEV_BROADCAST_VOLUME) ||
      header->dbch_devicetype != DBT_DEVTYP_VOLUME)
    return;
  const DEV_BROADCAST_VOLUME* volume = (const DEV_BROADCAST_VOLUME*)data;
  if (volume->dbcv_flags & DBTF_NET) return;
  if (event == DBT_DEVICEARRIVAL) {
    ImmunizeArrived(volume->dbcv_unitmask);
    WatchRoots(volume->dbcv_unitmask);  // inspected once immunized, on the watch's thread
  } else if (event == DBT_DEVICEREMOVECOMPLETE) {
    ForgetRoots(volume->dbcv_unitmask);
  }
}

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DEVICECHANGE:
      OnDeviceChange(wParam, lParam);
      return TRUE;  // never refuse a device query
    case WM_CLOSE:
    case WM_ENDSESSION:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Runs on a thread of its own: asks the loop to stop and waits until it
// has. Handled (TRUE) when it ended, and the program returns its status;
// else FALSE, and Windows ends the process.
BOOL WINAPI OnConsoleControl(DWORD) {
  InterlockedExchange(&StopAsked, 1);
  PostMessageW(WatchWindow, WM_CLOSE, 0, 0);
  return WaitForSingleObject(Stopped, STOP_WAIT_MS) == WAIT_OBJECT_0;
}

HWND CreateWatchWindow() {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = WatchProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = WATCH_CLASS;
  if (!RegisterClassW(&windowClass)) return nullptr;
  // Top-level and never shown.
  return CreateWindowExW(0, WATCH_CLASS, L"Quellibor", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                         nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

int RunWatch(const Invocation& invocation) {
  Watching = &invocation;
  Stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  WatchWindow = CreateWatchWindow();
  if (!WatchWindow || !Stopped) {
    PrintText(std::string(Text(invocation.language, TX_WATCH_FAILED)) + "\n", true, ERROR_LINE);
    return 1;
  }
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  PrintText(std::string(Text(invocation.language, TX_WATCHING)) + "\n", true);
  StartRootWatch(OnWormSighted);
  ImmunizeAtStart();
  WatchRoots(ALL_DRIVE_LETTERS);  // inspected once immunized; nothing when the watch could not start
  MSG message;
  while (!StopAsked && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (StopRootWatch(ROOT_WATCH_STOP_MS)) SetEvent(Stopped);
  return Alarmed ? EXIT_FAILED : 0;
}
