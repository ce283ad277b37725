// A caption's access key: the character after a single '&' ("&&" shows one '&').
#pragma once
#include <string>

// Upper-case ASCII letter or digit, or 0 when the caption has none.
char AccessKeyOf(const std::string& caption);
