// image_test.cpp - ImageSize, GetImage, PutImage and PutImagePart: the
// format, every raster operation on every pair of colours, images partly off
// the screen, and parts of an image.
#include "graph_fixture.h"

#include <cstring>

namespace {

using Image = GraphTest;

// A 16 x 16 block where pixel (x, y) has colour (x + 3 * y) & 15.
void DrawBlock(int16_t left, int16_t top)
{
    for (int16_t y = 0; y < 16; y++)
        for (int16_t x = 0; x < 16; x++) PutPixel((int16_t)(left + x), (int16_t)(top + y), (uint16_t)((x + 3 * y) & 15));
}

TEST_F(Image, SizeCoversSmallerRectangles)
{
    // An image takes a 4-byte header plus one byte a pixel, so 16 x 16 needs 260 bytes.
    EXPECT_EQ(4 + 16 * 16, ImageSize(0, 0, 15, 15));
    EXPECT_EQ(4 + 16 * 16, ImageSize(115, 215, 100, 200)) << "corners in any order";
    EXPECT_EQ(5, ImageSize(7, 7, 7, 7));
    // A buffer sized for the 16 x 16 rectangle must hold any smaller one, since callers may reuse
    // it.
    for (int16_t w = 1; w <= 16; w++)
        for (int16_t h = 1; h <= 16; h++) EXPECT_LE(ImageSize(0, 0, (int16_t)(w - 1), (int16_t)(h - 1)), ImageSize(0, 0, 15, 15));
    EXPECT_EQ(grOk, GraphResult());
    // The largest that fits 64 KB, and the first that does not.
    EXPECT_EQ(4 + 255 * 256, ImageSize(0, 0, 254, 255));
    EXPECT_EQ(grOk, GraphResult());
    // 640 * 480 is 307200 bytes, which no 16-bit size can hold, so the answer is 0 and an error is
    // set. Reading GraphResult clears it, so the next check sees only its own call.
    EXPECT_EQ(0, ImageSize(0, 0, 639, 479));
    EXPECT_EQ(grError, GraphResult());
    // The widest corners an int16_t allows: each side is 65536 pixels, which would wrap to 0 if it
    // were worked out in 16 bits.
    EXPECT_EQ(0, ImageSize(-32768, -32768, 32767, 32767));
    EXPECT_EQ(grError, GraphResult());
}

TEST_F(Image, GetStoresSizeLessOneThenRows)
{
    DrawBlock(100, 50);
    std::vector<uint8_t> image(ImageSize(100, 50, 104, 52));
    // The corners are given bottom right first; the stored rows must still run from the top left.
    GetImage(104, 52, 100, 50, image.data());
    ASSERT_EQ(4u + 5 * 3, image.size());
    // The header holds two words, low byte first: width less one (5 - 1 = 4), then height less one
    // (3 - 1 = 2).
    EXPECT_EQ(4, image[0] | image[1] << 8);
    EXPECT_EQ(2, image[2] | image[3] << 8);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++) EXPECT_EQ((x + 3 * y) & 15, image[4 + y * 5 + x]) << x << "," << y;
}

TEST_F(Image, RoundTripPutsTheBlockAnywhere)
{
    DrawBlock(100, 50);
    Picture              block = Snap(100, 50, 16, 16);
    std::vector<uint8_t> image(ImageSize(0, 0, 15, 15));
    GetImage(100, 50, 115, 65, image.data());
    PutImage(300, 301, image.data(), CopyPut);
    EXPECT_PICTURE(block, Snap(300, 301, 16, 16));
    // The copy covers 300..315 by 301..316, so these two pixels touch it just left of its first
    // row and just right of its last.
    EXPECT_EQ(0, GetPixel(299, 301));
    EXPECT_EQ(0, GetPixel(316, 316));
    EXPECT_EQ(grOk, GraphResult());
}

// Screen colour s in column s, image colour i in row i: all 256 pairs.
TEST_F(Image, EachOperationOnAllColourPairs)
{
    struct {
        uint16_t    Op;
        const char* Name;
        uint8_t (*Result)(uint8_t s, uint8_t i);
    } ops[] = {
        {CopyPut, "CopyPut", [](uint8_t, uint8_t i) { return i; }},
        {XorPut, "XorPut", [](uint8_t s, uint8_t i) { return (uint8_t)(s ^ i); }},
        {OrPut, "OrPut", [](uint8_t s, uint8_t i) { return (uint8_t)(s | i); }},
        {AndPut, "AndPut", [](uint8_t s, uint8_t i) { return (uint8_t)(s & i); }},
        {NotPut, "NotPut", [](uint8_t, uint8_t i) { return (uint8_t)(~i & 15); }},
    };
    // Built by hand so the test doesn't depend on GetImage. The vector starts as zeros, so only
    // the low header bytes need setting, to 15 for 16 columns and 16 rows.
    std::vector<uint8_t> image(4 + 256);
    image[0] = 15;
    image[2] = 15;
    for (int i = 0; i < 16; i++)
        for (int s = 0; s < 16; s++) image[4 + i * 16 + s] = (uint8_t)i;
    for (auto& op : ops) {
        // The columns are drawn again for each operation because the previous one overwrote them.
        for (int16_t y = 0; y < 16; y++)
            for (int16_t x = 0; x < 16; x++) PutPixel((int16_t)(200 + x), (int16_t)(100 + y), (uint16_t)x);
        PutImage(200, 100, image.data(), op.Op);
        for (uint8_t i = 0; i < 16; i++)
            for (uint8_t s = 0; s < 16; s++)
                ASSERT_EQ(op.Result(s, i), GetPixel((int16_t)(200 + s), (int16_t)(100 + i)))
                    << op.Name << " screen " << (int)s << " image " << (int)i;
    }
}

