// Test programs start the engine runtime as the player does: the calling thread becomes the
// main thread, the standard allocators exist and the registered start-up callbacks have run.
#include <gtest/gtest.h>

#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Support/TestFonts.h"

int main(int argc, char** argv)
{
    UseTestFonts();
    InitializeEngineRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
