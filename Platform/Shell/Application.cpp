/*
 * Runs the application from launch to termination around one run loop and turns SIGINT and SIGTERM
 * into an ordinary end of that loop. The constructor registers the single instance and opens the
 * display, run() drives the delegate's callbacks in order, and the destructor undoes the
 * constructor's work. The signal handlers share a pipe and a flag with a run-loop source that
 * run() installs before the launch and removes after the delegate has terminated.
 */
#include "Platform/Shell/Application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/X11Window.h"
#include "Runtime/Utilities/Log.h"

namespace
{
ShellApplication* gSharedApplication = nullptr;

// A signal handler may only write: the run loop reads the pipe and terminates the application.
// A main thread that does not come back to the run loop (a frame that never ends) is ended
// after the grace period, or at once by a second signal, with the same status.
int gSignalPipe[2] = {-1, -1};
// What installSignalSource found in place; removeSignalSource puts it back, so the process handles
// these signals after run() as it did before.
struct sigaction gPreviousInterrupt;
struct sigaction gPreviousTerminate;
struct sigaction gPreviousAlarm;
// The first signal's number, 0 while none has come. run() derives its exit status from it.
volatile sig_atomic_t gTerminationSignal = 0;
constexpr unsigned kTerminationGraceSeconds = 5;

void WriteToStandardError(const char* text)
{
    // write() and not stdio: the handler may have interrupted code that holds a stdio lock.
    [[maybe_unused]] const ssize_t written = write(2, text, strlen(text));
}

void OnGraceExpired(int)
{
    WriteToStandardError("The player did not end within 5 seconds of the signal: it stops now.\n");
    // _exit runs no exit handlers, which could hang on whatever the signal interrupted. Files
    // written at exit are therefore not written on this path.
    _exit(128 + gTerminationSignal);
}

void OnTerminationSignal(int signal)
{
    // Either signal counts as the second: SIGINT followed by SIGTERM ends with 130, the first
    // one's status.
    if (gTerminationSignal != 0)
    {
        WriteToStandardError("A second signal: the player stops now.\n");
        _exit(128 + gTerminationSignal);
    }
    gTerminationSignal = signal;
    alarm(kTerminationGraceSeconds);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
}
}

ShellApplication::ShellApplication(const ShellOptions& options)
    // A phone's screen is portrait by nature: the orientation the engine asks for turns it, as the
    // engine's screen manager does, so a wider size given in the settings is the same screen.
    : m_Options(options),
      m_MainScreen(float(std::min(options.screenWidth, options.screenHeight)),
                   float(std::max(options.screenWidth, options.screenHeight)), options.screenScale)
{
    ShellAssert(gSharedApplication == nullptr, "Only one ShellApplication may exist at a time");
    gSharedApplication = this;
    // The connection comes first because the EGL display is made from it. Returning here leaves
    // m_Ready false.
    if (options.window && !ShellX11Window::openConnection())
        return;
    m_Ready = ShellEGL::open(options.window);
    if (m_Ready && options.window)
        m_X11SourceID = m_RunLoop.addFileSource(ShellX11Window::connectionFileDescriptor(), kShellRunLoopCommonModes,
                                                [] { ShellX11Window::dispatchPendingEvents(); });
}

ShellApplication::~ShellApplication()
{
    if (m_X11SourceID)
        m_RunLoop.removeSource(m_X11SourceID);
    // A windowed EGL display uses the X11 connection, so it is closed while the connection is
    // still open.
    ShellEGL::close();
    ShellX11Window::closeConnection();
    gSharedApplication = nullptr;
}

ShellApplication* ShellApplication::shared()
{
    return gSharedApplication;
}

