// The Windows file layer: names go to UTF-16 and to the wide-character API,
// so that a name such as the page's comes out exactly, whatever the system's
// ANSI code page. Paths are passed on as given (forward slashes, a closing
// slash included: that is what lets a directory take a reserved device name).
#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "text/win_text.h"

namespace {

const char LINE_END[] = "\r\n";
const DWORD PROTECTING_ATTRIBUTES =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

DWORD LastCode = 0;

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
};

std::wstring Widen(const std::string& utf8, UINT codePage, DWORD flags, bool* ok) {
  *ok = true;
  if (utf8.empty()) return std::wstring();
  int n = MultiByteToWideChar(codePage, flags, utf8.data(), (int)utf8.size(), nullptr, 0);
  if (n <= 0) {
    *ok = false;
    return std::wstring();
  }
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(codePage, flags, utf8.data(), (int)utf8.size(), &wide[0], n);
  return wide;
}

// A path's drive root ("L:\") when the path starts with a drive letter.
std::wstring DriveRoot(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
  return std::wstring();
}

// Maps the thread's last error to a cause. A drive letter with nothing
// behind it may surface as a missing path or file: the drive's root tells.
FileError Fail(const std::wstring& path) {
  LastCode = GetLastError();
  FileError cause = FE_IO;
  for (const CodeCause& entry : CODE_CAUSES) {
    if (entry.code == LastCode) cause = entry.cause;
  }
  if (cause == FE_NOT_FOUND || cause == FE_PATH_NOT_FOUND) {
    std::wstring root = DriveRoot(path);
    if (!root.empty() && GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES)
      cause = FE_NOT_READY;
  }
  return cause;
}

FileError BadName() {
  LastCode = ERROR_NO_UNICODE_TRANSLATION;
  return FE_INVALID_NAME;
}

FileError MakeDirectory(const std::string& path) {
  bool ok;
  std::wstring name = Widen(path, CP_UTF8, MB_ERR_INVALID_CHARS, &ok);
  if (!ok || name.empty()) return BadName();
  if (!CreateDirectoryW(name.c_str(), nullptr)) return Fail(name);
  return FE_OK;
}

FileError OpenTextOutput(const std::string& path, FileHandle* file) {
  *file = NO_FILE;
  bool ok;
  std::wstring name = Widen(path, CP_UTF8, MB_ERR_INVALID_CHARS, &ok);
  if (!ok || name.empty()) return BadName();
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(name);
  *file = (FileHandle)h;
  return FE_OK;
}

FileError WriteLine(FileHandle file, const std::string& text) {
  bool ok;
  std::wstring wide = Widen(text, CP_UTF8, 0, &ok);
  std::string bytes;
  if (!wide.empty()) {
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0,
                                nullptr, nullptr);
    bytes.assign(n > 0 ? n : 0, '\0');
    if (n > 0)
      WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), &bytes[0], n, nullptr,
                          nullptr);
  }
  bytes += LINE_END;
  const char* p = bytes.data();
  DWORD left = (DWORD)bytes.size();
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile((HANDLE)file, p, left, &written, nullptr)) return Fail(std::wstring());
    if (written == 0) {
      // A write that takes nothing and reports no error: the medium is full.
      LastCode = ERROR_DISK_FULL;
      return FE_DISK_FULL;
    }
    p += written;
    left -= written;
  }
  return FE_OK;
}

FileError CloseFile(FileHandle file) {
  FileError cause = FE_OK;
  if (!FlushFileBuffers((HANDLE)file)) cause = Fail(std::wstring());
  if (!CloseHandle((HANDLE)file) && cause == FE_OK) cause = Fail(std::wstring());
  return cause;
}

FileError WhyFileStayed(const std::wstring& name) {
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    LastCode = ERROR_ACCESS_DENIED;
    return FE_ACCESS_DENIED;
  }
  return Fail(name);
}

FileError DeleteOneFile(const std::string& path) {
  bool ok;
  std::wstring name = Widen(path, CP_UTF8, MB_ERR_INVALID_CHARS, &ok);
  if (!ok || name.empty()) return BadName();
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(name);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    LastCode = ERROR_ACCESS_DENIED;
    return FE_ACCESS_DENIED;
  }
  bool cleared = false;
  if (attributes & PROTECTING_ATTRIBUTES) {
    DWORD plain = attributes & ~PROTECTING_ATTRIBUTES;
    if (!SetFileAttributesW(name.c_str(), plain ? plain : FILE_ATTRIBUTE_NORMAL))
      return Fail(name);
    cleared = true;
  }
  if (!DeleteFileW(name.c_str())) {
    FileError cause = Fail(name);
    if (cleared) SetFileAttributesW(name.c_str(), attributes);
    return cause;
  }
  // Wine reports a deletion on a read-only mount as done and keeps the
  // file; opening it for writing tells why it stayed (access denied there).
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
    FileError cause = WhyFileStayed(name);
    if (cleared) SetFileAttributesW(name.c_str(), attributes);
    return cause;
  }
  return FE_OK;
}

