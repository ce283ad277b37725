// The fixture stick of the repair tests, as the shortcut worm leaves it:
// what is on it, how it is marked and which shortcuts sit beside it. The
// stick maker writes it and the tests check the repair against it.
#pragma once
#include <string>
#include <vector>

#include "repair/worm_findings.h"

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

// What the inspection finds on it, in name order, and the window's lines
// for its repair on drive letter.
#define STICK_WORK_DOCS "\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3"  // 工作文档
const std::vector<std::string> STICK_HIDDEN = {"Notes", "Photos", "report.docx", "x.vbs", STICK_WORK_DOCS};
const std::vector<std::string> STICK_DECOYS = {"Photos.lnk", "report.docx.lnk", STICK_WORK_DOCS ".lnk"};
const std::vector<std::string> STICK_PAYLOADS = {"helper.exe", "x.vbs"};

inline std::string StickRepairLines(const std::string& letter) {
  return letter + "\xE7\x9B\x98\xE5\xB7\xB2\xE4\xBF\xAE\xE5\xA4\x8D\xEF\xBC\x9A\xE6\x81\xA2\xE5\xA4\x8D 6 "
                  "\xE4\xB8\xAA\xE9\x9A\x90\xE8\x97\x8F\xE9\xA1\xB9\xEF\xBC\x8C\xE5\x88\xA0\xE9\x99\xA4 3 "
                  "\xE4\xB8\xAA\xE5\xBF\xAB\xE6\x8D\xB7\xE6\x96\xB9\xE5\xBC\x8F\r\n"  // 盘已修复：恢复 6 个隐藏项，删除 3 个快捷方式
                  "\xE5\x8F\xAF\xE7\x96\x91\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x9A" + letter + ":\\helper.exe\r\n"
                  "\xE5\x8F\xAF\xE7\x96\x91\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x9A" + letter + ":\\x.vbs\r\n";
}

// The line of a repair that finds nothing: the letter and 盘未发现隐藏项.
inline std::string CleanLine(const std::string& letter) {
  return letter + "\xE7\x9B\x98\xE6\x9C\xAA\xE5\x8F\x91\xE7\x8E\xB0\xE9\x9A\x90\xE8\x97\x8F\xE9\xA1\xB9\r\n";
}

// The paths of found items, to compare with the lists above.
inline std::vector<std::string> Paths(const std::vector<RootItem>& items) {
  std::vector<std::string> paths;
  for (const RootItem& item : items) paths.push_back(item.path);
  return paths;
}
