// ellipse.cpp - circles and ellipses: outlines and filled ones.
//
// One midpoint walk gives the outline of a quarter ellipse as rows: for each
// row offset dy from ry down to 0, the columns xmin..xmax (offsets from the
// centre) that the outline takes on that row. Mirrored four ways this is the
// whole outline, 8-connected, one pixel thick; the inside of a row is what
// lies between its left and right outline pieces. Only integer arithmetic:
// the decision values need 64 bits for large radii (kept up to date by
// additions, compared, multiplied only to start: nothing the dos target
// needs a library for), 32 bits for radii up to 100.
#include "graph/graph.h"
#include "graph/state.h"

enum {
    RadiusMax = 32767,  // keeps every decision value of the walk inside 64 bits
    SmallRadius = 100   // radii up to this keep them inside 32 bits (below 1.3e9)
};

// What to do with each row of the quarter outline.
enum { OutlineBatch = 32 };
struct EllipseRows {
    int32_t     CentreX, CentreY;
    bool        Fill;                   // fill the inside in the fill style first
    bool        Inside;                 // the whole ellipse is on the screen: its rows need no clipping
    SurfaceSpan Outline[OutlineBatch];  // outline pieces not drawn yet
    uint16_t    OutlineCount;
};

// The outline pieces collected so far, in one call to the surface. The
// pieces and the inside's rows never share a pixel, so the order in which
// they reach the screen does not matter.
static void DrawOutline(EllipseRows* e)
{
    if (e->OutlineCount != 0) Graph.Screen->FillSpans(e->Outline, e->OutlineCount, Graph.Color);
    e->OutlineCount = 0;
}

static void SetSpan(SurfaceSpan* span, int16_t y, int16_t x1, int16_t x2)
{
    span->Y = y;
    span->X1 = x1;
    span->X2 = x2;
}

// An outline piece of an ellipse not all on the screen: the part of it on
// the screen, if any, into the batch.
static void AddClippedPiece(EllipseRows* e, int32_t y, int32_t x1, int32_t x2)
{
    if (y < 0 || y > Graph.MaxY) return;
    if (x1 < 0) x1 = 0;
    if (x2 > Graph.MaxX) x2 = Graph.MaxX;
    if (x1 <= x2) SetSpan(&e->Outline[e->OutlineCount++], (int16_t)y, (int16_t)x1, (int16_t)x2);
}

// Row dy above and below the centre (the middle row once): the inside in
// the fill style, then the outline's pieces into the batch, in 16 bits
// when the ellipse is on the screen (the common case), else clipped one by
// one.
static void DrawRow(EllipseRows* e, int32_t dy, int32_t xmin, int32_t xmax)
{
    int32_t cx = e->CentreX, up = e->CentreY - dy, down = e->CentreY + dy;
    if (e->Fill && xmin > 0) {
        GraphFillRow(up, cx - xmin + 1, cx + xmin - 1);
        if (dy != 0) GraphFillRow(down, cx - xmin + 1, cx + xmin - 1);
    }
    if (e->OutlineCount > OutlineBatch - 4) DrawOutline(e);
    if (!e->Inside) {
        AddClippedPiece(e, up, cx + xmin, cx + xmax);
        AddClippedPiece(e, up, cx - xmax, cx - xmin);
        if (dy != 0) {
            AddClippedPiece(e, down, cx + xmin, cx + xmax);
            AddClippedPiece(e, down, cx - xmax, cx - xmin);
        }
        return;
    }
    int16_t      a = (int16_t)(cx + xmin), b = (int16_t)(cx + xmax), c = (int16_t)(cx - xmax), d = (int16_t)(cx - xmin);
    SurfaceSpan* span = e->Outline + e->OutlineCount;
    SetSpan(span, (int16_t)up, a, b);
    SetSpan(span + 1, (int16_t)up, c, d);
    e->OutlineCount = (uint16_t)(e->OutlineCount + 2);
    if (dy != 0) {
        SetSpan(span + 2, (int16_t)down, a, b);
        SetSpan(span + 3, (int16_t)down, c, d);
        e->OutlineCount = (uint16_t)(e->OutlineCount + 2);
    }
}

