// The Windows file layer: names go to UTF-16 and to the wide-character and
// native API, so that a name such as the page's comes out exactly, whatever
// the system's ANSI code page; every call runs with the system's error
// boxes off. The root is opened once by its path in the system's long form;
// every entry below it is opened by its name as listed, relative to the
// handle of its folder (win_nt.h), as itself (FILE_OPEN_REPARSE_POINT), and
// its handle is checked against the listing: its file id and its kind. A
// system that follows a link whatever it is asked (Wine resolves Unix
// symbolic links) is caught there, since what it opened is another entry.
// Deleting, marking, reading and writing then go through that handle.
// Names are WTF-8 both ways, so that any name the system lists comes back
// to it unchanged.
#include <windows.h>

#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "fileio/win_nt.h"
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

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

const FileResult LINK_REFUSED(FE_LINK, ERROR_CANT_ACCESS_FILE);
const FileResult ACCESS_REFUSED(FE_ACCESS_DENIED, ERROR_ACCESS_DENIED);
const FileResult NOT_A_FOLDER(FE_INVALID_NAME, ERROR_DIRECTORY);
const FileResult CHANGED(FE_CHANGED, ERROR_FILE_INVALID);

HANDLE AsHandle(FolderHandle folder) { return (HANDLE)folder; }

// A listed name as the system takes it: one part, nothing that would climb
// or reach past the folder.
bool OneName(const std::string& name, std::wstring* wide) {
  if (!WideFromName(name, wide) || wide->empty() || *wide == L"." || *wide == L"..") return false;
  return wide->find_first_of(std::wstring(L"\\/\0", 3)) == std::wstring::npos;
}

// What the system says of an open entry: its attributes, id and names.
struct HandleFacts {
  DWORD attributes;
  EntryId id;
  DWORD links;
};

bool FactsOf(HANDLE handle, HandleFacts* facts) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  facts->attributes = information.dwFileAttributes;
  facts->id.file = ((std::uint64_t)information.nFileIndexHigh << 32) | information.nFileIndexLow;
  facts->links = information.nNumberOfLinks;
  return true;
}

// Whether the open entry is the one listed: its id (where the listing gave
// one) and its kind. A link that the system followed all the same is
// another entry, with another id; where the listing itself gave the target's
// id for a link, the handle is that target, which callers never write or mark.
bool IsListed(const HandleFacts& facts, const DirEntry& entry) {
  if (entry.id.file != 0 && facts.id.file != entry.id.file) return false;
  if (entry.isLink) return true;
  if (IsLink(facts.attributes)) return false;
  return ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == entry.isDirectory;
}

// The path the system gives for an open handle, drive and all, links
// resolved; "" when it gives none (Wine gives none past MAX_PATH).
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

// The path the system recorded for an open handle below its volume's root,
// links resolved; "" when it gives none.
std::wstring OpenedPath(HANDLE handle) {
  std::wstring path;
  return QueryOpenedPath(handle, &path) == ERROR_SUCCESS ? path : std::wstring();
}

// A path as the system recorded it: Win32 may drop a trailing dot or
// space from a part, from the last part or from each, depending on the system.
std::wstring WithoutTrailingDots(const std::wstring& path) {
  std::wstring out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find(L'\\', start);
    std::wstring part = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    while (!part.empty() && part != L"?" && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
    out += part;
    if (end == std::wstring::npos) return out;
    out += L'\\';
    start = end + 1;
  }
}

// The paths two handles ended at, told the same way for both: drive and
// all where the system gives both, else below the volume's root (Wine gives
// no final path past MAX_PATH, and every link off the drive leaves the path
// below the root all the same). False when it gives neither.
bool PathsOf(HANDLE first, HANDLE second, std::wstring* firstPath, std::wstring* secondPath) {
  *firstPath = FinalPath(first);
  *secondPath = FinalPath(second);
  if (firstPath->empty() || secondPath->empty()) {
    *firstPath = OpenedPath(first);
    *secondPath = OpenedPath(second);
  }
  return !firstPath->empty() && !secondPath->empty();
}

// Whether the open entry's final path is its folder's and its listed name.
// Wine opens what a Unix symbolic link leads to whatever it is asked, and
// lists a link to a file as that file, id and all: only the path the handle
// ended at tells a link within the stick apart. A path the system cannot
// give fails the check.
bool EndsAtListedName(FolderHandle parent, HANDLE handle, const std::wstring& name) {
  std::wstring folder, found;
  if (!PathsOf(AsHandle(parent), handle, &folder, &found)) return false;
  if (folder.back() != L'\\') folder += L'\\';
  std::wstring expected = WithoutTrailingDots(folder + name);
  return WithoutTrailingDots(found) == expected;
}

