/*
 * Passes the platform's rotation callbacks on to the main view and to notification observers, and
 * answers which orientations are permitted. The answers depend on the engine's requested
 * orientation: a fixed request permits just that one, while automatic rotation consults the
 * allowed-rotation bits.
 */
#include "Classes/UI/KorvaViewController.h"

#include <cstring>

#include "Classes/Korva/DisplayManager.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/Orientation.h"
#include "PlatformDependent/iPhonePlayer/TouchEntryPoints.h"

// The shell's views do not animate, so there are no view animations to switch around a rotation.
void KorvaViewControllerBase::willRotateToInterfaceOrientation(int orientation, double)
{
    // The view turns first, so observers of the notification find it already told of the new
    // orientation.
    if (_korvaView)
        _korvaView->willRotateTo(PlatformToEngineOrientation(orientation));
    ShellNotificationCenter::defaultCenter().postNotification(kKorvaViewWillRotate, this);
}

void KorvaViewControllerBase::didRotateFromInterfaceOrientation(int)
{
    ShellNotificationCenter::defaultCenter().postNotification(kKorvaViewDidRotate, this);
    if (view())
        view()->layoutSubviews();
    if (_korvaView)
        _korvaView->didRotate();
}

bool KorvaDefaultViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    const int requested = GetRequestedScreenOrientation();
    unsigned allowedBit = 0;
    // Has to run before the return, because it also fills allowedBit for the automatic case.
    const int engineOrientation = PlatformToEngineOrientation(orientation, &allowedBit);
    return requested == kAutorotationOrientation ? IsOrientationAllowed(allowedBit) : engineOrientation == requested;
}

unsigned KorvaDefaultViewController::supportedInterfaceOrientations()
{
    const int requested = GetRequestedScreenOrientation();
    if (requested != kAutorotationOrientation)
        return PlatformOrientationMask(requested);
    unsigned allowedBits = 0;
    // Each bit is asked for separately and the permitted ones are merged: 1 and 4 allowed give 5,
    // which is then converted to the platform's mask.
    for (unsigned bit : {1u, 2u, 4u, 8u})
        if (IsOrientationAllowed(bit))
            allowedBits |= bit;
    return PlatformMaskFromAllowedBits(allowedBits);
}

bool KorvaDefaultViewController::shouldAutorotate()
{
    return GetRequestedScreenOrientation() == kAutorotationOrientation;
}

bool KorvaDefaultViewController::StatusBarHiddenFromInfo(std::optional<bool> value)
{
    return value.value_or(true);
}

int KorvaDefaultViewController::StatusBarStyleFromInfo(const char* value)
{
    // The null test must come first, as strcmp needs a real string. The match is exact, including
    // case.
    const bool black = value != nullptr && (std::strcmp(value, "UIStatusBarStyleBlackOpaque") == 0 ||
                                            std::strcmp(value, "UIStatusBarStyleBlackTranslucent") == 0);
    return black ? 1 : 0;
}
