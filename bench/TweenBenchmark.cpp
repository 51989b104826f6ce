// 10,000 objects moved with Tween.MoveTo by the real player, headless for 600 frames on a clock of
// 60 frames per second (ShellSettings.txt frameRate = 60), the scripts' time per frame by the
// engine's own counters (--frame-stats: the behaviours' updates and the coroutines' delayed
// calls), against a plain C# loop moving the same objects along the same curve, and against
// Godot 3's Tween node moving 10,000 nodes (bench/peers/godot-tween; its frames minus those of its
// empty scene). Each side less a run that makes the objects and moves nothing. Then the launching
// of 10,000 by themselves (the objects made before), and 10,000 tweens of no duration launched in
// one frame and completed in the next, against Godot 3's same work (KORVA_BENCH_BURST: its
// launch to its tweens' completion).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "Tests/Support/TemporaryFolder.h"
#include "bench/GodotPeer.h"
#include "bench/LoadAverage.h"
#include "bench/PlayerFrameStats.h"

namespace
{
const int kFrames = 600;
const int kRuns = 3;

struct KorvaRun
{
    double frames = 0;
    double scriptsMs = -1;  // behaviour updates and delayed calls
    double launchMs = -1;   // the launching loop in the first frame, by the script's own stopwatch
    double movingMs = -1;   // the scripts less the launching loop
};

KorvaRun RunKorva(const std::string& data, const std::string& mode, int frames, const std::string& statsPath)
{
    KorvaRun run;
    std::string output;
    std::map<std::string, double> values = RunPlayerFrameStats(
        "KORVA_TWEEN_BENCH_MODE=" + mode + " '" + KORVA_PLAYER + "' --data '" + data + "' --frames " + std::to_string(frames),
        statsPath, &output);
    if (values.empty())
        return run;
    const double kNsPerMs = 1e6;
    run.frames = values["frames"];
    run.scriptsMs = (values["fixedBehaviourUpdate"] + values["behaviourUpdate"] + values["delayedCalls"]) / kNsPerMs;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        std::sscanf(line.c_str(), "TweenBench: launch_ms %lf", &run.launchMs);
    if (run.launchMs >= 0)
        run.movingMs = run.scriptsMs - run.launchMs;
    return run;
}

void KeepBest(KorvaRun& best, const KorvaRun& run)
{
    if (run.scriptsMs >= 0 && (best.scriptsMs < 0 || run.scriptsMs < best.scriptsMs))
    {
        best.scriptsMs = run.scriptsMs;
        best.frames = run.frames;
    }
    if (run.movingMs >= 0 && (best.movingMs < 0 || run.movingMs < best.movingMs))
        best.movingMs = run.movingMs;
    if (run.launchMs >= 0 && (best.launchMs < 0 || run.launchMs < best.launchMs))
        best.launchMs = run.launchMs;
}
}

int main()
{
    // Removed with whatever is in it at every return.
    const TemporaryFolder temporary("korva-tween-bench");
    const char* const folder = temporary.Path().c_str();
    if (temporary.Path().empty())
        return 1;
    const std::string data = std::string(folder) + "/Data";
    if (std::system(("cp -r '" + std::string(KORVA_TWEEN_BENCH_DATA) + "' '" + data + "'").c_str()) != 0)
        return 1;
    if (FILE* settings = std::fopen((data + "/ShellSettings.txt").c_str(), "w"))
    {
        std::fputs("frameRate = 60\n", settings);
        std::fclose(settings);
    }
    const std::string statsPath = std::string(folder) + "/frame-stats.txt";
    KorvaRun tween, loop, burst, none, noneShort;
    double godotMs = -1, godotLaunchMs = -1, godotBurstMs = -1;
    for (int i = 0; i < kRuns; ++i)
    {
        KeepBest(tween, RunKorva(data, "tween", kFrames, statsPath));
        KeepBest(loop, RunKorva(data, "loop", kFrames, statsPath));
        KeepBest(burst, RunKorva(data, "burst", 3, statsPath));
        KeepBest(none, RunKorva(data, "none", kFrames, statsPath));
        KeepBest(noneShort, RunKorva(data, "none", 3, statsPath));
        const auto full = RunGodotPeerValues(KORVA_GODOT_TWEEN_PEER_DIR, 60, false, {"usec_frames", "usec_launch"});
        const auto empty = RunGodotPeerValues(KORVA_GODOT_TWEEN_PEER_DIR, 60, true, {"usec_frames"});
        if (full.count("usec_frames") && empty.count("usec_frames"))
        {
            const double ms = (full.at("usec_frames") - empty.at("usec_frames")) / 1000.0;
            if (godotMs < 0 || ms < godotMs)
                godotMs = ms;
        }
        if (full.count("usec_launch") && (godotLaunchMs < 0 || full.at("usec_launch") / 1000.0 < godotLaunchMs))
            godotLaunchMs = full.at("usec_launch") / 1000.0;
        const auto burstPeer = RunGodotPeerValues(KORVA_GODOT_TWEEN_PEER_DIR, 60, false, {"usec_burst"}, "KORVA_BENCH_BURST=1");
        if (burstPeer.count("usec_burst") && (godotBurstMs < 0 || burstPeer.at("usec_burst") / 1000.0 < godotBurstMs))
            godotBurstMs = burstPeer.at("usec_burst") / 1000.0;
    }
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
    if (tween.movingMs < 0 || loop.movingMs < 0 || burst.scriptsMs < 0 || none.movingMs < 0 || noneShort.scriptsMs < 0)
        return 1;

    // Less the same run with the objects made and nothing moved (their making, the idle frames).
    // The launching loop of the first frame is given on its own.
    const double tweenPerFrame = (tween.movingMs - none.movingMs) / tween.frames;
    const double loopPerFrame = (loop.movingMs - none.movingMs) / loop.frames;
    std::printf("10,000 objects moved for %d headless frames at 60 per second, best of %d runs\n", kFrames, kRuns);
    std::printf("%-34s %10s %14s\n", "", "ms/frame", "ratio");
    std::printf("%-34s %10.3f\n", "Tween.MoveTo (scripts)", tweenPerFrame);
    std::printf("%-34s %10.3f %13.2fx\n", "plain C# loop on the same curve", loopPerFrame, tweenPerFrame / loopPerFrame);
    if (godotMs > 0)
        std::printf("%-34s %10.3f %13.2fx\n", "Godot 3 Tween, 10,000 nodes", godotMs / kFrames, tweenPerFrame / (godotMs / kFrames));
    else
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    std::printf("launching 10,000: %.1f ms (Godot 3's interpolate_property calls %.1f ms), %.2fx\n", tween.launchMs,
                godotLaunchMs, tween.launchMs / godotLaunchMs);
    const double burstMs = burst.scriptsMs - noneShort.scriptsMs;
    std::printf("10,000 launched in one frame and completed in the next: %.1f ms of scripts, the launching loop %.1f ms "
                "of it (Godot 3's launch to completion %.1f ms), %.2fx\n",
                burstMs, burst.launchMs, godotBurstMs, burstMs / godotBurstMs);
    PrintLoadAverage("after");
    return 0;
}
