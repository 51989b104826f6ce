#pragma once
// The X11 side of a windowed run: the connection to the display server and one top-level window
// per drawing surface. Kept apart so that no other file sees the X11 headers.
#include <functional>

class ShellX11Window
{
public:
    struct Events
    {
        std::function<void(int width, int height)> resized; // pixels
        std::function<void()> closeRequested;                // the window manager's close button
        std::function<void(bool mapped)> mappedChanged;      // shown again or minimised
    };

    // The connection named by $DISPLAY; false (logged) when there is none.
    static bool openConnection();
    static void closeConnection();
    // The connection as an Xlib Display*, or null.
    static void* connection();
    static int connectionFileDescriptor();
    // Delivers every queued event to its window.
    static void dispatchPendingEvents();
    // The first pointer button over any window of the connection: phase 0 pressed, 1 moved while
    // pressed, 3 released; x, y in the window's pixels from its top-left.
    using PointerHandler = std::function<void(int phase, float x, float y, int windowWidth, int windowHeight)>;
    static void setPointerHandler(PointerHandler handler);
    // Keyboard keys over any window of the connection as KeyCode values, pressed or released; a
    // held key's auto-repeat is not a new press, and keys held when a window loses the focus are
    // released then.
    using KeyHandler = std::function<void(int keyCode, bool down)>;
    static void setKeyHandler(KeyHandler handler);
    // The KeyCode value of an X11 keysym (a keypad key is the same code with or without Num Lock);
    // 0 for keys the engine has no code for.
    static int KeyCodeFromKeySym(unsigned long keysym);

    // A window of the given pixel size with the visual the EGL config asks for.
    ShellX11Window(int width, int height, unsigned long visualID, Events events);
    ~ShellX11Window();
    ShellX11Window(const ShellX11Window&) = delete;
    ShellX11Window& operator=(const ShellX11Window&) = delete;

    bool isValid() const { return m_Window != 0; }
    unsigned long nativeWindow() const { return m_Window; }
    unsigned long visualID() const { return m_VisualID; }
    void resize(int width, int height);

private:
    void handleEvent(const void* event);

    unsigned long m_Window = 0;
    unsigned long m_Colormap = 0;
    unsigned long m_VisualID = 0;
    int m_Width = 0;
    int m_Height = 0;
    Events m_Events;
};
