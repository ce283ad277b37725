// Text between UTF-8 (how this program keeps its texts), UTF-16 (the wide
// system calls) and the ANSI code page of the process (the ANSI calls: 936
// on a Chinese system, 65001 under the program's UTF-8 manifest). Windows only.
#pragma once
#include <string>

#include "text/ansi.h"  // Utf8FromAnsi

// Ill-formed input becomes U+FFFD, as the system converts it.
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);

std::string AnsiFromUtf8(const std::string& utf8);
std::string AnsiFromWide(const std::wstring& wide);
// GDI's ANSI text calls decode by the font's charset (134: GBK), not by the
// process's code page; text drawn directly is decoded with the latter first.
std::wstring WideFromAnsi(const std::string& ansi);
