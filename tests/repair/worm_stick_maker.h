// Shortcuts written by the shell's own link object (IShellLinkW saved
// through IPersistFile), and the fixture sticks of worm_stick_layout.h made
// the way the shortcut worm makes them. Failed steps are printed.
#pragma once
#include <windows.h>

#include <string>

#include "tests/repair/worm_stick_layout.h"

// Needs COM initialised on the thread. True when the file was written.
bool WriteShortcut(const std::wstring& file, const std::wstring& target,
                   const std::wstring& arguments, const std::wstring& workingDir);

// Makes the stick of layout in root ("k:" or a folder); returns the number
// of failed steps.
int MakeStick(const std::wstring& root, const StickLayout& layout = WORM_STICK);

// Shortcuts made to stall a tool that reads them, stall0.lnk, stall1.lnk
// ...: each starts cmd.exe on a file in each of so many folders of its
// own, none of which exists (in ANSI strings, so that 6,000 folders stay
// below a shortcut's 64 KB). Returns the number of failed steps.
int MakeStallingShortcuts(const std::wstring& root, int count, int folders);
