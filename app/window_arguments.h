// The window's command line: "/tray" starts behind the notification icon;
// "/lang zh-Hans|zh-Hant|en" in that language (app/window_language.h);
// "/immunize E:" and "/repair E:" (the drive also as "E:\", "E:/" or "e")
// do that to the drive, as the button (without 强制免疫) and the drive
// list's 修复隐藏文件 would. Words are matched without regard to case; any
// other argument is ignored. Arguments are split at blanks outside double
// quotes and the quotes dropped, with no backslash escapes, so that the
// command Explorer runs ("...\Quellibor.exe" /immunize "E:\") reads as
// meant. Needs no window: built natively too.
#pragma once
#include <string>

enum WindowCommand {
  SHOW_WINDOW,       // no command: the window comes up
  IMMUNIZE_DRIVE,
  REPAIR_DRIVE,
  MALFORMED_COMMAND, // a command without a drive after it, or a second command
  WINDOW_COMMAND_COUNT
};

struct WindowArguments {
  bool tray;
  WindowCommand command;
  char drive;  // 'a'..'z' for IMMUNIZE_DRIVE and REPAIR_DRIVE, else 0
  std::string language;  // the word after /lang when it is ASCII, else ""
};

// commandLine is the whole command line, the program's name first.
WindowArguments ParseWindowArguments(const std::wstring& commandLine);

// The word of a command on a drive ("/immunize", "/repair"); "" for another.
const char* CommandWord(WindowCommand command);

// The arguments that start a copy again as this one runs, for Windows to
// restart it with once an update replaced it: "/tray" for a copy behind its
// notification icon, and "/lang" with the word given, when it has no blank
// or quote that would split it. A command on a drive is not done again.
std::string RestartArguments(bool behindIcon, const std::string& language);
