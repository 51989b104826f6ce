#pragma once
// The display link: calls its target once per frame, every frameInterval refreshes of a 60 Hz
// display. A headless display has no refresh to wait for: the link then fires on every run-loop
// turn, as fast as the frames are made.
#include <functional>

#include "Platform/Shell/RunLoop.h"

class ShellDisplayLink : public ShellRunLoopTimer
{
public:
    static constexpr double kRefreshRate = 60.0;
    enum class Pacing
    {
        kRefresh,  // a window on a display
        kUnpaced,  // headless
    };

    ShellDisplayLink(std::function<void()> target, Pacing pacing);
    ~ShellDisplayLink() override;

    // Refreshes per firing; values below 1 count as 1.
    void setFrameInterval(int interval);
    int frameInterval() const { return m_FrameInterval; }
    // From the next refresh on (a headless run's touch script waiting on real time).
    void setPacing(Pacing pacing);
    // A paused link keeps its place in the run loop but does not fire.
    void setPaused(bool paused);
    void addToRunLoop(ShellRunLoop& runLoop, unsigned modes);
    // Leaves the run loop for good.
    void invalidate();

    // After the given number of firings the link invalidates itself and calls done (a run of
    // a set number of frames). 0 removes the limit.
    void setFireLimit(int firings, std::function<void()> done);
    int fireCount() const { return m_FireCount; }

    double nextFireTime() const override;
    void fire(double now) override;

private:
    double period() const { return m_FrameInterval / kRefreshRate; }
    void skipRefreshesBefore(double now);

    std::function<void()> m_Target;
    Pacing m_Pacing;
    int m_FrameInterval = 1;
    bool m_Paused = false;
    ShellRunLoop* m_RunLoop = nullptr;
    double m_NextFireTime = 0.0;
    int m_FireCount = 0;
    int m_FireLimit = 0;
    std::function<void()> m_LimitReached;
};
