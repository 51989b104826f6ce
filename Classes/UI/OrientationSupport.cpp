/*
 * Applies screen orientations to the views. OrientationStep chooses what to apply each frame,
 * ApplyOrientationOf takes it from a view controller, and both go through ApplyForcedOrientation,
 * which records the result as the current orientation that later steps compare against.
 */
#include "Classes/UI/OrientationSupport.h"

#include "Classes/KorvaAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/Orientation.h"
#include "Platform/Shell/SystemVersion.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"

void ApplyForcedOrientation(int orientation)
{
    KorvaAppController* controller = KorvaAppController::current();
    if (controller && controller->isEngineStarted())
        PlatformFinishRendering();
    KeyboardDelegate::StartReorientation();
    if (controller)
        controller->onForcedOrientation(orientation);
    ShellSetStatusBarOrientation(EngineToPlatformOrientation(orientation));
    KeyboardDelegate::FinishReorientation();
    SetCurrentOrientation(orientation);
}

void ApplyOrientationOf(ShellViewController& controller)
{
    const int orientation = PlatformToEngineOrientation(controller.interfaceOrientation());
    SetCurrentOrientation(orientation);
    PlatformSetScreenOrientation(orientation);
    ApplyForcedOrientation(orientation);
}

void OrientationStep()
{
    const int requested = GetRequestedScreenOrientation();
    // The && order matters: TakeAutorotationChanged is called only under automatic rotation, but
    // then on older systems too, because the version test comes after it.
    if (requested == kAutorotationOrientation && TakeAutorotationChanged() && SystemVersionAtLeast5())
        ShellAttemptRotationToDeviceOrientation();
    const int pending = GetPendingOrientation();
    if (pending != 0)
    {
        if (pending != GetCurrentOrientation())
            ApplyForcedOrientation(pending);
        // Cleared even when it equals the current orientation; left set, it would keep the fixed
        // request below from being looked at on later frames.
        SetPendingOrientation(0);
    }
    else if (requested != kAutorotationOrientation && requested != GetCurrentOrientation())
        ApplyForcedOrientation(requested);
}
