// UTF-8 and UTF-16 on Windows, for the file layer's names and the command
// line's texts.
#pragma once
#include <string>

std::wstring WideFromUtf8(const std::string& utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(const std::wstring& wide);
