/*
 * Converts between UTF-8, the process's ANSI code page and UTF-16, passing through UTF-16 when
 * both sides are byte strings.
 */
#include "forms/ansi_text.h"

#include <windows.h>

static std::wstring ToWide(const std::string& text, UINT codePage)
{
    // An empty text returns here, because the system call treats a length of zero as an error.
    if (text.empty()) return std::wstring();
    // This call only measures. With the length given explicitly, no terminator is counted, so the
    // string gets exactly the converted characters.
    int length = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &wide[0], length);
    return wide;
}

static std::string FromWide(const std::wstring& wide, UINT codePage)
{
    if (wide.empty()) return std::string();
    int length = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string text(length, '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), &text[0], length, nullptr, nullptr);
    return text;
}

std::string Utf8ToAnsi(const std::string& utf8)
{
    return FromWide(ToWide(utf8, CP_UTF8), CP_ACP);
}

std::wstring AnsiToWide(const std::string& ansi)
{
    return ToWide(ansi, CP_ACP);
}

std::string AnsiToUtf8(const std::string& ansi)
{
    return FromWide(ToWide(ansi, CP_ACP), CP_UTF8);
}

std::string WideToUtf8(const std::wstring& wide)
{
    return FromWide(wide, CP_UTF8);
}

std::wstring Utf8ToWide(const std::string& utf8)
{
    return ToWide(utf8, CP_UTF8);
}
