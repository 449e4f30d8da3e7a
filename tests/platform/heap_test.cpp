// heap_test.cpp - the heap: first fit, merging on release, the largest free block.
#include "platform/host/machine/vpc.h"
#include "platform/heap.h"
#include "platform/runtime.h"

#include <gtest/gtest.h>

namespace {

class Heap : public ::testing::Test {
  protected:
    void SetUp() override
    {
        Saved = VpcCfg;
        ExitProc = nullptr;
        VpcCfg.HeapSize = 1024;
        VpcBoot();
    }
    void TearDown() override
    {
        VpcCfg = Saved;
        VpcBoot();
    }
    VpcConfig Saved;
};

// One step: allocate Size bytes into slot Slot, or (Size 0) release that slot.
struct HeapStep {
    int      Slot;
    uint16_t Size;      // 0: release the block in Slot
    uint32_t MaxAvail;  // largest free block afterwards
    uint32_t MemAvail;  // all free bytes afterwards
};

TEST_F(Heap, LargestFreeBlockIsTracked)
{
    // Sizes go up to 8-byte steps: 100 -> 104, 300 -> 304.
    // clang-format off
    const HeapStep steps[] = {
        { 0, 100,  920, 920 },   // [0,104) taken
        { 1, 200,  720, 720 },   // [104,304)
        { 2, 300,  416, 416 },   // [304,608)
        { 1,   0,  416, 616 },   // hole of 200 between two blocks
        { 3,  16,  416, 600 },   // first fit: into the hole, leaving 184
        { 0,   0,  416, 704 },   // [0,104) free, not touching the 184 after the 16
        { 3,   0,  416, 720 },   // 104 + 16 + 184 merge into 304
        { 4, 416,  304, 304 },   // the tail exactly
        { 2,   0,  608, 608 },   // merges with the 304 before it
        { 4,   0, 1024, 1024 },  // everything free again, one block
        { 5, 1024,    0, 0 },    // the whole heap in one block
    };
    // clang-format on
    void*    slots[6] = {};
    uint16_t sizes[6] = {};
    for (const HeapStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "slot " << s.Slot << " size " << s.Size);
        if (s.Size) {
            slots[s.Slot] = HeapAlloc(s.Size);
            sizes[s.Slot] = s.Size;
        } else {
            HeapFree(slots[s.Slot], sizes[s.Slot]);
            slots[s.Slot] = nullptr;
        }
        EXPECT_EQ(s.MaxAvail, HeapMaxAvail()) << "largest free block";
        EXPECT_EQ(s.MemAvail, HeapMemAvail()) << "free bytes";
    }
}

TEST_F(Heap, ReusesTheFirstHoleBigEnough)
{
    void* a = HeapAlloc(64);
    void* b = HeapAlloc(64);
    void* c = HeapAlloc(64);
    HeapFree(a, 64);
    HeapFree(c, 64);  // merges with the tail
    EXPECT_EQ(a, HeapAlloc(40)) << "the hole before b comes first";
    EXPECT_EQ(c, HeapAlloc(64)) << "too big for what is left of the first hole";
    HeapFree(b, 64);
    HeapFree(nullptr, 10);  // ignored
}

TEST_F(Heap, BlocksDoNotOverlap)
{
    uint8_t* blocks[20];
    for (int i = 0; i < 20; i++) {
        blocks[i] = (uint8_t*)HeapAlloc(40);
        for (int j = 0; j < 40; j++) blocks[i][j] = (uint8_t)i;
    }
    for (int i = 0; i < 20; i++)
        for (int j = 0; j < 40; j++) ASSERT_EQ(i, blocks[i][j]) << "block " << i << " byte " << j;
}

TEST_F(Heap, UnmetAllocationIsError203)
{
    EXPECT_EXIT(HeapAlloc(1025), ::testing::ExitedWithCode(203), "Runtime error 203");
    void* a = HeapAlloc(512);
    HeapAlloc(256);
    HeapFree(a, 512);
    // 768 bytes free, but in two blocks of 512 and 256.
    EXPECT_EQ(512u, HeapMaxAvail());
    EXPECT_EXIT(HeapAlloc(600), ::testing::ExitedWithCode(203), "Runtime error 203");
}

TEST_F(Heap, ReleaseOfUnallocatedIsError204)
{
    void* a = HeapAlloc(64);
    HeapFree(a, 64);
    EXPECT_EXIT(HeapFree(a, 64), ::testing::ExitedWithCode(204), "Runtime error 204") << "released twice";
    int outside;
    EXPECT_EXIT(HeapFree(&outside, 4), ::testing::ExitedWithCode(204), "Runtime error 204") << "not in the heap";
    uint8_t* b = (uint8_t*)HeapAlloc(64);
    EXPECT_EXIT(HeapFree(b + 4, 8), ::testing::ExitedWithCode(204), "Runtime error 204") << "inside a block";
}

TEST_F(Heap, EmptyHeapHasNoBlocks)
{
    VpcCfg.HeapSize = 0;
    VpcBoot();
    EXPECT_EQ(0u, HeapMaxAvail());
    EXPECT_EXIT(HeapAlloc(1), ::testing::ExitedWithCode(203), "Runtime error 203");
}

// The count that tests use to say a path allocates nothing: blocks handed
// out, not blocks held.
TEST_F(Heap, CountsBlocksHandedOut)
{
    EXPECT_EQ(0u, VpcHeapAllocations()) << "expected none after boot";
    void* a = HeapAlloc(64);
    HeapAlloc(8);
    EXPECT_EQ(2u, VpcHeapAllocations());
    HeapFree(a, 64);
    EXPECT_EQ(2u, VpcHeapAllocations()) << "expected a release not to count";
    HeapAlloc(64);
    EXPECT_EQ(3u, VpcHeapAllocations()) << "expected a block in a hole to count";
    VpcBoot();
    EXPECT_EQ(0u, VpcHeapAllocations()) << "expected boot to start the count again";
}

TEST_F(Heap, BootGivesBackEveryBlock)
{
    HeapAlloc(500);
    VpcBoot();
    EXPECT_EQ(1024u, HeapMaxAvail());
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {

// Under AddressSanitizer the heap poisons what no block owns, so a program
// that writes past its block or uses a released one is stopped.
TEST_F(Heap, SanitizerCatchesStrayBytes)
{
    uint8_t* a = (uint8_t*)HeapAlloc(20);
    a[19] = 1;
    EXPECT_DEATH(a[20] = 1, "use-after-poison") << "one past the block's 20 bytes";
    HeapFree(a, 20);
    EXPECT_DEATH(a[0] = 1, "use-after-poison") << "a released block";
}

}  // namespace
#endif
