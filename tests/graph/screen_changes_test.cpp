// screen_changes_test.cpp - the host surface tells the frontends when the
// screen changed: every operation that writes pixels counts a change of the
// video device (a frontend redraws on it), one that only reads counts none.
#include "graph_fixture.h"

#include <functional>
#include <vector>

namespace {

using ScreenChanges = GraphTest;

struct ChangeCase {
    const char*           What;
    std::function<void()> Draw;
    bool                  Changes;  // writes pixels
};

TEST_F(ScreenChanges, DrawsCountReadsDoNot)
{
    static std::vector<uint8_t> block(ImageSize(0, 0, 15, 15));
    const ChangeCase            cases[] = {
                   {"PutPixel", [] { PutPixel(10, 10, 4); }, true},
                   {"Line", [] { Line(0, 0, 100, 37); }, true},
                   {"Rectangle", [] { Rectangle(20, 20, 60, 50); }, true},
                   {"Bar, a pattern", [] { SetFillStyle(HatchFill, 2); Bar(100, 100, 140, 130); }, true},
                   {"Circle", [] { Circle(300, 200, 30); }, true},
                   {"FillEllipse", [] { FillEllipse(400, 300, 40, 20); }, true},
                   {"OutTextXY", [] { OutTextXY(8, 400, "Text"); }, true},
                   {"PutImage", [] { PutImage(200, 20, block.data(), XorPut); }, true},
                   {"FloodFill inside the rectangle", [] { SetFillStyle(SolidFill, 5); FloodFill(40, 35, 15); }, true},
                   {"FloodFill on its border: no pixel", [] { FloodFill(20, 30, 15); }, false},
                   {"GetPixel", [] { (void)GetPixel(10, 10); }, false},
                   {"GetImage", [] { GetImage(0, 0, 15, 15, block.data()); }, false},
    };
    SetColor(15);
    GetImage(0, 0, 15, 15, block.data());
    for (const ChangeCase& c : cases) {
        uint32_t before = VpcScreen.Changes;
        c.Draw();
        EXPECT_EQ(c.Changes, VpcScreen.Changes != before) << c.What;
    }
    EXPECT_EQ(grOk, GraphResult());
}

}  // namespace
