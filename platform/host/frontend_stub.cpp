// frontend_stub.cpp - placeholders for the sdl and term frontends until they
// are built: choosing one says so and ends the process with code 2.
#include "platform/host/vpc.h"

#include <cstdio>
#include <cstdlib>

static void NotBuiltStart()
{
    std::fprintf(stderr, "this display is not built yet; use VPC_DISPLAY=headless with VPC_SCRIPT\n");
    std::exit(2);
}
static void NotBuiltNothing() {}

const VpcFrontend VpcSdlFrontend  = { NotBuiltStart, NotBuiltNothing, NotBuiltNothing, NotBuiltNothing };
const VpcFrontend VpcTermFrontend = { NotBuiltStart, NotBuiltNothing, NotBuiltNothing, NotBuiltNothing };
