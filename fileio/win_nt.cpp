#include "fileio/win_nt.h"

#include <winternl.h>

#include <cstddef>
#include <vector>

namespace {

typedef NTSTATUS(NTAPI* CreateFileCall)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                         PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
typedef NTSTATUS(NTAPI* QueryDirectoryCall)(HANDLE, HANDLE, PIO_APC_ROUTINE, PVOID, PIO_STATUS_BLOCK, PVOID,
                                             ULONG, FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);
typedef NTSTATUS(NTAPI* SetInformationCall)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
typedef ULONG(NTAPI* StatusToErrorCall)(NTSTATUS);

struct NtCalls {
  CreateFileCall createFile;
  QueryDirectoryCall queryDirectory;
  SetInformationCall setInformation;
  StatusToErrorCall statusToError;
};

const NTSTATUS STATUS_NO_MORE_FILES_CODE = (NTSTATUS)0x80000006L;
// One listing call's buffer: room for a few hundred entries.
const ULONG LISTING_BUFFER_BYTES = 64 * 1024;
// The longest name the system's counted strings hold, in UTF-16 units.
const size_t LONGEST_NAME = 32767;

// The layout of FileIdBothDirectoryInformation, as the system fills it.
struct IdBothDirectoryEntry {
  ULONG nextEntryOffset;
  ULONG fileIndex;
  LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;
  LARGE_INTEGER endOfFile, allocationSize;
  ULONG fileAttributes;
  ULONG fileNameLength;  // in bytes
  ULONG eaSize;
  CCHAR shortNameLength;
  WCHAR shortName[12];
  LARGE_INTEGER fileId;
  WCHAR fileName[1];
};

struct DispositionInformation {
  BOOLEAN deleteFile;
};

const NtCalls& Calls() {
  static NtCalls calls = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    NtCalls found = {};
    if (!ntdll) return found;
    found.createFile = (CreateFileCall)(void*)GetProcAddress(ntdll, "NtCreateFile");
    found.queryDirectory = (QueryDirectoryCall)(void*)GetProcAddress(ntdll, "NtQueryDirectoryFile");
    found.setInformation = (SetInformationCall)(void*)GetProcAddress(ntdll, "NtSetInformationFile");
    found.statusToError = (StatusToErrorCall)(void*)GetProcAddress(ntdll, "RtlNtStatusToDosError");
    return found;
  }();
  return calls;
}

bool Ready(const NtCalls& calls) {
  return calls.createFile && calls.queryDirectory && calls.setInformation && calls.statusToError;
}

DWORD ErrorOf(const NtCalls& calls, NTSTATUS status) {
  if (status >= 0) return ERROR_SUCCESS;
  DWORD error = calls.statusToError(status);
  return error ? error : ERROR_GEN_FAILURE;
}

}  // namespace

DWORD OpenRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG share,
                   ULONG disposition, ULONG options, HANDLE* handle) {
  *handle = INVALID_HANDLE_VALUE;
  const NtCalls& calls = Calls();
  if (!Ready(calls)) return ERROR_CALL_NOT_IMPLEMENTED;
  if (name.empty() || name.size() > LONGEST_NAME) return ERROR_INVALID_NAME;
  UNICODE_STRING objectName;
  objectName.Buffer = const_cast<PWSTR>(name.c_str());
  objectName.Length = objectName.MaximumLength = (USHORT)(name.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes = {};
  attributes.Length = sizeof attributes;
  attributes.RootDirectory = folder;
  attributes.ObjectName = &objectName;
  IO_STATUS_BLOCK status = {};
  HANDLE opened = nullptr;
  NTSTATUS result = calls.createFile(&opened, access | SYNCHRONIZE, &attributes, &status, nullptr,
                                     FILE_ATTRIBUTE_NORMAL, share, disposition,
                                     options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  DWORD error = ErrorOf(calls, result);
  if (error == ERROR_SUCCESS) *handle = opened;
  return error;
}

DWORD ListRelative(HANDLE folder, void (*each)(const NtListedEntry& entry, void* context), void* context) {
  const NtCalls& calls = Calls();
  if (!Ready(calls)) return ERROR_CALL_NOT_IMPLEMENTED;
  std::vector<unsigned char> buffer(LISTING_BUFFER_BYTES);
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    IO_STATUS_BLOCK status = {};
    NTSTATUS result = calls.queryDirectory(folder, nullptr, nullptr, nullptr, &status, buffer.data(),
                                           (ULONG)buffer.size(), (FILE_INFORMATION_CLASS)FileIdBothDirectoryInformation,
                                           FALSE, nullptr, restart);
    if (result == STATUS_NO_MORE_FILES_CODE) return ERROR_SUCCESS;
    if (result < 0) return ErrorOf(calls, result);
    size_t at = 0;
    for (;;) {
      // Each record must lie inside what the call filled.
      if (at + offsetof(IdBothDirectoryEntry, fileName) > status.Information) return ERROR_INVALID_DATA;
      const IdBothDirectoryEntry* record = (const IdBothDirectoryEntry*)(buffer.data() + at);
      size_t nameEnd = at + offsetof(IdBothDirectoryEntry, fileName) + record->fileNameLength;
      if (nameEnd > status.Information) return ERROR_INVALID_DATA;
      NtListedEntry entry;
      entry.name.assign(record->fileName, record->fileNameLength / sizeof(wchar_t));
      entry.attributes = record->fileAttributes;
      entry.fileId = (ULONGLONG)record->fileId.QuadPart;
      each(entry, context);
      if (record->nextEntryOffset == 0) break;
      if (record->nextEntryOffset < offsetof(IdBothDirectoryEntry, fileName)) return ERROR_INVALID_DATA;
      at += record->nextEntryOffset;
    }
  }
}

DWORD SetDeleteDisposition(HANDLE handle) {
  const NtCalls& calls = Calls();
  if (!Ready(calls)) return ERROR_CALL_NOT_IMPLEMENTED;
  DispositionInformation disposition = {TRUE};
  IO_STATUS_BLOCK status = {};
  return ErrorOf(calls, calls.setInformation(handle, &status, &disposition, sizeof disposition,
                                             FileDispositionInformation));
}
