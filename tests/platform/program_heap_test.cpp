// program_heap_test.cpp - a program's own default heap. A link that supplies
// VpcProgramHeap, as mouselib_program() does for each program, gets that
// heap when VPC_HEAP is not set; VPC_HEAP still decides when it is. (The
// links of platform_tests supply none: config_test checks the generic default.)
#include "platform/host/machine/vpc.h"
#include "platform/heap.h"

#include <gtest/gtest.h>

#include "vpc_variables.h"

#include <cstdlib>

const uint32_t VpcProgramHeap = 14144;

TEST(ProgramHeap, VpcHeapOverridesTheLink)
{
    for (const std::string& v : VpcVariablesSet()) unsetenv(v.c_str());

    VpcReadConfig();
    EXPECT_EQ(14144u, VpcCfg.HeapSize) << "expected the program's own default heap 14144, got " << VpcCfg.HeapSize;
    VpcBoot();
    EXPECT_EQ(14144u, HeapMaxAvail()) << "expected a free block of 14144 bytes after boot, got " << HeapMaxAvail();

    setenv("VPC_HEAP", "4096", 1);
    VpcReadConfig();
    EXPECT_EQ(4096u, VpcCfg.HeapSize) << "expected VPC_HEAP=4096 to win over the default, got " << VpcCfg.HeapSize;
    unsetenv("VPC_HEAP");
}
