#pragma once
// The device's screen: a fixed drawing surface whose width and height swap with the
// orientation. Holds the requested resolution and orientation itself (no common base here).

struct Resolution
{
    int width;
    int height;
    int refreshRate;
};

class ScreenManagerIPhone
{
public:
    // Once the drawing surface exists: the native and the current size.
    void SetScreenSize(int width, int height);
    // Refused (false, with a console line) for a non-native size when render targets must be
    // powers of two; otherwise the size follows the orientation. fullScreen and refreshRate are unused.
    bool SetResolution(int width, int height, bool fullScreen, int refreshRate);
    Resolution GetCurrentResolution() const { return Resolution{m_Width, m_Height, 60}; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    float GetDPI() const;
    // 15 while the screen may darken, -1 when it never does.
    int GetSleepTimeout() const;
    void SetSleepTimeout(int timeout);
    // 0 .. 5; others and the current value are ignored.
    void SetScreenOrientation(int orientation);
    int GetScreenOrientation() const { return m_Orientation; }
    // A request for SetResolution's size (-1: none).
    void SetRequestedResolution(int width, int height) { m_RequestedWidth = width, m_RequestedHeight = height; }

    // Device capabilities and the render manager's window, set by the graphics side.
    struct Hooks
    {
        bool (*supportsNonPowerOfTwoRenderTargets)();
        void (*setWindowRect)(int x, int y, int width, int height);
    };
    void SetHooks(const Hooks& hooks) { m_Hooks = hooks; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_Orientation = 0;
    Hooks m_Hooks{};
};

ScreenManagerIPhone& GetScreenManager();
