// Every letter is asked, as the window's drive list does: Wine's
// GetLogicalDrives misses drives mapped after it started.
#include <windows.h>

#include "cli/drives.h"

namespace {

const int LETTER_COUNT = 26;

bool HasMedium(const wchar_t* root) {
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  bool present = GetFileAttributesW(root) != INVALID_FILE_ATTRIBUTES;
  SetErrorMode(oldMode);
  return present;
}

}  // namespace

std::vector<Target> DiscoverDrives(DriveChoice choice) {
  std::vector<Target> targets;
  for (int i = 0; i < LETTER_COUNT; ++i) {
    wchar_t root[] = {(wchar_t)(L'A' + i), L':', L'\\', L'\0'};
    UINT type = GetDriveTypeW(root);
    if (type == DRIVE_NO_ROOT_DIR) continue;
    if (choice == REMOVABLE_DRIVES && (type != DRIVE_REMOVABLE || !HasMedium(root))) continue;
    targets.push_back(ResolveTarget(std::string(1, (char)('A' + i))));
  }
  return targets;
}
