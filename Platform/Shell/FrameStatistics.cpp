/*
 * Takes the record handed over with a presented frame and puts it to two independent uses: a line
 * in a per-frame log, and sums written once as a file. ShellPresentFrame feeds the shared instance
 * and then presents. Enabling either output registers one exit handler, which closes the log,
 * writes sums not yet written and turns a failure into exit status 1. An empty m_Path means no
 * sums, a null m_Log means no log.
 */
#include "Platform/Shell/FrameStatistics.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

ShellFrameStatistics& ShellFrameStatistics::instance()
{
    // Exit handlers and static destructors run in reverse order of registration, so the handler
    // registered later through this object still finds it alive.
    static ShellFrameStatistics statistics;
    return statistics;
}

void ShellFrameStatistics::enable(const std::string& path)
{
    m_Path = path;
    // Sums from before are dropped: the file covers the frames since the latest call. The log is
    // left as it is.
    m_Totals = Totals();
    m_LastFrameScripts = 0;
    m_Written = false;
    installExitHandler();
}

bool ShellFrameStatistics::enableLog(const std::string& path)
{
    // Closed before m_LogPath changes, so that an error message names the old file. Such an error
    // does not make this call fail.
    closeLog();
    m_LogPath = path;
    m_Log = fopen(path.c_str(), "w");
    if (m_Log == nullptr)
    {
        ErrorString(FormatString("Cannot open %s for writing", path.c_str()));
        return false;
    }
    // Each line reaches the file as its frame is presented, not a buffer's worth at a time: the
    // game runs' driver reads the log's growth as the player still drawing.
    setvbuf(m_Log, nullptr, _IOLBF, BUFSIZ);
    // The column order has to match the arguments of add()'s fprintf. This first write also has to
    // come after setvbuf, which may only be called on an unused stream.
    fputs("frame fixedUpdates fixedBehaviourUpdate physicsFixedStep behaviourUpdate delayedCalls skinning animation "
          "rendering drawCalls triangles vertices batches fixedBehaviourUpdateCpu physicsFixedStepCpu behaviourUpdateCpu\n",
          m_Log);
    installExitHandler();
    return true;
}

bool ShellFrameStatistics::closeLog()
{
    if (m_Log == nullptr)
        return true;
    // Read before fclose, which ends the stream: ferror remembers a failure of an earlier line,
    // fclose reports one of the last flush.
    const bool written = ferror(m_Log) == 0;
    const bool closed = fclose(m_Log) == 0;
    m_Log = nullptr;
    if (!written || !closed)
    {
        ErrorString(FormatString("Cannot write %s", m_LogPath.c_str()));
        return false;
    }
    return true;
}

void ShellFrameStatistics::installExitHandler()
{
    if (m_ExitHandlerInstalled)
        return;
    m_ExitHandlerInstalled = true;
    std::atexit([] {
        ShellFrameStatistics& statistics = instance();
        // Closed outside the condition below, so that a failure of the sums file cannot skip it.
        const bool logClosed = statistics.closeLog();
        // _Exit, because calling exit() again from an exit handler is undefined. The handlers
        // still to run are skipped.
        if ((statistics.isEnabled() && !statistics.m_Written && !statistics.writeFile()) || !logClosed)
            std::_Exit(1);
    });
}

