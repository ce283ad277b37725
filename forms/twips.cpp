/*
 * Converts in 64 bits, so the products cannot overflow before the division.
 */
#include "forms/twips.h"

int TwipsToPixels(int twips, int dotsPerInch)
{
    long long scaled = (long long)twips * dotsPerInch;
    long long half = TwipsPerInch / 2;
    // Halves round away from zero on both sides: -800 twips at 96 dpi give -53, mirroring 53.
    return (int)(scaled >= 0 ? (scaled + half) / TwipsPerInch : -((-scaled + half) / TwipsPerInch));
}

int PixelsToTwips(int pixels, int dotsPerInch)
{
    if (dotsPerInch <= 0) return 0;
    long long scaled = (long long)pixels * TwipsPerInch;
    // Truncates, unlike TwipsToPixels: 53 pixels at 96 dpi give 795 twips, not 800.
    return (int)(scaled / dotsPerInch);
}

PixelRect TwipsBoxToPixels(const TwipsBox& box, int dotsPerInch)
{
    PixelRect r;
    r.left = TwipsToPixels(box.left, dotsPerInch);
    r.top = TwipsToPixels(box.top, dotsPerInch);
    r.right = r.left + TwipsToPixels(box.width, dotsPerInch);
    r.bottom = r.top + TwipsToPixels(box.height, dotsPerInch);
    return r;
}
