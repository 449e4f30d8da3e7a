// eyepair.h - one pair of eyes: layout, drawing and following a target.
//
// Coordinates are 0-based screen pixels, X to the right, Y downwards. The
// caller owns the records; nothing here allocates or keeps state. MakeEyePair
// and UpdateEyePair draw with the graphics library (which must be started in a
// graphics mode) and bracket their drawing with HideMouse / ShowMouse. Neither
// restores the fill style or the drawing colour it leaves behind.
#ifndef EYES_EYEPAIR_H
#define EYES_EYEPAIR_H

#include "platform/types.h"

// A point on the screen.
struct EyePoint {
    int16_t X;  // pixel column
    int16_t Y;  // pixel row
};

// One eye: the ellipse's centre and the ranges of its pupil's centre.
struct EyeBox {
    int16_t LowX;     // leftmost column of the pupil's centre (inclusive): CentreX - RadiusX / 2
    int16_t LowY;     // top row of the pupil's centre (inclusive): CentreY - RadiusY / 2
    int16_t CentreX;  // centre of the eye ellipse, the pupil's rest position
    int16_t CentreY;
    int16_t HighX;  // rightmost column (inclusive): LowX + RadiusX
    int16_t HighY;  // bottom row (inclusive): LowY + RadiusY
};

struct EyePair {
    uint8_t  EyeColor;      // fill of both eyeballs; also paints old pupils over
    uint8_t  OutlineColor;  // outline of both eye ellipses
    uint8_t  PupilColor;    // fill and outline of both pupils
    int16_t  Mode;          // TrackingMode (tracking.h); other values map as Clipped
    uint16_t AspectX;       // the graphics driver's aspect ratio at layout time, X part
    uint16_t AspectY;       //   and Y part (never 0)
    int16_t  RadiusX;       // horizontal radius of each eye ellipse, pixels
    int16_t  RadiusY;       // vertical radius: twice as tall as wide on the physical screen
    int16_t  PupilRadiusX;  // RadiusX / 5
    int16_t  PupilRadiusY;  // RadiusY / 5
    EyeBox   Eye[2];        // the left eye, then the right eye
    EyePoint Pupil[2];      // where the left and right pupils are drawn now
    EyePoint NewPupil[2];   // working store of UpdateEyePair: the positions just computed
};

// [SECTION] Eye pairs
// LayOutEyePair: the geometry of a pair for a given aspect ratio, drawing
// nothing: radii, both eyes' boxes (the left eye centred at X, Y, the right
// one 3 * Size further right) and both pupils at their eyes' centres.
void LayOutEyePair(EyePair& Pair, int16_t X, int16_t Y, int16_t Size, uint16_t AspectX, uint16_t AspectY);
// MakeEyePair: stores mode and colours, lays the pair out for the graphics
// driver's aspect ratio (Size is the horizontal eye radius) and draws it.
void MakeEyePair(EyePair& Pair, int16_t X, int16_t Y, int16_t Size, int16_t Mode,
                 uint8_t EyeColor, uint8_t OutlineColor, uint8_t PupilColor);
// MapEyePair: NewPupil for the target X, Y through MapPupil; true if it
// differs from Pupil.
bool MapEyePair(EyePair& Pair, int16_t X, int16_t Y, int16_t MaxX, int16_t MaxY);
// UpdateEyePair: moves both pupils towards the target X, Y and redraws them
// both, only if anything moved.
void UpdateEyePair(EyePair& Pair, int16_t X, int16_t Y);

#endif
