// Targets on Windows: a drive letter as e, e:, E:\ or E:/, or a directory
// path, made absolute before use (the file layer's listing calls take
// literal \\?\ paths, which know no current directory).
#include <windows.h>

#include "immunity/immunity_names.h"
#include "cli/target.h"
#include "fileio/file_layer.h"
#include "text/win_text.h"
#include "text/ascii.h"

namespace {

// The deepest path that immunizing makes below a root.
const char DEEPEST_PATH[] = "\\" IMMUNE_AUTORUN_NAME "\\" IMMUNE_INNER_NAME "\\" IMMUNE_PAGE_NAME;

bool IsDriveForm(const std::string& typed) {
  if (typed.empty() || typed.size() > 3 || !IsAsciiLetter(typed[0])) return false;
  if (typed.size() >= 2 && typed[1] != ':') return false;
  return typed.size() < 3 || typed[2] == '\\' || typed[2] == '/';
}

Target DriveTarget(char letter) {
  std::string upper(1, (char)(letter & ~0x20));
  return Target{upper + ":", upper, std::string(1, (char)(letter | 0x20)) + ":", TX_COUNT};
}

}  // namespace

CliText DiagnoseTarget(const Target& target) {
  bool drive = target.root.size() == 2 && target.root[1] == ':';
  if (drive || target.root.empty()) return TX_COUNT;
  std::wstring full = WideFromUtf8(target.root);
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DWORD attributes = GetFileAttributesW(full.c_str());
  DWORD code = GetLastError();
  SetErrorMode(oldMode);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (code == ERROR_FILENAME_EXCED_RANGE) return TX_PATH_TOO_LONG;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
        code == ERROR_INVALID_NAME || code == ERROR_BAD_NETPATH)
      return TX_NO_SUCH_DIRECTORY;
    return TX_COUNT;  // a drive not ready and the like: the core tells
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TX_COUNT : TX_NOT_A_DIRECTORY;
}

Target ResolveTarget(const std::string& typed) {
  if (IsDriveForm(typed)) return DriveTarget(typed[0]);
  std::wstring wide = WideFromUtf8(typed);
  DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(needed ? needed : 1, L'\0');
  DWORD length = needed ? GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr) : 0;
  if (wide.empty() || length == 0 || length >= needed)
    return Target{typed, typed, "", TX_NO_SUCH_DIRECTORY};
  full.resize(length);
  // "C:\." and the like name a drive's root, shown as typed.
  if (full.size() == 3 && full[1] == L':' && full[2] == L'\\' && IsAsciiLetter((char)full[0])) {
    Target drive = DriveTarget((char)full[0]);
    drive.shown = drive.label = typed;
    return drive;
  }
  std::wstring root = full;
  while (root.size() > 1 && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
  // Counted in UTF-16 units, as the system counts MAX_PATH.
  const size_t longestRoot = MAX_PATH - 1 - WideFromUtf8(DEEPEST_PATH).size();
  CliText problem = full.size() > longestRoot ? TX_PATH_TOO_LONG : TX_COUNT;
  return Target{typed, typed, Utf8FromWide(root), problem};
}

Target DirectoryTarget(const std::string& path) { return ResolveTarget(path); }

bool IsPathTooLong(const FileResult& failure) {
  return failure.systemCode == ERROR_FILENAME_EXCED_RANGE;
}
