// The bowling lane level run headless by the real player up to LaneBowler.cs's count of its first
// throw (the frame found by a first, longer run), its frame time split by the engine's own
// counters as the present step hands them to the shell (--frame-stats): physics (the fixed
// physics steps), scripts (the behaviours' FixedUpdate, Update and LateUpdate) and rendering (the
// cameras, the end of the frame and presentation, on Mesa's llvmpipe). Physics and scripts are put
// against Godot 3's headless runner on the same shapes and the same bowler (bench/peers/godot-lane),
// which ends at its own count of the same throw: both wait out the throw's 10 s at the same step,
// and the pins each knocked down are printed beside it. Rendering is given in frames per second,
// as the server build of Godot draws nothing. The largest single frame of scripts (the throw's,
// where the runtime compiles what is called for the first time) is printed beside the total,
// with the frame before it.
//
// The shares are CPU time, so that neither llvmpipe's drawing threads beside the engine's steps
// nor the other processes of a loaded machine count: the engine's are its main thread's CPU time
// in the steps and the scripts. Godot's physics is its main thread's CPU time over the steps
// (which Linux gives the peer in /proc) less that of its empty scene over as many steps, less its
// bowler's time; GDScript has no CPU clock fine enough for one call, so the bowler's calls are
// timed by the wall clock, each a few microseconds. The engine's wall times are printed beside.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "bench/GodotPeer.h"
#include "bench/LoadAverage.h"
#include "bench/PlayerFrameStats.h"

namespace
{
// Long enough for the first throw's count (frame 631 of the lane as it stands).
const int kProbeFrames = 900;
// The best of this many runs of each side.
const int kRuns = 3;
// The lane's frames advance 1/60 s (LaneBowler's capture rate) and its fixed step is 0.01 s.
const int kGodotStepsPerSecond = 100;

struct KorvaRun
{
    double frames = 0, fixedUpdates = 0;
    double physicsMs = -1, scriptsMs = -1, delayedCallsMs = -1, renderingMs = -1;
    double physicsWallMs = -1, scriptsWallMs = -1;
    double maxFrameScriptsMs = -1, maxFrameScriptsBeforeMs = -1, maxFrameScriptsIndex = -1;
};

// LaneBowler's first count in a run's output: "pins down: N (throw 1, frame F, ...)".
struct Count
{
    int frame = -1;
    int pins = -1;
};

Count FirstCount(const std::string& output)
{
    Count count;
    const size_t at = output.find("pins down: ");
    if (at == std::string::npos || std::sscanf(output.c_str() + at, "pins down: %d (throw 1, frame %d", &count.pins, &count.frame) != 2)
        return Count{};
    return count;
}

// One run of the player for frames frames, or a run with negative times when it failed.
KorvaRun RunKorva(const std::string& statsPath, int frames, std::string* output = nullptr)
{
    KorvaRun run;
    std::map<std::string, double> values = RunPlayerFrameStats(
        std::string("'") + KORVA_PLAYER + "' --data '" + KORVA_LANE_DATA + "' --frames " + std::to_string(frames), statsPath, output);
    if (values.empty())
        return run;
    const double kNsPerMs = 1e6;
    run.frames = values["frames"];
    run.fixedUpdates = values["fixedUpdates"];
    run.physicsMs = values["physicsFixedStepCpu"] / kNsPerMs;
    run.scriptsMs = (values["fixedBehaviourUpdateCpu"] + values["behaviourUpdateCpu"]) / kNsPerMs;
    run.physicsWallMs = values["physicsFixedStep"] / kNsPerMs;
    run.scriptsWallMs = (values["fixedBehaviourUpdate"] + values["behaviourUpdate"]) / kNsPerMs;
    run.delayedCallsMs = values["delayedCalls"] / kNsPerMs;
    run.renderingMs = values["rendering"] / kNsPerMs;
    run.maxFrameScriptsMs = values["maxFrameScripts"] / kNsPerMs;
    run.maxFrameScriptsBeforeMs = values["maxFrameScriptsBefore"] / kNsPerMs;
    run.maxFrameScriptsIndex = values["maxFrameScriptsIndex"];
    return run;
}

struct GodotRun
{
    double physicsMs = -1, scriptsMs = -1;
    int steps = -1, pinsDown = -1;
};

// The peer's main-thread CPU time over its steps up to its count minus that of its empty scene
// over as many steps, less its bowler's time, gives Godot's physics; its bowler times itself.
GodotRun RunGodot()
{
    const std::vector<std::string> keys = {"usec_physics_frames_cpu", "usec_script", "steps", "pins_down"};
    auto full = RunGodotPeerValues(KORVA_GODOT_LANE_PEER_DIR, kGodotStepsPerSecond, false, keys);
    GodotRun run;
    if (full.size() != keys.size())
        return run;
    auto empty = RunGodotPeerValues(KORVA_GODOT_LANE_PEER_DIR, kGodotStepsPerSecond, true, keys,
                                    "KORVA_BENCH_STEPS=" + std::to_string(int(full["steps"])));
    if (empty.size() != keys.size() || empty["steps"] != full["steps"])
        return run;
    run.steps = int(full["steps"]);
    run.pinsDown = int(full["pins_down"]);
    run.scriptsMs = full["usec_script"] / 1000.0;
    run.physicsMs = (full["usec_physics_frames_cpu"] - empty["usec_physics_frames_cpu"]) / 1000.0 - run.scriptsMs;
    return run;
}

template <class Run>
void KeepBest(Run& best, const Run& run, double Run::*field)
{
    if (run.*field >= 0 && (best.*field < 0 || run.*field < best.*field))
        best.*field = run.*field;
}
}

