/*
 * Sizes the pixel table for four face bands of 21 rows, 84 in all.
 */
#pragma once

enum { ATLAS_WIDTH = 9, ATLAS_HEIGHT = 84, ATLAS_BAND_ROWS = 21 };

extern const unsigned long ButtonAtlasPixels[ATLAS_HEIGHT][ATLAS_WIDTH];
