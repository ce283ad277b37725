// The command line as a whole: parse, run, tell, and the exit status.
#pragma once
#include <string>
#include <vector>

// The exit status when a target failed, and for wrong arguments.
const int EXIT_FAILED = 1;
const int EXIT_USAGE = 2;

// The program's name in its usage text.
extern const char PROGRAM_NAME[];

// args: UTF-8, without the program's name. Returns 0 when no target
// failed, 1 when one did, 2 for a usage error.
int RunCommandLine(const std::vector<std::string>& args);
