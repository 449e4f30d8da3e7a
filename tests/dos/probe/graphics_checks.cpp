// graphics_checks.cpp - a fixed picture in the adapter's highest mode, read
// back with GetPixel as one checksum a row.
#include "probe.h"

void ProbeGraphics()
{
}
