// A console gets wide characters, so the text reads right in any console
// code page; a file or a pipe gets UTF-8. Lines end in CR LF.
#include <windows.h>

#include "cli/output.h"
#include "cli/win_text.h"

namespace {

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void Write(DWORD which, const std::string& utf8) {
  HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  std::string text = WithCrLf(utf8);
  DWORD mode;
  if (GetConsoleMode(handle, &mode)) {
    std::wstring wide = WideFromUtf8(text);
    const wchar_t* p = wide.data();
    DWORD left = (DWORD)wide.size();
    while (left > 0) {
      DWORD written = 0;
      if (!WriteConsoleW(handle, p, left, &written, nullptr) || written == 0) return;
      p += written;
      left -= written;
    }
    return;
  }
  const char* p = text.data();
  DWORD left = (DWORD)text.size();
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, p, left, &written, nullptr) || written == 0) return;
    p += written;
    left -= written;
  }
}

}  // namespace

void PrintLine(const std::string& utf8) { Write(STD_OUTPUT_HANDLE, utf8 + "\n"); }

void PrintText(const std::string& utf8, bool toError) {
  Write(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, utf8);
}
