// rootwatch_bench LETTER: starts quellibor-cli.exe watch --json with its
// output on a pipe, then twenty times pulls the stick in LETTER out and
// plugs it in again (the volume notices sent to the watch's window),
// empties it and rewrites it the worm's way with the fixture maker, in this
// process: the time from the maker's last write to the watch's alarm line.
// Then the CPU time that the watch takes over a minute with nothing
// changing. Prints figures.
#include <windows.h>
#include <dbt.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "tests/repair/worm_stick_maker.h"

#define WIDE_TEXT(text) L##text
#define WIDE(text) WIDE_TEXT(text)
#define QUELLIBOR_CLI_W WIDE(QUELLIBOR_CLI_EXE)

namespace {

const int RUNS = 20;
const DWORD IDLE_MS = 60000;
const DWORD QUIET_MS = 1500;  // well past the watch's settle time: the burst before is inspected
const int FIND_TRIES = 100;
const DWORD FIND_PAUSE_MS = 100;
const UINT SEND_TIMEOUT_MS = 30000;

HANDLE WatchOutput;  // the read end of the watch's standard output
std::string Pending;

// The next line of the watch; empty once it has ended.
std::string NextLine() {
  for (;;) {
    size_t end = Pending.find('\n');
    if (end != std::string::npos) {
      std::string line = Pending.substr(0, end);
      Pending.erase(0, end + 1);
      return line;
    }
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(WatchOutput, buffer, sizeof buffer, &got, nullptr) || got == 0) return std::string();
    Pending.append(buffer, got);
  }
}

bool WaitForLine(const char* word) {
  for (std::string line = NextLine(); !line.empty(); line = NextLine())
    if (line.find(word) != std::string::npos) return true;
  return false;
}

bool StartWatch(PROCESS_INFORMATION* started) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&WatchOutput, &writeEnd, &inherited, 0)) return false;
  SetHandleInformation(WatchOutput, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
  startup.hStdInput = startup.hStdError;
  std::wstring command = L"\"" QUELLIBOR_CLI_W L"\" watch --json";
  bool ok = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           started) != 0;
  CloseHandle(writeEnd);
  CloseHandle(startup.hStdError);
  return ok;
}

HWND FindWatch() {
  for (int i = 0; i < FIND_TRIES; ++i) {
    HWND window = FindWindowW(L"QuelliborWatch", nullptr);
    if (window) return window;
    Sleep(FIND_PAUSE_MS);
  }
  return nullptr;
}

void Notice(HWND watch, WPARAM event, wchar_t letter) {
  DEV_BROADCAST_VOLUME volume = {};
  volume.dbcv_size = sizeof volume;
  volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  volume.dbcv_unitmask = 1ul << ((letter | 0x20) - L'a');
  DWORD_PTR result = 0;
  SendMessageTimeoutW(watch, WM_DEVICECHANGE, event, (LPARAM)&volume, SMTO_NORMAL, SEND_TIMEOUT_MS, &result);
}

// Everything below dir ("\\?\e:\"), marks cleared first; the long form
// reaches the immunity's Con too.
void Empty(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((dir + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring path = dir + name;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Empty(path + L"\\");
      RemoveDirectoryW(path.c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

double Milliseconds(const FILETIME& time) {
  return (double)(((unsigned long long)time.dwHighDateTime << 32) | time.dwLowDateTime) / 10000.0;
}

void CpuTimes(HANDLE process, double* user, double* kernel) {
  FILETIME created, ended, kernelTime, userTime;
  GetProcessTimes(process, &created, &ended, &kernelTime, &userTime);
  *user = Milliseconds(userTime);
  *kernel = Milliseconds(kernelTime);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: rootwatch_bench LETTER (a removable slot with a clean stick in it)\n");
    return 2;
  }
  wchar_t letter = argv[1][0];
  std::wstring root = std::wstring(1, letter) + L":";
  std::wstring longRoot = L"\\\\?\\" + root + L"\\";
  CoInitialize(nullptr);
  PROCESS_INFORMATION watch = {};
  HWND window = nullptr;
  if (!StartWatch(&watch) || !(window = FindWatch())) {
    fprintf(stderr, "rootwatch_bench: cannot start %ls\n", QUELLIBOR_CLI_W);
    return 1;
  }

  double startUser, startKernel;
  CpuTimes(watch.hProcess, &startUser, &startKernel);
  std::vector<double> latencies;
  for (int run = 0; run < RUNS; ++run) {
    Notice(window, DBT_DEVICEREMOVECOMPLETE, letter);
    Empty(longRoot);
    Notice(window, DBT_DEVICEARRIVAL, letter);
    if (!WaitForLine("\"immunize\"")) break;
    Sleep(QUIET_MS);
    int failed = MakeStick(root);
    double written = Now();
    if (failed || !WaitForLine("infected-here")) break;
    latencies.push_back((Now() - written) * 1000.0);
  }
  if (latencies.size() != (size_t)RUNS) {
    fprintf(stderr, "rootwatch_bench: run %u of %d got no alarm\n", (unsigned)latencies.size() + 1, RUNS);
    return 1;
  }
  std::vector<double> sorted = latencies;
  std::sort(sorted.begin(), sorted.end());
  double median = (sorted[RUNS / 2 - 1] + sorted[RUNS / 2]) / 2;

  Sleep(QUIET_MS);
  double user0, kernel0, user1, kernel1;
  CpuTimes(watch.hProcess, &user0, &kernel0);
  Sleep(IDLE_MS);
  CpuTimes(watch.hProcess, &user1, &kernel1);

  printf("quellibor-cli.exe watch, a stick rewritten the worm's way while it is watched:\n");
  printf("  last write to the alarm line, median of %d:  %7.1f ms  (fastest %.1f, slowest %.1f;\n", RUNS, median,
         sorted.front(), sorted.back());
  printf("                                               the settle time alone is 500 ms)\n");
  printf("  CPU time of the watch over the %d rewrites (plug, immunize, inspections):\n", RUNS);
  printf("                                          %9.1f ms\n", (user0 - startUser) + (kernel0 - startKernel));
  printf("  CPU time of the watch over a minute with nothing changing, sticks in e: f: g: watched:\n");
  printf("                                          %9.1f ms  (user %.1f, kernel %.1f)\n",
         (user1 - user0) + (kernel1 - kernel0), user1 - user0, kernel1 - kernel0);
  PostMessageW(window, WM_CLOSE, 0, 0);
  WaitForSingleObject(watch.hProcess, SEND_TIMEOUT_MS);
  return 0;
}
