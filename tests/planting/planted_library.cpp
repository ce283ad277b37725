// A library planted beside a program or in its current folder, as someone
// who wants code run would plant it: built as comctl32.dll and shcore.dll.
// Loading it at all is the fault, so it writes a marker beside itself
// (its own file name with ".ran" added) before anything else. Its exports
// are the names that a program loading the real library may ask for, so
// that a program that binds them at start still starts and shows the fault.
#include <windows.h>

extern "C" BOOL WINAPI PlantedInitCommonControlsEx(const void*) { return TRUE; }

extern "C" BOOL WINAPI PlantedTrackMouseEvent(TRACKMOUSEEVENT* track) { return TrackMouseEvent(track); }

extern "C" HRESULT WINAPI PlantedGetDpiForMonitor(HMONITOR, int, UINT*, UINT*) { return E_NOTIMPL; }

static void WriteMarker(HINSTANCE self)
{
    wchar_t path[MAX_PATH + 8] = L"";
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    lstrcatW(path, L".ran");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) WriteMarker(self);
    return TRUE;
}
