// input_latency.cpp - how long the input of a user takes to show in a
// window: it sends the X server pointer moves or key presses as if a user
// made them (the XTest extension), then reads the window's pixels back
// until the part that the input should change has changed.
//
//   input_latency WINDOW pointer|key TRIALS
//
// pointer: the pointer goes back and forth between two places of the
// window, (200, 150) and (400, 300); the pixels watched are the 48 x 48
// around the place it goes to, where the cursor comes to be drawn.
// key: the pointer rests at (200, 150); Right and Left are typed in turn
// (a program that moves its cursor one step with them); the pixels watched
// are the 64 x 48 around the pointer. Before each trial nothing happens for
// 300 ms, so the program has gone to rest. Prints the median, the 90th
// percentile and the longest time in milliseconds; a trial whose pixels do
// not change within a second counts as a second and is reported.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

struct Patch {
    int X, Y, Width, Height;
};

// The patch's pixels as bytes; empty when the window cannot be read.
std::string Grab(Display* display, Window window, const Patch& r)
{
    XImage* image = XGetImage(display, window, r.X, r.Y, (unsigned)r.Width, (unsigned)r.Height, AllPlanes, ZPixmap);
    if (!image) return std::string();
    std::string bytes(image->data, (size_t)image->bytes_per_line * (size_t)image->height);
    XDestroyImage(image);
    return bytes;
}

// The patch around (x, y), kept inside the window.
Patch Around(int x, int y, int width, int height, int windowWidth, int windowHeight)
{
    Patch r = {x - width / 2, y - height / 2, width, height};
    r.X = std::max(0, std::min(r.X, windowWidth - width));
    r.Y = std::max(0, std::min(r.Y, windowHeight - height));
    return r;
}

void MoveTo(Display* display, Window window, int x, int y)
{
    int    rootX, rootY;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XFlush(display);
}

void Type(Display* display, KeySym key)
{
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// Polls the patch until it differs from before; milliseconds since start.
double TimeToChange(Display* display, Window window, const Patch& r, const std::string& before, double start)
{
    for (;;) {
        std::string now = Grab(display, window, r);
        double      at = NowMs();
        if (!now.empty() && now != before) return at - start;
        if (at - start >= 1000) return 1000;
        usleep(100);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[2], "pointer") != 0 && std::strcmp(argv[2], "key") != 0)) {
        std::fprintf(stderr, "usage: input_latency WINDOW pointer|key TRIALS\n");
        return 2;
    }
    char*         end = nullptr;
    unsigned long window = std::strtoul(argv[1], &end, 0);
    if (!*argv[1] || *end || window == 0) {
        std::fprintf(stderr, "input_latency: '%s' is not a window id\n", argv[1]);
        return 2;
    }
    int trials = std::atoi(argv[3]);
    if (trials < 1 || trials > 10000) {
        std::fprintf(stderr, "input_latency: TRIALS must be a number from 1 to 10000, not '%s'\n", argv[3]);
        return 2;
    }
    bool     pointer = std::strcmp(argv[2], "pointer") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "input_latency: cannot open the display\n");
        return 2;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "input_latency: the X server has no XTest extension\n");
        return 2;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, (Window)window, &attributes)) {
        std::fprintf(stderr, "input_latency: no window %s\n", argv[1]);
        return 2;
    }
    const int places[2][2] = {{200, 150}, {400, 300}};
    MoveTo(display, (Window)window, places[0][0], places[0][1]);
    std::vector<double> times;
    int                 missed = 0;
    for (int trial = 0; trial < trials; ++trial) {
        usleep(300000);
        Patch r;
        if (pointer) {
            const int* to = places[(trial + 1) % 2];
            r = Around(to[0], to[1], 48, 48, attributes.width, attributes.height);
        } else {
            r = Around(places[0][0], places[0][1], 64, 48, attributes.width, attributes.height);
        }
        std::string before = Grab(display, (Window)window, r);
        if (before.empty()) {
            std::fprintf(stderr, "input_latency: cannot read the window's pixels\n");
            return 1;
        }
        double start = NowMs();
        if (pointer) {
            const int* to = places[(trial + 1) % 2];
            MoveTo(display, (Window)window, to[0], to[1]);
        } else {
            Type(display, trial % 2 ? XK_Left : XK_Right);
        }
        double ms = TimeToChange(display, (Window)window, r, before, start);
        if (ms >= 1000) missed++;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    size_t n = times.size();
    double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    size_t p90 = (n * 9 + 9) / 10 - 1;
    std::printf("median %.2f ms, 90th percentile %.2f ms, longest %.2f ms (%zu trials", median, times[p90], times[n - 1], n);
    if (missed) std::printf(", %d without a change in 1 s", missed);
    std::printf(")\n");
    XCloseDisplay(display);
    return missed ? 1 : 0;
}
