#pragma once
// The application object: it owns the main run loop and the main screen, opens the graphics
// display, and tells its delegate about the application's life: launching, becoming active,
// resigning, going to the background and back (a windowed run's window minimised and shown),
// and termination (the end of a run of set frames, SIGINT/SIGTERM, the window's close button).
#include <memory>

#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/Shell/View.h"

class ShellApplication;

class ShellApplicationDelegate
{
public:
    virtual ~ShellApplicationDelegate() = default;
    // Launch options are always empty here: nothing launches the player for a notification
    // or a URL. The result is not used.
    virtual bool applicationDidFinishLaunching(ShellApplication& application) = 0;
    virtual void applicationDidBecomeActive(ShellApplication& application) {}
    virtual void applicationWillResignActive(ShellApplication& application) {}
    virtual void applicationDidEnterBackground(ShellApplication& application) {}
    virtual void applicationWillEnterForeground(ShellApplication& application) {}
    virtual void applicationWillTerminate(ShellApplication& application) {}
};

class ShellApplication
{
public:
    // Opens the graphics display the options ask for (see isReady). One application at a time.
    explicit ShellApplication(const ShellOptions& options);
    ~ShellApplication();
    ShellApplication(const ShellApplication&) = delete;
    ShellApplication& operator=(const ShellApplication&) = delete;

    static ShellApplication* shared();

    // False when the graphics display could not be opened (the reason is logged).
    bool isReady() const { return m_Ready; }
    const ShellOptions& options() const { return m_Options; }
    ShellRunLoop& mainRunLoop() { return m_RunLoop; }
    ShellScreen& mainScreen() { return m_MainScreen; }

    // Launches with the delegate and runs the main run loop until terminate(), then lets the
    // delegate resign, go to the background and terminate. Returns the exit status.
    int run(ShellApplicationDelegate& delegate);
    // Ends the run once the current run-loop callout returns.
    void terminate();
    // The windowed run's window was minimised / shown again.
    void enterBackground();
    void enterForeground();

private:
    void resignActive();
    void installSignalSource();
    void removeSignalSource();

    ShellOptions m_Options;
    ShellRunLoop m_RunLoop;
    ShellScreen m_MainScreen;
    ShellApplicationDelegate* m_Delegate = nullptr;
    bool m_Ready = false;
    bool m_Active = false;
    bool m_InBackground = false;
    bool m_TerminateRequested = false;
    int m_X11SourceID = 0;
    int m_SignalSourceID = 0;
};

// The platform's log line (the device's system log): to standard error, after what is
// waiting on standard output.
void ShellLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A broken promise between shell classes: logs the message and stops the process.
[[noreturn]] void ShellAssertionFailed(const char* message, const char* file, int line);
#define ShellAssert(condition, message)                                      \
    do                                                                       \
    {                                                                        \
        if (!(condition))                                                    \
            ShellAssertionFailed((message), __FILE__, __LINE__);             \
    } while (0)
