// The few native (ntdll) calls that the Windows file layer makes: opening
// one name relative to an open folder's handle, with no Win32 name rules
// (a trailing dot or space stays part of the name, Con is a name like any
// other), and listing a folder from its handle. ntdll is in every process
// before any program code runs, so its entry points are taken from the
// loaded module: nothing is loaded by name, nothing can be planted.
#pragma once
#include <windows.h>

#include <string>

// One name inside folder (a single part: no separator), opened with access
// and options (FILE_* create options), disposition FILE_OPEN or
// FILE_CREATE. Returns the Win32 error (ERROR_SUCCESS when *handle is open).
DWORD OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG share,
                   ULONG disposition, ULONG options, HANDLE* handle);

// One entry of a folder's listing, as the system's listing gives it.
struct NtListedEntry {
  std::wstring name;
  DWORD attributes;
  ULONGLONG fileId;
};
// Calls each(entry, context) for every entry of the open folder, "." and
// ".." included; returns the Win32 error that ended the listing early,
// ERROR_SUCCESS when it went through.
DWORD ListRelative(HANDLE folder, void (*each)(const NtListedEntry& entry, void* context), void* context);

// The path of an open entry below its volume's root ("\\dir\\name"), as the
// system recorded it, links resolved; ERROR_SUCCESS when *path is set. Not
// bound to MAX_PATH, as a final path is under Wine.
DWORD QueryOpenedPath(HANDLE handle, std::wstring* path);

// Marks an open entry for deletion when its last handle closes.
DWORD SetDeleteDisposition(HANDLE handle);
// The same, a read-only file too, without changing its marks first (Windows
// 10 1809 and later, and Wine); ERROR_INVALID_FUNCTION where the system has
// no such request.
DWORD SetDeleteDispositionIgnoringReadOnly(HANDLE handle);
