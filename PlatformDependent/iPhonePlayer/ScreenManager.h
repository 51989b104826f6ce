#pragma once
// The screen manager's common part: the requested resolution and the orientation, and the
// operations each platform's screen answers. Lives beside its only implementation.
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

    // Answers whether the resolution was applied.
    virtual bool SetResolution(int width, int height, bool fullScreen, int refreshRate) = 0;
    virtual Resolution GetCurrentResolution() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual float GetDPI() const = 0;
    virtual int GetSleepTimeout() const = 0;
    virtual void SetSleepTimeout(int timeout) = 0;
    virtual void SetScreenOrientation(int orientation) = 0;
    int GetScreenOrientation() const { return m_Orientation; }

    // Records a resolution for the next SetResolution; fullScreen and refreshRate are not kept.
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate)
    {
        m_RequestedWidth = width;
        m_RequestedHeight = height;
    }
    // Requests the pending resolution, or the current one when none is pending, so that the
    // next update makes the surface anew (changed anti-aliasing or synchronisation).
    void RequestResolutionRefresh()
    {
        if (!HasResolutionRequest())
            RequestResolution(GetWidth(), GetHeight(), m_FullScreen, 0);
    }
    bool HasResolutionRequest() const { return m_RequestedWidth != -1 && m_RequestedHeight != -1; }
    // Once per frame: applies a pending resolution request (one whose width and height are not
    // -1), then a pending full-screen request when it differs from the current state.
    void UpdateScreen();
    bool IsFullScreen() const { return m_FullScreen; }
    // Records a full-screen change for the next UpdateScreen; the current state requests nothing.
    void RequestSetFullscreen(bool fullScreen)
    {
        if (fullScreen != m_FullScreen)
            m_RequestedFullScreen = fullScreen ? 1 : 0;
    }
    // The modes a player may switch to; the device lists none.
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    // A touch screen has no cursor to show or lock: it counts as shown and never locked.
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}

    // The engine entry point's spelling of RequestResolution.
    void SetRequestedResolution(int width, int height) { RequestResolution(width, height, true, 60); }

    // The orientation the engine asks the shell for: 1 .. 4, 5 automatic rotation, 0 none.
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }

    // Allowed-rotation bits: 1 portrait, 2 upside down, 4 landscape left, 8 landscape right.
    // Every change is first told to the shell, which lets the platform re-evaluate rotation.
    void SetAllowedOrientation(unsigned orientationBit, bool enable)
    {
        if (m_AutorotationChanged != nullptr)
            m_AutorotationChanged();
        m_AllowedOrientations = enable ? m_AllowedOrientations | orientationBit : m_AllowedOrientations & ~orientationBit;
    }
    unsigned GetAllowedOrientations() const { return m_AllowedOrientations; }
    bool IsOrientationAllowed(unsigned orientationBit) const { return (m_AllowedOrientations & orientationBit) != 0; }
    void SetAutorotationChangedCallback(void (*callback)()) { m_AutorotationChanged = callback; }

protected:
    int m_RequestedWidth = -1;  // -1: none requested
    int m_RequestedHeight = -1;
    int m_RequestedFullScreen = -1;  // -1: none requested, else 0 or 1
    bool m_FullScreen = false;       // nothing sets it on the device
    int m_Orientation = 0;      // 0 .. 5
    int m_RequestedOrientation = 1;
    unsigned m_AllowedOrientations = 0;
    void (*m_AutorotationChanged)() = nullptr;
};
