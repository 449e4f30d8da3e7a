// heap.cpp - the program's heap: first fit over the free space between the
// end of BSS and the bottom of the stack.
//
// Free blocks form one list in address order, each block holding its own
// link; neighbours are merged when a block comes back, so HeapMaxAvail is the
// real largest block. Sizes are kept in units of 8 bytes (as the Turbo Pascal
// heap does), at least the size of a free
// block's header or more, so any remainder of a split can hold a header.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/heap.h"
#include "platform/runtime.h"
#include "platform/dos/dos.h"

// A free block, at its own first bytes.
struct FreeBlock {
    uint16_t Next;  // offset of the next free block (higher address); 0 ends the list
    uint16_t Size;  // bytes in this block, a multiple of HeapGrain
};

enum { HeapGrain = 8 };  // allocation unit in bytes

static uint16_t FreeList;  // offset of the lowest free block; 0 when none
static uint16_t HeapLow;   // first byte of the heap
static uint16_t HeapHigh;  // one past its last byte

static FreeBlock* BlockAt(uint16_t offset) { return (FreeBlock*)(uintptr_t)offset; }

// Bytes a request of size takes: rounded up to the grain; 0 when it cannot fit
// in a 64 KB segment at all.
static uint16_t GrainSize(uint16_t size)
{
    uint32_t bytes = ((uint32_t)size + HeapGrain - 1) & ~(uint32_t)(HeapGrain - 1);
    return bytes > 0xFFF8u ? 0 : (uint16_t)bytes;
}

void HeapSetUp(uint16_t start, uint16_t end)
{
    HeapLow = (uint16_t)((start + HeapGrain - 1) & ~(HeapGrain - 1));
    HeapHigh = (uint16_t)(end & ~(HeapGrain - 1));
    FreeList = 0;
    if (HeapHigh > HeapLow) {
        FreeList = HeapLow;
        BlockAt(HeapLow)->Next = 0;
        BlockAt(HeapLow)->Size = (uint16_t)(HeapHigh - HeapLow);
    }
}

void* HeapAlloc(uint16_t size)
{
    uint16_t  need = GrainSize(size == 0 ? 1 : size);
    uint16_t* link = &FreeList;
    while (need != 0 && *link != 0) {
        FreeBlock* block = BlockAt(*link);
        if (block->Size >= need) {
            uint16_t offset = *link;
            if (block->Size == need) {
                *link = block->Next;
            } else {
                // Take the front; the rest stays in the list in its place.
                uint16_t rest = (uint16_t)(offset + need);
                BlockAt(rest)->Next = block->Next;
                BlockAt(rest)->Size = (uint16_t)(block->Size - need);
                *link = rest;
            }
            return (void*)(uintptr_t)offset;
        }
        link = &block->Next;
    }
    RunError(RunErrorHeap);
}

void HeapFree(void* block, uint16_t size)
{
    if (block == nullptr)
        return;
    uint16_t offset = NearOffset(block);
    uint16_t bytes = GrainSize(size == 0 ? 1 : size);
    uint32_t end = (uint32_t)offset + bytes;
    if (bytes == 0 || offset < HeapLow || end > HeapHigh || (offset & (HeapGrain - 1)) != 0)
        RunError(RunErrorBadPointer);

    // Find the free neighbours below and above; a block that overlaps a free
    // one was never handed out (or is given back twice).
    uint16_t before = 0;
    uint16_t after = FreeList;
    while (after != 0 && after < offset) {
        before = after;
        after = BlockAt(after)->Next;
    }
    if ((after != 0 && end > after) || (before != 0 && (uint32_t)before + BlockAt(before)->Size > offset))
        RunError(RunErrorBadPointer);

    FreeBlock* freed = BlockAt(offset);
    freed->Size = bytes;
    freed->Next = after;
    if (after != 0 && end == after) {  // merge with the block above
        freed->Size = (uint16_t)(freed->Size + BlockAt(after)->Size);
        freed->Next = BlockAt(after)->Next;
    }
    if (before == 0) {
        FreeList = offset;
    } else if ((uint32_t)before + BlockAt(before)->Size == offset) {  // merge with the block below
        BlockAt(before)->Size = (uint16_t)(BlockAt(before)->Size + freed->Size);
        BlockAt(before)->Next = freed->Next;
    } else {
        BlockAt(before)->Next = offset;
    }
}

uint32_t HeapMaxAvail()
{
    uint16_t largest = 0;
    for (uint16_t at = FreeList; at != 0; at = BlockAt(at)->Next)
        if (BlockAt(at)->Size > largest)
            largest = BlockAt(at)->Size;
    return largest;
}

uint32_t HeapMemAvail()
{
    uint32_t total = 0;
    for (uint16_t at = FreeList; at != 0; at = BlockAt(at)->Next)
        total += BlockAt(at)->Size;
    return total;
}
