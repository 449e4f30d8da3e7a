// graph_fixture.cpp - booting, starting graphics and taking pictures.
#include "graph_fixture.h"

#include "platform/runtime.h"

// Boots the virtual PC into a known state, starts graphics on it and reads screen pixels back as
// rows of text that tests can compare and print. The boot must come before StartGraphics.
// GraphTest brackets a test with these steps, while tests needing another adapter call them
// directly.
void BootMachine(uint8_t adapter, uint8_t textMode, uint8_t textRows)
{
    CloseGraph();
    VpcCfg = VpcDefaultConfig;
    VpcCfg.Adapter = adapter;
    VpcCfg.TextMode = textMode;
    VpcCfg.TextRows = textRows;
    VpcCfg.HeapSize = 32768;
    VpcBoot();
    // Cleared before GraphUnitInit, so no exit procedure from an earlier boot stays in the chain.
    ExitProc = nullptr;
    GraphUnitInit();
}

int16_t StartGraphics(const char* path)
{
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, path);
    return driver;
}

Picture Snap(int16_t x, int16_t y, int16_t w, int16_t h)
{
    static const char digits[] = ".123456789ABCDEF";
    Picture           p;
    for (int16_t row = 0; row < h; row++) {
        std::string line;
        for (int16_t col = 0; col < w; col++) line += digits[GetPixel((int16_t)(x + col), (int16_t)(y + row)) & 15];
        p.push_back(line);
    }
    return p;
}

std::string Show(const Picture& p)
{
    std::string text;
    for (const std::string& row : p) text += "  " + row + "\n";
    return text;
}

void GraphTest::SetUp()
{
    BootMachine();
    ASSERT_EQ(VGA, StartGraphics()) << "graphics did not start: " << GraphErrorMsg(GraphResult());
}

void GraphTest::TearDown()
{
    CloseGraph();
    ExitProc = nullptr;
}
