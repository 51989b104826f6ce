/*
 * Keeps one Xlib connection for the process in a function-local static and lets window objects
 * create, resize and destroy X11 windows on it. openConnection must succeed before a window is
 * constructed, since a constructor that finds no display leaves the object invalid.
 * dispatchPendingEvents takes events off the queue, finds the owning object by window id and hands
 * them to handleEvent, which turns them into the window's own callbacks or calls to the
 * connection-wide pointer and key handlers. Key events pass through DeliverKey, whose set of held
 * keys filters repeats and drives the releases on focus loss.
 */
#include "Platform/Shell/X11Window.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <map>
#include <set>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The one connection of the process and the windows made on it.
struct X11Connection
{
    Display* display = nullptr;
    Atom deleteWindow = 0;
    // Non-owning: the constructor adds the entry once the window exists and the destructor removes
    // it.
    std::map<::Window, ShellX11Window*> windows;
    ShellX11Window::PointerHandler pointer;
    ShellX11Window::KeyHandler keys;
    std::set<int> heldKeys;  // KeyCode values pressed and not yet released
};

// Keysyms whose KeyCode is not their Latin-1 code; keypad keys under both Num Lock states.
struct KeySymCode
{
    KeySym keysym;
    int code;
};
const KeySymCode kKeySymCodes[] = {
    {XK_BackSpace, 8}, {XK_Tab, 9}, {XK_Clear, 12}, {XK_Return, 13}, {XK_Pause, 19}, {XK_Escape, 27},
    {XK_Delete, 127},
    {XK_KP_0, 256}, {XK_KP_1, 257}, {XK_KP_2, 258}, {XK_KP_3, 259}, {XK_KP_4, 260},
    {XK_KP_5, 261}, {XK_KP_6, 262}, {XK_KP_7, 263}, {XK_KP_8, 264}, {XK_KP_9, 265},
    {XK_KP_Insert, 256}, {XK_KP_End, 257}, {XK_KP_Down, 258}, {XK_KP_Next, 259}, {XK_KP_Left, 260},
    {XK_KP_Begin, 261}, {XK_KP_Right, 262}, {XK_KP_Home, 263}, {XK_KP_Up, 264}, {XK_KP_Prior, 265},
    {XK_KP_Decimal, 266}, {XK_KP_Delete, 266}, {XK_KP_Divide, 267}, {XK_KP_Multiply, 268},
    {XK_KP_Subtract, 269}, {XK_KP_Add, 270}, {XK_KP_Enter, 271}, {XK_KP_Equal, 272},
    {XK_Up, 273}, {XK_Down, 274}, {XK_Right, 275}, {XK_Left, 276}, {XK_Insert, 277}, {XK_Home, 278},
    {XK_End, 279}, {XK_Prior, 280}, {XK_Next, 281},
    {XK_Num_Lock, 300}, {XK_Caps_Lock, 301}, {XK_Scroll_Lock, 302}, {XK_Shift_R, 303},
    {XK_Shift_L, 304}, {XK_Control_R, 305}, {XK_Control_L, 306}, {XK_Alt_R, 307}, {XK_Alt_L, 308},
    {XK_Meta_R, 309}, {XK_Meta_L, 310}, {XK_Super_L, 311}, {XK_Super_R, 312},
    {XK_ISO_Level3_Shift, 313}, {XK_Help, 315}, {XK_Print, 316}, {XK_Sys_Req, 317}, {XK_Break, 318},
    {XK_Menu, 319},
};

// Calls the handler only when a key's held state changes; the insert or erase both tests and
// records that state. Two presses of 97 in a row give one call, and a release of a key already
// released by a focus loss is dropped.
void DeliverKey(X11Connection& connection, int keyCode, bool down)
{
    if (keyCode == 0 || !connection.keys)
        return;
    // Auto-repeat presses a held key again without releasing it.
    if (down ? !connection.heldKeys.insert(keyCode).second : connection.heldKeys.erase(keyCode) == 0)
        return;
    connection.keys(keyCode, down);
}