int ShellApplication::run(ShellApplicationDelegate& delegate)
{
    m_Delegate = &delegate;
    m_TerminateRequested = false;
    // Cleared before the handlers go in: a number left by an earlier run would make the first
    // signal count as a second one.
    gTerminationSignal = 0;
    installSignalSource();
    delegate.applicationDidFinishLaunching(*this);
    m_Active = true;
    delegate.applicationDidBecomeActive(*this);
    // The 3600 seconds only limit one wait; a timeout starts the next. A terminate() during the
    // launch callbacks skips the loop, and the closing callbacks still run.
    while (!m_TerminateRequested)
        if (m_RunLoop.runInMode(kShellRunLoopDefaultMode, 3600.0, false) == ShellRunLoopResult::kFinished)
            break;
    // In the background the delegate has already resigned, so neither this nor the step below
    // repeats a callback.
    resignActive();
    if (!m_InBackground)
    {
        m_InBackground = true;
        delegate.applicationDidEnterBackground(*this);
    }
    delegate.applicationWillTerminate(*this);
    removeSignalSource();
    m_Delegate = nullptr;
    // Ended by a signal: the shell's status for it (130 for SIGINT, 143 for SIGTERM).
    return gTerminationSignal != 0 ? 128 + gTerminationSignal : 0;
}

void ShellApplication::terminate()
{
    m_TerminateRequested = true;
    m_RunLoop.stop();
}

void ShellApplication::resignActive()
{
    if (!m_Active)
        return;
    // Cleared before the callback, so that a nested call returns at the check above.
    m_Active = false;
    if (m_Delegate)
        m_Delegate->applicationWillResignActive(*this);
}

void ShellApplication::enterBackground()
{
    if (m_InBackground)
        return;
    resignActive();
    m_InBackground = true;
    if (m_Delegate)
        m_Delegate->applicationDidEnterBackground(*this);
}

void ShellApplication::enterForeground()
{
    if (!m_InBackground)
        return;
    m_InBackground = false;
    if (m_Delegate)
        m_Delegate->applicationWillEnterForeground(*this);
    m_Active = true;
    if (m_Delegate)
        m_Delegate->applicationDidBecomeActive(*this);
}

void ShellApplication::installSignalSource()
{
    // Non-blocking at both ends: the handler's write cannot hang, and the source's read loop ends
    // once the pipe is empty.
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        ErrorString("Cannot create the signal pipe: SIGINT and SIGTERM end the process at once");
        // m_SignalSourceID stays 0, which tells removeSignalSource that there is nothing to undo.
        return;
    }
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gPreviousInterrupt);
    sigaction(SIGTERM, &action, &gPreviousTerminate);
    action.sa_handler = OnGraceExpired;
    sigaction(SIGALRM, &action, &gPreviousAlarm);
    m_SignalSourceID = m_RunLoop.addFileSource(gSignalPipe[0], kShellRunLoopCommonModes, [this] {
        char bytes[16];
        while (read(gSignalPipe[0], bytes, sizeof(bytes)) > 0)
        {
        }
        terminate();
    });
}

void ShellApplication::removeSignalSource()
{
    if (m_SignalSourceID == 0)
        return;
    // The termination after a signal is done: no forced end any more.
    alarm(0);
    // The alarm is cancelled before its handler goes: SIGALRM's default action would end the
    // process.
    sigaction(SIGALRM, &gPreviousAlarm, nullptr);
    sigaction(SIGINT, &gPreviousInterrupt, nullptr);
    sigaction(SIGTERM, &gPreviousTerminate, nullptr);
    // The handlers are replaced before the pipe is closed, so none of them writes to a closed or
    // reused descriptor.
    m_RunLoop.removeSource(m_SignalSourceID);
    m_SignalSourceID = 0;
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
}

ShellScreen& ShellScreen::mainScreen()
{
    ShellAssert(gSharedApplication != nullptr, "The main screen needs the application");
    return gSharedApplication->mainScreen();
}

std::vector<ShellScreen*> ShellScreen::screens()
{
    return {&mainScreen()};
}

void ShellLog(const char* format, ...)
{
    fflush(stdout);
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
}

void ShellAssertionFailed(const char* message, const char* file, int line)
{
    LogMessage(message, 0, file, line, kLogAssert, 0, 0);
    // abort() runs no exit handlers and need not flush stdio, so waiting output is pushed out
    // first.
    fflush(stdout);
    abort();
}
