// frontends.h - the ways to show the virtual PC, and the choice among them.
//
// Each frontend feeds input and time into the machine and shows its screen
// through the machine's VpcFrontend hooks (machine/vpc.h). The machine never
// names one: the process entry (main.cpp) sets VpcActiveFrontend to the one
// VPC_DISPLAY chose. The headers of this folder are the frontends' own; no
// file of the machine includes them.
#ifndef PLATFORM_HOST_FRONTENDS_FRONTENDS_H
#define PLATFORM_HOST_FRONTENDS_FRONTENDS_H

#include "platform/host/frontends/room.h"

#include "platform/host/machine/vpc.h"

extern const VpcFrontend VpcHeadlessFrontend;  // runs VPC_SCRIPT (headless.cpp)
extern const VpcFrontend VpcSdlFrontend;       // a window (sdl.cpp)
extern const VpcFrontend VpcTermFrontend;      // the terminal, text modes (term.cpp)
extern const VpcFrontend VpcWebFrontend;       // a canvas in a web page (web.cpp)

// The frontend of a VPC_DISPLAY value; the web build has only its own.
const VpcFrontend* VpcFrontendFor(VpcDisplayKind display);

#endif
