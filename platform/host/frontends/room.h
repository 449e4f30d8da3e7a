// room.h - what every header of the frontends refuses: the dos target, and
// the machine's own sources (compiled with VPC_MACHINE): the frontends use
// the machine, never the other way.
#ifndef PLATFORM_HOST
#error "platform/host/ is the virtual PC of the host target only"
#endif
#ifdef VPC_MACHINE
#error "platform/host/machine/ includes no frontend: the frontends use the machine, not the other way"
#endif
