// Makes shortcuts and whole fixture sticks the way the shortcut worm makes
// them, for tests and for making fixtures by hand:
//   worm_stick link FILE.lnk TARGET [ARGUMENTS [WORKING_DIR]]
//   worm_stick make ROOT        (ROOT such as k:; a decoy beside each hidden entry)
//   worm_stick make-folder ROOT (everything in one folder of a blank name)
//   worm_stick make-android ROOT (scripts and files in two hidden folders, a decoy
//                               with its target in its ID list alone)
//   worm_stick hide PATH        marks PATH hidden and system, as the worm hides an entry
//   worm_stick stall ROOT COUNT FOLDERS
//                               COUNT shortcuts that start cmd.exe on files in FOLDERS
//                               folders each, none of which exists
// Prints one line per failed step and exits 1 when any failed.
#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include "tests/repair/worm_stick_maker.h"

int wmain(int argc, wchar_t** argv) {
  CoInitialize(nullptr);
  std::wstring command = argc > 1 ? argv[1] : L"";
  bool ok;
  if (command == L"link" && argc >= 4) {
    ok = WriteShortcut(argv[2], argv[3], argc > 4 ? argv[4] : L"", argc > 5 ? argv[5] : L"");
  } else if ((command == L"make" || command == L"make-folder" || command == L"make-android") && argc == 3) {
    ok = MakeStick(argv[2], command == L"make" ? WORM_STICK : command == L"make-folder" ? FOLDER_STICK
                                                                                      : ANDROID_STICK) == 0;
  } else if (command == L"stall" && argc == 5) {
    ok = MakeStallingShortcuts(argv[2], _wtoi(argv[3]), _wtoi(argv[4])) == 0;
  } else if (command == L"hide" && argc == 3) {
    ok = SetFileAttributesW(argv[2], FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) != 0;
  } else {
    std::printf("usage: worm_stick link FILE.lnk TARGET [ARGUMENTS [WORKING_DIR]] | make ROOT | make-folder ROOT"
                " | make-android ROOT | hide PATH | stall ROOT COUNT FOLDERS\n");
    return 2;
  }
  CoUninitialize();
  return ok ? 0 : 1;
}
