/*
 * Keeps the drawing surface's size in step with the requested resolution and the orientation, and
 * passes each accepted size to the window hook. SetScreenSize comes first, because SetResolution
 * compares against the native size it records. A change of orientation goes back through
 * SetResolution, so both paths share one set of rules.
 */
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

#include <algorithm>

#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "Runtime/Utilities/Log.h"

void ScreenManagerIPhone::SetScreenSize(int width, int height)
{
    m_NativeWidth = m_Width = width;
    m_NativeHeight = m_Height = height;
    if (m_Hooks.setWindowRect != nullptr)
        m_Hooks.setWindowRect(0, 0, m_Width, m_Height);
}

bool ScreenManagerIPhone::SetResolution(int width, int height, bool fullScreen, int refreshRate)
{
    const bool native = width == m_NativeWidth && height == m_NativeHeight;
    // Without the hook, render targets of any size count as supported.
    const bool npotTargets = m_Hooks.supportsNonPowerOfTwoRenderTargets == nullptr || m_Hooks.supportsNonPowerOfTwoRenderTargets();
    if (!native && !npotTargets)
    {
        ConsolePrintf("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    // The order of the arguments does not matter: 640 x 960 and 960 x 640 both give 960 x 640 in
    // landscape. Orientations 0 and 5 match neither branch and keep the current size.
    if (m_ScreenOrientation == 3 || m_ScreenOrientation == 4)
    {
        m_Width = std::max(width, height);
        m_Height = std::min(width, height);
    }
    else if (m_ScreenOrientation == 1 || m_ScreenOrientation == 2)
    {
        m_Width = std::min(width, height);
        m_Height = std::max(width, height);
    }
    if (m_Hooks.setWindowRect != nullptr)
        m_Hooks.setWindowRect(0, 0, m_Width, m_Height);
    return true;
}

float ScreenManagerIPhone::GetDPI() const
{
    return ComputeScreenDPI();
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    // The device keeps only a yes or no for darkening, so a timeout set to 30 reads back as 15.
    return GetScreenCanDarken() ? 15 : -1;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    SetScreenCanDarken(timeout != -1);
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if (orientation < 0 || orientation > 5 || orientation == m_ScreenOrientation)
        return;
    // Stored before the call below, which picks width and height by this value.
    m_ScreenOrientation = orientation;
    SetResolution(m_RequestedWidth != -1 ? m_RequestedWidth : m_Width,
                  m_RequestedHeight != -1 ? m_RequestedHeight : m_Height, true, 60);
}

ScreenManagerIPhone& GetScreenManager()
{
    static ScreenManagerIPhone screenManager;
    return screenManager;
}

int RequestedOrientationFromDefault(int defaultScreenOrientation)
{
    constexpr int kRequested[] = {1, 2, 4, 3, 5};
    return defaultScreenOrientation >= 0 && defaultScreenOrientation < 5 ? kRequested[defaultScreenOrientation] : 0;
}
