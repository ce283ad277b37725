// Forms are laid out in twips (1440 per inch); windows want pixels.
#pragma once

const int TwipsPerInch = 1440;

// Rounds to the nearest pixel: 800 twips at 96 dpi give 53 pixels.
int TwipsToPixels(int twips, int dotsPerInch);
int PixelsToTwips(int pixels, int dotsPerInch);
