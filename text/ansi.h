// Text in the system's ANSI code page turned into UTF-8: what shortcuts
// and the ANSI window calls carry.
#pragma once
#include <string>

// Windows: the process's ANSI code page (CP_ACP). Elsewhere, where there is
// none: valid UTF-8 stays as it is, anything else reads as Latin-1.
std::string Utf8FromAnsi(const std::string& ansi);
