// The bowling lane level run headless by the real player for 600 frames (both throws of
// LaneBowler.cs begin in them), its frame time split by the engine's own counters as the present
// step hands them to the shell (--frame-stats): physics (the fixed physics steps), scripts (the
// behaviours' FixedUpdate, Update and LateUpdate) and rendering (the cameras, the end of the
// frame and presentation, on Mesa's llvmpipe). Physics and scripts are put against Godot 3's
// headless runner on the same shapes and the same bowler (bench/peers/godot-lane); rendering
// is given in frames per second, as the server build of Godot draws nothing. The largest single
// frame of scripts (the throw's, where the runtime compiles what is called for the first time)
// is printed beside the total, with the frame before it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "bench/GodotPeer.h"
#include "bench/PlayerFrameStats.h"

namespace
{
const int kFrames = 600;
// The best of this many runs of each side.
const int kRuns = 3;
// The lane's frames advance 1/60 s (LaneBowler's capture rate) and its fixed step is 0.01 s.
const int kGodotStepsPerSecond = 100;

struct KorvaRun
{
    double frames = 0, fixedUpdates = 0;
    double physicsMs = -1, scriptsMs = -1, delayedCallsMs = -1, renderingMs = -1;
    double maxFrameScriptsMs = -1, maxFrameScriptsBeforeMs = -1, maxFrameScriptsIndex = -1;
};

// One run of the player, or a run with negative times when it failed.
KorvaRun RunKorva(const std::string& statsPath)
{
    KorvaRun run;
    std::map<std::string, double> values = RunPlayerFrameStats(
        std::string("'") + KORVA_PLAYER + "' --data '" + KORVA_LANE_DATA + "' --frames " + std::to_string(kFrames), statsPath);
    if (values.empty())
        return run;
    const double kNsPerMs = 1e6;
    run.frames = values["frames"];
    run.fixedUpdates = values["fixedUpdates"];
    run.physicsMs = values["physicsFixedStep"] / kNsPerMs;
    run.scriptsMs = (values["fixedBehaviourUpdate"] + values["behaviourUpdate"]) / kNsPerMs;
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
};

// The peer's steps minus those of its empty scene give Godot's physics frames; its bowler times
// itself.
GodotRun RunGodot()
{
    const std::vector<std::string> keys = {"usec_physics_frames", "usec_script"};
    auto full = RunGodotPeerValues(KORVA_GODOT_LANE_PEER_DIR, kGodotStepsPerSecond, false, keys);
    auto empty = RunGodotPeerValues(KORVA_GODOT_LANE_PEER_DIR, kGodotStepsPerSecond, true, keys);
    GodotRun run;
    if (full.size() != keys.size() || empty.size() != keys.size())
        return run;
    run.scriptsMs = full["usec_script"] / 1000.0;
    run.physicsMs = (full["usec_physics_frames"] - empty["usec_physics_frames"]) / 1000.0 - run.scriptsMs;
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
    char folder[] = "/tmp/korva-lane-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string statsPath = std::string(folder) + "/frame-stats.txt";
    KorvaRun korva;
    GodotRun godot;
    for (int i = 0; i < kRuns; ++i)
    {
        const KorvaRun run = RunKorva(statsPath);
        if (run.physicsMs < 0)
            return 1;
        korva.frames = run.frames;
        korva.fixedUpdates = run.fixedUpdates;
        for (double KorvaRun::*field : {&KorvaRun::physicsMs, &KorvaRun::scriptsMs, &KorvaRun::delayedCallsMs, &KorvaRun::renderingMs})
            KeepBest(korva, run, field);
        // The largest frame with its frame before, from the run where it was smallest.
        if (run.maxFrameScriptsMs >= 0 && (korva.maxFrameScriptsMs < 0 || run.maxFrameScriptsMs < korva.maxFrameScriptsMs))
        {
            korva.maxFrameScriptsMs = run.maxFrameScriptsMs;
            korva.maxFrameScriptsBeforeMs = run.maxFrameScriptsBeforeMs;
            korva.maxFrameScriptsIndex = run.maxFrameScriptsIndex;
        }
        const GodotRun peer = RunGodot();
        KeepBest(godot, peer, &GodotRun::physicsMs);
        KeepBest(godot, peer, &GodotRun::scriptsMs);
    }
    std::remove(statsPath.c_str());
    rmdir(folder);

    std::printf("lane level, %d frames headless (%.0f presented, %.0f fixed steps of 0.01 s), best of %d runs\n", kFrames,
                korva.frames, korva.fixedUpdates, kRuns);
    const bool haveGodot = godot.physicsMs >= 0 && godot.scriptsMs >= 0;
    std::printf("%-12s %12s %12s %10s\n", "share", "engine ms", "Godot 3 ms", "vs Godot");
    const auto row = [&](const char* name, double engine, double peer) {
        if (haveGodot && peer > 0)
            std::printf("%-12s %12.2f %12.2f %9.2fx\n", name, engine, peer, engine / peer);
        else
            std::printf("%-12s %12.2f %12s %10s\n", name, engine, "-", "-");
    };
    row("physics", korva.physicsMs, godot.physicsMs);
    row("scripts", korva.scriptsMs, godot.scriptsMs);
    std::printf("%-12s %12.3f   the largest frame of scripts (frame %.0f); the frame before it %.3f ms, %.1fx it\n",
                "scripts max", korva.maxFrameScriptsMs, korva.maxFrameScriptsIndex, korva.maxFrameScriptsBeforeMs,
                korva.maxFrameScriptsBeforeMs > 0 ? korva.maxFrameScriptsMs / korva.maxFrameScriptsBeforeMs : 0.0);
    std::printf("%-12s %12.2f   (the engine's delayed calls, not scripts here: the lane has no coroutines)\n",
                "delayed", korva.delayedCallsMs);
    std::printf("%-12s %12.2f   %.1f frames per second on llvmpipe\n", "rendering", korva.renderingMs,
                korva.renderingMs > 0 ? korva.frames * 1000.0 / korva.renderingMs : 0.0);
    if (!haveGodot)
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    return 0;
}
