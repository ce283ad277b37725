/*
 * Takes the first unpaired ampersand, so "A&&B&x" gives 'X', while one that ends the caption gives
 * 0.
 */
#include "forms/access_key.h"

#include "text/ascii.h"

char AccessKeyOf(const std::string& caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        char next = caption[i + 1];
        if (next == '&') { ++i; continue; }
        if (IsAsciiLetter(next) || (next >= '0' && next <= '9')) return AsciiUpper(next);
        return 0;
    }
    return 0;
}
