#pragma once
// The screen as scripts and the player see it: current size, full-screen state, orientation and
// allowed auto-rotations, and requests for a new resolution or full-screen state that
// UpdateScreen applies once per frame. The platform's screen manager derives from it and
// overrides what touches the display.
#include <vector>

struct Resolution
{
    int width;
    int height;
    int refreshRate;
};

class ScreenManager
{
public:
    virtual ~ScreenManager() = default;

    // Applies a pending resolution request (one whose width and height are not -1), then a
    // pending full-screen change.
    virtual void UpdateScreen();
    // Answers whether the resolution was applied; the base applies nothing.
    virtual bool SetResolution(int width, int height, bool fullScreen, int refreshRate) { return false; }
    // The modes a player may switch to; none in the base.
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const { return Resolution{GetWidth(), GetHeight(), 0}; }
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    // Whether the pointer was over the screen at the start of this frame.
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    // -1: the screen never darkens.
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    bool GetAllowCursorHide() const { return m_AllowCursorHide; }
    // Stores the setting and applies the cursor's visibility again.
    void SetAllowCursorHide(bool allow);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    virtual float GetDPI() const { return 0.0f; }
    bool IsFullScreen() const { return m_FullScreen; }
    int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    virtual void SetScreenSize(int width, int height);

    // Kept for the next UpdateScreen; a later request replaces an earlier one.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    // Requests the pending resolution, or the current one when none is pending, so that the
    // next update makes the surface anew (changed anti-aliasing or synchronisation).
    void RequestResolutionRefresh()
    {
        if (!HasResolutionRequest())
            RequestResolution(GetWidth(), GetHeight(), m_FullScreen, 0);
    }
    bool HasResolutionRequest() const { return m_RequestedWidth != -1 && m_RequestedHeight != -1; }
    void RequestSetFullscreen(bool fullScreen) { m_RequestedFullScreenChange = fullScreen ? 1 : 0; }
    // SetResolution at the current size when the state differs.
    void SetIsFullScreenImmediate(bool fullScreen);
    // Disallowing also unlocks the cursor.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

    // The orientation the engine asks the platform for: 1 .. 4, 5 automatic rotation, 0 none.
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }
    // Allowed-rotation bits: 1 portrait, 2 upside down, 4 landscape left, 8 landscape right.
    // Every change is first told to the platform, which re-evaluates the rotation.
    void SetAllowedOrientation(unsigned orientationBit, bool enable);
    unsigned GetAllowedOrientations() const { return m_AllowedOrientations; }
    bool IsOrientationAllowed(unsigned orientationBit) const { return (m_AllowedOrientations & orientationBit) != 0; }
    void SetAutorotationChangedCallback(void (*callback)()) { m_AutorotationChanged = callback; }

protected:
    int m_RequestedWidth = -1; // -1: none requested
    int m_RequestedHeight = -1;
    int m_RequestedFullScreenChange = -1; // -1: none requested, else 0 or 1
    int m_RequestedRefreshRate = -1;
    bool m_RequestedFullScreen = false; // of the resolution request
    bool m_AllowCursorLock = true;
    bool m_AllowCursorHide = false;
    bool m_CursorInsideWindow = false;
    bool m_FullScreen = false;
    int m_Width = 0;
    int m_Height = 0;
    unsigned m_AllowedOrientations = 0;
    int m_ScreenOrientation = 1;
    int m_RequestedOrientation = 0;
    void (*m_AutorotationChanged)() = nullptr;
};
