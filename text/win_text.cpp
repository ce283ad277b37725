/*
 * Converts between UTF-8, UTF-16 and the ANSI code page. The system calls go only between UTF-16
 * and one code page, so byte-to-byte conversions pass through UTF-16.
 */
#include "text/win_text.h"

#include <windows.h>


namespace {

std::wstring ToWide(const std::string& text, UINT codePage) {
  std::wstring wide;
  // The system call treats a length of zero as an error, so empty text returns early.
  if (text.empty()) return wide;
  // The first call only measures. With the length passed explicitly, no terminator is counted and
  // embedded zeros are converted too.
  int n = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), nullptr, 0);
  if (n <= 0) return wide;
  wide.assign(n, L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &wide[0], n);
  return wide;
}

std::string FromWide(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr,
                              nullptr);
  std::string text(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), &text[0], n, nullptr, nullptr);
  return text;
}

}  // namespace

std::wstring WideFromUtf8(const std::string& utf8) { return ToWide(utf8, CP_UTF8); }
std::string Utf8FromWide(const std::wstring& wide) { return FromWide(wide, CP_UTF8); }

// Characters that the ANSI code page lacks are lost here, replaced by a substitute.
std::string AnsiFromUtf8(const std::string& utf8) { return FromWide(ToWide(utf8, CP_UTF8), CP_ACP); }
std::string AnsiFromWide(const std::wstring& wide) { return FromWide(wide, CP_ACP); }
std::wstring WideFromAnsi(const std::string& ansi) { return ToWide(ansi, CP_ACP); }
std::string Utf8FromAnsi(const std::string& ansi) { return FromWide(ToWide(ansi, CP_ACP), CP_UTF8); }
