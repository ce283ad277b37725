#pragma once
#include <string>

const int ShowNormal = 1;  // SW_SHOWNORMAL: shown normally and activated

// Starts the program at the full path `program` (UTF-8) with `arguments`
// (UTF-8; the command line is the quoted path, a space and them), without
// waiting for it. It is never searched for: a name alone would be looked for
// beside this program and in the current folder first. showState as for
// ShowWindow (1 is normal and activated). False when `program` is no full
// path or could not be started. The one place where the toolkit starts a
// program.
bool StartProgram(const std::string& program, const std::string& arguments, int showState);

// The full path (UTF-8) of the program `name` in the Windows folder.
std::string WindowsFolderProgram(const char* name);
