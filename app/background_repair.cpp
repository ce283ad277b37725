// A message-only window of class QuelliborRepair, made on first use on the
// asking thread, hears the repair thread's outcome.
#include "app/background_repair.h"

#include <windows.h>

#include <string>
#include <utility>

#include "system/work_thread.h"

namespace {

const wchar_t RECEIVER_CLASS[] = L"QuelliborRepair";
const UINT REPAIRED_MESSAGE = WM_APP + 1;  // lParam: the Repair, done

struct Repair {
  char letter;
  RepairEndedEvent onEnded;
  RepairOutcome outcome;
};

HWND Receiver;
HANDLE Worker;                  // the repair thread; null while none runs
Repair* Waiting[26];            // asked for while another ran, by letter

DWORD WINAPI RepairThread(void* data) {
  Repair* repair = (Repair*)data;
  repair->outcome = RepairRoot(std::string(1, repair->letter) + ":", false);
  if (!PostWakeUp(Receiver, REPAIRED_MESSAGE, 0, (LPARAM)repair)) delete repair;
  return 0;
}

bool Start(Repair* repair) {
  Worker = CreateThread(nullptr, 0, RepairThread, repair, 0, nullptr);
  return Worker != nullptr;
}

// The next one waiting, by letter; those that cannot start are dropped.
void StartWaiting() {
  for (Repair*& repair : Waiting) {
    if (!repair) continue;
    Repair* next = repair;
    repair = nullptr;
    if (Start(next)) return;
    delete next;
  }
}

void TakeOutcome(Repair* repair) {
  WaitForSingleObject(Worker, INFINITE);  // past its post already
  CloseHandle(Worker);
  Worker = nullptr;
  StartWaiting();
  repair->onEnded(repair->letter, repair->outcome);
  delete repair;
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != REPAIRED_MESSAGE) return DefWindowProcW(window, message, wParam, lParam);
  TakeOutcome((Repair*)lParam);
  return 0;
}

bool MakeReceiver() {
  if (Receiver) return true;
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = ReceiverProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = RECEIVER_CLASS;
  RegisterClassW(&windowClass);
  Receiver = CreateWindowExW(0, RECEIVER_CLASS, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             windowClass.hInstance, nullptr);
  return Receiver != nullptr;
}

}  // namespace

bool StartBackgroundRepair(char letter, RepairEndedEvent onEnded) {
  if (letter < 'a' || letter > 'z' || !MakeReceiver()) return false;
  Repair* repair = new Repair{letter, onEnded, RepairOutcome()};
  Repair*& waiting = Waiting[letter - 'a'];
  if (Worker) {
    delete waiting;  // asked for twice while another ran: one repair will do
    waiting = repair;
    return true;
  }
  if (Start(repair)) return true;
  delete repair;
  return false;
}

bool RepairRunning() {
  return Worker != nullptr;
}

bool EndBackgroundRepairs(unsigned long timeoutMs) {
  for (Repair*& repair : Waiting) {
    delete repair;
    repair = nullptr;
  }
  if (!Worker) return true;
  if (WaitForSingleObject(Worker, timeoutMs) != WAIT_OBJECT_0) return false;
  CloseHandle(Worker);
  Worker = nullptr;
  MSG message;
  while (PeekMessageW(&message, Receiver, REPAIRED_MESSAGE, REPAIRED_MESSAGE, PM_REMOVE))
    delete (Repair*)message.lParam;
  return true;
}
