// Reading what a shortcut's command line names, as text: the program it
// starts, the words of its arguments, and where a path among them lies
// below the stick's root. Nothing here touches a file.
#pragma once
#include <string>
#include <vector>

// The file name of a program as a shortcut names it is a command
// interpreter or script host ("cmd.exe", "C:\\Windows\\System32\\wscript.exe").
bool IsInterpreterTarget(const std::string& target);

// Where a Windows path that a shortcut gives lies below root: a path on the
// root's own drive or below it, a drive-relative one ("\\x.vbs"), or one
// relative to baseDir (a path below the root, "" for the root itself).
// Returns false for anything outside the root.
bool PathBelowRoot(const std::string& root, const std::string& path, const std::string& baseDir,
                   std::string* relative);

// The words of a command's arguments as cmd.exe would split them: on
// blanks and its operators, quotes keeping blanks inside a word.
std::vector<std::string> ArgumentWords(const std::string& arguments);

// Whether name matches pattern: '*' any run of characters, '?' any one,
// letters compared as Windows compares names.
bool WildcardMatch(const std::string& pattern, const std::string& name);
// Whether a path holds a wildcard that cmd.exe expands ('*' or '?').
bool HasWildcard(const std::string& path);
