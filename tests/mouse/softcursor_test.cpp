// softcursor_test.cpp - the software cursor at every edge and off the
// screen, its pixel rule, the background it restores, and its images built
// once a shape and reused at every place.
//
// Index
//   [SECTION] Every edge and off the screen
//   [SECTION] Built once, reused everywhere
#include "mouse_fixture.h"

#include "platform/heap.h"

// A shape with all four mask combinations in every row: screen/cursor bits
// 1/1, 1/0, 0/1 and 0/0 across, shifted by four columns from row to row.
static CursorShape MixedShape(int16_t hotX, int16_t hotY)
{
    CursorShape s;
    for (int r = 0; r < 16; r++) {
        s.ScreenMask[r] = (r & 1) ? 0x0F0F : 0xF0F0;
        s.CursorMask[r] = 0xCCCC;
    }
    s.HotX = hotX;
    s.HotY = hotY;
    return s;
}

// The pixel the software cursor makes of a background pixel.
static uint8_t CursorPixel(const CursorShape& s, int r, int c, uint8_t back, uint8_t color)
{
    bool screen = (s.ScreenMask[r] >> (15 - c)) & 1, cursor = (s.CursorMask[r] >> (15 - c)) & 1;
    if (screen && !cursor) return back;
    if (!screen && !cursor) return 0;
    if (!screen) return color;
    return (uint8_t)(back | color);  // ORed, not inverted
}

// Checks the whole screen against the background with the shape drawn at
// block corner (left, top), clipped. Returns the number of wrong pixels.
static int32_t WrongPixels(const std::vector<uint8_t>& back, const CursorShape& s, int32_t left, int32_t top)
{
    std::vector<uint8_t> now = ScreenPixels();
    int32_t              width = VpcScreen.Width, wrong = 0;
    for (size_t i = 0; i < now.size(); i++) {
        int32_t x = (int32_t)(i % width), y = (int32_t)(i / width);
        int32_t c = x - left, r = y - top;
        uint8_t expected = back[i];
        if (0 <= c && c < 16 && 0 <= r && r < 16) expected = CursorPixel(s, r, c, back[i], 9);
        if (now[i] != expected) wrong++;
    }
    return wrong;
}

// [SECTION] Every edge and off the screen
struct EdgeCase {
    const char* Name;
    int16_t     HotX, HotY;  // hot spot of the shape
    int16_t     X, Y;        // pointer, pixels (mode 12h: driver units are pixels)
};

class SoftCursorEdge : public SoftCursor, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SoftCursorEdge, Clips)
{
    const EdgeCase& c = GetParam();
    MouseState.CursorColor = 9;
    SetMouseWindow(0, 0, 639, 479);
    CursorShape shape = MixedShape(c.HotX, c.HotY);
    SetGraphicsCursor(&shape);
    MovePointer(c.X, c.Y);
    std::vector<uint8_t> back = ScreenPixels();
    ResetGraphSpy();
    for (int draw = 0; draw < 3; draw++) {  // the first build, then redraws in place
        if (draw == 0) ShowMouse();
        else {
            MouseState.RedrawPending = 1;
            PollMouse();
        }
        int32_t left = (int32_t)c.X - c.HotX, top = (int32_t)c.Y - c.HotY;
        EXPECT_EQ(0, WrongPixels(back, shape, left, top)) << "draw " << draw << ": wrong pixels";
        EXPECT_EQ(1, MouseState.CursorShown);
    }
    HideMouse();
    EXPECT_EQ(back, ScreenPixels()) << "expected the background restored exactly";
    EXPECT_EQ(0u, GraphSpy.Outside) << "expected no call outside the screen, got " << GraphSpy.FirstOutside;
}

