// ASCII letters and their case: drive letters, access keys, file names
// compared as Windows compares them.
#pragma once
#include <string>

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
std::string AsciiLowered(const std::string& text);
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b);
