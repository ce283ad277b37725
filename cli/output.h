// Where the command line's words go: standard output and standard error,
// written through at once (watch prints while it waits).
#pragma once
#include <string>

// How much a line matters to the system's journal: on Linux, when the
// stream is the journal's (a systemd service), a warning line begins with
// "<4>" and an error line with "<3>", so that journalctl -p warning shows
// exactly the failures; anywhere else nothing marks them.
enum LinePriority { PLAIN_LINE, WARNING_LINE, ERROR_LINE };

// One line, the line end added.
void PrintLine(const std::string& utf8, LinePriority priority = PLAIN_LINE);
// Text of whole lines, each ending in '\n', to standard error or output.
void PrintText(const std::string& utf8, bool toError, LinePriority priority = PLAIN_LINE);
