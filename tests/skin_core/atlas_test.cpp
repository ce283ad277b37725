// The atlas read back from AtlasDC, and rebuilt after a release.
#include <gtest/gtest.h>
#include "skin/atlas/atlas.h"
#include "skin/atlas/atlas_data.h"
#include "skin/state.h"

namespace {

// Builds the button atlas in a memory DC and compares what GDI gives back with the source table,
// cell by cell. CountMismatches does the full comparison, while Release zeroes both use counts and
// applies the release rule, so the next BuildButtonAtlas starts from nothing. Tests that build the
// atlas release it at the end, because its handles are globals shared by all of them.
int CountMismatches(HDC dc)
{
    int bad = 0;
    for (int y = 0; y < ATLAS_HEIGHT; y++)
        for (int x = 0; x < ATLAS_WIDTH; x++) {
            COLORREF got = GetPixel(dc, x, y);
            if (got != (COLORREF)ButtonAtlasPixels[y][x]) {
                // Only the first ten bad cells are printed; the count still covers all 756.
                if (bad < 10)
                    ADD_FAILURE() << "x " << x << " y " << y << std::hex << " got " << got
                                  << " want " << ButtonAtlasPixels[y][x];
                bad++;
            }
        }
    return bad;
}

void Release()
{
    SkinnedButtonCount = 0;
    HookedWindowCount = 0;
    ApplyReleaseRule();
}

TEST(Atlas, DisplayHasTrueColour)
{
    HDC screen = GetDC(NULL);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(NULL, screen);
    // At a lower depth GDI would round the colours and the exact comparisons below could not hold.
    EXPECT_TRUE(bits == 24 || bits == 32) << bits;
}

TEST(Atlas, ReadBackEqualsTable)
{
    BuildButtonAtlas();
    ASSERT_EQ(GetObjectType(AtlasDC), (DWORD)OBJ_MEMDC);
    EXPECT_TRUE((HBITMAP)GetCurrentObject(AtlasDC, OBJ_BITMAP) == AtlasBitmap);
    BITMAP bm = {};
    GetObjectA(AtlasBitmap, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 9);
    EXPECT_EQ(bm.bmHeight, 84);
    EXPECT_EQ(CountMismatches(AtlasDC), 0);
    // Cells that are not mirror images of each other, and a band boundary.
    EXPECT_EQ(GetPixel(AtlasDC, 0, 19), (COLORREF)0x00E2B064);
    EXPECT_EQ(GetPixel(AtlasDC, 8, 19), (COLORREF)0x00E1AF62);
    EXPECT_EQ(GetPixel(AtlasDC, 2, 59), (COLORREF)0x00FEE4AE);
    EXPECT_EQ(GetPixel(AtlasDC, 6, 59), (COLORREF)0x00FDE2AC);
    // Row 20 is the last of band 0 and row 21 the first of band 1.
    EXPECT_EQ(GetPixel(AtlasDC, 0, 20), (COLORREF)0x00E4B670);
    EXPECT_EQ(GetPixel(AtlasDC, 0, 21), (COLORREF)0x00E6BA7A);
    // Nothing outside the 9 x 84 pixels.
    EXPECT_EQ(GetPixel(AtlasDC, 9, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(AtlasDC, 0, 84), CLR_INVALID);
    Release();
}

TEST(Atlas, RebuiltAfterReleaseWithSamePixels)
{
    BuildButtonAtlas();
    // Keep the handle values, since the globals may change on release. GetObjectType answers 0 for
    // a handle that no longer exists.
    HDC oldDC = AtlasDC;
    HBITMAP oldBmp = AtlasBitmap;
    Release();
    EXPECT_EQ(GetObjectType(oldDC), 0u);
    EXPECT_EQ(GetObjectType(oldBmp), 0u);

    BuildButtonAtlas();
    EXPECT_EQ(GetObjectType(AtlasDC), (DWORD)OBJ_MEMDC);
    EXPECT_EQ(CountMismatches(AtlasDC), 0);
    Release();
}

}  // namespace