// The log gets the counts as they come, negative ones included; in the sums those add 0.
void ShellFrameStatistics::add(const PlatformFrameRecord& record)
{
    if (m_Log != nullptr)
        fprintf(m_Log, "%" PRIu64 " %d %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64
                       " %d %d %d %d %" PRIu64 " %" PRIu64 " %" PRIu64 "\n",
                m_LoggedFrames++, record.fixedUpdateCount, record.fixedBehaviourUpdate, record.physicsFixedStep,
                record.behaviourUpdate, record.delayedCalls, record.skinning, record.animation, record.rendering,
                record.drawCalls, record.triangles, record.vertices, record.batches,
                record.fixedBehaviourUpdateCpu, record.physicsFixedStepCpu, record.behaviourUpdateCpu);
    if (!isEnabled())
        return;
    Totals& t = m_Totals;
    ++t.frames;
    // A negative count is no count.
    auto count = [](int32_t value) { return value > 0 ? uint64_t(value) : 0; };
    t.fixedUpdates += count(record.fixedUpdateCount);
    t.fixedBehaviourUpdate += record.fixedBehaviourUpdate;
    t.physicsFixedStep += record.physicsFixedStep;
    t.behaviourUpdate += record.behaviourUpdate;
    t.delayedCalls += record.delayedCalls;
    t.skinning += record.skinning;
    t.animation += record.animation;
    t.rendering += record.rendering;
    t.fixedBehaviourUpdateCpu += record.fixedBehaviourUpdateCpu;
    t.physicsFixedStepCpu += record.physicsFixedStepCpu;
    t.behaviourUpdateCpu += record.behaviourUpdateCpu;
    t.drawCalls += count(record.drawCalls);
    t.triangles += count(record.triangles);
    t.vertices += count(record.vertices);
    t.batches += count(record.batches);
    // By the main thread's CPU time, as the totals' shares are: the wall clock also counts what
    // ran on the core meanwhile (a reader of the player's output woken by each printed line).
    const uint64_t scripts = record.fixedBehaviourUpdateCpu + record.behaviourUpdateCpu;
    // Script times of 5, 9 and 9 leave a maximum of 9, a frame before of 5 and index 1: indices
    // start at 0, and the first of equal frames stays.
    if (scripts > t.maxFrameScripts)
    {
        t.maxFrameScripts = scripts;
        t.maxFrameScriptsBefore = t.frames > 1 ? m_LastFrameScripts : 0;
        t.maxFrameScriptsIndex = t.frames - 1;
    }
    // Set after the comparison, which needs the previous frame's value.
    m_LastFrameScripts = scripts;
}

bool ShellFrameStatistics::writeFile()
{
    // Set before the file is opened: a failed attempt counts too, and the exit handler does not
    // try again.
    m_Written = true;
    FILE* file = fopen(m_Path.c_str(), "w");
    if (file == nullptr)
    {
        ErrorString(FormatString("Cannot open %s for writing", m_Path.c_str()));
        return false;
    }
    const Totals& t = m_Totals;
    const std::pair<const char*, uint64_t> lines[] = {
        {"frames", t.frames},
        {"fixedUpdates", t.fixedUpdates},
        {"fixedBehaviourUpdate", t.fixedBehaviourUpdate},
        {"physicsFixedStep", t.physicsFixedStep},
        {"behaviourUpdate", t.behaviourUpdate},
        {"delayedCalls", t.delayedCalls},
        {"skinning", t.skinning},
        {"animation", t.animation},
        {"rendering", t.rendering},
        {"drawCalls", t.drawCalls},
        {"triangles", t.triangles},
        {"vertices", t.vertices},
        {"batches", t.batches},
        {"maxFrameScripts", t.maxFrameScripts},
        {"maxFrameScriptsBefore", t.maxFrameScriptsBefore},
        {"maxFrameScriptsIndex", t.maxFrameScriptsIndex},
        {"fixedBehaviourUpdateCpu", t.fixedBehaviourUpdateCpu},
        {"physicsFixedStepCpu", t.physicsFixedStepCpu},
        {"behaviourUpdateCpu", t.behaviourUpdateCpu},
    };
    for (const auto& [name, value] : lines)
        fprintf(file, "%s %" PRIu64 "\n", name, value);
    const bool written = ferror(file) == 0;
    // fclose stands first in the condition, so the file is closed even when a write has failed.
    if (fclose(file) != 0 || !written)
    {
        ErrorString(FormatString("Cannot write %s", m_Path.c_str()));
        return false;
    }
    return true;
}

// The exit handler stays registered, as atexit has no undo; with no path and no log it does
// nothing.
void ShellFrameStatistics::reset()
{
    closeLog();
    m_LoggedFrames = 0;
    m_Path.clear();
    m_Totals = Totals();
    m_LastFrameScripts = 0;
    m_Written = false;
}

void ShellPresentFrame(const PlatformFrameRecord* record)
{
    // Without a record nothing is counted, but the frame is still presented.
    if (record != nullptr)
        ShellFrameStatistics::instance().add(*record);
    PresentMainDisplayIfActive();
}