X11Connection& GetConnection()
{
    static X11Connection connection;
    return connection;
}
}

bool ShellX11Window::openConnection()
{
    X11Connection& connection = GetConnection();
    if (connection.display)
        return true;
    connection.display = XOpenDisplay(nullptr);
    if (connection.display == nullptr)
    {
        ErrorString("Cannot open the X11 display ($DISPLAY) for --window");
        return false;
    }
    // False makes the server create the atom if it does not exist yet, so the result can be
    // compared with later close messages.
    connection.deleteWindow = XInternAtom(connection.display, "WM_DELETE_WINDOW", False);
    // A held key then repeats as presses only, not as release-press pairs.
    XkbSetDetectableAutoRepeat(connection.display, True, nullptr);
    return true;
}

void ShellX11Window::closeConnection()
{
    X11Connection& connection = GetConnection();
    if (connection.display)
        XCloseDisplay(connection.display);
    // Also drops both handlers, the held keys and the window map, so handlers must be set again
    // after a new openConnection. A window object destroyed while no connection is open finds a
    // null display and makes no X11 call.
    connection = X11Connection();
}

void* ShellX11Window::connection()
{
    return GetConnection().display;
}

int ShellX11Window::connectionFileDescriptor()
{
    Display* display = GetConnection().display;
    return display ? ConnectionNumber(display) : -1;
}

void ShellX11Window::dispatchPendingEvents()
{
    X11Connection& connection = GetConnection();
    if (connection.display == nullptr)
        return;
    // XPending flushes pending requests and counts events Xlib has already read, which no longer
    // make the file descriptor readable. The lookup is repeated for each event, so events still
    // queued for a destroyed window are skipped.
    while (XPending(connection.display) > 0)
    {
        XEvent event;
        XNextEvent(connection.display, &event);
        const auto found = connection.windows.find(event.xany.window);
        if (found != connection.windows.end())
            found->second->handleEvent(&event);
    }
}

void ShellX11Window::setPointerHandler(PointerHandler handler)
{
    GetConnection().pointer = std::move(handler);
}

void ShellX11Window::setKeyHandler(KeyHandler handler)
{
    X11Connection& connection = GetConnection();
    connection.keys = std::move(handler);
    // Presses reported to the previous handler are forgotten, so the new one gets no release for a
    // press it never saw.
    connection.heldKeys.clear();
}

int ShellX11Window::KeyCodeFromKeySym(unsigned long keysym)
{
    // Must come before the printable range below, which also contains the capitals: XK_B becomes
    // 98, the code of 'b', not 66.
    if (keysym >= XK_A && keysym <= XK_Z)
        return int(keysym - XK_A + 'a');
    if (keysym >= XK_space && keysym <= XK_asciitilde)
        return int(keysym);
    // The function keysyms are consecutive, so F1 gives 282, F5 gives 286 and F15 gives 296.
    if (keysym >= XK_F1 && keysym <= XK_F15)
        return int(keysym - XK_F1 + 282);
    for (const KeySymCode& entry : kKeySymCodes)
        if (entry.keysym == keysym)
            return entry.code;
    return 0;
}

ShellX11Window::ShellX11Window(int width, int height, unsigned long visualID, Events events)
    : m_Width(width), m_Height(height), m_Events(std::move(events))
{
    X11Connection& connection = GetConnection();
    Display* display = connection.display;
    if (display == nullptr)
        return;
    XVisualInfo pattern = {};
    // The lookup is by id alone. On failure m_Window stays 0, so isValid() is false and the
    // destructor and resize() do nothing.
    pattern.visualid = visualID;
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &pattern, &count);
    if (visual == nullptr || count < 1)
    {
        ErrorString(FormatString("No X11 visual 0x%lx for the drawing surface", visualID));
        return;
    }
    const ::Window root = RootWindow(display, visual->screen);
    m_Colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes = {};
    // The visual may differ from the root window's. X11 then rejects a window that inherits its
    // parent's colormap or border, so both are set explicitly.
    attributes.colormap = m_Colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // StructureNotifyMask brings the ConfigureNotify, MapNotify and UnmapNotify events that
    // handleEvent reads; Button1MotionMask limits motion to drags with the first button.
    attributes.event_mask = StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                            KeyPressMask | KeyReleaseMask | FocusChangeMask;
    m_Window = XCreateWindow(display, root, 0, 0, width, height, 0, visual->depth, InputOutput, visual->visual,
                             CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    m_VisualID = visualID;
    XFree(visual);
    XStoreName(display, m_Window, "korva-player");
    // With this protocol registered, the window manager's close button sends a ClientMessage
    // instead of cutting the connection.
    XSetWMProtocols(display, m_Window, &connection.deleteWindow, 1);
    XMapWindow(display, m_Window);
    XFlush(display);
    connection.windows[m_Window] = this;
}