TEST_F(Image, PutDrawsOnlyTheOnScreenPart)
{
    DrawBlock(100, 50);
    std::vector<uint8_t> image(ImageSize(0, 0, 15, 15));
    GetImage(100, 50, 115, 65, image.data());
    // Each corner of the screen, the block hanging out by 5 and 3 pixels.
    struct {
        // The far positions follow from the block size: 640 - 16 + 5 = 629 and 480 - 16 + 3 = 467.
        int16_t X, Y;
    } places[] = {{-5, -3}, {629, -3}, {-5, 467}, {629, 467}};
    for (auto& p : places) {
        SetFillStyle(SolidFill, 0);
        Bar(0, 0, 639, 479);
        PutImage(p.X, p.Y, image.data(), CopyPut);
        int lit = 0;
        for (int16_t y = 0; y < 480; y++)
            for (int16_t x = 0; x < 640; x++) {
                // Turns a screen pixel into a block pixel. With the block at -5,-3, screen pixel
                // 0,0 is block pixel 5,3 and expects (5 + 9) & 15 = 14. Pixels outside the block
                // must stay 0, which also catches drawing that wraps to the opposite edge.
                int      bx = x - p.X, by = y - p.Y;
                uint16_t want = (bx >= 0 && bx < 16 && by >= 0 && by < 16) ? (uint16_t)((bx + 3 * by) & 15) : 0;
                ASSERT_EQ(want, GetPixel(x, y)) << "block at " << p.X << "," << p.Y << " pixel " << x << "," << y;
                lit += want != 0;
            }
        // Makes sure the expected picture wasn't blank, which would let a PutImage that draws
        // nothing pass.
        EXPECT_GT(lit, 0);
    }
    // Wholly off the screen: nothing.
    PutImage(-16, 0, image.data(), CopyPut);
    // Row 480 is the first below the screen, just as a 16-wide block at x -16 ends at column -1.
    // Neither call is an error.
    PutImage(0, 480, image.data(), XorPut);
    EXPECT_EQ(grOk, GraphResult());
}

TEST_F(Image, GetPartlyOffScreenPutsItBack)
{
    DrawBlock(0, 0);
    DrawBlock(624, 464);
    Picture              topLeft = Snap(0, 0, 10, 10), bottomRight = Snap(630, 470, 10, 10);
    std::vector<uint8_t> image(ImageSize(0, 0, 15, 15)), corner(ImageSize(0, 0, 15, 15));
    // Columns and rows -6..9 are 16 each, of which 0..9 are on the screen.
    GetImage(-6, -6, 9, 9, image.data());
    GetImage(630, 470, 645, 485, corner.data());
    EXPECT_EQ(0, image[4]) << "pixels off the screen are stored as 0";
    // The header keeps the size asked for, not the visible part, so the image can go back to the
    // same corner.
    EXPECT_EQ(15, image[0]);
    EXPECT_EQ(15, corner[0] | corner[1] << 8);
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, 639, 479);
    // Stored pixel 6,6 lands on 0,0 again, so the visible 10 x 10 part returns to where it was.
    PutImage(-6, -6, image.data(), CopyPut);
    EXPECT_PICTURE(topLeft, Snap(0, 0, 10, 10));
    // Moved fully onto the screen, the first 10 columns show the saved corner and column 110 shows
    // what was stored for screen column 640.
    PutImage(100, 100, corner.data(), CopyPut);
    EXPECT_PICTURE(bottomRight, Snap(100, 100, 10, 10));
    EXPECT_EQ(0, GetPixel(110, 100)) << "the part that was off the screen is 0";
}

