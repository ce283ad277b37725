// Names as Windows keeps them: any sequence of UTF-16 code units, a lone
// surrogate included. WTF-8 writes each unit sequence as UTF-8 writes code
// points, a lone surrogate as the three bytes its value would take, so that
// every name goes there and back unchanged and a well-formed name is plain
// UTF-8. The file layer lists names this way and takes them back the same.
#pragma once
#include <string>

std::string Wtf8FromUtf16(const std::u16string& units);
// False for bytes that are no WTF-8: ill-formed UTF-8 other than a lone
// surrogate, or a surrogate pair written as two halves (it has one form).
bool Utf16FromWtf8(const std::string& bytes, std::u16string* units);
