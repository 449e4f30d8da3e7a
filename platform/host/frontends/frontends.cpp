// frontends.cpp - the frontend of a VPC_DISPLAY value.
#include "platform/host/frontends/frontends.h"

#ifdef __EMSCRIPTEN__
const VpcFrontend* VpcFrontendFor(VpcDisplayKind) { return &VpcWebFrontend; }
#else
const VpcFrontend* VpcFrontendFor(VpcDisplayKind display)
{
    switch (display) {
    case DisplaySdl: return &VpcSdlFrontend;
    case DisplayTerm: return &VpcTermFrontend;
    case DisplayHeadless: return &VpcHeadlessFrontend;
    case DisplayWeb: break;  // the web build's alone
    }
    return &VpcHeadlessFrontend;
}
#endif