INSTANTIATE_TEST_SUITE_P(, SoftCursorEdge, ::testing::Values(EdgeCase{"Inside", 7, 7, 320, 240}, EdgeCase{"TouchingLeft", 0, 0, 0, 200}, EdgeCase{"OutLeft", 8, 0, 0, 200}, EdgeCase{"TouchingRight", 0, 0, 624, 200}, EdgeCase{"OutRight", 0, 0, 630, 200}, EdgeCase{"TouchingTop", 0, 0, 300, 0}, EdgeCase{"OutTop", 0, 8, 300, 0}, EdgeCase{"TouchingBottom", 0, 0, 300, 464}, EdgeCase{"OutBottom", 0, 0, 300, 470}, EdgeCase{"OutTopLeft", 8, 8, 0, 0}, EdgeCase{"OutTopRight", 0, 8, 635, 0}, EdgeCase{"OutBottomLeft", 8, 0, 0, 475}, EdgeCase{"OutBottomRight", 0, 0, 635, 475}, EdgeCase{"OffLeft", 40, 0, 0, 200}, EdgeCase{"OffRight", -700, 0, 0, 200}, EdgeCase{"OffTop", 0, 100, 300, 50}, EdgeCase{"OffBottom", 0, -600, 300, 0}, EdgeCase{"OffFarLeft", 32000, 0, 300, 200}, EdgeCase{"WrapsRight", -32460, 0, 300, 200},  // corner 32760: the far side wraps
                                                             EdgeCase{"WrapsBottom", 0, -32567, 300, 200}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.Name); });

TEST_F(SoftCursor, HotSpot1CutsFirstColumn)
{
    MouseState.CursorColor = 9;
    CursorShape shape = MixedShape(1, 0);
    SetGraphicsCursor(&shape);
    MovePointer(0, 0);
    std::vector<uint8_t> back = ScreenPixels();
    ShowMouse();
    EXPECT_EQ(0, MouseState.DrawnX);
    EXPECT_EQ(0, MouseState.DrawnY);
    EXPECT_EQ(0, MouseState.SoftLeft) << "expected the corner clipped to the screen";
    EXPECT_EQ(14, MouseState.SoftRight) << "expected the unclipped right side, -1 + 15";
    EXPECT_EQ(0, MouseState.SoftRebuild) << "expected the images kept for the next draw";
    EXPECT_EQ(0, WrongPixels(back, shape, -1, 0)) << "expected shape columns 1..15 on screen columns 0..14";
    EXPECT_EQ(0, DiffOutside(back, ScreenPixels(), 0, 0, 14, 15)) << "expected column 15 untouched";
}

// [SECTION] The on-screen part, pixel by pixel
// The pictures below are of MixedShape in colour 9 on a screen all in
// colour 5: one character a pixel, '.' colour 0, '5' the background, '9' the
// cursor's colour, 'D' the two ORed (13). Its rows read, column 0 first:
//   even rows  DD5599..DD5599..
//   odd rows   99..DD5599..DD55
typedef std::vector<std::string> Picture;

static Picture Snap(int16_t x, int16_t y, int16_t w, int16_t h)
{
    static const char digits[] = ".123456789ABCDEF";
    Picture           p;
    for (int16_t r = 0; r < h; r++) {
        std::string row;
        for (int16_t c = 0; c < w; c++) row += digits[VpcScreen.Pixels[(y + r) * VpcScreen.Width + x + c] & 15];
        p.push_back(row);
    }
    return p;
}

static std::string Show(const Picture& p)
{
    std::string text;
    for (const std::string& row : p) text += "  " + row + "\n";
    return text;
}

// Where the cursor is, the part of its block on the screen (every pixel
// outside it is the background), and the picture of columns SnapX.. and
// rows SnapY.. around a corner of that part.
struct CornerPicture {
    int16_t X, Y;                      // pointer, pixels
    int16_t Left, Top, Right, Bottom;  // the block's on-screen part
    int16_t SnapX, SnapY;
    Picture Expected;
};

static void ExpectPicture(const char* name, const CornerPicture& c)
{
    int16_t w = (int16_t)c.Expected[0].size(), h = (int16_t)c.Expected.size();
    Picture got = Snap(c.SnapX, c.SnapY, w, h);
    EXPECT_EQ(c.Expected, got) << name << " at " << c.X << ", " << c.Y << ": expected\n"
                               << Show(c.Expected)
                               << "got\n"
                               << Show(got);
    std::vector<uint8_t> background(ScreenPixels().size(), 5);
    int32_t              changed = DiffOutside(background, ScreenPixels(), c.Left, c.Top, c.Right, c.Bottom);
    EXPECT_EQ(0, changed) << name << " at " << c.X << ", " << c.Y << ": expected 0 pixels changed outside the block, got "
                          << changed;
}

class SoftCursorPicture : public SoftCursor {
  protected:
    void SetUp() override
    {
        SoftCursor::SetUp();
        MouseState.CursorColor = 9;
        SetMouseWindow(0, 0, 639, 479);
        SetFillStyle(SolidFill, 5);
        Bar(0, 0, 639, 479);
        ShowMouse();
    }
};

