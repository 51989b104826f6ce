/*
 * Fires a target on a 60 Hz grid, or on every run-loop turn when unpaced. The run loop asks
 * nextFireTime() when the link is due and calls fire(), which moves the due time on before it runs
 * the target. Joining a run loop leaves the earlier one first.
 */
#include "Platform/Shell/DisplayLink.h"

#include <algorithm>
#include <cmath>

ShellDisplayLink::ShellDisplayLink(std::function<void()> target, Pacing pacing)
    : m_Target(std::move(target)), m_Pacing(pacing)
{
}

ShellDisplayLink::~ShellDisplayLink()
{
    invalidate();
}

void ShellDisplayLink::setFrameInterval(int interval)
{
    m_FrameInterval = std::max(interval, 1);
}

void ShellDisplayLink::setPacing(Pacing pacing)
{
    if (pacing == Pacing::kRefresh && m_Pacing != pacing)
        m_NextFireTime = ShellRunLoop::now() + period();
    m_Pacing = pacing;
}

void ShellDisplayLink::setPaused(bool paused)
{
    if (m_Paused && !paused)
        skipRefreshesBefore(ShellRunLoop::now());
    m_Paused = paused;
}

// A due time 40 ms behind at an interval of 1 gives 40 / 16.7 = 2.4, rounded up to 3 periods,
// which lands after now. The 1e-9 moves a due time equal to now on by one period as well.
void ShellDisplayLink::skipRefreshesBefore(double now)
{
    // Refreshes missed while a frame ran long are skipped, as a display does: the link keeps
    // to the refresh grid.
    if (m_NextFireTime <= now)
        m_NextFireTime += std::ceil((now - m_NextFireTime) / period() + 1e-9) * period();
}

void ShellDisplayLink::addToRunLoop(ShellRunLoop& runLoop, unsigned modes)
{
    invalidate();
    m_RunLoop = &runLoop;
    m_NextFireTime = ShellRunLoop::now() + period();
    runLoop.addTimer(this, modes);
}

void ShellDisplayLink::invalidate()
{
    if (m_RunLoop)
        m_RunLoop->removeTimer(this);
    m_RunLoop = nullptr;
}

void ShellDisplayLink::setFireLimit(int firings, std::function<void()> done)
{
    // Counted from the link's first firing: a limit of 10 set after 4 firings leaves 6.
    m_FireLimit = std::max(firings, 0);
    m_LimitReached = std::move(done);
}

double ShellDisplayLink::nextFireTime() const
{
    if (m_Paused || m_RunLoop == nullptr)
        return kNever;
    return m_Pacing == Pacing::kUnpaced ? 0.0 : m_NextFireTime;
}

void ShellDisplayLink::fire(double now)
{
    m_NextFireTime += period();
    skipRefreshesBefore(now);
    m_Target();
    ++m_FireCount;
    if (m_FireLimit > 0 && m_FireCount >= m_FireLimit)
    {
        invalidate();
        if (m_LimitReached)
            m_LimitReached();
    }
}
