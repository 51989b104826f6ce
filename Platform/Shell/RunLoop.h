#pragma once
// The main thread's run loop: it waits on descriptor sources (the X11 connection, the signal
// pipe), fires timers (the display link, delayed performs) and can be run nested, in a mode
// that serves only what is registered for that mode.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

enum ShellRunLoopMode : unsigned
{
    kShellRunLoopDefaultMode = 1,
    // The frame's nested runs: input and window sources, no deferred work.
    kShellRunLoopTrackingMode = 2,
    kShellRunLoopCommonModes = kShellRunLoopDefaultMode | kShellRunLoopTrackingMode,
};

enum class ShellRunLoopResult
{
    kFinished,      // nothing is registered for the mode
    kStopped,       // stop() was called
    kTimedOut,
    kHandledSource, // a source was handled and the caller asked to return then
};

// Something the run loop fires when the time it asks for has come.
class ShellRunLoopTimer
{
public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    virtual ~ShellRunLoopTimer() = default;
    // Monotonic seconds (ShellRunLoop::now) of the next firing; kNever while idle.
    virtual double nextFireTime() const = 0;
    virtual void fire(double now) = 0;
};

class ShellRunLoop
{
public:
    using Handler = std::function<void()>;

    ShellRunLoop();
    ~ShellRunLoop();
    ShellRunLoop(const ShellRunLoop&) = delete;
    ShellRunLoop& operator=(const ShellRunLoop&) = delete;

    // Monotonic seconds.
    static double now();

    // The handler runs when the descriptor is readable; it must drain what it reads. Returns
    // the source's identifier.
    int addFileSource(int fd, unsigned modes, Handler handler);
    void removeSource(int sourceID);
    // The timer is not owned; it stays registered until removed.
    void addTimer(ShellRunLoopTimer* timer, unsigned modes);
    void removeTimer(ShellRunLoopTimer* timer);
    // Runs the handler once, in the default mode, no sooner than the given seconds from now
    // (0: on the next turn).
    void performAfterDelay(double seconds, Handler handler);

    // Serves the mode's timers and sources until the time is up, stop() is called, nothing is
    // left to serve, or (when asked) a source was handled.
    ShellRunLoopResult runInMode(ShellRunLoopMode mode, double seconds, bool returnAfterSourceHandled);
    // Ends every run in progress; the next outermost run starts afresh.
    void stop();

private:
    struct Source;
    struct TimerEntry;
    struct Perform;

    bool fireDueTimers(unsigned mode);
    bool firePerforms(unsigned mode);
    double earliestFireTime(unsigned mode) const;
    bool hasWorkInMode(unsigned mode) const;

    std::vector<std::shared_ptr<Source>> m_Sources;
    std::vector<TimerEntry> m_Timers;
    std::vector<Perform> m_Performs;
    int m_NextSourceID = 1;
    int m_RunDepth = 0;
    bool m_StopRequested = false;
};
