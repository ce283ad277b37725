// Forms are laid out in twips (1440 per inch); windows want pixels.
#pragma once

const int TwipsPerInch = 1440;

// Rounds to the nearest pixel: 800 twips at 96 dpi give 53 pixels.
int TwipsToPixels(int twips, int dotsPerInch);
int PixelsToTwips(int pixels, int dotsPerInch);

// A control's or label's place on its form as designed.
struct TwipsBox {
    int left, top, width, height;
};

struct PixelRect {
    int left, top, right, bottom;
};

// Each of the four values is rounded on its own, so that a box keeps its
// designed width and height wherever it lies (right = left + width).
PixelRect TwipsBoxToPixels(const TwipsBox& box, int dotsPerInch);
