// The fixture sticks of the repair tests, as the two variants of the
// shortcut worm leave them: what is on each, how it is marked and which
// shortcuts sit beside it. The stick maker writes them and the tests check
// the repair against them.
#pragma once
#include <string>
#include <vector>

#include "repair/worm_findings.h"
#include "tests/repair/link_builder.h"

const unsigned HIDDEN_SYSTEM = 0x2 | 0x4;

struct StickEntry {
  const char* path;      // below the root, '\\' between parts
  bool isDirectory;
  const char* contents;  // for files
  unsigned attributes;   // set after the shortcuts are written; 0 leaves them
};

struct StickShortcut {
  const char* file;       // the .lnk below the root
  const char* target;     // absolute, or below the root ("." for the root itself)
  const char* arguments;
  const char* workingDir; // "." for the root, "" for none
};

// A shortcut written byte by byte, as a worm writes what the shell's link
// object would not.
struct StickBuiltShortcut {
  const char* file;
  std::string bytes;
};

struct StickLayout {
  std::vector<StickEntry> entries;        // in the order they are made
  std::vector<StickShortcut> shortcuts;
  std::vector<StickBuiltShortcut> builtShortcuts;
};

// The variant that puts a decoy named like each entry beside it.
const StickLayout WORM_STICK = {{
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
}, {
    {"Photos.lnk", "C:\\windows\\system32\\cmd.exe", "/c start x.vbs & explorer \"Photos\"", "."},
    {"\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3.lnk", "C:\\windows\\system32\\wscript.exe",
     "//B \"x.vbs\" \"\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3\"", "."},
    {"report.docx.lnk", "helper.exe", "report.docx", ""},
    // A plain shortcut to a visible folder, and one named like a hidden
    // entry that opens an ordinary document.
    {"Music.lnk", "Music", "", ""},
    {"Notes.lnk", "readme.txt", "", ""},
}, {}};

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

// The variant that moves everything into one hidden folder whose name
// looks blank (a no-break space) and leaves shortcuts named after the drive
// that start its files and then open the folder.
#define STICK_NBSP "\xC2\xA0"
#define STICK_REMOVABLE_DISK "\xE5\x8F\xAF\xE7\xA7\xBB\xE5\x8A\xA8\xE7\xA3\x81\xE7\x9B\x98 (8GB)"  // 可移动磁盘 (8GB)
const StickLayout FOLDER_STICK = {{
    // The owner's files, moved into the folder.
    {STICK_NBSP, true, nullptr, HIDDEN_SYSTEM},
    {STICK_NBSP "\\Photos", true, nullptr, 0},
    {STICK_NBSP "\\Photos\\beach.jpg", false, "JPEG stand-in\r\n", 0},
    {STICK_NBSP "\\report.docx", false, "the owner's report\r\n", 0x1 | 0x20},
    {STICK_NBSP "\\" STICK_WORK_DOCS, true, nullptr, 0},
    {STICK_NBSP "\\" STICK_WORK_DOCS "\\\xE8\xAE\xA1\xE5\x88\x92.txt", false,  // 计划.txt
     "\xE7\xAC\xAC\xE4\xB8\x80\xE5\xAD\xA3\xE5\xBA\xA6\r\n", 0},          // 第一季度
    // Its payloads, and the system's own file that it marks like them.
    {"wsvc.dll", false, "MZ stand-in\r\n", HIDDEN_SYSTEM},
    {"run.vbs", false, "WScript.Echo \"payload stand-in\"\r\n", 0x2},
    {"desktop.ini", false, "[.ShellClassInfo]\r\nIconResource=%SystemRoot%\\system32\\shell32.dll,7\r\n",
     HIDDEN_SYSTEM},
    // What must stay as it is.
    {"make.bat", false, "@echo building\r\n", 0},
    {"System Volume Information", true, nullptr, HIDDEN_SYSTEM},
}, {
    {"KINGSTON.lnk", "C:\\windows\\system32\\rundll32.exe",
     "wsvc.dll,Run desktop.ini explorer \"" STICK_NBSP "\"", "."},
    {STICK_REMOVABLE_DISK ".lnk", "C:\\windows\\system32\\cmd.exe",
     "/c start run.vbs & explorer \"" STICK_NBSP "\"", "."},
    // A shortcut to cmd.exe that names only visible files, and one to the
    // drive's own folder.
    {"build.lnk", "C:\\windows\\system32\\cmd.exe", "/c make.bat", "."},
    {"Stick.lnk", ".", "", ""},
}, {}};

const std::vector<std::string> FOLDER_STICK_HIDDEN = {"wsvc.dll", STICK_NBSP};
const std::vector<std::string> FOLDER_STICK_DECOYS = {"KINGSTON.lnk", STICK_REMOVABLE_DISK ".lnk"};
const std::vector<std::string> FOLDER_STICK_PAYLOADS = {"run.vbs", "wsvc.dll"};

