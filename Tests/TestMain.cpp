// Test programs start the engine runtime as the player does: the calling thread becomes the
// main thread, the standard allocators exist and the registered start-up callbacks have run.
#include <gtest/gtest.h>

#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/TestFonts.h"

int main(int argc, char** argv)
{
    // The environment is set here, before the engine starts any thread.
    UseTestFonts();
    const ChildTemporaryFolders childFolders(argc, argv);
#ifdef KORVA_TEST_PROGRAM_CACHES
    const ProgramCachesFolder caches(argc, argv);
#endif
    InitializeEngineRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
