// rest.cpp - the rest of the desktop frontends: a sleep that
// ends at a clock, on input of a descriptor or on a signal.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif
#ifdef __EMSCRIPTEN__
#error "rest.cpp waits on descriptors of the host: the web frontend rests in the browser"
#endif

#include "platform/host/frontends/pace.h"
#include "platform/host/machine/vpc.h"

#include <poll.h>
#include <time.h>

// A signal interrupts the sleep. One that comes in the few instructions
// between the check and the sleep is served when the sleep ends, at the
// next tick at the latest.
bool VpcPaceSleep(int fd, uint64_t untilUs)
{
    VpcCheckSignal();
    uint64_t now = VpcClockUs();
    uint64_t waitUs = untilUs > now ? untilUs - now : 0;
    if (fd < 0 && waitUs > NoWaitFdUs) waitUs = NoWaitFdUs;
    struct timespec wait = {(time_t)(waitUs / 1000000u), (long)(waitUs % 1000000u) * 1000};
    struct pollfd   in = {fd, POLLIN, 0};
    int             ready = ppoll(&in, fd < 0 ? 0 : 1, &wait, nullptr);
    VpcCheckSignal();
    return ready > 0 || fd < 0;
}
