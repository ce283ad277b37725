// Looks at the root watch of a running program from another process, as the
// system and a user's tools would. RUN picks the program: a part of its
// image's path (the run folder of a tested Quellibor.exe, or
// "quellibor-cli.exe"); its watch is the message-only window of class
// QuelliborRootWatch in that process.
//
//   watch_probe handles RUN LETTER
//       {"root": ID of LETTER's root ("" when it cannot be opened),
//        "dirs": [{"handle": N, "id": ID}, ...] for every directory handle
//        open in the process}; ID is the volume serial and file index, so
//        that a handle on a stick pulled since is still recognised
//   watch_probe notice RUN EVENT HANDLE
//       sends the watch WM_DEVICECHANGE with a notice of that handle, as
//       the system sends it to a registered window: EVENT is query
//       (DBT_DEVICEQUERYREMOVE), failed (DBT_DEVICEQUERYREMOVEFAILED) or
//       complete (DBT_DEVICEREMOVECOMPLETE); prints {"result": N}
#include <windows.h>
#include <dbt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const wchar_t WATCH_CLASS[] = L"QuelliborRootWatch";
const UINT REPLY_TIMEOUT_MS = 10000;
// Handle values are multiples of 4, given out lowest first: a long run of
// free ones means the table has ended.
const ULONG_PTR HANDLE_STEP = 4;
const int FREE_RUN_END = 1024;

std::string ImageOf(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return std::string();
  char path[MAX_PATH * 2] = "";
  DWORD size = sizeof path;
  QueryFullProcessImageNameA(process, 0, path, &size);
  CloseHandle(process);
  return path;
}

HWND FindWatch(const char* run, DWORD* pid) {
  for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, WATCH_CLASS, nullptr));) {
    GetWindowThreadProcessId(window, pid);
    if (ImageOf(*pid).find(run) != std::string::npos) return window;
  }
  return nullptr;
}

std::string FileId(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return std::string();
  char id[64];
  snprintf(id, sizeof id, "%08lx:%08lx%08lx", info.dwVolumeSerialNumber, info.nFileIndexHigh,
           info.nFileIndexLow);
  return id;
}

std::string RootId(char letter) {
  char path[] = "\\\\?\\A:\\";
  path[4] = (char)(letter & ~0x20);
  HANDLE root = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (root == INVALID_HANDLE_VALUE) return std::string();
  std::string id = FileId(root);
  CloseHandle(root);
  return id;
}

int PrintHandles(DWORD pid, char letter) {
  HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, pid);
  if (!process) return 1;
  std::string dirs;
  int freeRun = 0;
  for (ULONG_PTR value = HANDLE_STEP; freeRun < FREE_RUN_END; value += HANDLE_STEP) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(process, (HANDLE)value, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      ++freeRun;
      continue;
    }
    freeRun = 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(copy) == FILE_TYPE_DISK && GetFileInformationByHandle(copy, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      dirs += std::string(dirs.empty() ? "" : ",") + "{\"handle\":" + std::to_string(value) +
              ",\"id\":\"" + FileId(copy) + "\"}";
    }
    CloseHandle(copy);
  }
  CloseHandle(process);
  printf("{\"root\":\"%s\",\"dirs\":[%s]}\n", RootId(letter).c_str(), dirs.c_str());
  return 0;
}

struct Event {
  const char* name;
  WPARAM event;
};

const Event EVENTS[] = {
    {"query", DBT_DEVICEQUERYREMOVE},
    {"failed", DBT_DEVICEQUERYREMOVEFAILED},
    {"complete", DBT_DEVICEREMOVECOMPLETE},
};

int SendNotice(HWND watch, const char* name, const char* handle) {
  for (const Event& e : EVENTS) {
    if (strcmp(e.name, name) != 0) continue;
    DEV_BROADCAST_HANDLE notice = {};
    notice.dbch_size = sizeof notice;
    notice.dbch_devicetype = DBT_DEVTYP_HANDLE;
    notice.dbch_handle = (HANDLE)(ULONG_PTR)strtoul(handle, nullptr, 0);
    DWORD_PTR result = 0;
    LRESULT sent = SendMessageTimeoutW(watch, WM_DEVICECHANGE, e.event, (LPARAM)&notice, SMTO_NORMAL,
                                       REPLY_TIMEOUT_MS, &result);
    printf("{\"result\":%ld}\n", (long)result);
    return sent ? 0 : 1;
  }
  fprintf(stderr, "watch_probe: unknown event %s\n", name);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: watch_probe handles RUN LETTER | notice RUN EVENT HANDLE\n");
    return 2;
  }
  DWORD pid = 0;
  HWND watch = FindWatch(argv[2], &pid);
  if (!watch) {
    fprintf(stderr, "watch_probe: no root watch in a program of %s\n", argv[2]);
    return 1;
  }
  if (strcmp(argv[1], "handles") == 0) return PrintHandles(pid, argv[3][0]);
  if (strcmp(argv[1], "notice") == 0 && argc == 5) return SendNotice(watch, argv[3], argv[4]);
  fprintf(stderr, "watch_probe: unknown command %s\n", argv[1]);
  return 2;
}
