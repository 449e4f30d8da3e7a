// heap.cpp - the program's heap: a first-fit allocator over one region.
//
// The region is VpcCfg.HeapSize bytes. Blocks are handed out in steps of
// 8 bytes, as the Turbo Pascal heap does, and carry no header: their owner
// gives the size back when releasing them. The free space is a list of
// extents kept outside the region, sorted by address and merged with their
// neighbours on release, so HeapMaxAvail is the true largest free block.
// A release that is not of an allocated block (outside the region, not on
// an 8-byte step, or overlapping free space) is run-time error 204, the
// invalid pointer operation of that run time. Under AddressSanitizer the
// free space and the slack at the end of each block are poisoned, so a
// program touching them is caught.
#include "platform/host/machine/vpc.h"
#include "platform/heap.h"
#include "platform/runtime.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HEAP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HEAP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HEAP_POISON(p, n) ((void)(p), (void)(n))
#define HEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

enum { HeapGrain = 8 };  // bytes: every block is a multiple of this, at a multiple of it

// One run of free bytes in the region.
struct HeapExtent {
    uint32_t Start;  // offset in the region, a multiple of HeapGrain
    uint32_t Size;   // bytes, a multiple of HeapGrain, > 0
};

// The heap's state.
struct HeapState {
    uint8_t*    Base;         // the region; null when HeapSize is below one grain
    uint32_t    Size;         // usable bytes of the region (HeapSize down to a grain)
    HeapExtent* Free;         // free extents, ascending Start, never touching each other
    uint32_t    Count;        // extents in Free
    uint32_t    Capacity;     // room in Free: at most one extent per two grains, plus one
    uint32_t    Allocations;  // blocks handed out since the reset
};
static HeapState Heap;

static uint32_t Grains(uint16_t size)
{
    uint32_t bytes = size ? size : 1;
    return (bytes + HeapGrain - 1) / HeapGrain * HeapGrain;
}

void VpcHeapReset()
{
    if (Heap.Base) {
        HEAP_UNPOISON(Heap.Base, Heap.Size);
        std::free(Heap.Base);
    }
    std::free(Heap.Free);
    std::memset(&Heap, 0, sizeof Heap);
    Heap.Size = VpcCfg.HeapSize / HeapGrain * HeapGrain;
    Heap.Capacity = Heap.Size / (2 * HeapGrain) + 1;
    Heap.Free = (HeapExtent*)std::malloc(Heap.Capacity * sizeof(HeapExtent));
    if (Heap.Size) {
        Heap.Base = (uint8_t*)std::malloc(Heap.Size);
        std::memset(Heap.Base, 0, Heap.Size);
        Heap.Free[0].Start = 0;
        Heap.Free[0].Size = Heap.Size;
        Heap.Count = 1;
        HEAP_POISON(Heap.Base, Heap.Size);
    }
}

void* HeapAlloc(uint16_t size)
{
    uint32_t need = Grains(size);
    for (uint32_t i = 0; i < Heap.Count; i++) {
        HeapExtent* e = &Heap.Free[i];
        if (e->Size < need) continue;
        uint8_t* block = Heap.Base + e->Start;
        e->Start += need;
        e->Size -= need;
        if (e->Size == 0) {
            std::memmove(e, e + 1, (Heap.Count - i - 1) * sizeof(HeapExtent));
            Heap.Count--;
        }
        HEAP_UNPOISON(block, size);
        Heap.Allocations++;
        return block;
    }
    RunError(RunErrorHeap);
}

uint32_t VpcHeapAllocations() { return Heap.Allocations; }

void HeapFree(void* block, uint16_t size)
{
    if (!block) return;
    uint32_t need = Grains(size);
    uint8_t* p = (uint8_t*)block;
    if (!Heap.Base || p < Heap.Base || p >= Heap.Base + Heap.Size) RunError(RunErrorBadPointer);
    uint32_t start = (uint32_t)(p - Heap.Base);
    if (start % HeapGrain || start + need > Heap.Size) RunError(RunErrorBadPointer);

    // The first extent after the block; the block must end before it and
    // begin after the one before it.
    uint32_t i = 0;
    while (i < Heap.Count && Heap.Free[i].Start < start) i++;
    HeapExtent* before = i > 0 ? &Heap.Free[i - 1] : nullptr;
    HeapExtent* after = i < Heap.Count ? &Heap.Free[i] : nullptr;
    if (before && before->Start + before->Size > start) RunError(RunErrorBadPointer);
    if (after && start + need > after->Start) RunError(RunErrorBadPointer);

    HEAP_POISON(p, need);
    bool joinBefore = before && before->Start + before->Size == start;
    bool joinAfter = after && start + need == after->Start;
    if (joinBefore && joinAfter) {
        before->Size += need + after->Size;
        std::memmove(after, after + 1, (Heap.Count - i - 1) * sizeof(HeapExtent));
        Heap.Count--;
    } else if (joinBefore) {
        before->Size += need;
    } else if (joinAfter) {
        after->Start = start;
        after->Size += need;
    } else {
        std::memmove(&Heap.Free[i + 1], &Heap.Free[i], (Heap.Count - i) * sizeof(HeapExtent));
        Heap.Free[i].Start = start;
        Heap.Free[i].Size = need;
        Heap.Count++;
    }
}

uint32_t HeapMaxAvail()
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < Heap.Count; i++)
        if (Heap.Free[i].Size > largest) largest = Heap.Free[i].Size;
    return largest;
}

uint32_t HeapMemAvail()
{
    uint32_t total = 0;
    for (uint32_t i = 0; i < Heap.Count; i++) total += Heap.Free[i].Size;
    return total;
}
