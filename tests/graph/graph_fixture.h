// graph_fixture.h - a booted virtual PC with graphics started, and pictures
// of screen areas to compare drawings with.
#ifndef TESTS_GRAPH_GRAPH_FIXTURE_H
#define TESTS_GRAPH_GRAPH_FIXTURE_H

#include "graph/graph.h"
#include "platform/host/machine/vpc.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A picture of a screen area: one string a row, one character a pixel:
// '.' for colour 0, '0'..'9' and 'A'..'F' for the others ('1' is colour 1).
typedef std::vector<std::string> Picture;

// Boots the machine with an adapter and its text mode (VGA, 80x25 unless
// told) and runs the unit's start-up.
void BootMachine(uint8_t adapter = AdapterVga, uint8_t textMode = 3, uint8_t textRows = 25);

// InitGraph with Detect and the folder of the driver files; the driver
// number it answers (negative on failure).
int16_t StartGraphics(const char* path = GRAPH_DRIVER_DIR);

// The pixels of columns x..x+w-1, rows y..y+h-1 as a picture.
Picture Snap(int16_t x, int16_t y, int16_t w, int16_t h);

// Text of a picture for failure messages.
std::string Show(const Picture& p);

// Every test of graph/ starts on a VGA screen in graphics unless it boots
// again itself; TearDown closes graphics and puts the exit chain back.
class GraphTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

#define EXPECT_PICTURE(expected, actual)                      \
    EXPECT_EQ(expected, actual) << "expected:\n"              \
                                << Show(expected) << "got:\n" \
                                << Show(actual)

#endif
