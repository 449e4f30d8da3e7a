// eyepair.cpp - laying out, drawing and updating a pair of eyes.
#include "eyes/eyepair.h"

#include "eyes/tracking.h"
#include "graph/graph.h"
#include "mouse/mouse.h"

// The ranges of an eye's pupil around its centre; an odd radius reaches one
// pixel further on the high side.
static void LayOutEye(EyeBox& Eye, int16_t CentreX, int16_t CentreY, int16_t RadiusX, int16_t RadiusY)
{
    Eye.CentreX = CentreX;
    Eye.CentreY = CentreY;
    Eye.LowX = Wrap16((int32_t)CentreX - RadiusX / 2);
    Eye.LowY = Wrap16((int32_t)CentreY - RadiusY / 2);
    Eye.HighX = Wrap16((int32_t)Eye.LowX + RadiusX);
    Eye.HighY = Wrap16((int32_t)Eye.LowY + RadiusY);
}

void LayOutEyePair(EyePair& Pair, int16_t X, int16_t Y, int16_t Size, uint16_t AspectX, uint16_t AspectY)
{
    Pair.AspectX = AspectX;
    Pair.AspectY = AspectY;
    Pair.RadiusX = Size;
    // Twice as tall as wide on the physical screen: 32-bit signed arithmetic,
    // the aspect values widened without sign (the product wraps, never traps).
    int32_t tall = (int32_t)((uint32_t)AspectX * (uint32_t)(int32_t)Size * 2u);
    Pair.RadiusY = Wrap16(tall / (int32_t)(uint32_t)AspectY);
    LayOutEye(Pair.Eye[0], X, Y, Pair.RadiusX, Pair.RadiusY);
    LayOutEye(Pair.Eye[1], Wrap16((int32_t)X + 3 * (int32_t)Pair.RadiusX), Y, Pair.RadiusX, Pair.RadiusY);
    Pair.PupilRadiusX = (int16_t)(Pair.RadiusX / 5);
    Pair.PupilRadiusY = (int16_t)(Pair.RadiusY / 5);
    for (int eye = 0; eye < 2; ++eye) {
        Pair.Pupil[eye].X = Pair.Eye[eye].CentreX;
        Pair.Pupil[eye].Y = Pair.Eye[eye].CentreY;
    }
}

// Both pupils of the pair as filled ellipses in one colour, left first.
static void DrawPupils(const EyePair& Pair, uint8_t Color)
{
    SetFillStyle(SolidFill, Color);
    SetColor(Color);
    for (int eye = 0; eye < 2; ++eye)
        FillEllipse(Pair.Pupil[eye].X, Pair.Pupil[eye].Y, (uint16_t)Pair.PupilRadiusX, (uint16_t)Pair.PupilRadiusY);
}

void MakeEyePair(EyePair& Pair, int16_t X, int16_t Y, int16_t Size, int16_t Mode,
                 uint8_t EyeColor, uint8_t OutlineColor, uint8_t PupilColor)
{
    Pair.Mode = Mode;
    Pair.EyeColor = EyeColor;
    Pair.OutlineColor = OutlineColor;
    Pair.PupilColor = PupilColor;
    uint16_t aspectX, aspectY;
    GetAspectRatio(&aspectX, &aspectY);
    LayOutEyePair(Pair, X, Y, Size, aspectX, aspectY);

    HideMouse();
    SetFillStyle(SolidFill, EyeColor);
    SetColor(OutlineColor);
    for (int eye = 0; eye < 2; ++eye)
        FillEllipse(Pair.Eye[eye].CentreX, Pair.Eye[eye].CentreY, (uint16_t)Pair.RadiusX, (uint16_t)Pair.RadiusY);
    DrawPupils(Pair, PupilColor);
    ShowMouse();
}

bool MapEyePair(EyePair& Pair, int16_t X, int16_t Y, int16_t MaxX, int16_t MaxY)
{
    bool moved = false;
    for (int eye = 0; eye < 2; ++eye) {
        const EyeBox& box = Pair.Eye[eye];
        Pair.NewPupil[eye].X = MapPupil(Pair.Mode, box.LowX, box.CentreX, box.HighX, MaxX, X);
        Pair.NewPupil[eye].Y = MapPupil(Pair.Mode, box.LowY, box.CentreY, box.HighY, MaxY, Y);
        if (Pair.NewPupil[eye].X != Pair.Pupil[eye].X || Pair.NewPupil[eye].Y != Pair.Pupil[eye].Y)
            moved = true;
    }
    return moved;
}

void UpdateEyePair(EyePair& Pair, int16_t X, int16_t Y)
{
    if (!MapEyePair(Pair, X, Y, GetMaxX(), GetMaxY())) return;
    HideMouse();
    DrawPupils(Pair, Pair.EyeColor);  // the old pupils, outline included, back to eyeball
    for (int eye = 0; eye < 2; ++eye) Pair.Pupil[eye] = Pair.NewPupil[eye];
    DrawPupils(Pair, Pair.PupilColor);
    ShowMouse();
}
