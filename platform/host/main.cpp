// main.cpp - the process entry of every program on the virtual PC.
//
// It joins the machine (machine/) and the frontend VPC_DISPLAY chose
// (frontends/). Kept apart from the rest of the virtual PC (library vpc_main)
// so that unit tests, which have an entry point of their own, link the
// machine without it.
#include "platform/host/frontends/frontends.h"
#include "platform/host/machine/record.h"
#include "platform/runtime.h"

int main()
{
    VpcInstallSignalHandlers();  // first: a signal from now on ends through the chain
    VpcReadConfig();
    VpcBoot();
    VpcRecordStart();  // a file that cannot be written stops it before the program runs
    VpcActiveFrontend = VpcFrontendFor(VpcCfg.Display);
    VpcActiveFrontend->Start();
    for (const UnitInitProc* unit = ProgramUnits; *unit; ++unit) (*unit)();
    ProgramBody();
    Halt(0);
}
