// Where the command line's words go: standard output and standard error,
// written through at once (watch prints while it waits).
#pragma once
#include <string>

// One line, the line end added.
void PrintLine(const std::string& utf8);
// Text of whole lines, each ending in '\n', to standard error or output.
void PrintText(const std::string& utf8, bool toError);
