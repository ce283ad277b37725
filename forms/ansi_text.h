// Texts are UTF-8 in the source; windows get them in the process's ANSI
// code page (936 on a Chinese system, 65001 with the UTF-8 manifest).
#pragma once
#include <string>

std::string Utf8ToAnsi(const std::string& utf8);
std::string AnsiToUtf8(const std::string& ansi);
std::string WideToUtf8(const std::wstring& wide);
std::wstring Utf8ToWide(const std::string& utf8);

// GDI's ANSI text calls decode by the font's charset (134: GBK), not by the
// process's code page; text drawn directly is decoded with the latter first.
std::wstring AnsiToWide(const std::string& ansi);
