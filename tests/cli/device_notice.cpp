// Sends the watch window what the system sends on a plugged drive, from
// another process, as the system would:
//   device_notice arrive LETTERS   DBT_DEVICEARRIVAL for a volume with these letters
//   device_notice remove LETTERS   DBT_DEVICEREMOVECOMPLETE for them: the sticks were pulled out
//   device_notice malformed        device messages a sound listener must ignore
//   device_notice close            WM_CLOSE, a termination request
// Exits 0 when the window was found and every message was delivered.
#include <windows.h>
#include <dbt.h>

#include <cstdio>
#include <cstring>

namespace {

const wchar_t WATCH_CLASS[] = L"QuelliborWatch";
const int FIND_TRIES = 100;
const DWORD FIND_PAUSE_MS = 100;
const UINT SEND_TIMEOUT_MS = 30000;

HWND FindWatch() {
  for (int i = 0; i < FIND_TRIES; ++i) {
    HWND window = FindWindowW(WATCH_CLASS, nullptr);
    if (window) return window;
    Sleep(FIND_PAUSE_MS);
  }
  return nullptr;
}

bool Send(HWND window, WPARAM event, LPARAM data) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_DEVICECHANGE, event, data, SMTO_NORMAL, SEND_TIMEOUT_MS,
                             &result) != 0;
}

DEV_BROADCAST_VOLUME Volume(DWORD mask) {
  DEV_BROADCAST_VOLUME volume = {};
  volume.dbcv_size = sizeof volume;
  volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  volume.dbcv_unitmask = mask;
  return volume;
}

DWORD MaskOf(const char* letters) {
  DWORD mask = 0;
  for (const char* p = letters; *p; ++p) mask |= 1ul << ((*p | 0x20) - 'a');
  return mask;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HWND window = FindWatch();
  if (!window) {
    std::printf("no window of class QuelliborWatch\n");
    return 1;
  }
  if (std::strcmp(argv[1], "close") == 0) return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  bool arrive = std::strcmp(argv[1], "arrive") == 0;
  if ((arrive || std::strcmp(argv[1], "remove") == 0) && argc == 3) {
    DEV_BROADCAST_VOLUME volume = Volume(MaskOf(argv[2]));
    return Send(window, arrive ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, (LPARAM)&volume) ? 0 : 1;
  }
  if (std::strcmp(argv[1], "malformed") == 0 && argc == 3) {
    DWORD mask = MaskOf(argv[2]);
    DEV_BROADCAST_VOLUME shortHeader = Volume(mask);
    shortHeader.dbcv_size = sizeof(DEV_BROADCAST_HDR);
    DEV_BROADCAST_VOLUME port = Volume(mask);
    port.dbcv_devicetype = DBT_DEVTYP_PORT;
    DEV_BROADCAST_VOLUME empty = Volume(0);
    DEV_BROADCAST_VOLUME removed = Volume(mask);
    const struct {
      WPARAM event;
      const void* data;
    } notices[] = {
        {DBT_DEVICEARRIVAL, nullptr},        {DBT_DEVICEARRIVAL, &shortHeader},
        {DBT_DEVICEARRIVAL, &port},          {DBT_DEVICEARRIVAL, &empty},
        {DBT_DEVICEREMOVECOMPLETE, &removed}, {DBT_DEVNODES_CHANGED, nullptr},
        {DBT_QUERYCHANGECONFIG, nullptr},
    };
    for (const auto& notice : notices) {
      if (!Send(window, notice.event, (LPARAM)notice.data)) return 1;
    }
    return 0;
  }
  return 2;
}
