// Reading what a shortcut's command line names, as text: the program it
// starts, the words of its arguments, and where a path among them lies
// below the stick's root. Nothing here touches a file.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The file name of a program as a shortcut names it is a command
// interpreter or script host ("cmd.exe", "C:\\Windows\\System32\\wscript.exe").
bool IsInterpreterTarget(const std::string& target);

// The most parts a path from a shortcut may have below the root. A real
// stick's paths are far shallower (the worm's own are one or two parts:
// cfsdaacdfawd\x.vbs), and a path the shell can open at all (MAX_PATH,
// 260 characters) has at most about 128; 32 leaves room for a user's deep
// folders while every path looked at stays a few listings long.
const std::size_t MOST_PATH_PARTS = 32;
// The longest name of one part, in UTF-16 units: FAT, exFAT and NTFS hold
// none longer.
const std::size_t MOST_NAME_UNITS = 255;

// Where a path that a shortcut gives lies.
enum PathPlace {
  PP_OUTSIDE,        // elsewhere: another drive or folder, a network path, above the root, the root itself
  PP_BELOW,          // below the root, the relative path given
  PP_TOO_DEEP,       // below the root but more than MOST_PATH_PARTS parts deep: not looked at
  PP_NAME_TOO_LONG   // below the root but a part is longer than MOST_NAME_UNITS: not looked at
};

// Where a Windows path that a shortcut gives lies below root: a path on the
// root's own drive or below it, a drive-relative one ("\\x.vbs"), or one
// relative to baseDir (a relative path as given here, "" for the root
// itself). "." and ".." are worked out on the text, as Windows does; with
// PP_BELOW *relative gets the path below the root, its parts joined by '/',
// none empty, "." or "..". Time linear in the path's length, and beyond a
// copy of it memory for MOST_PATH_PARTS offsets, whatever it holds.
PathPlace PlacePath(const std::string& root, const std::string& path, const std::string& baseDir,
                    std::string* relative);
// PlacePath's PP_BELOW alone: false for anything else.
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
