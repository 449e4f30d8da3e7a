// memory.cpp - memcpy, memset, memmove and memcmp of the dos target.
//
// The compiler calls these on its own (structure copies, zeroed arrays), and
// nothing is linked from a C library, so the platform provides them. The
// copies use the string instructions within the program's one segment
// (ES = DS); written as loops, the compiler could turn them back into calls to
// themselves.
#ifndef PLATFORM_DOS
#error "platform/dos/ is the dos target only"
#endif

#include "platform/types.h"

extern "C" {

void* memcpy(void* dest, const void* src, size_t count)
{
    void* d = dest;
    asm volatile("rep movsb"
                 : "+D"(d), "+S"(src), "+c"(count)
                 :
                 : "memory");
    return dest;
}

void* memset(void* dest, int value, size_t count)
{
    void* d = dest;
    asm volatile("rep stosb"
                 : "+D"(d), "+c"(count)
                 : "a"(value)
                 : "memory");
    return dest;
}

void* memmove(void* dest, const void* src, size_t count)
{
    if (dest <= src || (const uint8_t*)src + count <= (uint8_t*)dest)
        return memcpy(dest, src, count);
    // Overlap with the destination above the source: copy from the top down.
    void*       d = (uint8_t*)dest + count - 1;
    const void* s = (const uint8_t*)src + count - 1;
    asm volatile("std\n\trep movsb\n\tcld"
                 : "+D"(d), "+S"(s), "+c"(count)
                 :
                 : "memory");
    return dest;
}

int memcmp(const void* a, const void* b, size_t count)
{
    const uint8_t* p = (const uint8_t*)a;
    const uint8_t* q = (const uint8_t*)b;
    for (; count != 0; count--, p++, q++)
        if (*p != *q)
            return *p < *q ? -1 : 1;
    return 0;
}
}
