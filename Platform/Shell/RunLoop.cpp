/*
 * Each turn of runInMode fires the due timers, then the due performs, and then polls the mode's
 * descriptors until the next firing or the deadline. Handlers may register, remove, stop or run
 * the loop again, so the stages check the lists and the stop flag again around each call. Nested
 * runs share that flag, which is how one stop ends them all.
 */
#include "Platform/Shell/RunLoop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>

// Held by shared pointer, so a source that removes itself stays alive until its handler has
// returned.
struct ShellRunLoop::Source
{
    int id;
    int fd;
    unsigned modes;
    Handler handler;
};

struct ShellRunLoop::TimerEntry
{
    ShellRunLoopTimer* timer;
    unsigned modes;
};

struct ShellRunLoop::Perform
{
    double fireTime;
    Handler handler;
};

ShellRunLoop::ShellRunLoop() = default;
ShellRunLoop::~ShellRunLoop() = default;

double ShellRunLoop::now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int ShellRunLoop::addFileSource(int fd, unsigned modes, Handler handler)
{
    const int id = m_NextSourceID++;
    m_Sources.push_back(std::make_shared<Source>(Source{id, fd, modes, std::move(handler)}));
    return id;
}

void ShellRunLoop::removeSource(int sourceID)
{
    std::erase_if(m_Sources, [sourceID](const std::shared_ptr<Source>& source) { return source->id == sourceID; });
}

void ShellRunLoop::addTimer(ShellRunLoopTimer* timer, unsigned modes)
{
    // Removing first keeps one entry per timer: adding it again replaces its modes and moves it to
    // the end.
    removeTimer(timer);
    m_Timers.push_back(TimerEntry{timer, modes});
}

void ShellRunLoop::removeTimer(ShellRunLoopTimer* timer)
{
    std::erase_if(m_Timers, [timer](const TimerEntry& entry) { return entry.timer == timer; });
}

void ShellRunLoop::performAfterDelay(double seconds, Handler handler)
{
    m_Performs.push_back(Perform{now() + std::max(seconds, 0.0), std::move(handler)});
}

void ShellRunLoop::stop()
{
    // With no run in progress there is nothing to stop, and the request is dropped.
    if (m_RunDepth > 0)
        m_StopRequested = true;
}

bool ShellRunLoop::fireDueTimers(unsigned mode)
{
    // A timer's handler may add or remove timers (and run nested): fire from a snapshot, and
    // only what is still registered.
    const std::vector<TimerEntry> snapshot = m_Timers;
    bool fired = false;
    for (const TimerEntry& entry : snapshot)
    {
        if (m_StopRequested)
            break;
        const bool registered = std::any_of(m_Timers.begin(), m_Timers.end(), [&](const TimerEntry& current) {
            return current.timer == entry.timer && (current.modes & mode);
        });
        const double time = now();
        // The pointer is followed only after the lookup found it, so a timer that an earlier
        // handler removed and destroyed is not touched.
        if (registered && entry.timer->nextFireTime() <= time)
        {
            entry.timer->fire(time);
            fired = true;
        }
    }
    return fired;
}

bool ShellRunLoop::firePerforms(unsigned mode)
{
    if (!(mode & kShellRunLoopDefaultMode))
        return false;
    bool fired = false;
    // Read once, so a zero-delay perform queued by a handler below normally falls after this time
    // and waits for the next turn.
    const double time = now();
    for (size_t i = 0; i < m_Performs.size() && !m_StopRequested;)
    {
        if (m_Performs[i].fireTime > time)
        {
            ++i;
            continue;
        }
        // Taken out of the list before the call, so a nested run cannot perform it again and
        // growth of the list cannot move it. The index stays, as the next entry slides into its
        // place.
        Handler handler = std::move(m_Performs[i].handler);
        m_Performs.erase(m_Performs.begin() + i);
        handler();
        fired = true;
    }
    return fired;
}

double ShellRunLoop::earliestFireTime(unsigned mode) const
{
    double earliest = ShellRunLoopTimer::kNever;
    for (const TimerEntry& entry : m_Timers)
        if (entry.modes & mode)
            earliest = std::min(earliest, entry.timer->nextFireTime());
    if (mode & kShellRunLoopDefaultMode)
        for (const Perform& perform : m_Performs)
            earliest = std::min(earliest, perform.fireTime);
    return earliest;
}

bool ShellRunLoop::hasWorkInMode(unsigned mode) const
{
    const auto inMode = [mode](const auto& item) { return (item.modes & mode) != 0; };
    return std::any_of(m_Timers.begin(), m_Timers.end(), inMode) ||
           std::any_of(m_Sources.begin(), m_Sources.end(), [&](const auto& source) { return inMode(*source); }) ||
           ((mode & kShellRunLoopDefaultMode) && !m_Performs.empty());
}

ShellRunLoopResult ShellRunLoop::runInMode(ShellRunLoopMode mode, double seconds, bool returnAfterSourceHandled)
{
    // Only the outermost run clears the flag; a nested one doing so would cancel a stop meant for
    // the runs around it.
    if (m_RunDepth == 0)
        m_StopRequested = false;
    ++m_RunDepth;
    // Negative times count as 0, which still gives one full turn with a poll that does not wait.
    const double deadline = now() + std::max(seconds, 0.0);
    ShellRunLoopResult result = ShellRunLoopResult::kTimedOut;
    for (;;)
    {
        fireDueTimers(mode);
        firePerforms(mode);
        if (m_StopRequested)
        {
            result = ShellRunLoopResult::kStopped;
            break;
        }
        if (!hasWorkInMode(mode))
        {
            result = ShellRunLoopResult::kFinished;
            break;
        }

        std::vector<std::shared_ptr<Source>> polled;
        std::vector<pollfd> descriptors;
        for (const std::shared_ptr<Source>& source : m_Sources)
            if (source->modes & mode)
            {
                polled.push_back(source);
                descriptors.push_back(pollfd{source->fd, POLLIN, 0});
            }
        const double wakeTime = std::min(deadline, earliestFireTime(mode));
        const double waitSeconds = std::max(wakeTime - now(), 0.0);
        // Rounded up, so 0.4 ms waits 1 ms instead of spinning on 0. The cap of 3600000 ms keeps
        // the conversion to int in range; a longer wait simply takes another turn.
        const int timeoutMs = int(std::min(std::ceil(waitSeconds * 1000.0), 3600000.0));
        bool handled = false;
        if (poll(descriptors.data(), descriptors.size(), timeoutMs) > 0)
        {
            for (size_t i = 0; i < descriptors.size() && !m_StopRequested; ++i)
            {
                const bool stillRegistered = std::find(m_Sources.begin(), m_Sources.end(), polled[i]) != m_Sources.end();
                // Hang-ups and errors also reach the handler; left unserved, they would make each
                // poll return at once.
                if (stillRegistered && (descriptors[i].revents & (POLLIN | POLLHUP | POLLERR)))
                {
                    polled[i]->handler();
                    handled = true;
                }
            }
        }
        // Tested before the handled case, so a handler that calls stop() yields kStopped even if
        // the caller asked to return after a source.
        if (m_StopRequested)
        {
            result = ShellRunLoopResult::kStopped;
            break;
        }
        if (handled && returnAfterSourceHandled)
        {
            result = ShellRunLoopResult::kHandledSource;
            break;
        }
        if (now() >= deadline)
            break;
    }
    --m_RunDepth;
    return result;
}
