/*
 * Keeps the orientation state in file-level variables and converts between orientation numbers,
 * allowed-rotation bits and platform masks. A turn of the device is stored first and then offered
 * to the key window's root controller. If the controller accepts, its will-rotate call, the view's
 * turn and resize, the status bar and its did-rotate call follow in that order. The current and
 * pending orientations are plain storage for callers: the rotation steps here do not write them.
 */
#include "Platform/Shell/Orientation.h"

#include <numbers>
#include <utility>

#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"

namespace
{
int gCurrentOrientation = 1;
int gPendingOrientation = 0;
bool gAutorotationChanged = false;
int gDeviceOrientation = 1;
bool gGeneratingOrientationNotifications = false;
int gStatusBarOrientation = 1;

ShellViewController* KeyRootViewController()
{
    ShellWindow* window = ShellWindow::keyWindow();
    return window ? window->rootViewController() : nullptr;
}

bool IsValid(int orientation)
{
    return orientation >= 1 && orientation <= 4;
}
}

int EngineToPlatformOrientation(int engineOrientation)
{
    return IsValid(engineOrientation) ? engineOrientation : 1;
}

int PlatformToEngineOrientation(int platformOrientation, unsigned* allowedRotationBit)
{
    // The bit comes from the corrected value, so a platform orientation of 7 gives 1 and bit 1.
    const int engineOrientation = IsValid(platformOrientation) ? platformOrientation : 1;
    if (allowedRotationBit != nullptr)
        *allowedRotationBit = AllowedRotationBit(engineOrientation);
    return engineOrientation;
}

unsigned AllowedRotationBit(int engineOrientation)
{
    // The conversion keeps the shift within 0 to 3: orientation 3 gives 1 << 2 = 4, while 5,
    // automatic rotation, gives portrait's bit 1.
    return 1u << (EngineToPlatformOrientation(engineOrientation) - 1);
}

unsigned PlatformOrientationMask(int engineOrientation)
{
    return AllowedRotationBit(engineOrientation) << 1;
}

unsigned PlatformMaskFromAllowedBits(unsigned allowedBits)
{
    // Bits above the lowest four name no orientation and are dropped: 0x1C becomes 0xC, then 0x18.
    return (allowedBits & 0xFu) << 1;
}

float RootViewRotation(int engineOrientation)
{
    switch (engineOrientation)
    {
    case 2: return std::numbers::pi_v<float>;
    case 3: return std::numbers::pi_v<float> / 2.0f;
    case 4: return -std::numbers::pi_v<float> / 2.0f;
    default: return 0.0f;
    }
}

ShellRect BoundsForOrientation(int engineOrientation)
{
    ShellRect bounds = ShellScreen::mainScreen().bounds();
    if (engineOrientation == 3 || engineOrientation == 4)
    {
        std::swap(bounds.x, bounds.y);
        std::swap(bounds.width, bounds.height);
    }
    return bounds;
}

int GetCurrentOrientation()
{
    return gCurrentOrientation;
}

void SetCurrentOrientation(int engineOrientation)
{
    gCurrentOrientation = engineOrientation;
}

int GetPendingOrientation()
{
    return gPendingOrientation;
}

void SetPendingOrientation(int engineOrientation)
{
    gPendingOrientation = engineOrientation;
}

void MarkAutorotationChanged()
{
    gAutorotationChanged = true;
}

bool TakeAutorotationChanged()
{
    // Reading and clearing in one step reports several marks as a single change.
    return std::exchange(gAutorotationChanged, false);
}

void CompensateForOrientation(int engineOrientation, float& x, float& y, float& z)
{
    // The cases write x before y, so both inputs are copied first. For (1, 2), case 3 gives (-2,
    // 1); without the copy y would be built from the new x.
    const float inX = x, inY = y;
    switch (engineOrientation)
    {
    case 2: x = -inX, y = -inY; break;
    case 3: x = -inY, y = inX; break;
    case 4: x = inY, y = -inX; break;
    default: break;
    }
}

void ShellSetDeviceOrientation(int platformOrientation)
{
    // Stored even if the rotation is then refused, so a later attempt can still act on it.
    gDeviceOrientation = platformOrientation;
    ShellAttemptRotationToDeviceOrientation();
}

void ShellAttemptRotationToDeviceOrientation()
{
    ShellViewController* controller = KeyRootViewController();
    const int target = gDeviceOrientation;
    if (controller == nullptr || !IsValid(target) || target == controller->interfaceOrientation())
        return;
    // The mask has bit n set for orientation n, so a target of 3 tests the value 8.
    if (!controller->shouldAutorotate() || (controller->supportedInterfaceOrientations() & (1u << target)) == 0)
        return;
    // Read before ShellSetStatusBarOrientation hands the controller its new orientation, because
    // did-rotate needs the old one.
    const int from = controller->interfaceOrientation();
    constexpr double kRotationSeconds = 0.3;
    controller->willRotateToInterfaceOrientation(target, kRotationSeconds);
    if (ShellView* view = controller->view())
    {
        view->setRotation(RootViewRotation(target));
        view->setFrame(BoundsForOrientation(target));
    }
    ShellSetStatusBarOrientation(target);
    controller->didRotateFromInterfaceOrientation(from);
}

void ShellBeginGeneratingDeviceOrientationNotifications()
{
    gGeneratingOrientationNotifications = true;
}

void ShellEndGeneratingDeviceOrientationNotifications()
{
    gGeneratingOrientationNotifications = false;
}

bool ShellIsGeneratingDeviceOrientationNotifications()
{
    return gGeneratingOrientationNotifications;
}

int ShellGetDeviceOrientation()
{
    // Only this reading is hidden while notifications are off; rotation attempts use the stored
    // orientation directly.
    return gGeneratingOrientationNotifications ? gDeviceOrientation : 0;
}

int ShellStatusBarOrientation()
{
    return gStatusBarOrientation;
}

void ShellSetStatusBarOrientation(int platformOrientation)
{
    gStatusBarOrientation = platformOrientation;
    if (ShellViewController* controller = KeyRootViewController())
        controller->setInterfaceOrientation(platformOrientation);
}

void ResetShellOrientation()
{
    gCurrentOrientation = 1;
    gPendingOrientation = 0;
    gAutorotationChanged = false;
    gDeviceOrientation = 1;
    gGeneratingOrientationNotifications = false;
    gStatusBarOrientation = 1;
}
