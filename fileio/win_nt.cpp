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
typedef NTSTATUS(NTAPI* QueryInformationCall)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);

struct NtCalls {
  CreateFileCall createFile;
  QueryDirectoryCall queryDirectory;
  SetInformationCall setInformation;
  StatusToErrorCall statusToError;
  QueryInformationCall queryInformation;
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

// FileDispositionInformationEx and its flags.
const int DISPOSITION_EX_CLASS = 64;
const ULONG DISPOSITION_DELETE = 0x1;
const ULONG DISPOSITION_IGNORE_READONLY = 0x10;
struct DispositionInformationEx {
  ULONG flags;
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
    found.queryInformation = (QueryInformationCall)(void*)GetProcAddress(ntdll, "NtQueryInformationFile");
    return found;
  }();
  return calls;
}

bool Ready(const NtCalls& calls) {
  return calls.createFile && calls.queryDirectory && calls.setInformation && calls.statusToError &&
         calls.queryInformation;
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

DWORD SetDeleteDispositionIgnoringReadOnly(HANDLE handle) {
  const NtCalls& calls = Calls();
  if (!Ready(calls)) return ERROR_CALL_NOT_IMPLEMENTED;
  DispositionInformationEx disposition = {DISPOSITION_DELETE | DISPOSITION_IGNORE_READONLY};
  IO_STATUS_BLOCK status = {};
  NTSTATUS result = calls.setInformation(handle, &status, &disposition, sizeof disposition,
                                         (FILE_INFORMATION_CLASS)DISPOSITION_EX_CLASS);
  const NTSTATUS STATUS_INVALID_INFO_CLASS_CODE = (NTSTATUS)0xC0000003L;
  const NTSTATUS STATUS_NOT_IMPLEMENTED_CODE = (NTSTATUS)0xC0000002L;
  const NTSTATUS STATUS_INVALID_PARAMETER_CODE = (NTSTATUS)0xC000000DL;
  if (result == STATUS_INVALID_INFO_CLASS_CODE || result == STATUS_NOT_IMPLEMENTED_CODE ||
      result == STATUS_INVALID_PARAMETER_CODE)
    return ERROR_INVALID_FUNCTION;
  return ErrorOf(calls, result);
}

DWORD QueryOpenedPath(HANDLE handle, std::wstring* path) {
  path->clear();
  const NtCalls& calls = Calls();
  if (!Ready(calls)) return ERROR_CALL_NOT_IMPLEMENTED;
  // FileNameInformation: the length in bytes, then the name; room for the longest path.
  std::vector<unsigned char> buffer(sizeof(ULONG) + (LONGEST_NAME + 1) * sizeof(wchar_t));
  IO_STATUS_BLOCK status = {};
  NTSTATUS result = calls.queryInformation(handle, &status, buffer.data(), (ULONG)buffer.size(),
                                           (FILE_INFORMATION_CLASS)FileNameInformation);
  if (result < 0) return ErrorOf(calls, result);
  ULONG bytes = *(const ULONG*)buffer.data();
  if (bytes > buffer.size() - sizeof(ULONG)) return ERROR_INVALID_DATA;
  path->assign((const wchar_t*)(buffer.data() + sizeof(ULONG)), bytes / sizeof(wchar_t));
  return ERROR_SUCCESS;
}
