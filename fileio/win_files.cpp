// The Windows file layer: names go to UTF-16 and to the wide-character API,
// so that a name such as the page's comes out exactly, whatever the system's
// ANSI code page. Every path enters through SystemPath, which gives the
// system's long form, and every call runs with the system's error boxes off.
// Names are WTF-8 both ways, so that any name the system lists comes back to
// it unchanged. Every entry that is changed, written or read is opened as
// itself (FILE_FLAG_OPEN_REPARSE_POINT) and checked to be what was named, so
// a link is never followed.
#include <windows.h>

#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "text/ascii.h"
#include "text/win_text.h"
#include "text/wtf8.h"

namespace {

const char LINE_END[] = "\r\n";
const DWORD PROTECTING_ATTRIBUTES =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
const wchar_t LONG_PREFIX[] = L"\\\\?\\";
const wchar_t LONG_UNC_PREFIX[] = L"\\\\?\\UNC\\";
const size_t LONG_PREFIX_LENGTH = 4;
// Opening an entry itself: a directory too, a link as the link.
const DWORD OPEN_ITSELF = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
const DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Explorer, a virus scanner or Wine's menu builder may hold a new file open
// for a moment; a deletion waits that long before it counts as failed.
const int SHARING_TRIES = 10;
const DWORD SHARING_PAUSE_MS = 50;

struct CodeCause {
  DWORD code;
  FileError cause;
};

const CodeCause CODE_CAUSES[] = {
    {ERROR_FILE_NOT_FOUND, FE_NOT_FOUND},
    {ERROR_PATH_NOT_FOUND, FE_PATH_NOT_FOUND},
    {ERROR_ACCESS_DENIED, FE_ACCESS_DENIED},
    {ERROR_INVALID_DRIVE, FE_NOT_READY},
    {ERROR_WRITE_PROTECT, FE_WRITE_PROTECTED},
    {ERROR_BAD_UNIT, FE_NOT_READY},
    {ERROR_NOT_READY, FE_NOT_READY},
    {ERROR_SHARING_VIOLATION, FE_SHARING},
    {ERROR_LOCK_VIOLATION, FE_SHARING},
    {ERROR_HANDLE_DISK_FULL, FE_DISK_FULL},
    {ERROR_DEV_NOT_EXIST, FE_NOT_READY},
    {ERROR_FILE_EXISTS, FE_EXISTS},
    {ERROR_DISK_FULL, FE_DISK_FULL},
    {ERROR_INVALID_NAME, FE_INVALID_NAME},
    {ERROR_BAD_PATHNAME, FE_INVALID_NAME},
    {ERROR_ALREADY_EXISTS, FE_EXISTS},
    {ERROR_FILENAME_EXCED_RANGE, FE_INVALID_NAME},
    {ERROR_DIRECTORY, FE_INVALID_NAME},
    {ERROR_NO_UNICODE_TRANSLATION, FE_INVALID_NAME},
    {ERROR_DIR_NOT_EMPTY, FE_EXISTS},
    {ERROR_CANT_ACCESS_FILE, FE_LINK},
};

const FileResult BAD_NAME(FE_INVALID_NAME, ERROR_NO_UNICODE_TRANSLATION);

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A name as the file layer gives it: WTF-8, lone surrogates kept.
std::string NameFromWide(const std::wstring& wide) {
  return Wtf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

bool WideFromName(const std::string& name, std::wstring* wide) {
  std::u16string units;
  if (!Utf16FromWtf8(name, &units)) return false;
  wide->assign(units.begin(), units.end());
  return true;
}

// The full path of a directory part that ends with a separator: the system
// resolves the current directory, "." and "..", and a reserved device name
// cannot take it over, since nothing follows its last separator.
bool FullDirectory(const std::wstring& directory, std::wstring* full) {
  DWORD needed = GetFullPathNameW(directory.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  full->assign(needed, L'\0');
  DWORD length = GetFullPathNameW(directory.c_str(), needed, &(*full)[0], nullptr);
  if (length == 0 || length >= needed) return false;
  full->resize(length);
  return true;
}

// The one path rule of the layer: the system's long form of a path ("\\?\"
// and the full path, "\\?\UNC\" for a share), backslashes only, closing ones
// dropped; "L:" alone is the drive's root. The prefix is what lets a
// directory take a reserved device name (Con) and a root be of any length.
bool SystemPath(const std::string& path, std::wstring* name) {
  std::wstring wide;
  if (!WideFromName(path, &wide) || wide.empty() || wide.find(L'\0') != std::wstring::npos)
    return false;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide.compare(0, LONG_PREFIX_LENGTH, LONG_PREFIX) == 0 ||
      wide.compare(0, LONG_PREFIX_LENGTH, L"\\\\.\\") == 0) {
    *name = wide;
    return true;
  }
  bool driveOnly = wide.size() == 2 && wide[1] == L':' && wide[0] < 0x80 &&
                   IsAsciiLetter((char)wide[0]);
  if (driveOnly) wide += L'\\';
  size_t keep = wide.size() >= 3 && wide[1] == L':' ? 3 : 1;
  while (wide.size() > keep && IsSeparator(wide.back())) wide.pop_back();
  size_t lastSeparator = wide.find_last_of(L'\\');
  std::wstring directory = lastSeparator == std::wstring::npos ? L".\\" : wide.substr(0, lastSeparator + 1);
  std::wstring leaf = lastSeparator == std::wstring::npos ? wide : wide.substr(lastSeparator + 1);
  std::wstring full;
  if (!FullDirectory(directory, &full)) return false;
  if (full.empty() || full.back() != L'\\') full += L'\\';
  full += leaf;
  if (full.size() > 3 && full.back() == L'\\') full.pop_back();
  *name = full.compare(0, 2, L"\\\\") == 0 ? LONG_UNC_PREFIX + full.substr(2) : LONG_PREFIX + full;
  return true;
}

// The drive's root ("\\?\L:\") of a path in the long form, "" for a share.
std::wstring DriveRoot(const std::wstring& name) {
  if (name.size() >= LONG_PREFIX_LENGTH + 2 && name[LONG_PREFIX_LENGTH + 1] == L':')
    return name.substr(0, LONG_PREFIX_LENGTH + 2) + L"\\";
  return std::wstring();
}

FileResult Cause(DWORD code) {
  FileError cause = FE_IO;
  for (const CodeCause& entry : CODE_CAUSES) {
    if (entry.code == code) cause = entry.cause;
  }
  return FileResult(cause, code);
}

// Maps the thread's last error to a cause. A drive letter with nothing
// behind it may surface as a missing path or file: the drive's root tells.
FileResult Fail(const std::wstring& name) {
  FileResult result = Cause(GetLastError());
  if (result.cause == FE_NOT_FOUND || result.cause == FE_PATH_NOT_FOUND) {
    std::wstring root = DriveRoot(name);
    if (!root.empty() && GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES)
      result.cause = FE_NOT_READY;
  }
  return result;
}

// A drive with no medium must fail quietly, not ask for a disk.
class QuietErrors {
 public:
  QuietErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
  ~QuietErrors() { SetErrorMode(previous_); }

 private:
  UINT previous_;
};

// The path the system gives for an open handle, links resolved; "" when it
// gives none.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, &path[0], (DWORD)path.size(), 0);
  if (length >= path.size()) {
    path.assign(length + 1, L'\0');
    length = GetFinalPathNameByHandleW(handle, &path[0], (DWORD)path.size(), 0);
  }
  if (length == 0 || length >= path.size()) return std::wstring();
  path.resize(length);
  return path;
}

// Whether a handle is the entry that name (in the long form) names, not
// what a link under that name leads to: its final path must be its folder's
// and its own name. A system that follows links whatever it is asked (Wine
// resolves every Unix symbolic link) is caught here; one that cannot tell
// the final path is taken at its word.
bool IsNamedEntry(HANDLE handle, const std::wstring& name) {
  size_t separator = name.find_last_of(L'\\');
  if (separator == std::wstring::npos || separator + 1 >= name.size()) return true;  // a root
  // A drive's root keeps its separator ("\\?\E:\"); without it, it is the volume.
  std::wstring folderName = name.substr(0, name[separator - 1] == L':' ? separator + 1 : separator);
  HANDLE folder = CreateFileW(folderName.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return true;
  std::wstring expected = FinalPath(folder);
  CloseHandle(folder);
  std::wstring found = FinalPath(handle);
  if (expected.empty() || found.empty()) return true;
  if (expected.back() != L'\\') expected += L'\\';
  expected += name.substr(separator + 1);
  return CompareStringOrdinal(expected.c_str(), (int)expected.size(), found.c_str(), (int)found.size(),
                              TRUE) == CSTR_EQUAL;
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

const FileResult LINK_REFUSED(FE_LINK, ERROR_CANT_ACCESS_FILE);
const FileResult ACCESS_REFUSED(FE_ACCESS_DENIED, ERROR_ACCESS_DENIED);

// What each caller of OpenEntry refuses to act on, by the entry's own attributes.
// Reading, writing: a link, and a directory.
FileResult RefusedAsPlainFile(DWORD attributes) {
  if (IsLink(attributes)) return LINK_REFUSED;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ACCESS_REFUSED;
  return FE_OK;
}

// Setting attributes: a link.
FileResult RefusedAsLink(DWORD attributes) { return IsLink(attributes) ? LINK_REFUSED : FileResult(FE_OK); }

// Deleting a file: a directory itself (a link to one is no directory).
FileResult RefusedAsFile(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(attributes)) return ACCESS_REFUSED;
  return FE_OK;
}

// Removing a directory: a link, and anything but a directory.
FileResult RefusedAsDirectory(DWORD attributes) {
  if (IsLink(attributes)) return LINK_REFUSED;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FileResult(FE_INVALID_NAME, ERROR_DIRECTORY);
  return FE_OK;
}

// Opens the entry itself, never what a link leads to: *attributes are the
// entry's own (FILE_ATTRIBUTE_REPARSE_POINT for a link opened as the link).
// A handle that is not the entry named fails with FE_LINK, an entry that
// refused(its attributes) objects to with that; neither stays open. With
// waitForSharing, another handle that holds the entry is waited out a
// short moment.
FileResult OpenEntry(const std::wstring& name, DWORD access, DWORD share, bool waitForSharing,
                     FileResult (*refused)(DWORD attributes), HANDLE* handle, DWORD* attributes) {
  for (int tries = 1;; ++tries) {
    *handle = CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, OPEN_ITSELF, nullptr);
    if (*handle != INVALID_HANDLE_VALUE) break;
    if (!waitForSharing || GetLastError() != ERROR_SHARING_VIOLATION || tries == SHARING_TRIES)
      return Fail(name);
    Sleep(SHARING_PAUSE_MS);
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(*handle, &information)) {
    FileResult result = Fail(name);
    CloseHandle(*handle);
    return result;
  }
  *attributes = information.dwFileAttributes;
  FileResult result = IsLink(*attributes) || IsNamedEntry(*handle, name) ? refused(*attributes) : LINK_REFUSED;
  if (result != FE_OK) CloseHandle(*handle);
  return result;
}

// Sets an open entry's attribute bits, times and all else as they are.
bool SetHandleAttributes(HANDLE handle, DWORD attributes) {
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

// Marks an open entry for deletion when its last handle closes.
bool DeleteOnClose(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

FileResult MakeDirectory(const std::string& path) {
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  if (!CreateDirectoryW(name.c_str(), nullptr)) return Fail(name);
  return FE_OK;
}

// A new file, or the plain file there opened itself and emptied: a link under
// the name, or a file that one leads to, is never written.
FileResult OpenTextOutput(const std::string& path, FileHandle* file) {
  *file = NO_FILE;
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (GetLastError() != ERROR_FILE_EXISTS) return Fail(name);
    DWORD attributes;
    FileResult opened = OpenEntry(name, GENERIC_WRITE, FILE_SHARE_READ, false, RefusedAsPlainFile, &h, &attributes);
    if (opened != FE_OK) return opened;
    if (!SetEndOfFile(h)) {
      FileResult result = Fail(name);
      CloseHandle(h);
      return result;
    }
  }
  *file = (FileHandle)h;
  return FE_OK;
}

FileResult WriteLine(FileHandle file, const std::string& text) {
  std::string bytes = AnsiFromUtf8(text) + LINE_END;
  const char* p = bytes.data();
  DWORD left = (DWORD)bytes.size();
  QuietErrors quiet;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile((HANDLE)file, p, left, &written, nullptr)) return Fail(std::wstring());
    // A write that takes nothing and reports no error: the medium is full.
    if (written == 0) return FileResult(FE_DISK_FULL, ERROR_DISK_FULL);
    p += written;
    left -= written;
  }
  return FE_OK;
}

