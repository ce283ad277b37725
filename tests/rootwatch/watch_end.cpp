// The root watch's end, in-process: the watch of a stick in LETTER, the
// worm's decoy written on it, and the watch stopped right after its alarm,
// as quellibor-cli watch stops it on Ctrl+C. Prints one JSON object: the
// process's threads before the watch began and after it ended, its handles
// on the stick's root while watched and after, whether the end came within
// its time, and whether the watch's window is still there. The system's own
// listener for device notices (a thread that Wine starts on the first
// registration and keeps) is started before the count begins. With
// lose-wake-ups, every post that wakes the watch for an inspection's end is
// lost, as in a full message queue: the ends must come all the same.
//
//   watch_end LETTER [lose-wake-ups]      (a removable drive with a clean stick)
#include <windows.h>
#include <tlhelp32.h>
#include <dbt.h>

#include <cstdio>
#include <string>

#include "rootwatch/root_watch.h"
#include "system/work_thread.h"
#include "tests/repair/link_builder.h"

namespace {

const DWORD WAIT_MS = 30000;  // for each callback of the watch
const DWORD STOP_MS = 5000;

char Plugged, Caught;

void OnPlugInspected(char letter, const WormFindings&) { Plugged = letter; }
void OnCaught(char letter, Sighting sighting, const WormFindings&) {
  if (sighting == SIGHTED_HERE) Caught = letter;
}

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry;
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snapshot);
  return count;
}

// Handle values are multiples of 4, given out lowest first: a long run of
// free ones means the table has ended.
const ULONG_PTR HANDLE_STEP = 4;
const int FREE_RUN_END = 1024;

bool SameFile(HANDLE a, const BY_HANDLE_FILE_INFORMATION& b) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(a, &info) && info.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         info.nFileIndexHigh == b.nFileIndexHigh && info.nFileIndexLow == b.nFileIndexLow;
}

HANDLE OpenRoot(char letter) {
  char path[] = "\\\\?\\A:\\";
  path[4] = (char)(letter & ~0x20);
  return CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The handles of this process open on the root, the probe's own aside.
int HandlesOnRoot(char letter) {
  HANDLE probe = OpenRoot(letter);
  BY_HANDLE_FILE_INFORMATION root;
  if (probe == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(probe, &root)) return -1;
  int count = 0, freeRun = 0;
  for (ULONG_PTR value = HANDLE_STEP; freeRun < FREE_RUN_END; value += HANDLE_STEP) {
    HANDLE copy = nullptr;
    if ((HANDLE)value == probe ||
        !DuplicateHandle(GetCurrentProcess(), (HANDLE)value, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      ++freeRun;
      continue;
    }
    freeRun = 0;
    if (GetFileType(copy) == FILE_TYPE_DISK && SameFile(copy, root)) ++count;
    CloseHandle(copy);
  }
  CloseHandle(probe);
  return count;
}

// Other programs of the session may watch too: only this one's window counts.
BOOL WINAPI LosePost(HWND, UINT, WPARAM, LPARAM) {
  SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  return FALSE;
}

bool WatchWindowOfThisProcess() {
  for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, L"QuelliborRootWatch", nullptr));) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId()) return true;
  }
  return false;
}

// One registration for the notices of a handle, and its end.
void StartSystemListener(char letter) {
  HWND window = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HANDLE root = OpenRoot(letter);
  DEV_BROADCAST_HANDLE filter = {};
  filter.dbch_size = sizeof filter;
  filter.dbch_devicetype = DBT_DEVTYP_HANDLE;
  filter.dbch_handle = root;
  HDEVNOTIFY notice = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (notice) UnregisterDeviceNotification(notice);
  CloseHandle(root);
  DestroyWindow(window);
}

// Runs the message loop until *flag is set or the wait is over.
bool PumpUntil(const char* flag) {
  DWORD start = GetTickCount();
  while (!*flag && GetTickCount() - start < WAIT_MS) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return *flag != 0;
}

// The worm's pattern: a hidden and system folder, and a decoy of its name
// that starts cmd.exe.
bool WriteDecoy(char letter) {
  std::string root = std::string(1, letter) + ":\\";
  std::string folder = root + "Photos";
  if (!CreateDirectoryA(folder.c_str(), nullptr) ||
      !SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
    return false;
  std::string bytes = BuildLink(DecoyRecipe(true));
  HANDLE file = CreateFileA((root + "Photos.lnk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool done = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
  return CloseHandle(file) && done;
}

}  // namespace

int main(int argc, char** argv) {
  bool loseWakeUps = argc == 3 && std::string(argv[2]) == "lose-wake-ups";
  if (argc != 2 && !loseWakeUps) {
    fprintf(stderr, "usage: watch_end LETTER [lose-wake-ups]\n");
    return 2;
  }
  char letter = argv[1][0];
  if (loseWakeUps) PostWakeUp = LosePost;
  StartSystemListener(letter);
  int threadsBefore = ThreadsOfThisProcess();
  int handlesBefore = HandlesOnRoot(letter);
  bool started = StartRootWatch(OnCaught, OnPlugInspected);
  if (started) WatchRoots(1ul << (letter - 'a'));
  bool plugged = started && PumpUntil(&Plugged);
  int handlesWatched = HandlesOnRoot(letter);
  bool decoy = plugged && WriteDecoy(letter);
  bool caught = decoy && PumpUntil(&Caught);
  bool stopped = StopRootWatch(STOP_MS);
  bool window = WatchWindowOfThisProcess();
  printf("{\"started\": %d, \"inspectedAtPlugging\": %d, \"decoyWritten\": %d, \"caught\": %d, \"stopped\": %d, "
         "\"threadsBefore\": %d, \"threadsAfter\": %d, \"rootHandles\": [%d, %d, %d], \"watchWindowLeft\": %d}\n",
         started, plugged, decoy, caught, stopped, threadsBefore, ThreadsOfThisProcess(), handlesBefore,
         handlesWatched, HandlesOnRoot(letter), window);
  return 0;
}
