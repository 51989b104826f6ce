#pragma once
// --frame-stats: the records the engine's present step hands over are summed over the run and
// written as "name value" lines when the process exits, however it exits (the end of the run, or
// the engine's own exit after a quit). Times are monotonic-clock nanoseconds. --frame-log: each
// record as one line as it comes, under a line naming the columns, so that a stretch of frames is
// measured from one run. The scripts' and physics' totals come as thread CPU time too.
#include <cstdint>
#include <cstdio>
#include <string>

struct PlatformFrameRecord;

class ShellFrameStatistics
{
public:
    static ShellFrameStatistics& instance();

    // Starts summing; the file is written at exit.
    void enable(const std::string& path);
    bool isEnabled() const { return !m_Path.empty(); }
    // Starts the per-frame log (the file is made at once); false (logged) when it cannot be.
    bool enableLog(const std::string& path);
    // Ends the log; false (logged) when a line could not be written.
    bool closeLog();
    void add(const PlatformFrameRecord& record);
    // Writes the sums, once; false (logged) when the file could not be written.
    bool writeFile();
    // Back to disabled, nothing summed.
    void reset();

    struct Totals
    {
        uint64_t frames = 0;
        uint64_t fixedUpdates = 0;
        uint64_t fixedBehaviourUpdate = 0, physicsFixedStep = 0, behaviourUpdate = 0, delayedCalls = 0;
        uint64_t skinning = 0, animation = 0, rendering = 0;
        uint64_t drawCalls = 0, triangles = 0, vertices = 0, batches = 0;
        // The frame whose scripts (FixedUpdate, Update and LateUpdate) took the most CPU time of
        // the main thread, and the frame before it: a first call's compilation shows as their
        // difference.
        uint64_t maxFrameScripts = 0, maxFrameScriptsBefore = 0, maxFrameScriptsIndex = 0;
        // The main thread's CPU time of the scripts' and physics' totals.
        uint64_t fixedBehaviourUpdateCpu = 0, physicsFixedStepCpu = 0, behaviourUpdateCpu = 0;
    };
    const Totals& totals() const { return m_Totals; }

private:
    void installExitHandler();

    std::string m_Path;
    std::string m_LogPath;
    FILE* m_Log = nullptr;
    uint64_t m_LoggedFrames = 0;
    Totals m_Totals;
    uint64_t m_LastFrameScripts = 0;
    bool m_Written = false;
    bool m_ExitHandlerInstalled = false;
};