// Walks the quarter ellipse with radii rx, ry (0..RadiusMax) from (0, ry) to
// (rx, 0) and hands each row to DrawRow. Decision is the type of the decision
// values: 64 bits in general, 32 bits where the radii keep them inside it
// (SmallRadius), which is the same walk at a fraction of the cost on a
// 16-bit machine.
template <typename Decision>
static void WalkEllipse(EllipseRows* e, int32_t rx, int32_t ry)
{
    if (ry == 0) {  // a flat ellipse is the line through its centre
        DrawRow(e, 0, 0, rx);
        DrawOutline(e);
        return;
    }
    Decision rx2 = (Decision)rx * rx, ry2 = (Decision)ry * ry;
    int32_t  x = 0, y = ry;
    int32_t  rowY = ry, rowMin = 0, rowMax = 0;  // the row being collected
    // The products the decisions need, kept up to date by additions as x
    // and y step: px = 2 ry2 x, py = 2 rx2 y.
    Decision px = 0, py = 2 * rx2 * ry;
    // Region 1, where the outline is flatter than 45 degrees (ry2 x < rx2 y):
    // x steps by one, y by zero or one. d is four times f(x + 1, y - 1/2),
    // f = ry2 x^2 + rx2 y^2 - rx2 ry2.
    Decision d = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (px < py) {
        x++;
        px += 2 * ry2;
        if (d < 0) {
            d += 4 * px + 4 * ry2;  // 4 ry2 (2x + 1)
        } else {
            y--;
            py -= 2 * rx2;
            d += 4 * px + 4 * ry2 - 4 * py;  // ... - 8 rx2 y
        }
        if (y == rowY) {
            rowMax = x;
        } else {
            DrawRow(e, rowY, rowMin, rowMax);
            rowY = y;
            rowMin = x;
            rowMax = x;
        }
    }
    // Region 2, steeper: y steps by one, x by zero or one. d is four times
    // f(x + 1/2, y - 1).
    d = ry2 * (2 * x + 1) * (2 * x + 1) - 4 * rx2 * ry2 + 4 * rx2 * (Decision)(y - 1) * (y - 1);
    while (y > 0) {
        y--;
        py -= 2 * rx2;
        if (d > 0) {
            d -= 4 * py - 4 * rx2;  // 4 rx2 (2y - 1)
        } else {
            x++;
            px += 2 * ry2;
            d += 4 * px - 4 * py + 4 * rx2;  // 8 ry2 x - 4 rx2 (2y - 1)
        }
        DrawRow(e, rowY, rowMin, rowMax);
        rowY = y;
        rowMin = x;
        rowMax = x;
    }
    // A flat ellipse can reach row 0 in region 1 short of its ends; the
    // middle row always reaches the x radius.
    DrawRow(e, 0, rowMin, rx > rowMax ? rx : rowMax);
    DrawOutline(e);
}

static void DrawEllipse(int16_t x, int16_t y, uint32_t xradius, uint32_t yradius, bool fill)
{
    EllipseRows e;
    e.CentreX = x;
    e.CentreY = y;
    e.Fill = fill;
    e.OutlineCount = 0;
    int32_t rx = xradius > RadiusMax ? RadiusMax : (int32_t)xradius;
    int32_t ry = yradius > RadiusMax ? RadiusMax : (int32_t)yradius;
    e.Inside = x - rx >= 0 && x + rx <= Graph.MaxX && y - ry >= 0 && y + ry <= Graph.MaxY;
    if (rx <= SmallRadius && ry <= SmallRadius) WalkEllipse<int32_t>(&e, rx, ry);
    else WalkEllipse<int64_t>(&e, rx, ry);
}

void Circle(int16_t x, int16_t y, uint16_t radius)
{
    GraphDrawing drawing;
    // Round on the screen: the rows are AspectX / AspectY as tall as the columns are wide.
    uint32_t yradius = (uint32_t)radius * Graph.AspectX / Graph.AspectY;
    DrawEllipse(x, y, radius, yradius, false);
}

void Ellipse(int16_t x, int16_t y, uint16_t xradius, uint16_t yradius)
{
    GraphDrawing drawing;
    DrawEllipse(x, y, xradius, yradius, false);
}

void FillEllipse(int16_t x, int16_t y, uint16_t xradius, uint16_t yradius)
{
    GraphDrawing drawing;
    DrawEllipse(x, y, xradius, yradius, true);
}