// Opens the listed entry relative to its folder, as itself, and checks it;
// a sharing violation is waited out a short moment when waitForSharing.
// *handle is open only on success.
FileResult OpenListed(FolderHandle parent, const DirEntry& entry, ACCESS_MASK access, ULONG share,
                      ULONG options, bool waitForSharing, HANDLE* handle, HandleFacts* facts) {
  std::wstring name;
  if (!OneName(entry.name, &name)) return BAD_NAME;
  QuietErrors quiet;
  options |= FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT;
  for (int tries = 1;; ++tries) {
    DWORD error = OpenRelative(AsHandle(parent), name, access, share, FILE_OPEN, options, handle);
    if (error == ERROR_SUCCESS) break;
    if (!waitForSharing || error != ERROR_SHARING_VIOLATION || tries == SHARING_TRIES) {
      // Something else than the folder or file listed is under the name now.
      if (error == ERROR_DIRECTORY) return CHANGED;
      return Cause(error);
    }
    Sleep(SHARING_PAUSE_MS);
  }
  FileResult result;
  if (!FactsOf(*handle, facts)) result = Cause(GetLastError());
  // A link that the system followed all the same is never acted on: not
  // even to delete it, since deleting that handle deletes what it leads to.
  else if (entry.isLink) result = IsLink(facts->attributes) && IsListed(*facts, entry) ? FileResult() : LINK_REFUSED;
  else if (!IsListed(*facts, entry)) result = CHANGED;
  // The file listed, but reached at another path (another drive): the name
  // is a link to it. (The volume's serial is no witness under Wine, which
  // asks its mount manager for it and may get none while busy.)
  else if (!EndsAtListedName(parent, *handle, name)) result = LINK_REFUSED;
  if (result != FE_OK) CloseHandle(*handle);
  return result;
}

// Whether the listed entry is still under its name in the folder: a
// deletion that the system reported done must have taken it away.
bool StillListed(FolderHandle parent, const DirEntry& entry) {
  std::wstring name;
  HANDLE handle;
  HandleFacts facts;
  if (!OneName(entry.name, &name) ||
      OpenRelative(AsHandle(parent), name, FILE_READ_ATTRIBUTES, SHARE_ALL, FILE_OPEN,
                   FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT, &handle) != ERROR_SUCCESS)
    return false;
  bool still = FactsOf(handle, &facts) && IsListed(facts, entry);
  CloseHandle(handle);
  return still;
}

// A second look at the listed name before and after a change: opened again,
// it must be the same entry, ending at the same path. Under Wine an open can
// be fooled by a link swapped in and out while the system resolves it; a
// second open fooled alike is far less likely, and a change made through a
// fooled handle is then undone.
bool LooksTheSame(FolderHandle parent, const DirEntry& entry, HANDLE opened, const HandleFacts& facts);