TEST_F(Image, TooBigOrUnknownOperationFails)
{
    // Far smaller than a full screen image, so GetImage has to refuse the size before it writes
    // even the header.
    uint8_t guard[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GetImage(0, 0, 639, 479, guard);
    EXPECT_EQ(grError, GraphResult());
    EXPECT_EQ(1, guard[0]) << "nothing written";
    // A valid 2 x 2 image in colour 9, so only the operation number can cause the error, and a
    // pixel drawn by mistake would show.
    uint8_t image[4 + 4] = {1, 0, 1, 0, 9, 9, 9, 9};
    PutImage(10, 10, image, 5);
    EXPECT_EQ(grError, GraphResult());
    EXPECT_EQ(0, GetPixel(10, 10));
}

// A 4 x 3 image: row 0 colours 1 2 3 4, row 1 5 6 7 8, row 2 9 A B C.
const uint8_t Small[4 + 12] = {3, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

TEST_F(Image, PartCutsToTheImageAndScreen)
{
    // X, Y is where the part's Left, Top corner goes, not the image's own corner. SnapX, SnapY is
    // the top left of the area compared with Expected, often one pixel outside the part so that
    // stray pixels show.
    struct Case {
        const char* Name;
        int16_t     X, Y, Left, Top, Right, Bottom;
        int16_t     SnapX, SnapY;
        Picture     Expected;
    };
    // Cutting the part must not shift what remains. With Left -2 and Top -1 at 10,10, image pixel
    // 0,0 is drawn at 12,11. With X, Y at -1,-1 and Left 1, image pixel 2,1, colour 7, lands on
    // 0,0.
    const Case cases[] = {
        {"inside", 10, 10, 1, 0, 2, 1, 9, 9, {"....", ".23.", ".67.", "...."}},
        {"the whole image", 10, 10, 0, 0, 3, 2, 10, 10, {"1234", "5678", "9ABC"}},
        {"past the image's right and bottom", 10, 10, 2, 1, 10, 10, 9, 9, {"....", ".78.", ".BC.", "...."}},
        {"before the image's left and top", 10, 10, -2, -1, 1, 0, 10, 10, {".....", "..12.", "....."}},
        {"past the screen's right and bottom", 638, 478, 0, 0, 3, 2, 637, 477, {"...", ".12", ".56"}},
        {"before the screen's left and top", -1, -1, 1, 0, 3, 2, 0, 0, {"78.", "BC.", "..."}},
        {"one pixel", 10, 10, 3, 2, 3, 2, 9, 9, {"...", ".C.", "..."}},
        {"empty: right before left", 10, 10, 2, 0, 1, 2, 9, 9, {"....", "....", "...."}},
        {"wholly off the screen", 640, 10, 0, 0, 3, 2, 636, 9, {"....", "....", "...."}},
    };
    for (const Case& c : cases) {
        SetFillStyle(SolidFill, 0);
        Bar(0, 0, 639, 479);
        PutImagePart(c.X, c.Y, Small, c.Left, c.Top, c.Right, c.Bottom, CopyPut);
        // The area's size comes from Expected, so its rows must all be equally long.
        Picture got = Snap(c.SnapX, c.SnapY, (int16_t)c.Expected[0].size(), (int16_t)c.Expected.size());
        EXPECT_EQ(c.Expected, got) << c.Name << ": expected\n"
                                   << Show(c.Expected) << "got\n"
                                   << Show(got);
        EXPECT_EQ(grOk, GraphResult()) << c.Name;
    }
}

TEST_F(Image, PartCombinesButRefusesBadOp)
{
    SetFillStyle(SolidFill, 15);
    Bar(0, 0, 639, 479);
    PutImagePart(20, 20, Small, 0, 1, 3, 1, XorPut);  // F xor 5 6 7 8
    EXPECT_PICTURE(Picture({"FFFFFF", "FA987F", "FFFFFF"}), Snap(19, 19, 6, 3));
    // The xor left each pixel as the complement of its image colour, so the and gives 0
    // throughout: A & 5, 9 & 6, 8 & 7, 7 & 8.
    PutImagePart(20, 20, Small, 0, 1, 3, 1, AndPut);
    EXPECT_PICTURE(Picture({"FFFFFF", "F....F", "FFFFFF"}), Snap(19, 19, 6, 3));
    PutImagePart(20, 20, Small, 0, 0, 3, 0, 5);
    EXPECT_EQ(grError, GraphResult());
    EXPECT_PICTURE(Picture({"FFFFFF", "F....F", "FFFFFF"}), Snap(19, 19, 6, 3)) << "expected nothing drawn";
}

TEST(ImageColour, KeepsOnlyTheAdapterBits)
{
    // Uses plain TEST because it boots a CGA machine itself, so it must also close graphics at the
    // end.
    BootMachine(AdapterCga, 3);
    ASSERT_EQ(CGA, StartGraphics());
    EXPECT_EQ(4 + 4, ImageSize(0, 0, 1, 1)) << "the same format on a two-colour screen";
    // Only the lowest bit counts on this screen: FF, FE, 00, 01 show as 1, 0, 0, 1, and NotPut
    // gives the reverse.
    uint8_t image[4 + 4] = {1, 0, 1, 0, 0xFF, 0xFE, 0x00, 0x01};
    PutImage(10, 10, image, CopyPut);
    EXPECT_PICTURE(Picture({"1.", ".1"}), Snap(10, 10, 2, 2));
    PutImage(10, 10, image, NotPut);
    EXPECT_PICTURE(Picture({".1", "1."}), Snap(10, 10, 2, 2));
    uint8_t back[8];
    GetImage(10, 10, 11, 11, back);
    // What comes back is the pixel on the screen, 0 or 1, not the byte that was put.
    EXPECT_EQ(0, back[4]);
    EXPECT_EQ(1, back[5]);
    CloseGraph();
}

}  // namespace
