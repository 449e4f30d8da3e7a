// screen.h - the screen in an area of pixels and the pointer over
// it: where the SDL window puts the screen, a place there as a pointer
// position, and the pixel under the web page's pointer.
//
// In the window the screen is shown at 4:3 in the largest whole multiple of its 4:3 size
// that fits the area (so a pixel of the mode is a whole block of the
// area's pixels, crisp), or the whole 4:3 area where even one does not
// fit, centred and letterboxed. A pointer over the area goes to the pixel
// of the current mode's image under it, then to driver coordinates: 640
// across (720 in Hercules graphics), one a pixel row or 8 a text row down;
// the driver clamps and rounds to the mode's granularity. The mode is taken
// as it is now, not as the last frame showed it, so motion right after a
// mode set maps by the new mode. (The web page lays the canvas out itself,
// at whole device pixels, and names the pixel under the pointer.)
#ifndef PLATFORM_HOST_FRONTENDS_SCREEN_H
#define PLATFORM_HOST_FRONTENDS_SCREEN_H

#include "platform/host/frontends/room.h"

struct VpcPlacement {
    int X, Y;           // the image's top left corner in the area
    int Width, Height;  // its size there
};

// Where an image imageWidth pixels across goes in an area of areaWidth x areaHeight.
VpcPlacement VpcPlaceScreen(int areaWidth, int areaHeight, int imageWidth);

// The pointer at (x, y) of such an area: its place over the current mode's
// image, to the driver (VpcPointerMoveTo). Outside the image it is held at
// the image's edge.
void VpcPointerInArea(int x, int y, int areaWidth, int areaHeight);

// The pointer over pixel (x, y) of an image of the screen imageWidth x
// imageHeight (the one shown): the same pixel of the current mode's image,
// or where it was shown another size (the mode changed since), the pixel
// under its centre; to the driver. Outside the image it is held at its edge.
void VpcPointerOnImage(int x, int y, int imageWidth, int imageHeight);

#endif
