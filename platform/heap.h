// heap.h - the program's heap: blocks of a given size and the largest free block.
//
// Blocks are released with the size they were allocated with, as the Turbo
// Pascal heap does. An allocation that cannot be met ends the program with
// run-time error 203 through the exit chain; callers that must not fail test
// HeapMaxAvail first.
#ifndef PLATFORM_HEAP_H
#define PLATFORM_HEAP_H

#include "platform/types.h"

void*    HeapAlloc(uint16_t size);              // a block of size bytes (size > 0); never null
void     HeapFree(void* block, uint16_t size);  // give a block back; null is ignored
uint32_t HeapMaxAvail();                        // bytes of the largest free block
uint32_t HeapMemAvail();                        // bytes free in all

#endif