TEST_F(SoftCursorPicture, EdgesShowTheirPart)
{
    struct Case {
        const char*   Name;
        int16_t       HotX, HotY;
        CornerPicture At;
    };
    const Case cases[] = {
        {"left edge", 13, 0, {0, 100, 0, 100, 2, 115, 0, 99, {"5555", "9..5", "D555", "9..5"}}},
        {"right edge", 2, 0, {639, 100, 637, 100, 639, 115, 636, 99, {"5555", "5DD5", "599.", "5DD5"}}},
        {"top edge", 0, 14, {100, 0, 100, 0, 115, 1, 99, 0, {"5DD55", "599..", "55555"}}},
        {"bottom edge", 0, 0, {100, 478, 100, 478, 115, 479, 99, 477, {"55555", "5DD55", "599.."}}},
        {"top-left corner", 13, 14, {0, 0, 0, 0, 2, 1, 0, 0, {"9..5", "D555", "5555"}}},
        {"top-right corner", 1, 15, {639, 0, 638, 0, 639, 0, 636, 0, {"5599", "5555"}}},
        {"bottom-left corner", 12, 1, {0, 479, 0, 478, 3, 479, 0, 477, {"55555", "99..5", "DD555"}}},
        {"bottom-right corner", 0, 0, {639, 479, 639, 479, 639, 479, 637, 477, {"555", "555", "55D"}}},
    };
    for (const Case& c : cases) {
        MovePointer(c.At.X, c.At.Y);
        CursorShape shape = MixedShape(c.HotX, c.HotY);
        SetGraphicsCursor(&shape);  // built at the pointer
        ExpectPicture(c.Name, c.At);
        MouseState.RedrawPending = 1;
        PollMouse();  // drawn again from the kept images
        ExpectPicture(c.Name, c.At);
    }
    HideMouse();
    EXPECT_EQ(std::vector<uint8_t>(ScreenPixels().size(), 5), ScreenPixels()) << "expected the background back";
}

// The part on the screen grows, shrinks and moves from one draw to the next,
// and the shape and its hot spot change while the block sticks out.
TEST_F(SoftCursorPicture, ClipAndShapeChange)
{
    MovePointer(0, 100);
    CursorShape shape = MixedShape(13, 0);
    SetGraphicsCursor(&shape);
    const CornerPicture moves[] = {
        {0, 100, 0, 100, 2, 115, 0, 99, {"5555", "9..5", "D555"}},         // columns 13..15 of the shape
        {1, 100, 0, 100, 3, 115, 0, 99, {"55555", "99..5", "DD555"}},      // 12..15
        {2, 101, 0, 101, 4, 116, 0, 100, {"555555", "599..5", ".DD555"}},  // 11..15, a row down
        {0, 479, 0, 479, 2, 479, 0, 478, {"5555", "9..5"}},                // into the corner: one row
        {639, 479, 626, 479, 639, 479, 636, 478, {"5555", "5599"}},        // the other: columns 0..13
        {0, 100, 0, 100, 2, 115, 0, 99, {"5555", "9..5", "D555"}},
    };
    for (const CornerPicture& mv : moves) {
        MovePointer(mv.X, mv.Y);
        PollMouse();
        ExpectPicture("move", mv);
    }

    // A shape of the cursor's colour alone with the same hot spot: three columns of 9.
    CursorShape solid;
    for (int r = 0; r < 16; r++) {
        solid.ScreenMask[r] = 0;
        solid.CursorMask[r] = 0xFFFF;
    }
    solid.HotX = 13;
    solid.HotY = 0;
    SetGraphicsCursor(&solid);
    ExpectPicture("new shape", {0, 100, 0, 100, 2, 115, 0, 99, {"5555", "9995", "9995"}});
    solid.HotX = 14;  // the hot spot one column on: two columns
    SetGraphicsCursor(&solid);
    ExpectPicture("new hot spot", {0, 100, 0, 100, 1, 115, 0, 99, {"5555", "9955", "9955"}});
    MovePointer(639, 100);
    PollMouse();
    ExpectPicture("right edge", {639, 100, 625, 100, 639, 115, 624, 99, {"5555", "5999", "5999"}});
    HideMouse();
    EXPECT_EQ(std::vector<uint8_t>(ScreenPixels().size(), 5), ScreenPixels()) << "expected the background back";
}

// [SECTION] Built once, reused everywhere
struct DrawCount {
    uint32_t PutPixels, GetImages, PutImages, HeapAllocs;
};

