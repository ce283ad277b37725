// The atlas table: shape, the cells that break the mirror symmetry, and the
// colours the look is described by.
#include <gtest/gtest.h>
#include <set>
#include "skin/atlas/atlas_data.h"

namespace {

struct MirrorBreak {
    int y, x;                    // x is the left cell; its mirror is 8 - x
    unsigned long left, right;
};

// Every pair of cells whose values differ from their mirror image.
const MirrorBreak MirrorBreaks[] = {
    { 18, 2, 0x00ECD6BB, 0x00ECD5BB }, { 19, 0, 0x00E2B064, 0x00E1AF62 },
    { 22, 3, 0x00FCC347, 0x00FBC247 }, { 24, 2, 0x00FDE3AE, 0x00FEE4B0 },
    { 24, 3, 0x00FDEBC6, 0x00FDEBC5 }, { 25, 2, 0x00FDE7BA, 0x00FDE7BB },
    { 37, 1, 0x00F8BB3D, 0x00F8BB3E }, { 37, 2, 0x00F3D096, 0x00F3D094 },
    { 38, 2, 0x00F5D08F, 0x00F3CC88 }, { 38, 3, 0x00F3D49F, 0x00F4D7A3 },
    { 39, 1, 0x00F6B633, 0x00F6B635 }, { 39, 2, 0x00F7C970, 0x00F7CA71 },
    { 39, 3, 0x00F3CC87, 0x00F2CB86 }, { 40, 0, 0x00E2B064, 0x00E1AF62 },
    { 40, 1, 0x00E5A125, 0x00E5A124 }, { 40, 2, 0x00F6B533, 0x00F6B633 },
    { 40, 3, 0x00F9BC3C, 0x00F8BA3B }, { 43, 1, 0x00E6A122, 0x00E6A123 },
    { 43, 2, 0x00F8B530, 0x00F7B52F }, { 43, 3, 0x00FBBC39, 0x00FABB38 },
    { 44, 1, 0x00F8B62E, 0x00F7B52C }, { 44, 2, 0x00F8C96F, 0x00F8C86D },
    { 44, 3, 0x00F3CC86, 0x00F4CC87 }, { 45, 2, 0x00F2CA83, 0x00F4CE8A },
    { 45, 3, 0x00F3D49F, 0x00F3D19B }, { 46, 2, 0x00F2CC8D, 0x00F2CD8F },
    { 46, 3, 0x00F3D7AB, 0x00F3D7AC }, { 47, 2, 0x00F1CE95, 0x00F2CE95 },
    { 47, 3, 0x00F3D9B3, 0x00F3D9B4 }, { 59, 2, 0x00FEE4AE, 0x00FDE2AC },
    { 60, 1, 0x00FAB936, 0x00FABA36 }, { 60, 2, 0x00FED786, 0x00FED788 },
    { 61, 0, 0x00E2B064, 0x00E1AF62 }, { 61, 3, 0x00FDC140, 0x00FCC040 },
};

unsigned long Pixel(int y, int x) { return ButtonAtlasPixels[y][x]; }

TEST(AtlasTable, MirrorBreaksAreExactlyTheListedCells)
{
    std::set<std::pair<int, int>> listed;
    for (const MirrorBreak& m : MirrorBreaks) {
        listed.insert({ m.y, m.x });
        EXPECT_EQ(Pixel(m.y, m.x), m.left) << "y " << m.y << " x " << m.x;
        EXPECT_EQ(Pixel(m.y, 8 - m.x), m.right) << "y " << m.y << " x " << 8 - m.x;
    }
    std::set<int> rows;
    for (int y = 0; y < ATLAS_HEIGHT; y++)
        for (int x = 0; x < 4; x++) {
            bool mirrored = Pixel(y, x) == Pixel(y, 8 - x);
            EXPECT_EQ(!mirrored, listed.count({ y, x }) == 1) << "y " << y << " x " << x;
            if (!mirrored) rows.insert(y);
        }
    EXPECT_EQ(rows.size(), 17u);
}

TEST(AtlasTable, ValuesFitInTwentyFourBits)
{
    for (int y = 0; y < ATLAS_HEIGHT; y++)
        for (int x = 0; x < ATLAS_WIDTH; x++)
            EXPECT_EQ(Pixel(y, x) & 0xFF000000ul, 0ul) << "y " << y << " x " << x;
}

// Colours the look of each band is known by, checked cell by cell.
struct KnownCell {
    int band, row, x;
    unsigned long value;
};

const KnownCell KnownCells[] = {
    { 0, 19, 0, 0x00E2B064 }, { 0, 19, 8, 0x00E1AF62 },   // not mirrored
    { 0, 20, 0, 0x00E4B670 }, { 1, 0, 0, 0x00E6BA7A },     // band boundary
    { 0, 5, 4, 0x00FBF4EA }, { 0, 15, 4, 0x00EDD5B8 },     // band 0 shading
    { 1, 5, 4, 0x00FCF2E4 }, { 1, 15, 4, 0x00F1D7B7 },     // band 1 centre
    { 1, 5, 1, 0x00FBC34C }, { 1, 5, 7, 0x00FBC34C },      // band 1 ring
    { 2, 5, 4, 0x00EED1AD }, { 2, 15, 4, 0x00FBF1E0 },     // band 2 reversed
    { 3, 5, 2, 0x00F5F5F5 }, { 3, 15, 2, 0x00DDDDDD },     // band 3 grey
};

TEST(AtlasTable, KnownCells)
{
    for (const KnownCell& k : KnownCells)
        EXPECT_EQ(Pixel(ATLAS_BAND_ROWS * k.band + k.row, k.x), k.value)
            << "band " << k.band << " row " << k.row << " x " << k.x;
}

TEST(AtlasTable, FrameColours)
{
    // The one-pixel frame down both sides of the middle zone of every band.
    const unsigned long frame[4] = { 0x00D58F1B, 0x00D58F1B, 0x00D58F1B, 0x00BFBFBF };
    for (int band = 0; band < 4; band++)
        for (int row = 3; row <= 17; row++) {
            int y = ATLAS_BAND_ROWS * band + row;
            EXPECT_EQ(Pixel(y, 0), frame[band]) << "y " << y;
            EXPECT_EQ(Pixel(y, 8), frame[band]) << "y " << y;
        }
}

}  // namespace
