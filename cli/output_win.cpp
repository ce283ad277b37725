// A console gets wide characters, so the text reads right in any console
// code page; a file or a pipe gets UTF-8. Lines end in CR LF.
#include <windows.h>

#include "cli/output.h"
#include "text/win_text.h"

namespace {

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Writes in as many calls as the handle takes, until all is out or it fails.
template <typename Char, typename WriteCall>
void WriteAll(const std::basic_string<Char>& text, WriteCall write) {
  const Char* p = text.data();
  DWORD left = (DWORD)text.size();
  while (left > 0) {
    DWORD written = 0;
    if (!write(p, left, &written) || written == 0) return;
    p += written;
    left -= written;
  }
}

void Write(DWORD which, const std::string& utf8) {
  HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  std::string text = WithCrLf(utf8);
  DWORD mode;
  if (GetConsoleMode(handle, &mode)) {
    WriteAll(WideFromUtf8(text), [handle](const wchar_t* p, DWORD n, DWORD* written) {
      return WriteConsoleW(handle, p, n, written, nullptr);
    });
  } else {
    WriteAll(text, [handle](const char* p, DWORD n, DWORD* written) {
      return WriteFile(handle, p, n, written, nullptr);
    });
  }
}

}  // namespace

// The Windows console has no journal: priorities go to the event log instead.
void PrintLine(const std::string& utf8, LinePriority) { Write(STD_OUTPUT_HANDLE, utf8 + "\n"); }

void PrintText(const std::string& utf8, bool toError, LinePriority) {
  Write(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, utf8);
}
