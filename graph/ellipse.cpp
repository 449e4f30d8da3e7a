// ellipse.cpp - circles and ellipses: outlines and filled ones.
//
// One midpoint walk gives the outline of a quarter ellipse as rows: for each
// row offset dy from ry down to 0, the columns xmin..xmax (offsets from the
// centre) that the outline takes on that row. Mirrored four ways this is the
// whole outline, 8-connected, one pixel thick; the inside of a row is what
// lies between its left and right outline pieces. Only integer arithmetic:
// the decision values need 64 bits (additions, multiplications and
// comparisons only, which the dos target does without a library).
#include "graph/graph.h"
#include "graph/state.h"

enum { RadiusMax = 32767 };   // keeps every decision value of the walk inside 64 bits

// What to do with each row of the quarter outline.
struct EllipseRows {
    int32_t CentreX, CentreY;
    bool    Fill;      // fill the inside in the fill style first
};

static void DrawRow(const EllipseRows* e, int32_t dy, int32_t xmin, int32_t xmax)
{
    for (int side = 0; side < 2; side++) {
        if (side == 1 && dy == 0) break;   // the middle row once
        int32_t y = side == 0 ? e->CentreY - dy : e->CentreY + dy;
        if (e->Fill && xmin > 0) GraphFillRow(y, e->CentreX - xmin + 1, e->CentreX + xmin - 1);
        GraphLineRow(y, e->CentreX + xmin, e->CentreX + xmax);
        GraphLineRow(y, e->CentreX - xmax, e->CentreX - xmin);
    }
}

// Walks the quarter ellipse with radii rx, ry (0..RadiusMax) from (0, ry) to
// (rx, 0) and hands each row to DrawRow.
static void WalkEllipse(const EllipseRows* e, int32_t rx, int32_t ry)
{
    if (ry == 0) {   // a flat ellipse is the line through its centre
        DrawRow(e, 0, 0, rx);
        return;
    }
    int64_t rx2 = (int64_t)rx * rx, ry2 = (int64_t)ry * ry;
    int32_t x = 0, y = ry;
    int32_t rowY = ry, rowMin = 0, rowMax = 0;   // the row being collected
    // Region 1, where the outline is flatter than 45 degrees: x steps by one,
    // y by zero or one. d is four times f(x + 1, y - 1/2), f = ry2 x^2 + rx2 y^2 - rx2 ry2.
    int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (ry2 * x < rx2 * y) {
        x++;
        if (d < 0) {
            d += 4 * ry2 * (2 * x + 1);
        } else {
            y--;
            d += 4 * ry2 * (2 * x + 1) - 8 * rx2 * y;
        }
        if (y == rowY) {
            rowMax = x;
        } else {
            DrawRow(e, rowY, rowMin, rowMax);
            rowY = y; rowMin = x; rowMax = x;
        }
    }
    // Region 2, steeper: y steps by one, x by zero or one. d is four times
    // f(x + 1/2, y - 1).
    d = ry2 * (2 * x + 1) * (2 * x + 1) - 4 * rx2 * ry2 + 4 * rx2 * (int64_t)(y - 1) * (y - 1);
    while (y > 0) {
        y--;
        if (d > 0) {
            d -= 4 * rx2 * (2 * y - 1);
        } else {
            x++;
            d += 8 * ry2 * x - 4 * rx2 * (2 * y - 1);
        }
        DrawRow(e, rowY, rowMin, rowMax);
        rowY = y; rowMin = x; rowMax = x;
    }
    // A flat ellipse can reach row 0 in region 1 short of its ends; the
    // middle row always reaches the x radius.
    DrawRow(e, 0, rowMin, rx > rowMax ? rx : rowMax);
}

static void DrawEllipse(int16_t x, int16_t y, uint32_t xradius, uint32_t yradius, bool fill)
{
    EllipseRows e;
    e.CentreX = x;
    e.CentreY = y;
    e.Fill    = fill;
    WalkEllipse(&e, xradius > RadiusMax ? RadiusMax : (int32_t)xradius,
                yradius > RadiusMax ? RadiusMax : (int32_t)yradius);
}

void Circle(int16_t x, int16_t y, uint16_t radius)
{
    GraphRequire();
    // Round on the screen: the rows are AspectX / AspectY as tall as the columns are wide.
    uint32_t yradius = (uint32_t)radius * Graph.AspectX / Graph.AspectY;
    DrawEllipse(x, y, radius, yradius, false);
}

void Ellipse(int16_t x, int16_t y, uint16_t xradius, uint16_t yradius)
{
    GraphRequire();
    DrawEllipse(x, y, xradius, yradius, false);
}

void FillEllipse(int16_t x, int16_t y, uint16_t xradius, uint16_t yradius)
{
    GraphRequire();
    DrawEllipse(x, y, xradius, yradius, true);
}
