// The shell's release of a display's cameras before it frees the display's surface records.
#include <gtest/gtest.h>

#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Misc/ScopedGfxDevice.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Builds a game object carrying a Transform and a Camera. The camera belongs to its game object,
// so a caller ends it by destroying GetGameObjectPtr(), not the returned reference.
Camera& MakeCamera(bool enabled)
{
    GameObject* gameObject = static_cast<GameObject*>(
        Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetToDefaults();
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    Camera* camera = static_cast<Camera*>(AddComponentUnchecked(*gameObject, Camera::kClassID, nullptr));
    // Set before Activate, so that activation already finds the camera in the state the test asked
    // for.
    camera->SetEnabled(enabled);
    gameObject->Activate();
    return *camera;
}
}

// Cameras drawing into the display's buffers (enabled or not) go back to the screen; a camera
// drawing into other buffers keeps them.
TEST(DisplayCameras, CamerasOfTheReleasedDisplayLetGoOfItsBuffers)
{
    ScopedGfxDevice device;
    ASSERT_TRUE(device.Created());
    // All four surfaces are created with the same arguments, so only the addresses of their
    // records tell the display's pair from the other one.
    void* displayColor = PlatformCreateRenderColorSurface(2, nullptr, 0, 0, 16, 16, true);
    void* displayDepth = PlatformCreateRenderDepthSurface(2, nullptr, 0, 0, 16, 16, true);
    void* otherColor = PlatformCreateRenderColorSurface(2, nullptr, 0, 0, 16, 16, true);
    void* otherDepth = PlatformCreateRenderDepthSurface(2, nullptr, 0, 0, 16, 16, true);
    // The platform calls hand records around as void*, while cameras take RenderSurfaceHandle; the
    // cast back to RenderSurfaceBase bridges the two.
    auto handle = [](void* record) { return RenderSurfaceHandle(static_cast<RenderSurfaceBase*>(record)); };

    Camera& enabled = MakeCamera(true);
    Camera& disabled = MakeCamera(false);
    Camera& other = MakeCamera(true);
    enabled.SetTargetBuffers(handle(displayColor), handle(displayDepth), nullptr);
    disabled.SetTargetBuffers(handle(displayColor), handle(displayDepth), nullptr);
    other.SetTargetBuffers(handle(otherColor), handle(otherDepth), nullptr);

    PlatformReleaseDisplayCameras(displayColor, displayDepth);
    EXPECT_FALSE(enabled.HasTargetBuffers());
    // Depth is asked for by itself as well, so that a release which dropped just the colour buffer
    // would show.
    EXPECT_FALSE(enabled.GetTargetDepthBuffer().IsValid());
    EXPECT_FALSE(disabled.HasTargetBuffers());
    EXPECT_EQ(other.GetTargetColorBuffer(), handle(otherColor));
    EXPECT_EQ(other.GetTargetDepthBuffer(), handle(otherDepth));

    // The cameras go before the surfaces: `other` still targets otherColor and otherDepth, and
    // freeing those records first would leave it with handles to freed memory.
    for (Camera* camera : {&enabled, &disabled, &other})
        DestroyObjectImmediate(camera->GetGameObjectPtr());
    PlatformDestroyRenderColorSurface(2, displayColor);
    PlatformDestroyRenderDepthSurface(2, displayDepth);
    PlatformDestroyRenderColorSurface(2, otherColor);
    PlatformDestroyRenderDepthSurface(2, otherDepth);
}

// Without a scripting runtime on this thread nothing may be looked up in it: the error says so.
TEST(DisplayCameras, TheDisplayListNeedsAThreadAttachedToTheRuntime)
{
    // The capture has to be in place before the call, as the logged message is the one result this
    // test looks at.
    TestLogCapture log;
    PlatformUpdateDisplayList();
    EXPECT_TRUE(log.Contains("Thread is not attached to scripting runtime"));
}
