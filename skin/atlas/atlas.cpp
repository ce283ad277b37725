// Builds the shared button face atlas into a memory DC.
#include "skin/atlas/atlas.h"
#include "skin/atlas/atlas_data.h"
#include "skin/state.h"

void BuildButtonAtlas()
{
    HDC display = CreateDCA("DISPLAY", "", "", NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(display, ATLAS_WIDTH, ATLAS_HEIGHT);
    AtlasDC = CreateCompatibleDC(display);
    AtlasBitmap = bitmap;
    // The DC's default bitmap is stock; deleting it is harmless.
    DeleteObject(SelectObject(AtlasDC, bitmap));
    DeleteDC(display);

    for (int y = 0; y < ATLAS_HEIGHT; y++)
        for (int x = 0; x < ATLAS_WIDTH; x++)
            SetPixel(AtlasDC, x, y, (COLORREF)ButtonAtlasPixels[y][x]);
}
