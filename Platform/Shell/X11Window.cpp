#include "Platform/Shell/X11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The one connection of the process and the windows made on it.
struct X11Connection
{
    Display* display = nullptr;
    Atom deleteWindow = 0;
    std::map<::Window, ShellX11Window*> windows;
    ShellX11Window::PointerHandler pointer;
};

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
    connection.deleteWindow = XInternAtom(connection.display, "WM_DELETE_WINDOW", False);
    return true;
}

void ShellX11Window::closeConnection()
{
    X11Connection& connection = GetConnection();
    if (connection.display)
        XCloseDisplay(connection.display);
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

ShellX11Window::ShellX11Window(int width, int height, unsigned long visualID, Events events)
    : m_Width(width), m_Height(height), m_Events(std::move(events))
{
    X11Connection& connection = GetConnection();
    Display* display = connection.display;
    if (display == nullptr)
        return;
    XVisualInfo pattern = {};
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
    attributes.colormap = m_Colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask;
    m_Window = XCreateWindow(display, root, 0, 0, width, height, 0, visual->depth, InputOutput, visual->visual,
                             CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    m_VisualID = visualID;
    XFree(visual);
    XStoreName(display, m_Window, "korva-player");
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
    case ClientMessage:
        if (Atom(event.xclient.data.l[0]) == GetConnection().deleteWindow && m_Events.closeRequested)
            m_Events.closeRequested();
        break;
    default:
        break;
    }
}
