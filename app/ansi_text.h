// The one platform piece of reading shortcuts: text in the system's ANSI
// code page turned into UTF-8.
#pragma once
#include <cstddef>
#include <string>

// Windows: the ANSI code page of the system (CP_ACP). Elsewhere, where there
// is none: valid UTF-8 stays as it is, anything else reads as Latin-1.
std::string AnsiToUtf8(const char* bytes, std::size_t count);