// Sets an open entry's attribute bits, times and all else as they are.
bool SetHandleAttributes(HANDLE handle, DWORD attributes) {
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

bool LooksTheSame(FolderHandle parent, const DirEntry& entry, HANDLE opened, const HandleFacts& facts) {
  HANDLE again;
  HandleFacts seen;
  if (OpenListed(parent, entry, FILE_READ_ATTRIBUTES, SHARE_ALL, 0, false, &again, &seen) != FE_OK) return false;
  std::wstring path, before;
  bool same = seen.id.file == facts.id.file && PathsOf(again, opened, &path, &before) && path == before;
  CloseHandle(again);
  return same;
}

const DWORD FOLDER_ACCESS = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

FileResult OpenRoot(const std::string& path, FolderHandle* root) {
  *root = NO_FOLDER;
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  if (name.back() != L'\\' && name.size() == LONG_PREFIX_LENGTH + 2) name += L'\\';
  QuietErrors quiet;
  HANDLE handle = CreateFileW(name.c_str(), FOLDER_ACCESS | SYNCHRONIZE, SHARE_ALL, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail(name);
  *root = (FolderHandle)handle;
  return FE_OK;
}

void CloseFolder(FolderHandle folder) {
  if (folder != NO_FOLDER) CloseHandle(AsHandle(folder));
}

// An entry of a listing, with the file id it gives. The volume is left
// unknown: an open is told from another volume by the path it ended at.
void AddListed(const NtListedEntry& found, void* context) {
  if (found.name == L"." || found.name == L"..") return;
  bool link = IsLink(found.attributes);
  DirEntry entry{NameFromWide(found.name), (found.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !link,
                 found.attributes, link};
  entry.id.file = found.fileId;
  ((std::vector<DirEntry>*)context)->push_back(entry);
}

FileResult ListFolder(FolderHandle folder, std::vector<DirEntry>* entries) {
  entries->clear();
  QuietErrors quiet;
  DWORD error = ListRelative(AsHandle(folder), AddListed, entries);
  if (error != ERROR_SUCCESS) {
    entries->clear();
    return Cause(error);
  }
  return FE_OK;
}

FileResult OpenChildFolder(FolderHandle parent, const DirEntry& entry, FolderHandle* child) {
  *child = NO_FOLDER;
  if (entry.isLink) return LINK_REFUSED;
  if (!entry.isDirectory) return NOT_A_FOLDER;
  HANDLE handle;
  HandleFacts facts;
  FileResult result =
      OpenListed(parent, entry, FOLDER_ACCESS, SHARE_ALL, FILE_DIRECTORY_FILE, false, &handle, &facts);
  if (result == FE_OK) *child = (FolderHandle)handle;
  return result;
}

FileResult MakeFolder(FolderHandle parent, const std::string& name, FolderHandle* made) {
  if (made) *made = NO_FOLDER;
  std::wstring wide;
  if (!OneName(name, &wide)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE handle;
  DWORD error = OpenRelative(AsHandle(parent), wide, FOLDER_ACCESS, SHARE_ALL, FILE_CREATE,
                             FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT, &handle);
  if (error != ERROR_SUCCESS) return Cause(error);
  if (made) *made = (FolderHandle)handle;
  else CloseHandle(handle);
  return FE_OK;
}

FileResult CreateNewFile(FolderHandle parent, const std::string& name, FileHandle* file) {
  *file = NO_FILE;
  std::wstring wide;
  if (!OneName(name, &wide)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE handle;
  DWORD error = OpenRelative(AsHandle(parent), wide, GENERIC_WRITE, FILE_SHARE_READ, FILE_CREATE,
                             FILE_NON_DIRECTORY_FILE, &handle);
  if (error != ERROR_SUCCESS) return Cause(error);
  *file = (FileHandle)handle;
  return FE_OK;
}

FileResult RewriteFile(FolderHandle parent, const DirEntry& entry, FileHandle* file) {
  *file = NO_FILE;
  if (entry.isLink) return LINK_REFUSED;
  if (entry.isDirectory) return ACCESS_REFUSED;
  HANDLE handle;
  HandleFacts facts;
  FileResult result =
      OpenListed(parent, entry, GENERIC_WRITE, FILE_SHARE_READ, FILE_NON_DIRECTORY_FILE, false, &handle, &facts);
  if (result != FE_OK) return result;
  if (facts.links > 1) result = LINK_REFUSED;  // its other names may lie anywhere on the volume
  else if (!SetEndOfFile(handle)) result = Cause(GetLastError());
  if (result != FE_OK) {
    CloseHandle(handle);
    return result;
  }
  *file = (FileHandle)handle;
  return FE_OK;
}

FileResult WriteLine(FileHandle file, const std::string& text) {
  std::string bytes = AnsiFromUtf8(text) + LINE_END;
  const char* p = bytes.data();
  DWORD left = (DWORD)bytes.size();
  QuietErrors quiet;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile((HANDLE)file, p, left, &written, nullptr)) return Cause(GetLastError());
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
  if (!FlushFileBuffers((HANDLE)file)) result = Cause(GetLastError());
  if (!CloseHandle((HANDLE)file) && result == FE_OK) result = Cause(GetLastError());
  return result;
}

const DWORD DELETE_ACCESS = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

// Deletes the open, checked entry. A read-only file is deleted as it is
// where the system can; elsewhere (Windows 7) its protecting marks are
// cleared first, and put back when the deletion fails. A link's marks are
// never touched: the handle may be what it leads to.
FileResult DeleteOpened(FolderHandle parent, const DirEntry& entry, HANDLE handle, const HandleFacts& facts) {
  DWORD attributes = facts.attributes;
  if (!LooksTheSame(parent, entry, handle, facts)) {
    CloseHandle(handle);
    return CHANGED;
  }
  DWORD asItIs = SetDeleteDispositionIgnoringReadOnly(handle);
  if (asItIs != ERROR_INVALID_FUNCTION) {
    CloseHandle(handle);
    if (asItIs != ERROR_SUCCESS) return Cause(asItIs);
    // Wine reports a deletion on a read-only mount, or of a name swapped
    // meanwhile, as done and keeps the entry: what is there tells.
    return StillListed(parent, entry) ? ACCESS_REFUSED : FileResult();
  }
  bool cleared = false;
  if (!entry.isLink && (attributes & PROTECTING_ATTRIBUTES)) {
    if (!SetHandleAttributes(handle, attributes & ~PROTECTING_ATTRIBUTES)) {
      FileResult result = Cause(GetLastError());
      CloseHandle(handle);
      return result;
    }
    cleared = true;
    if (!LooksTheSame(parent, entry, handle, facts)) {
      SetHandleAttributes(handle, attributes);
      CloseHandle(handle);
      return CHANGED;
    }
  }
  DWORD error = SetDeleteDisposition(handle);
  if (error != ERROR_SUCCESS) {
    if (cleared) SetHandleAttributes(handle, attributes);
    CloseHandle(handle);
    return Cause(error);
  }
  CloseHandle(handle);
  // Wine reports a deletion on a read-only mount, or of a name swapped
  // meanwhile, as done and keeps the entry: what is there tells.
  if (StillListed(parent, entry)) {
    if (cleared) {
      HANDLE again;
      HandleFacts facts;
      if (OpenListed(parent, entry, FILE_WRITE_ATTRIBUTES, SHARE_ALL, 0, false, &again, &facts) == FE_OK) {
        SetHandleAttributes(again, attributes);
        CloseHandle(again);
      }
    }
    return ACCESS_REFUSED;
  }
  return FE_OK;
}

FileResult DeleteListedFile(FolderHandle parent, const DirEntry& entry) {
  if (entry.isDirectory) return ACCESS_REFUSED;
  HANDLE handle;
  HandleFacts facts;
  FileResult result = OpenListed(parent, entry, DELETE_ACCESS, SHARE_ALL, 0, true, &handle, &facts);
  if (result != FE_OK) return result;
  // A link followed to a folder is no file to delete.
  if (!entry.isLink && (facts.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(handle);
    return ACCESS_REFUSED;
  }
  return DeleteOpened(parent, entry, handle, facts);
}

FileResult RemoveListedFolder(FolderHandle parent, const DirEntry& entry) {
  if (entry.isLink) return LINK_REFUSED;
  if (!entry.isDirectory) return NOT_A_FOLDER;
  HANDLE handle;
  HandleFacts facts;
  FileResult result =
      OpenListed(parent, entry, DELETE_ACCESS, SHARE_ALL, FILE_DIRECTORY_FILE, true, &handle, &facts);
  if (result != FE_OK) return result;
  return DeleteOpened(parent, entry, handle, facts);
}

FileResult SetAttributes(FolderHandle parent, const DirEntry& entry, std::uint32_t attributes) {
  if (entry.isLink) return LINK_REFUSED;
  HANDLE handle;
  HandleFacts facts;
  FileResult result = OpenListed(parent, entry, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, SHARE_ALL, 0,
                                 false, &handle, &facts);
  if (result != FE_OK) return result;
  if (!LooksTheSame(parent, entry, handle, facts)) result = CHANGED;
  else if (!SetHandleAttributes(handle, attributes)) result = Cause(GetLastError());
  else if (!LooksTheSame(parent, entry, handle, facts)) {
    SetHandleAttributes(handle, facts.attributes);
    result = CHANGED;
  }
  CloseHandle(handle);
  return result;
}

FileResult ReadListedFile(FolderHandle parent, const DirEntry& entry, std::size_t limit, std::string* bytes,
                          bool* more) {
  bytes->clear();
  *more = false;
  if (entry.isLink) return LINK_REFUSED;
  if (entry.isDirectory) return ACCESS_REFUSED;
  HANDLE handle;
  HandleFacts facts;
  FileResult result = OpenListed(parent, entry, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 FILE_NON_DIRECTORY_FILE, false, &handle, &facts);
  if (result != FE_OK) return result;
  if (GetFileType(handle) != FILE_TYPE_DISK) result = ACCESS_REFUSED;
  char chunk[4096];
  while (result == FE_OK) {
    // One byte past the limit tells whether more follows.
    std::size_t want = limit + 1 - bytes->size();
    DWORD got = 0;
    if (!ReadFile(handle, chunk, (DWORD)(want < sizeof chunk ? want : sizeof chunk), &got, nullptr)) {
      result = Cause(GetLastError());
      break;
    }
    if (got == 0) break;
    bytes->append(chunk, got);
    if (bytes->size() > limit) {
      bytes->resize(limit);
      *more = true;
      break;
    }
  }
  CloseHandle(handle);
  if (result != FE_OK) bytes->clear();
  return result;
}

}  // namespace

const FileLayer PlatformFileLayer = {OpenRoot,       CloseFolder,   ListFolder,       OpenChildFolder,
                                     MakeFolder,     CreateNewFile, RewriteFile,      WriteLine,
                                     CloseFile,      DeleteListedFile, RemoveListedFolder, SetAttributes,
                                     ReadListedFile, nullptr};  // every volume Windows mounts keeps attributes
