// The fixture stick of the repair tests, as the shortcut worm leaves it:
// what is on it, how it is marked and which shortcuts sit beside it. The
// stick maker writes it and the tests check the repair against it.
#pragma once

const unsigned HIDDEN_SYSTEM = 0x2 | 0x4;

struct StickEntry {
  const char* path;      // below the root, '\\' between parts
  bool isDirectory;
  const char* contents;  // for files
  unsigned attributes;   // set after the shortcuts are written; 0 leaves them
};

struct StickShortcut {
  const char* file;       // the .lnk below the root
  const char* target;     // absolute, or below the root
  const char* arguments;
  const char* workingDir; // "." for the root, "" for none
};

const StickEntry STICK_ENTRIES[] = {
    // The worm's work: the owner's files hidden, its script beside them.
    {"Photos", true, nullptr, HIDDEN_SYSTEM},
    {"Photos\\beach.jpg", false, "JPEG stand-in\r\n", 0},
    {"\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3", true, nullptr, HIDDEN_SYSTEM},  // 工作文档
    {"report.docx", false, "the owner's report\r\n", HIDDEN_SYSTEM | 0x1 | 0x20},
    {"x.vbs", false, "WScript.Echo \"payload stand-in\"\r\n", HIDDEN_SYSTEM},
    {"helper.exe", false, "MZ stand-in\r\n", 0x2},
    // What must stay as it is.
    {"Music", true, nullptr, 0},
    {"Notes", true, nullptr, HIDDEN_SYSTEM},
    {"readme.txt", false, "an ordinary document\r\n", 0},
    {"secret.txt", false, "hidden by its owner\r\n", 0x2},
    {"System Volume Information", true, nullptr, HIDDEN_SYSTEM},
};

const StickShortcut STICK_SHORTCUTS[] = {
    {"Photos.lnk", "C:\\windows\\system32\\cmd.exe", "/c start x.vbs & explorer \"Photos\"", "."},
    {"\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3.lnk", "C:\\windows\\system32\\wscript.exe",
     "//B \"x.vbs\" \"\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3\"", "."},
    {"report.docx.lnk", "helper.exe", "report.docx", ""},
    // A plain shortcut to a visible folder, and one named like a hidden
    // entry that opens an ordinary document.
    {"Music.lnk", "Music", "", ""},
    {"Notes.lnk", "readme.txt", "", ""},
};
