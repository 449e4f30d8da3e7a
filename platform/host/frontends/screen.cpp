// screen.cpp - the screen in an area of pixels, and the pointer over it.
#include "platform/host/frontends/screen.h"
#include "platform/host/machine/mouse_driver.h"
#include "platform/host/machine/vpc.h"
#include "platform/bios.h"

VpcPlacement VpcPlaceScreen(int areaWidth, int areaHeight, int imageWidth)
{
    int fitWidth = areaWidth, fitHeight = areaWidth * 3 / 4;
    if (fitHeight > areaHeight) {
        fitHeight = areaHeight;
        fitWidth = areaHeight * 4 / 3;
    }
    int          baseWidth = imageWidth > 0 ? imageWidth : 1, baseHeight = baseWidth * 3 / 4;
    int          scale = fitWidth / baseWidth < fitHeight / baseHeight ? fitWidth / baseWidth : fitHeight / baseHeight;
    VpcPlacement r;
    if (scale >= 1) {
        r.Width = baseWidth * scale;
        r.Height = baseHeight * scale;
    } else {
        r.Width = fitWidth;
        r.Height = fitHeight;
    }
    if (r.Width < 1) r.Width = 1;
    if (r.Height < 1) r.Height = 1;
    r.X = (areaWidth - r.Width) / 2;
    r.Y = (areaHeight - r.Height) / 2;
    return r;
}

// The current mode's image (width x height pixels) and the driver's range
// over it (across x down).
static void ModeImageSize(int* width, int* height, int* across, int* down)
{
    if (VpcScreen.Graphics) {
        *width = VpcScreen.Width;
        *height = VpcScreen.Height;
        *across = VpcScreen.Hercules ? 720 : 640;
        *down = VpcScreen.Height;
        return;
    }
    int rows = VpcTextRows();
    int charHeight = FarReadWord(BiosPtr(BiosCharHeight));
    *width = FarReadWord(BiosPtr(BiosColumns)) * 8;
    *height = rows * (charHeight ? charHeight : 16);
    *across = 640;
    *down = rows * 8;
}

// Pixel (px, py) of the current mode's image (width x height, across x
// down in driver units), held inside it, to the driver.
static void PointerAtPixel(int px, int py, int width, int height, int across, int down)
{
    if (px < 0) px = 0;
    if (py < 0) py = 0;
    if (px >= width) px = width - 1;
    if (py >= height) py = height - 1;
    VpcPointerMoveTo((int16_t)(px * across / width), (int16_t)(py * down / height));
}

void VpcPointerInArea(int x, int y, int areaWidth, int areaHeight)
{
    int width, height, across, down;
    ModeImageSize(&width, &height, &across, &down);
    if (width <= 0 || height <= 0) return;
    VpcPlacement r = VpcPlaceScreen(areaWidth, areaHeight, width);
    int          px = x < r.X ? 0 : (x - r.X) * width / r.Width;
    int          py = y < r.Y ? 0 : (y - r.Y) * height / r.Height;
    PointerAtPixel(px, py, width, height, across, down);
}

void VpcPointerOnImage(int x, int y, int imageWidth, int imageHeight)
{
    int width, height, across, down;
    ModeImageSize(&width, &height, &across, &down);
    if (width <= 0 || height <= 0 || imageWidth <= 0 || imageHeight <= 0) return;
    if (imageWidth != width) x = (2 * x + 1) * width / (2 * imageWidth);
    if (imageHeight != height) y = (2 * y + 1) * height / (2 * imageHeight);
    PointerAtPixel(x, y, width, height, across, down);
}