// The literal form of a path for the calls added beside the immunize ones:
// an absolute path gets the \\?\ prefix, so that a directory named Con is
// that directory and not the console device; slashes become backslashes
// (the prefix turns off that translation) and closing ones are dropped.
// "L:" alone is the drive's root. Relative paths stay as they are.
std::wstring LiteralPath(const std::string& path, bool* ok) {
  std::wstring name = Widen(path, CP_UTF8, MB_ERR_INVALID_CHARS, ok);
  if (!*ok || name.empty() || name.find(L'\0') != std::wstring::npos) {
    *ok = false;
    return std::wstring();
  }
  for (wchar_t& c : name) {
    if (c == L'/') c = L'\\';
  }
  bool drive = name.size() >= 2 && name[1] == L':' && iswalpha(name[0]);
  if (drive && name.size() == 2) name += L'\\';
  size_t keep = drive ? 3 : 1;
  while (name.size() > keep && name.back() == L'\\') name.pop_back();
  if (drive && name[2] == L'\\') return L"\\\\?\\" + name;
  if (name.compare(0, 2, L"\\\\") == 0 && name.compare(0, 4, L"\\\\?\\") != 0 &&
      name.compare(0, 4, L"\\\\.\\") != 0)
    return L"\\\\?\\UNC\\" + name.substr(2);
  return name;
}

// Fail() for a path in its literal form: the drive is read without the prefix.
FileError FailLiteral(const std::wstring& name) {
  const wchar_t prefix[] = L"\\\\?\\";
  return Fail(name.compare(0, 4, prefix) == 0 ? name.substr(4) : name);
}

// A root with no medium must fail quietly, not ask for a disk.
class QuietErrors {
 public:
  QuietErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
  ~QuietErrors() { SetErrorMode(previous_); }

 private:
  UINT previous_;
};

FileError RemoveOneDirectory(const std::string& path) {
  bool ok;
  std::wstring name = LiteralPath(path, &ok);
  if (!ok) return BadName();
  QuietErrors quiet;
  if (!RemoveDirectoryW(name.c_str())) {
    if (GetLastError() == ERROR_DIR_NOT_EMPTY) {
      LastCode = ERROR_DIR_NOT_EMPTY;
      return FE_EXISTS;
    }
    return FailLiteral(name);
  }
  return FE_OK;
}

FileError ListDirectory(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  bool ok;
  std::wstring name = LiteralPath(path, &ok);
  if (!ok) return BadName();
  std::wstring pattern = name + (name.back() == L'\\' ? L"*" : L"\\*");
  QuietErrors quiet;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return FE_OK;  // an empty root
    return FailLiteral(name);
  }
  do {
    if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
    entries->push_back(DirEntry{Utf8FromWide(found.cFileName),
                                (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                found.dwFileAttributes});
  } while (FindNextFileW(find, &found));
  DWORD last = GetLastError();
  FindClose(find);
  if (last != ERROR_NO_MORE_FILES) {
    SetLastError(last);
    entries->clear();
    return FailLiteral(name);
  }
  return FE_OK;
}

FileError SetAttributes(const std::string& path, std::uint32_t attributes) {
  bool ok;
  std::wstring name = LiteralPath(path, &ok);
  if (!ok) return BadName();
  QuietErrors quiet;
  if (!SetFileAttributesW(name.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL))
    return FailLiteral(name);
  return FE_OK;
}

FileError ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  bool ok;
  std::wstring name = LiteralPath(path, &ok);
  if (!ok) return BadName();
  QuietErrors quiet;
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return FailLiteral(name);
  FileError cause = FE_OK;
  char chunk[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
      cause = Fail(std::wstring());
      break;
    }
    if (got == 0) break;
    if (bytes->size() + got > limit) {
      LastCode = ERROR_FILE_TOO_LARGE;
      cause = FE_IO;
      break;
    }
    bytes->append(chunk, got);
  }
  CloseHandle(h);
  if (cause != FE_OK) bytes->clear();
  return cause;
}

}  // namespace

const FileLayer PlatformFileLayer = {MakeDirectory,      OpenTextOutput, WriteLine,
                                     CloseFile,          DeleteOneFile,  RemoveOneDirectory,
                                     ListDirectory,      SetAttributes,  ReadWholeFile};

unsigned long LastSystemError() { return LastCode; }