FileResult CloseFile(FileHandle file) {
  QuietErrors quiet;
  FileResult result;
  if (!FlushFileBuffers((HANDLE)file)) result = Fail(std::wstring());
  if (!CloseHandle((HANDLE)file) && result == FE_OK) result = Fail(std::wstring());
  return result;
}

FileResult WhyFileStayed(const std::wstring& name) {
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, OPEN_ITSELF, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return ACCESS_REFUSED;
  }
  return Fail(name);
}

// Deletes the open entry: its protecting marks cleared first (a read-only
// file cannot be deleted), and put back when the deletion fails.
FileResult DeleteOpenEntry(HANDLE h, const std::wstring& name, DWORD attributes) {
  bool cleared = false;
  if (attributes & PROTECTING_ATTRIBUTES) {
    if (!SetHandleAttributes(h, attributes & ~PROTECTING_ATTRIBUTES)) {
      FileResult result = Fail(name);
      CloseHandle(h);
      return result;
    }
    cleared = true;
  }
  if (!DeleteOnClose(h)) {
    FileResult result = Fail(name);
    if (cleared) SetHandleAttributes(h, attributes);
    CloseHandle(h);
    return result;
  }
  CloseHandle(h);
  // Wine reports a deletion on a read-only mount as done and keeps the
  // file; opening it for writing tells why it stayed (access denied there).
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
    FileResult result = WhyFileStayed(name);
    if (cleared) SetFileAttributesW(name.c_str(), attributes);
    return result;
  }
  return FE_OK;
}

