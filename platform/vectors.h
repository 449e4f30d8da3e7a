// vectors.h - DOS get and set interrupt vector (INT 21h AH=35h / AH=25h).
#ifndef PLATFORM_VECTORS_H
#define PLATFORM_VECTORS_H

#include "platform/farptr.h"

enum {
    IretOpcode = 0xCF  // the byte a dummy vector points at
};

FarPtr GetIntVec(uint8_t number);                  // the vector as DOS reports it
void   SetIntVec(uint8_t number, FarPtr handler);  // replace the vector

// A vector that leads to code: not 0000:0000, and not at an IRET (a
// handler that does nothing, as DOS leaves for an absent driver).
inline bool VectorHasHandler(FarPtr vector) { return !FarIsNull(vector) && FarReadByte(vector) != IretOpcode; }

#endif
