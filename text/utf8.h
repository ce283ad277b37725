// UTF-8 as Unicode defines it: well-formed sequences, encoding a code point.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Length of the well-formed UTF-8 sequence at text[i]; 0 when there is
// none, with *bad set to the bytes that one U+FFFD stands for (the longest
// start of a sequence, as Unicode recommends). Overlong forms, surrogates
// and values past U+10FFFF are not well-formed.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i, std::size_t* bad);
// The code point of the length bytes at text[i], a sequence already measured
// (by Utf8SequenceLength, or a surrogate's three bytes).
std::uint32_t Utf8CodePoint(const std::string& text, std::size_t i, std::size_t length);
bool IsValidUtf8(const std::string& text);
// Appends code, a Unicode scalar value, in UTF-8.
void AppendUtf8(std::string* out, std::uint32_t code);
