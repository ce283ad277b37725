#include "system/work_thread.h"

BOOL(WINAPI* PostWakeUp)(HWND, UINT, WPARAM, LPARAM) = PostMessageW;
