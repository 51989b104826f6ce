#pragma once
// The device's screen: a fixed drawing surface whose width and height swap with the
// orientation.
#include "Runtime/GfxDevice/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    // Once the drawing surface exists: the native and the current size.
    void SetScreenSize(int width, int height) override;
    // Refused (false, with a console line) for a non-native size when render targets must be
    // powers of two; otherwise the size follows the orientation. fullScreen and refreshRate are unused.
    bool SetResolution(int width, int height, bool fullScreen, int refreshRate) override;
    Resolution GetCurrentResolution() const override { return Resolution{m_Width, m_Height, 60}; }
    float GetDPI() const override;
    // The main screen's points-to-pixels factor, as the shell gives it at start.
    float GetContentScale() const { return m_ContentScale; }
    void SetContentScale(float scale) { m_ContentScale = scale > 0.0f ? scale : 1.0f; }
    // 15 while the screen may darken, -1 when it never does.
    int GetSleepTimeout() const override;
    void SetSleepTimeout(int timeout) override;
    // 0 .. 5; others and the current value are ignored. The size follows the requested
    // resolution (the current one when none is).
    void SetScreenOrientation(int orientation) override;

    // Device capabilities and the render manager's window, set by the graphics side; the
    // platform's displays (by native display pointer), set by the player.
    struct Hooks
    {
        bool (*supportsNonPowerOfTwoRenderTargets)();
        void (*setWindowRect)(int x, int y, int width, int height);
        void (*queryDisplaySize)(void* display, int* width, int* height);
        void (*queryDisplayBuffers)(void* display, void** colorBuffer, void** depthBuffer);
        // Whether a surface record is a display's colour or depth buffer now.
        bool (*isDisplayBuffer)(void* buffer);
        void (*requestDisplayRenderSize)(void* display, int width, int height);
    };
    void SetHooks(const Hooks& hooks) { m_Hooks = hooks; }
    const Hooks& GetHooks() const { return m_Hooks; }

private:
    float m_ContentScale = 1.0f;
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
    Hooks m_Hooks{};
};

ScreenManagerIPhone& GetScreenManager();

// The player settings' default orientation as a request: 0 portrait (1), 1 upside down (2),
// 2 landscape right (4), 3 landscape left (3), 4 automatic rotation (5); anything else 0.
int RequestedOrientationFromDefault(int defaultScreenOrientation);