ShellX11Window::~ShellX11Window()
{
    X11Connection& connection = GetConnection();
    if (connection.display == nullptr || m_Window == 0)
        return;
    connection.windows.erase(m_Window);
    XDestroyWindow(connection.display, m_Window);
    XFreeColormap(connection.display, m_Colormap);
    XFlush(connection.display);
}

void ShellX11Window::resize(int width, int height)
{
    Display* display = GetConnection().display;
    if (display == nullptr || m_Window == 0 || (width == m_Width && height == m_Height))
        return;
    // Stored before the request goes out, so the ConfigureNotify that confirms this size does not
    // call resized. If the window manager grants another size, the event differs and resized is
    // called with it.
    m_Width = width;
    m_Height = height;
    XResizeWindow(display, m_Window, width, height);
    XFlush(display);
}

void ShellX11Window::handleEvent(const void* rawEvent)
{
    const XEvent& event = *static_cast<const XEvent*>(rawEvent);
    switch (event.type)
    {
    case ConfigureNotify:
        // ConfigureNotify also arrives when a window is only moved, hence the size comparison.
        if (event.xconfigure.width != m_Width || event.xconfigure.height != m_Height)
        {
            m_Width = event.xconfigure.width;
            m_Height = event.xconfigure.height;
            if (m_Events.resized)
                m_Events.resized(m_Width, m_Height);
        }
        break;
    case MapNotify:
    case UnmapNotify:
        if (m_Events.mappedChanged)
            m_Events.mappedChanged(event.type == MapNotify);
        break;
    case ButtonPress:
    case ButtonRelease:
        if (event.xbutton.button == Button1 && GetConnection().pointer)
            GetConnection().pointer(event.type == ButtonPress ? 0 : 3, float(event.xbutton.x), float(event.xbutton.y),
                                    m_Width, m_Height);
        break;
    case MotionNotify:
        if ((event.xmotion.state & Button1Mask) && GetConnection().pointer)
            GetConnection().pointer(1, float(event.xmotion.x), float(event.xmotion.y), m_Width, m_Height);
        break;
    case KeyPress:
    case KeyRelease:
    {
        // The key's unshifted symbol names it, as a KeyCode does.
        XKeyEvent key = event.xkey;
        // XLookupKeysym wants a non-const event, hence the copy. Index 0 ignores Shift, so a press
        // and its release give the same code even if Shift changes in between.
        DeliverKey(GetConnection(), KeyCodeFromKeySym(XLookupKeysym(&key, 0)), event.type == KeyPress);
        break;
    }
    case FocusOut:
    {
        X11Connection& connection = GetConnection();
        // A copy is needed because DeliverKey erases from heldKeys, which would invalidate the
        // iterator of a loop over the set itself.
        const std::set<int> held = connection.heldKeys;
        for (int keyCode : held)
            DeliverKey(connection, keyCode, false);
        break;
    }
    case ClientMessage:
        // The window is not destroyed here; closing is left to the callback, and without one the
        // request is ignored.
        if (Atom(event.xclient.data.l[0]) == GetConnection().deleteWindow && m_Events.closeRequested)
            m_Events.closeRequested();
        break;
    default:
        break;
    }
}