static DrawCount MoveAndCount(int16_t x, int16_t y)
{
    ResetGraphSpy();
    MovePointer(x, y);
    PollMouse();
    return DrawCount{GraphSpy.PutPixels, GraphSpy.GetImages, GraphSpy.PutImages, HeapAllocsSinceSpyReset()};
}

// The images are built once for a shape, wherever the block is then, and a
// move is four image operations at every place: the middle, touching an
// edge, partly off each edge and corner, with the clip changing from move to
// move, and wholly off the screen.
TEST_F(SoftCursor, BuildsOnceMovesIn4Images)
{
    SetMouseWindow(-100, -100, 739, 579);
    SelectGraphicsCursor(0);  // hot spot (1, 0)
    MovePointer(0, 200);
    ResetGraphSpy();
    ShowMouse();
    EXPECT_EQ(512u, GraphSpy.PutPixels) << "expected the two masks drawn once, 512 pixels, got " << GraphSpy.PutPixels;
    EXPECT_EQ(0, MouseState.SoftRebuild) << "expected SoftRebuild 0 after the build, got " << (int)MouseState.SoftRebuild;

    struct Move {
        int16_t  X, Y;
        uint32_t GetImages, PutImages;
    };
    const Move moves[] = {
        {300, 200, 1, 3},
        {310, 210, 1, 3},  // the middle
        {1, 210, 1, 3},    // touching the left edge
        {0, 210, 1, 3},
        {639, 211, 1, 3},
        {638, 211, 1, 3},
        {637, 212, 1, 3},  // partly off, the clip changing
        {300, 479, 1, 3},
        {301, 470, 1, 3},  // the bottom
        {0, 479, 1, 3},
        {639, 479, 1, 3},
        {639, 0, 1, 3},  // corners
        {-50, 200, 1, 1},
        {700, 200, 1, 1},
        {300, 560, 1, 1},  // wholly off: nothing but the old place put back
        {320, 240, 1, 3},
    };
    for (const Move& mv : moves) {
        DrawCount n = MoveAndCount(mv.X, mv.Y);
        EXPECT_EQ(0u, n.PutPixels) << "at " << mv.X << ", " << mv.Y << ": expected no build, got " << n.PutPixels
                                   << " pixels";
        EXPECT_EQ(mv.GetImages, n.GetImages) << "at " << mv.X << ", " << mv.Y << ": expected " << mv.GetImages
                                             << " capture, got " << n.GetImages;
        EXPECT_EQ(mv.PutImages, n.PutImages) << "at " << mv.X << ", " << mv.Y << ": expected " << mv.PutImages
                                             << " image puts, got " << n.PutImages;
        EXPECT_EQ(0u, n.HeapAllocs) << "at " << mv.X << ", " << mv.Y << ": expected no allocation";
    }

    // A new shape at the edge: one build, then the fast path again.
    MovePointer(0, 100);
    PollMouse();
    ResetGraphSpy();
    SelectGraphicsCursor(5);
    EXPECT_EQ(512u, GraphSpy.PutPixels) << "expected one build for the new shape, 512 pixels, got " << GraphSpy.PutPixels;
    DrawCount next = MoveAndCount(1, 101);
    EXPECT_EQ(0u, next.PutPixels) << "expected no build at the next move, got " << next.PutPixels << " pixels";
}

// A corner near 32767 whose far side wraps lies beyond the right or bottom
// edge; a build there makes the images of the whole block all the same, or
// the next draw on the screen would put one-line images.
TEST_F(SoftCursor, BuildPastTheWrapIsWhole)
{
    struct Case {
        const char* Name;
        int16_t     WinRight, WinBottom, FarX, FarY;
    };
    const Case cases[] = {{"right", 32767, 479, 32767, 200},    // corner 32766, far side -32755
                          {"bottom", 639, 32767, 300, 32767}};  // corner 32767, far side -32754
    MouseState.CursorColor = 9;
    CursorShape shape = MixedShape(1, 0);
    for (const Case& c : cases) {
        SetMouseWindow(0, 0, c.WinRight, c.WinBottom);
        SetGraphicsCursor(&shape);
        std::vector<uint8_t> back = ScreenPixels();
        MovePointer(c.FarX, c.FarY);
        ShowMouse();
        ASSERT_TRUE(MouseState.MouseX == c.FarX && MouseState.MouseY == c.FarY)
            << c.Name << ": expected the driver to take the wide window";
        EXPECT_EQ(0, MouseState.SoftRebuild) << c.Name << ": expected SoftRebuild 0, got " << (int)MouseState.SoftRebuild;
        EXPECT_EQ(back, ScreenPixels()) << c.Name << ": expected nothing drawn beyond the edge";
        MovePointer(300, 200);
        PollMouse();
        int32_t wrong = WrongPixels(back, shape, 299, 200);
        EXPECT_EQ(0, wrong) << c.Name << ": expected the whole shape drawn, got " << wrong << " wrong pixels";
        HideMouse();
        EXPECT_EQ(back, ScreenPixels()) << c.Name << ": expected the background restored exactly";
    }
}

