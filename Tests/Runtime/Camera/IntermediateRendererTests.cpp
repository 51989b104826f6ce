#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/EngineRuntime.h"

// The renderers' pool lives from the engine's start-up to its shutdown, whose callbacks make and
// destroy it.
TEST(IntermediateRendererPool, TheEnginesShutdownDestroysThePool)
{
    EXPECT_TRUE(IntermediateRenderer::HasPool()) << "made at start-up, before any renderer";
    // In a child process: the shutdown is for good.
    EXPECT_EXIT(
        {
            Matrix4x4f identity;
            identity.SetIdentity();
            delete new IntermediateRenderer(identity, nullptr, 0, 0, false, false, 0);
            const bool before = IntermediateRenderer::HasPool();
            ShutdownEngineRuntime();
            std::_Exit(before && !IntermediateRenderer::HasPool() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
