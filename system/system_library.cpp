#include "system/system_library.h"

// From Windows 8 on, and on Windows 7 with its update for these flags.
const DWORD SearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
typedef BOOL(WINAPI* SetDefaultDllDirectoriesCall)(DWORD);

static FARPROC Kernel32Call(const char* name)
{
    return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name);
}

void RestrictLibrarySearch()
{
    SetDefaultDllDirectoriesCall setDefault =
        (SetDefaultDllDirectoriesCall)(void*)Kernel32Call("SetDefaultDllDirectories");
    if (setDefault) setDefault(SearchSystem32);
    // Takes the current folder out of the search where the call above is missing.
    SetDllDirectoryW(L"");
}

// The update that brings the flags brings AddDllDirectory with them: the
// documented way to tell that LoadLibraryExW understands them.
static bool HasSearchFlags()
{
    static const bool has = Kernel32Call("AddDllDirectory") != nullptr;
    return has;
}

static std::wstring Widen(const char* ascii)
{
    std::wstring wide;
    for (const char* c = ascii; *c; ++c) wide += (wchar_t)(unsigned char)*c;
    return wide;
}

static std::wstring InFolder(UINT (WINAPI* folderOf)(LPWSTR, UINT), const char* name)
{
    wchar_t folder[MAX_PATH] = L"";
    UINT length = folderOf(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring path(folder, length);
    if (path.back() != L'\\') path += L'\\';
    return path + Widen(name);
}

std::wstring SystemFolderPath(const char* name) { return InFolder(GetSystemDirectoryW, name); }

// GetWindowsDirectoryW would give a program not marked as aware of Terminal
// Services a private folder of the user's on such a server, without Explorer.
std::wstring WindowsFolderPath(const char* name) { return InFolder(GetSystemWindowsDirectoryW, name); }

HMODULE LoadSystemLibrary(const char* name)
{
    if (HasSearchFlags()) return LoadLibraryExW(Widen(name).c_str(), nullptr, SearchSystem32);
    std::wstring path = SystemFolderPath(name);
    if (path.empty()) return nullptr;
    // The library's own imports are then looked for beside it, in the system folder.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
