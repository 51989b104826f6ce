#pragma once
// Allocations refused for real: a child of the test program under a cap on its address space.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <dirent.h>
#include <sys/resource.h>

#include "Tests/Support/TemporaryFolder.h"

// Caps this process's address space at what it maps now plus headroomBytes, so that a larger
// allocation is refused. Nothing lifts the cap: for a child of the test program only.
inline bool CapAddressSpace(std::size_t headroomBytes)
{
    unsigned long mappedKb = 0;
    char line[256];
    FILE* status = std::fopen("/proc/self/status", "r");
    while (status != nullptr && std::fgets(line, sizeof(line), status) != nullptr)
        if (std::sscanf(line, "VmSize: %lu kB", &mappedKb) == 1)
            break;
    if (status != nullptr)
        std::fclose(status);
    const rlim_t cap = rlim_t(mappedKb) * 1024 + rlim_t(headroomBytes);
    const rlimit limit{cap, cap};
    return mappedKb != 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

// The threads of this process: a child joins the runtime's own before it caps, as under the cap
// their first allocations would fail on their threads.
inline int CountThreadsOfThisProcess()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// Runs body in a fresh start of the test program and expects it to exit with 0 (its other codes
// say what failed). A fresh start, not a fork: a fork of this many threads could inherit a lock
// held mid-use.
inline void ExpectFreshChildExitsWithZero(int (*body)())
{
    const TemporaryFolderForChildren childFolders;
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(body()), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
