// UTF-8 and UTF-16 for the Windows side of the command line.
#pragma once
#include <string>

std::wstring WideFromUtf8(const std::string& utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(const std::wstring& wide);
