// ANSI text of the running system, through the wide form.
#include <windows.h>

#include "app/ansi_text.h"

std::string AnsiToUtf8(const char* bytes, std::size_t count) {
  // MultiByteToWideChar fails on a length of zero, so empty input returns here.
  if (count == 0) return std::string();
  // Both conversions run twice, first without a buffer to learn the length. With explicit counts
  // no closing NUL is added to the result.
  int wideCount = MultiByteToWideChar(CP_ACP, 0, bytes, (int)count, nullptr, 0);
  if (wideCount <= 0) return std::string();
  std::wstring wide(wideCount, L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes, (int)count, &wide[0], wideCount);
  int utf8Count = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), wideCount, nullptr, 0, nullptr, nullptr);
  if (utf8Count <= 0) return std::string();
  std::string utf8(utf8Count, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), wideCount, &utf8[0], utf8Count, nullptr, nullptr);
  return utf8;
}