int main()
{
    PrintLoadAverage("before");
    char folder[] = "/tmp/korva-lane-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string statsPath = std::string(folder) + "/frame-stats.txt";
    std::string probeOutput;
    if (RunKorva(statsPath, kProbeFrames, &probeOutput).physicsMs < 0)
        return 1;
    const Count count = FirstCount(probeOutput);
    if (count.frame <= 0)
    {
        std::fprintf(stderr, "the lane counted no throw in %d frames:\n%s\n", kProbeFrames, probeOutput.c_str());
        return 1;
    }
    KorvaRun korva;
    GodotRun godot;
    for (int i = 0; i < kRuns; ++i)
    {
        const KorvaRun run = RunKorva(statsPath, count.frame);
        if (run.physicsMs < 0)
            return 1;
        korva.frames = run.frames;
        korva.fixedUpdates = run.fixedUpdates;
        for (double KorvaRun::*field : {&KorvaRun::physicsMs, &KorvaRun::scriptsMs, &KorvaRun::delayedCallsMs,
                                        &KorvaRun::renderingMs, &KorvaRun::physicsWallMs, &KorvaRun::scriptsWallMs})
            KeepBest(korva, run, field);
        // The largest frame with its frame before, from the run where it was smallest.
        if (run.maxFrameScriptsMs >= 0 && (korva.maxFrameScriptsMs < 0 || run.maxFrameScriptsMs < korva.maxFrameScriptsMs))
        {
            korva.maxFrameScriptsMs = run.maxFrameScriptsMs;
            korva.maxFrameScriptsBeforeMs = run.maxFrameScriptsBeforeMs;
            korva.maxFrameScriptsIndex = run.maxFrameScriptsIndex;
        }
        const GodotRun peer = RunGodot();
        if (peer.steps > 0)
        {
            godot.steps = peer.steps;
            godot.pinsDown = peer.pinsDown;
        }
        KeepBest(godot, peer, &GodotRun::physicsMs);
        KeepBest(godot, peer, &GodotRun::scriptsMs);
    }
    std::remove(statsPath.c_str());
    rmdir(folder);

    const bool haveGodot = godot.physicsMs >= 0 && godot.scriptsMs >= 0;
    std::printf("lane level headless up to the first throw's count, best of %d runs\n", kRuns);
    std::printf("engine: frame %d (%.0f fixed steps of 0.01 s), %d pins down", count.frame, korva.fixedUpdates, count.pins);
    if (haveGodot)
        std::printf("; Godot 3: step %d, %d pins down\n", godot.steps, godot.pinsDown);
    else
        std::printf("\n");
    std::printf("%-12s %12s %12s %10s %16s\n", "share", "engine ms", "Godot 3 ms", "vs Godot", "engine wall ms");
    const auto row = [&](const char* name, double engine, double peer, double wall) {
        if (haveGodot && peer > 0)
            std::printf("%-12s %12.2f %12.2f %9.2fx %16.2f\n", name, engine, peer, engine / peer, wall);
        else
            std::printf("%-12s %12.2f %12s %10s %16.2f\n", name, engine, "-", "-", wall);
    };
    row("physics", korva.physicsMs, godot.physicsMs, korva.physicsWallMs);
    row("scripts", korva.scriptsMs, godot.scriptsMs, korva.scriptsWallMs);
    std::printf("(CPU time: the main threads; Godot's less its empty scene's, its scripts by the wall clock)\n");
    std::printf("%-12s %12.3f   the largest frame of scripts (frame %.0f); the frame before it %.3f ms, %.1fx it\n",
                "scripts max", korva.maxFrameScriptsMs, korva.maxFrameScriptsIndex, korva.maxFrameScriptsBeforeMs,
                korva.maxFrameScriptsBeforeMs > 0 ? korva.maxFrameScriptsMs / korva.maxFrameScriptsBeforeMs : 0.0);
    std::printf("%-12s %12.2f   (the engine's delayed calls, not scripts here: the lane has no coroutines)\n",
                "delayed", korva.delayedCallsMs);
    std::printf("%-12s %12.2f   %.1f frames per second on llvmpipe\n", "rendering", korva.renderingMs,
                korva.renderingMs > 0 ? korva.frames * 1000.0 / korva.renderingMs : 0.0);
    if (!haveGodot)
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    PrintLoadAverage("after");
    return 0;
}
