// A message-only window of class QuelliborRepair, made on first use on the
// asking thread, hears that the repair thread is done; its end is taken
// there (system/work_thread.h).
#include "app/background_repair.h"

#include <windows.h>

#include <string>

#include "system/work_thread.h"

namespace {

const wchar_t RECEIVER_CLASS[] = L"QuelliborRepair";
const UINT REPAIRED_MESSAGE = WM_APP + 1;  // the repair is done

struct Repair {
  char letter;
  RepairEndedEvent onEnded;
  RepairOutcome outcome;
};

HWND Receiver;
Work Repairing;          // the one repair that runs
Repair* Waiting[26];     // asked for while another ran, by letter

void RepairThread(void* data) {
  Repair* repair = (Repair*)data;
  repair->outcome = RepairRoot(std::string(1, repair->letter) + ":", false);
}

void RepairEnded(void* data);

bool Start(Repair* repair) {
  return StartWork(&Repairing, RepairThread, RepairEnded, repair, Receiver, REPAIRED_MESSAGE);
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

void RepairEnded(void* data) {
  Repair* repair = (Repair*)data;
  StartWaiting();
  repair->onEnded(repair->letter, repair->outcome);
  delete repair;
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != REPAIRED_MESSAGE) return DefWindowProcW(window, message, wParam, lParam);
  TakeWorkEnd(&Repairing);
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

void DropWaiting() {
  for (Repair*& repair : Waiting) {
    delete repair;
    repair = nullptr;
  }
}

}  // namespace

bool StartBackgroundRepair(char letter, RepairEndedEvent onEnded) {
  if (letter < 'a' || letter > 'z' || !MakeReceiver()) return false;
  Repair* repair = new Repair{letter, onEnded, RepairOutcome()};
  Repair*& waiting = Waiting[letter - 'a'];
  if (WorkRunning(&Repairing)) {
    delete waiting;  // asked for twice while another ran: one repair will do
    waiting = repair;
    return true;
  }
  if (Start(repair)) return true;
  delete repair;
  return false;
}

bool RepairRunning() {
  return WorkRunning(&Repairing);
}

bool FinishBackgroundRepairs(unsigned long timeoutMs) {
  DropWaiting();
  return FinishWork(&Repairing, timeoutMs);
}

bool EndBackgroundRepairs(unsigned long timeoutMs) {
  DropWaiting();
  void* running = nullptr;
  if (!AbandonWork(&Repairing, timeoutMs, &running)) return false;
  delete (Repair*)running;
  return true;
}
