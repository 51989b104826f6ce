/*
 * Stores screen state and turns requests into SetResolution calls at one point, UpdateScreen, so
 * that changes made during a frame take effect together. The setters for the cursor and
 * full-screen state go through virtual methods that a platform class overrides.
 */
#include "Runtime/GfxDevice/ScreenManager.h"

void ScreenManager::UpdateScreen()
{
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        // Copied and cleared before the call, so a request made from inside SetResolution survives
        // until the next update.
        const int width = m_RequestedWidth, height = m_RequestedHeight;
        m_RequestedWidth = m_RequestedHeight = -1;
        SetResolution(width, height, m_RequestedFullScreen, m_RequestedRefreshRate);
    }
    // Runs second, so it compares against the full-screen state that the resolution request left
    // behind.
    if (m_RequestedFullScreenChange != -1)
    {
        const bool fullScreen = m_RequestedFullScreenChange != 0;
        m_RequestedFullScreenChange = -1;
        SetIsFullScreenImmediate(fullScreen);
    }
}

void ScreenManager::SetAllowCursorHide(bool allow)
{
    m_AllowCursorHide = allow;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetScreenSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::SetIsFullScreenImmediate(bool fullScreen)
{
    if (fullScreen != IsFullScreen())
        SetResolution(GetWidth(), GetHeight(), fullScreen, 0);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

void ScreenManager::SetAllowedOrientation(unsigned orientationBit, bool enable)
{
    if (m_AutorotationChanged != nullptr)
        m_AutorotationChanged();
    // Other bits stay as they are: enabling 2 on mask 1 gives 3, and disabling it gives 1 again.
    m_AllowedOrientations = enable ? m_AllowedOrientations | orientationBit : m_AllowedOrientations & ~orientationBit;
}
