// The command line as a whole: parse, run, tell, and the exit status.
#pragma once
#include <string>
#include <vector>

// The program's name in its usage text.
extern const char PROGRAM_NAME[];

// args: UTF-8, without the program's name. Returns 0 when no target
// failed, 1 when one did, 2 for a usage error.
int RunCommandLine(const std::vector<std::string>& args);