TEST_F(SoftCursor, SecondHideLeavesTheScreen)
{
    SetMouseWindow(0, 0, 639, 479);
    std::vector<uint8_t> back = ScreenPixels();
    ShowMouse();
    ResetGraphSpy();
    HideMouse();
    EXPECT_EQ(1u, GraphSpy.PutImages) << "expected the background put back once";
    EXPECT_EQ(back, ScreenPixels());
    HideMouse();
    EXPECT_EQ(1u, GraphSpy.PutImages) << "expected nothing drawn by the second hide";
}

TEST_F(SoftCursor, ResetFreesModeSizedImages)
{
    uint32_t freeBefore = HeapMemAvail();
    ShowMouse();
    uint16_t size = ImageSize(0, 0, 15, 15);
    EXPECT_EQ(size, MouseState.ImgSize);
    EXPECT_TRUE(MouseState.ImgBack && MouseState.ImgScreen && MouseState.ImgCursor);
    EXPECT_GE(freeBefore - HeapMemAvail(), 3u * size) << "expected three buffers of ImgSize";
    ResetMouse();
    EXPECT_EQ(0, MouseState.ImgSize);
    EXPECT_TRUE(!MouseState.ImgBack && !MouseState.ImgScreen && !MouseState.ImgCursor);
    EXPECT_EQ(freeBefore, HeapMemAvail()) << "expected the buffers released";
    FreeCursorImages();  // with none held
    EXPECT_EQ(0, MouseState.ImgSize);
    EXPECT_TRUE(!MouseState.ImgBack && !MouseState.ImgScreen && !MouseState.ImgCursor);
    EXPECT_EQ(freeBefore, HeapMemAvail());
}

TEST(SoftCursorHercules, CornersStayIn)
{
    MachineSetup setup;
    setup.Adapter = AdapterHercMono;
    setup.TextMode = 7;
    StartMachine(setup);
    ASSERT_TRUE(StartGraphics());
    ASSERT_EQ(719, GetMaxX());
    SetHercules(0);
    MouseState.SoftCursorOn = 1;
    MouseState.CursorColor = 1;
    ResetMouse();
    ASSERT_EQ(719, MouseState.WinRight);
    PaintPattern(99);
    std::vector<uint8_t> back = ScreenPixels();
    ResetGraphSpy();
    ShowMouse();
    const int16_t corners[][2] = {{719, 347}, {0, 0}, {719, 0}, {0, 347}, {360, 174}};
    for (const auto& c : corners) {
        MovePointer(c[0], c[1]);
        PollMouse();
        EXPECT_EQ(c[0], MouseState.MouseX) << "expected X to pass unchanged in Hercules graphics";
        EXPECT_EQ(0, DiffOutside(back, ScreenPixels(), MouseState.DrawnX, MouseState.DrawnY,
                                 MouseState.DrawnX + 15, MouseState.DrawnY + 15))
            << "at " << c[0] << ", " << c[1];
    }
    HideMouse();
    EXPECT_EQ(back, ScreenPixels()) << "expected the background restored exactly";
    EXPECT_EQ(0u, GraphSpy.Outside) << "expected no call outside the screen, got " << GraphSpy.FirstOutside;
    RunExitChain();
    EXPECT_EQ(7, FarReadByte(BiosPtr(BiosVideoMode)));
}

TEST(MouseNoDriver, SoftCursorDrawsNothing)
{
    MachineSetup setup;
    setup.Mouse = MouseKindNone;
    StartMachine(setup);
    ASSERT_TRUE(StartGraphics());
    MouseState.SoftCursorOn = 1;
    ResetMouse();
    std::vector<uint8_t> back = ScreenPixels();
    ShowMouse();
    EXPECT_EQ(1, MouseState.CursorShown);
    EXPECT_EQ(0, MouseState.ImgSize);
    HideMouse();
    EXPECT_EQ(back, ScreenPixels());
    RunExitChain();
}