const DWORD DELETE_ACCESS = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

// Deletes the entry at path, opened as itself, unless refused(its attributes) objects.
FileResult DeleteEntry(const std::string& path, FileResult (*refused)(DWORD attributes)) {
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE h;
  DWORD attributes;
  FileResult result = OpenEntry(name, DELETE_ACCESS, SHARE_ALL, true, refused, &h, &attributes);
  if (result != FE_OK) return result;
  return DeleteOpenEntry(h, name, attributes);
}

FileResult DeleteOneFile(const std::string& path) { return DeleteEntry(path, RefusedAsFile); }

FileResult RemoveOneDirectory(const std::string& path) { return DeleteEntry(path, RefusedAsDirectory); }

FileResult ListDirectory(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  std::wstring pattern = name + (name.back() == L'\\' ? L"*" : L"\\*");
  QuietErrors quiet;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return FE_OK;  // an empty root
    return Fail(name);
  }
  do {
    if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
    bool link = IsLink(found.dwFileAttributes);
    entries->push_back(DirEntry{NameFromWide(found.cFileName),
                                (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link,
                                found.dwFileAttributes, link});
  } while (FindNextFileW(find, &found));
  DWORD last = GetLastError();
  FindClose(find);
  if (last != ERROR_NO_MORE_FILES) {
    SetLastError(last);
    entries->clear();
    return Fail(name);
  }
  return FE_OK;
}

