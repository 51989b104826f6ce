#pragma once
// What the product does once a process (its built-ins made, a method compiled) looked at where it
// has not happened yet, whichever tests ran before and however often: a fresh start of the test
// program that runs the calling test alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Tests/Support/TemporaryFolder.h"

// The failed expectations of the running test, on the standard error that the parent shows.
inline int ReportFailuresOfTheRunningTest()
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
    {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (!part.failed())
            continue;
        ++failures;
        std::fprintf(stderr, "%s:%d: %s\n", part.file_name() != nullptr ? part.file_name() : "?", part.line_number(),
                     part.message());
    }
    return failures;
}

// Runs body in a fresh start of the test program; a failed expectation there fails the test here
// and is shown with the child's output.
inline void ExpectPassesInAFreshStart(void (*body)())
{
    const TemporaryFolderForChildren childFolders;
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            const int failures = ReportFailuresOfTheRunningTest();
            std::fflush(nullptr);
            std::_Exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
