// Libraries of the system, taken from the system folder only. Windows looks
// for a library that is not one of its KnownDLLs in the program's own folder
// first, then in the current folder: wherever the program was started from
// (a download folder, the very stick it protects), a file planted there
// under a system library's name would run in the program.
#pragma once
#include <windows.h>

#include <string>

// The first thing each program does: every later search for a library by
// name, by this program or by the system's libraries on its behalf, looks
// in the system folder only where this Windows can say so, and never in
// the current folder.
void RestrictLibrarySearch();

// The system folder's library of that name (ASCII), or null: through
// LOAD_LIBRARY_SEARCH_SYSTEM32 where this Windows has it, else by its full
// path. It stays loaded until FreeLibrary.
HMODULE LoadSystemLibrary(const char* name);

// name in the system folder and in the Windows folder, as full paths.
std::wstring SystemFolderPath(const char* name);
std::wstring WindowsFolderPath(const char* name);