inline std::string FolderStickRepairLines(const std::string& letter) {
  return letter + "\xE7\x9B\x98\xE5\xB7\xB2\xE4\xBF\xAE\xE5\xA4\x8D\xEF\xBC\x9A\xE6\x81\xA2\xE5\xA4\x8D 3 "
                  "\xE4\xB8\xAA\xE9\x9A\x90\xE8\x97\x8F\xE9\xA1\xB9\xEF\xBC\x8C\xE5\x88\xA0\xE9\x99\xA4 2 "
                  "\xE4\xB8\xAA\xE5\xBF\xAB\xE6\x8D\xB7\xE6\x96\xB9\xE5\xBC\x8F\r\n"  // 盘已修复：恢复 3 个隐藏项，删除 2 个快捷方式
                  "\xE5\x8F\xAF\xE7\x96\x91\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x9A" + letter + ":\\run.vbs\r\n"
                  "\xE5\x8F\xAF\xE7\x96\x91\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x9A" + letter + ":\\wsvc.dll\r\n"
                  "\xE5\x90\x8D\xE7\xA7\xB0\xE7\xA9\xBA\xE7\x99\xBD\xE7\x9A\x84\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9\xEF\xBC\x9A" +
         letter + ":\\" STICK_NBSP " (U+00A0)\r\n";  // 名称空白的文件夹：
}

// The variant that keeps its scripts, renamed to .vbss, in the hidden
// folder cfsdaacdfawd and the owner's files in the hidden folder
// .android_secure, with one decoy whose target is in its ID list alone:
// cmd.exe renames the scripts back, starts one and opens the folder.
#define STICK_SCRIPTS "cfsdaacdfawd"
#define STICK_ANDROID ".android_secure"
const StickLayout ANDROID_STICK = {{
    {STICK_SCRIPTS, true, nullptr, HIDDEN_SYSTEM},
    {STICK_SCRIPTS "\\aiasfacoiaksf.vbss", false, "WScript.Echo \"payload stand-in\"\r\n", HIDDEN_SYSTEM},
    {STICK_SCRIPTS "\\ovsdkcniw.VBSS", false, "WScript.Echo \"second stand-in\"\r\n", HIDDEN_SYSTEM},
    {STICK_SCRIPTS "\\settings.dat", false, "data stand-in\r\n", HIDDEN_SYSTEM},  // matches no wildcard
    {STICK_ANDROID, true, nullptr, HIDDEN_SYSTEM},
    {STICK_ANDROID "\\Photos", true, nullptr, 0},
    {STICK_ANDROID "\\Photos\\beach.jpg", false, "JPEG stand-in\r\n", 0},
    {STICK_ANDROID "\\report.docx", false, "the owner's report\r\n", 0},
    {"System Volume Information", true, nullptr, HIDDEN_SYSTEM},
}, {}, {
    {"USB DRIVE.lnk", BuildLink(IdListDecoyRecipe())},
}};

const std::vector<std::string> ANDROID_STICK_HIDDEN = {STICK_ANDROID, STICK_SCRIPTS};
const std::vector<std::string> ANDROID_STICK_DECOYS = {"USB DRIVE.lnk"};
const std::vector<std::string> ANDROID_STICK_PAYLOADS = {STICK_SCRIPTS "/aiasfacoiaksf.vbss",
                                                         STICK_SCRIPTS "/ovsdkcniw.VBSS"};

inline std::string AndroidStickRepairLines(const std::string& letter) {
  return letter + "\xE7\x9B\x98\xE5\xB7\xB2\xE4\xBF\xAE\xE5\xA4\x8D\xEF\xBC\x9A\xE6\x81\xA2\xE5\xA4\x8D 4 "
                  "\xE4\xB8\xAA\xE9\x9A\x90\xE8\x97\x8F\xE9\xA1\xB9\xEF\xBC\x8C\xE5\x88\xA0\xE9\x99\xA4 1 "
                  "\xE4\xB8\xAA\xE5\xBF\xAB\xE6\x8D\xB7\xE6\x96\xB9\xE5\xBC\x8F\r\n"  // 盘已修复：恢复 4 个隐藏项，删除 1 个快捷方式
                  "\xE5\x8F\xAF\xE7\x96\x91\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x9A" + letter +  // 可疑文件：
         ":\\" STICK_SCRIPTS "\\aiasfacoiaksf.vbss\r\n"
         "\xE5\x8F\xAF\xE7\x96\x91\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x9A" + letter +
         ":\\" STICK_SCRIPTS "\\ovsdkcniw.VBSS\r\n";
}
