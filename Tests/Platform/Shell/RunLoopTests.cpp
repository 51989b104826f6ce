/*
 * Drives a real ShellRunLoop through short, bounded runs and checks the result each run returns
 * together with the work that was done in it. Pipes stand in for input, delayed performs for
 * deferred work and unpaced display links for frames; their callbacks append to a log or raise a
 * counter, which the test compares afterwards. What a run serves depends on the mode passed to
 * runInMode, so the same loop is run in different modes to show which callbacks stay waiting.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/RunLoop.h"

namespace
{
// A pipe as a run-loop source: writing a byte makes it readable, its handler drains it.
class PipeSource
{
public:
    // The handler keeps this and a reference to the log, so the source must not move and the log
    // must be declared before it.
    PipeSource(ShellRunLoop& runLoop, unsigned modes, std::vector<std::string>& log) : m_RunLoop(runLoop)
    {
        EXPECT_EQ(pipe(m_Fds), 0);
        m_ID = runLoop.addFileSource(m_Fds[0], modes, [this, &log] {
            char byte;
            EXPECT_EQ(read(m_Fds[0], &byte, 1), 1);
            log.push_back("source");
        });
    }
    ~PipeSource()
    {
        // The loop lets go of the descriptor before it is closed, so it never watches a closed or
        // reused number.
        m_RunLoop.removeSource(m_ID);
        close(m_Fds[0]);
        close(m_Fds[1]);
    }
    void signal() { EXPECT_EQ(write(m_Fds[1], "x", 1), 1); }

private:
    ShellRunLoop& m_RunLoop;
    int m_Fds[2] = {-1, -1};
    int m_ID = 0;
};
}

TEST(ShellRunLoopTests, ModesSeparateInputFromDeferredWork)
{
    ShellRunLoop runLoop;
    std::vector<std::string> log;
    PipeSource input(runLoop, kShellRunLoopCommonModes, log);
    runLoop.performAfterDelay(0.0, [&] { log.push_back("perform"); });

    input.signal();
    // The run returns after the pipe's handler; the same call again finds the byte drained and
    // runs to its time limit.
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopTrackingMode, 0.001, true), ShellRunLoopResult::kHandledSource);
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopTrackingMode, 0.001, true), ShellRunLoopResult::kTimedOut)
        << "nothing left to handle";
    EXPECT_EQ(log, (std::vector<std::string>{"source"})) << "a delayed perform waits for the default mode";

    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 0.001, false), ShellRunLoopResult::kTimedOut);
    EXPECT_EQ(log, (std::vector<std::string>{"source", "perform"}));
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 0.001, false), ShellRunLoopResult::kTimedOut)
        << "a perform runs once";
    EXPECT_EQ(log.size(), 2u);
}

TEST(ShellRunLoopTests, NothingToServeAndStopFromANestedRun)
{
    ShellRunLoop runLoop;
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 10.0, false), ShellRunLoopResult::kFinished);

    std::vector<std::string> log;
    PipeSource input(runLoop, kShellRunLoopTrackingMode, log);
    runLoop.performAfterDelay(0.0, [&] {
        input.signal();
        // Queued for the default mode, this perform cannot run in the nested tracking runs, and
        // the stop ends the outer run before its turn comes.
        runLoop.performAfterDelay(0.0, [&] { log.push_back("too late"); });
        // The nested run handles the input, then the stop ends it and the outer run.
        EXPECT_EQ(runLoop.runInMode(kShellRunLoopTrackingMode, 0.001, true), ShellRunLoopResult::kHandledSource);
        runLoop.stop();
        EXPECT_EQ(runLoop.runInMode(kShellRunLoopTrackingMode, 10.0, false), ShellRunLoopResult::kStopped);
    });
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 10.0, false), ShellRunLoopResult::kStopped);
    EXPECT_EQ(log, (std::vector<std::string>{"source"}));

    // The leftover perform runs first. The pipe is registered for tracking alone, so nothing then
    // remains for the default mode and the result is kFinished, not kTimedOut.
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 10.0, false), ShellRunLoopResult::kFinished)
        << "a new run starts afresh after a stop";
    EXPECT_EQ(log, (std::vector<std::string>{"source", "too late"}));
}

TEST(ShellDisplayLinkTests, HeadlessLinkFiresEveryTurnUntilItsLimit)
{
    ShellRunLoop runLoop;
    int frames = 0;
    bool limitReached = false;
    ShellDisplayLink link([&] { ++frames; }, ShellDisplayLink::Pacing::kUnpaced);
    // The interval does not thin out an unpaced link: with 2 set here and a limit of 5, both the
    // callback count and fireCount() end at 5.
    link.setFrameInterval(2);
    link.setFireLimit(5, [&] {
        limitReached = true;
        runLoop.stop();
    });
    link.addToRunLoop(runLoop, kShellRunLoopCommonModes);

    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 60.0, false), ShellRunLoopResult::kStopped)
        << "an unpaced link does not wait for refreshes";
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(limitReached);
    EXPECT_EQ(link.fireCount(), 5);
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 60.0, false), ShellRunLoopResult::kFinished)
        << "the link left the run loop at its limit";
    EXPECT_EQ(frames, 5);
}

TEST(ShellDisplayLinkTests, PausedLinkAndModes)
{
    ShellRunLoop runLoop;
    int frames = 0;
    ShellDisplayLink link([&] { ++frames; }, ShellDisplayLink::Pacing::kUnpaced);
    link.addToRunLoop(runLoop, kShellRunLoopDefaultMode);
    link.setPaused(true);
    // A paused link still counts as something to serve, so the run times out instead of finishing.
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopDefaultMode, 0.002, false), ShellRunLoopResult::kTimedOut);
    EXPECT_EQ(frames, 0);
    link.setPaused(false);
    EXPECT_EQ(runLoop.runInMode(kShellRunLoopTrackingMode, 0.002, false), ShellRunLoopResult::kFinished)
        << "registered for the default mode only";
    EXPECT_EQ(frames, 0);
    // The limit makes the count exact, however many turns fit into 0.002.
    link.setFireLimit(1, [] {});
    runLoop.runInMode(kShellRunLoopDefaultMode, 0.002, false);
    EXPECT_EQ(frames, 1);

    // An interval of 0 is raised to 1.
    link.setFrameInterval(0);
    EXPECT_EQ(link.frameInterval(), 1);
}