FileResult SetAttributes(const std::string& path, std::uint32_t attributes) {
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE h;
  DWORD found;
  FileResult opened =
      OpenEntry(name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, SHARE_ALL, false, RefusedAsLink, &h, &found);
  if (opened != FE_OK) return opened;
  FileResult result;
  if (!SetHandleAttributes(h, attributes)) result = Fail(name);
  CloseHandle(h);
  return result;
}

FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE h;
  DWORD attributes;
  FileResult result = OpenEntry(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false,
                                RefusedAsPlainFile, &h, &attributes);
  if (result != FE_OK) return result;
  char chunk[4096];
  while (result == FE_OK) {
    DWORD got = 0;
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
      result = Fail(std::wstring());
      break;
    }
    if (got == 0) break;
    if (bytes->size() + got > limit) {
      result = FileResult(FE_IO, ERROR_FILE_TOO_LARGE);
      break;
    }
    bytes->append(chunk, got);
  }
  CloseHandle(h);
  if (result != FE_OK) bytes->clear();
  return result;
}

}  // namespace

const FileLayer PlatformFileLayer = {MakeDirectory,      OpenTextOutput, WriteLine,
                                     CloseFile,          DeleteOneFile,  RemoveOneDirectory,
                                     ListDirectory,      SetAttributes,  ReadWholeFile};
