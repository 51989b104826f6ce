// The bowling lane level run headless by the real player up to LaneBowler.cs's count of its first
// throw (the frame found by a first, longer run), its frame time split by the engine's own
// counters as the present step hands them to the shell (--frame-stats): physics (the fixed
// physics steps), scripts (the behaviours' FixedUpdate, Update and LateUpdate) and rendering (the
// cameras, the end of the frame and presentation, on Mesa's llvmpipe). Physics and scripts are put
// against Godot 3's headless runner on the same shapes and the same bowler (bench/peers/godot-lane),
// which ends at its own count of the same throw: both wait out the throw's 10 s at the same step,
// and the pins each knocked down are printed beside it. Rendering is given in frames per second,
// as the server build of Godot draws nothing. The largest single frame of scripts by the main
// thread's CPU time, as the shares are counted (the count's, which hides the fallen pins), is
// printed beside the total, with the frame before it. (By the wall clock it was up to half again
// as long: the benchmark itself, on the same core, woke to read each line the count printed.)
//
// The shares are CPU time, so that neither llvmpipe's drawing threads beside the engine's steps
// nor the other processes of a loaded machine count: the engine's are its main thread's CPU time
// in the steps and the scripts after its first frame (the peer leaves out its first step, and its
// set-up, LaneBowler's Start here, is its _ready). Godot's physics is its main thread's CPU time over the steps
// (which Linux gives the peer in /proc, read after a 1 us sleep: alone the figure lags by up to
// several ms, as much as the empty scene's whole 3-4 ms, which read 0 in two rounds of nine) less
// that of its empty scene over as many steps, less its bowler's time; GDScript has no CPU clock fine enough for one call, so the bowler's calls are
// timed by the wall clock, each a few microseconds, less what its timer costs around an empty call
// (as the engine's counters leave out what an empty scope reads). The peer plays the lane's three
// scripts (the bowler, the ball's rumble, the pins' knocks) with the lines they print. The
// engine's wall times are printed beside. Each figure is the median of nine rounds, a round one
// run of each side in turn (the engine first in one round, the peer in the next), and every
// round's figures are printed, with the rounds' ratios' median and spread: a side's run moves by
// 10-25 % on this shared machine, and a best of three took each side's luckiest run. With
// --player PLAYER --data LANE_DATA another build's player is measured the same way.
//
// The two sides' pins do not fall alike, so the shares to the count weigh different work. The
// rolling steps do not hang on that: 50 steps from 160 after the ball's first moving step, the ball
// rolling down the lane with every pin asleep on both sides and none yet touched (the peer checks
// both). Their cost a step is printed for each side: the engine's main-thread CPU time in its
// steps from its per-frame records (--frame-log), the peer's by the wall clock less its empty
// scene's over the same steps and less its bowler's calls (the peer runs alone on its core).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "Tests/Support/TemporaryFolder.h"
#include "bench/GodotPeer.h"
#include "bench/LoadAverage.h"
#include "bench/PlayerFrameStats.h"

namespace
{
// Long enough for the first throw's count (frame 631 of the lane as it stands).
const int kProbeFrames = 900;
// Rounds of both sides, each figure their median (--rounds N for another count).
const int kRounds = 9;
// The lane's frames advance 1/60 s (LaneBowler's capture rate) and its fixed step is 0.01 s.
const int kGodotStepsPerSecond = 100;
// The rolling steps, counted from the ball's first moving step (the peer's ROLL_FROM, ROLL_STEPS).
const int kRollFrom = 160;
const int kRollSteps = 50;
// The peer's THROW_STEP, its ball's first moving step.
const int kGodotThrowStep = 50;

// The player and its lane data: this build's, or another build's (--player, --data) to set
// an earlier build against the same peer by the same measure.
struct PlayerPaths
{
    std::string player = KORVA_PLAYER;
    std::string laneData = KORVA_LANE_DATA;
};

struct KorvaRun
{
    double frames = 0, fixedUpdates = 0;
    double physicsMs = -1, scriptsMs = -1, delayedCallsMs = -1, renderingMs = -1;
    double physicsWallMs = -1, scriptsWallMs = -1;
    double maxFrameScriptsMs = -1, maxFrameScriptsBeforeMs = -1, maxFrameScriptsIndex = -1;
    // A rolling step's physics, CPU time and wall time, in us.
    double rollingStepUs = -1, rollingStepWallUs = -1;
    // The first frame's physics and scripts CPU time, in ms (left out of the shares).
    double firstFramePhysicsMs = 0, firstFrameScriptsMs = 0;
};

// The throw's frame in LaneBowler's line "throw 1 at frame F", or -1.
int ThrowFrame(const std::string& output)
{
    int frame = -1;
    const size_t at = output.find("throw 1 at frame ");
    if (at == std::string::npos || std::sscanf(output.c_str() + at, "throw 1 at frame %d", &frame) != 1)
        return -1;
    return frame;
}

// The mean physics step of the rolling steps, from a --frame-log file: the ball first moves in the
// first step after the throw's frame (the throw is set in that frame's Update, after its steps).
// Only frames whose steps lie wholly within the span count; output is the run's printed lines.
void ReadRollingSteps(const std::string& logPath, const std::string& output, KorvaRun& run)
{
    const int throwFrame = ThrowFrame(output);
    std::ifstream log(logPath);
    std::string header;
    std::getline(log, header);
    std::istringstream names(header);
    std::vector<std::string> columns;
    for (std::string name; names >> name;)
        columns.push_back(name);
    const auto column = [&](const char* name) {
        return int(std::find(columns.begin(), columns.end(), name) - columns.begin());
    };
    const int frameAt = column("frame"), stepsAt = column("fixedUpdates"), cpuAt = column("physicsFixedStepCpu"),
              wallAt = column("physicsFixedStep"), fixedScriptsAt = column("fixedBehaviourUpdateCpu"),
              scriptsAt = column("behaviourUpdateCpu");
    if (std::max({frameAt, stepsAt, cpuAt, wallAt, fixedScriptsAt, scriptsAt}) >= int(columns.size()))
        return;
    double cpu = 0, wall = 0;
    long long stepsBefore = 0, firstMoving = -1, counted = 0;
    for (std::string line; std::getline(log, line);)
    {
        std::istringstream fields(line);
        std::vector<double> values;
        for (double value; fields >> value;)
            values.push_back(value);
        if (values.size() != columns.size())
            continue;
        if (int(values[frameAt]) == 0)
        {
            run.firstFramePhysicsMs = values[cpuAt] / 1e6;
            run.firstFrameScriptsMs = (values[fixedScriptsAt] + values[scriptsAt]) / 1e6;
        }
        const long long steps = (long long)values[stepsAt];
        const long long first = stepsBefore + 1, last = stepsBefore + steps;
        stepsBefore = last;
        if (int(values[frameAt]) == throwFrame)
            firstMoving = last + 1;
        if (firstMoving < 0 || steps == 0 || first < firstMoving + kRollFrom || last >= firstMoving + kRollFrom + kRollSteps)
            continue;
        cpu += values[cpuAt];
        wall += values[wallAt];
        counted += steps;
    }
    // Only when no pin was hit before the span's end (PinSound's "first knock at T", in seconds).
    double knock = -1;
    const size_t at = output.find("first knock at ");
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at, "first knock at %lf", &knock);
    if (counted > 0 && (knock < 0 || knock * kGodotStepsPerSecond + 0.5 >= firstMoving + kRollFrom + kRollSteps))
    {
        run.rollingStepUs = cpu / counted / 1000.0;
        run.rollingStepWallUs = wall / counted / 1000.0;
    }
}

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
KorvaRun RunKorva(const PlayerPaths& paths, const std::string& statsPath, int frames, std::string* output = nullptr)
{
    KorvaRun run;
    const std::string logPath = statsPath + ".log";
    std::string printed;
    std::map<std::string, double> values = RunPlayerFrameStats(std::string("'") + paths.player + "' --data '" + paths.laneData +
                                                                    "' --frames " + std::to_string(frames) + " --frame-log '" +
                                                                    logPath + "'",
                                                                statsPath, &printed);
    if (output != nullptr)
        *output = printed;
    if (values.empty())
        return run;
    ReadRollingSteps(logPath, printed, run);
    std::remove(logPath.c_str());
    const double kNsPerMs = 1e6;
    run.frames = values["frames"];
    run.fixedUpdates = values["fixedUpdates"];
    // Less the first frame's (its one step, the scripts' Start and first calls), as the peer leaves
    // out its first step and does its set-up in _ready.
    run.physicsMs = values["physicsFixedStepCpu"] / kNsPerMs - run.firstFramePhysicsMs;
    run.scriptsMs = (values["fixedBehaviourUpdateCpu"] + values["behaviourUpdateCpu"]) / kNsPerMs - run.firstFrameScriptsMs;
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
    // The lane's steps and the empty scene's over as many, main-thread CPU time in ms.
    double laneMs = -1, emptyMs = -1;
    int steps = -1, pinsDown = -1;
    double rollingStepUs = -1;
};

// The peer's main-thread CPU time over its steps up to its count minus that of its empty scene
// over as many steps, less its bowler's time, gives Godot's physics; its bowler times itself.
GodotRun RunGodot()
{
    const std::vector<std::string> keys = {"usec_physics_frames_cpu", "usec_script", "usec_script_timer", "steps", "pins_down",
                                           "usec_rolling", "usec_rolling_script", "rolling_steps", "rolling_pins_asleep",
                                           "first_knock_step"};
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
    // The physics is what the steps took besides the script's timed calls, timer and all.
    run.physicsMs = (full["usec_physics_frames_cpu"] - empty["usec_physics_frames_cpu"] - full["usec_script"]) / 1000.0;
    run.laneMs = full["usec_physics_frames_cpu"] / 1000.0;
    run.emptyMs = empty["usec_physics_frames_cpu"] / 1000.0;
    run.scriptsMs = (full["usec_script"] - full["usec_script_timer"]) / 1000.0;
    // Only while all ten pins slept through the span and the ball touched none before its end.
    const bool untouched = full["first_knock_step"] < 0 || full["first_knock_step"] >= kGodotThrowStep + kRollFrom + kRollSteps;
    if (full["rolling_steps"] == kRollSteps && full["rolling_pins_asleep"] == 10 && untouched && full["usec_rolling"] > 0 &&
        empty["usec_rolling"] > 0)
        run.rollingStepUs = (full["usec_rolling"] - full["usec_rolling_script"] -
                             (empty["usec_rolling"] - empty["usec_rolling_script"])) / kRollSteps;
    return run;
}

// The median of a round's figures (the mean of the middle two of an even count), or -1 when a
// round gave none.
double Median(std::vector<double> values)
{
    if (values.empty() || *std::min_element(values.begin(), values.end()) < 0)
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <class Run>
std::vector<double> Field(const std::vector<Run>& runs, double Run::*field)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(run.*field);
    return values;
}
}

int main(int argc, char** argv)
{
    int rounds = kRounds;
    PlayerPaths paths;
    for (int i = 1; i + 1 < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--player")
            paths.player = argv[i + 1];
        else if (option == "--data")
            paths.laneData = argv[i + 1];
    }
    PrintLoadAverage("before");
    // Removed with whatever is in it at every return.
    const TemporaryFolder temporary("korva-lane-bench");
    const char* const folder = temporary.Path().c_str();
    if (temporary.Path().empty())
        return 1;
    const std::string statsPath = std::string(folder) + "/frame-stats.txt";
    std::string probeOutput;
    if (RunKorva(paths, statsPath, kProbeFrames, &probeOutput).physicsMs < 0)
        return 1;
    const Count count = FirstCount(probeOutput);
    if (count.frame <= 0)
    {
        std::fprintf(stderr, "the lane counted no throw in %d frames:\n%s\n", kProbeFrames, probeOutput.c_str());
        return 1;
    }
    // Each round runs both sides, the engine first in one round and the peer first in the next,
    // so that a drift of the machine's load or clock weighs on both alike.
    std::vector<KorvaRun> korvaRuns;
    std::vector<GodotRun> godotRuns;
    std::printf("%-6s %12s %12s %12s %12s %10s %12s %12s %10s\n", "round", "engine ms", "Godot 3 ms", "its lane", "its empty",
                "physics", "engine ms", "Godot 3 ms", "scripts");
    for (int i = 0; i < rounds; ++i)
    {
        KorvaRun run;
        GodotRun peer;
        if (i % 2 == 1)
            peer = RunGodot();
        run = RunKorva(paths, statsPath, count.frame);
        if (run.physicsMs < 0)
            return 1;
        if (i % 2 == 0)
            peer = RunGodot();
        korvaRuns.push_back(run);
        if (peer.physicsMs >= 0 && peer.scriptsMs >= 0)
            godotRuns.push_back(peer);
        const auto ratio = [](double engine, double other) { return other > 0 ? engine / other : 0.0; };
        std::printf("%-6d %12.2f %12.2f %12.2f %12.2f %9.2fx %12.3f %12.3f %9.2fx\n", i + 1, run.physicsMs, peer.physicsMs,
                    peer.laneMs, peer.emptyMs, ratio(run.physicsMs, peer.physicsMs), run.scriptsMs, peer.scriptsMs,
                    ratio(run.scriptsMs, peer.scriptsMs));
    }

    KorvaRun korva;
    korva.frames = korvaRuns.back().frames;
    korva.fixedUpdates = korvaRuns.back().fixedUpdates;
    for (double KorvaRun::*field : {&KorvaRun::physicsMs, &KorvaRun::scriptsMs, &KorvaRun::delayedCallsMs,
                                    &KorvaRun::renderingMs, &KorvaRun::physicsWallMs, &KorvaRun::scriptsWallMs,
                                    &KorvaRun::rollingStepUs, &KorvaRun::rollingStepWallUs})
        korva.*field = Median(Field(korvaRuns, field));
    // The largest frame of scripts with its frame before, from the run of the median largest frame.
    std::vector<KorvaRun> byMaxFrame = korvaRuns;
    std::sort(byMaxFrame.begin(), byMaxFrame.end(),
              [](const KorvaRun& a, const KorvaRun& b) { return a.maxFrameScriptsMs < b.maxFrameScriptsMs; });
    const KorvaRun& middle = byMaxFrame[byMaxFrame.size() / 2];
    korva.maxFrameScriptsMs = middle.maxFrameScriptsMs;
    korva.maxFrameScriptsBeforeMs = middle.maxFrameScriptsBeforeMs;
    korva.maxFrameScriptsIndex = middle.maxFrameScriptsIndex;
    GodotRun godot;
    if (!godotRuns.empty())
    {
        godot.steps = godotRuns.back().steps;
        godot.pinsDown = godotRuns.back().pinsDown;
        for (double GodotRun::*field : {&GodotRun::physicsMs, &GodotRun::scriptsMs, &GodotRun::rollingStepUs})
            godot.*field = Median(Field(godotRuns, field));
    }
    // The ratio of each round, its median and spread: a round's two sides ran seconds apart.
    std::vector<double> physicsRatios, scriptsRatios;
    for (size_t i = 0; i < korvaRuns.size() && godotRuns.size() == korvaRuns.size(); ++i)
    {
        if (godotRuns[i].physicsMs > 0)
            physicsRatios.push_back(korvaRuns[i].physicsMs / godotRuns[i].physicsMs);
        if (godotRuns[i].scriptsMs > 0)
            scriptsRatios.push_back(korvaRuns[i].scriptsMs / godotRuns[i].scriptsMs);
    }

    const bool haveGodot = godot.physicsMs >= 0 && godot.scriptsMs >= 0;
    std::printf("lane level headless up to the first throw's count, median of %d rounds\n", rounds);
    std::printf("engine: frame %d (%.0f fixed steps of 0.01 s), %d pins down", count.frame, korva.fixedUpdates, count.pins);
    if (haveGodot)
        std::printf("; Godot 3: step %d, %d pins down\n", godot.steps, godot.pinsDown);
    else
        std::printf("\n");
    std::printf("%-12s %12s %12s %10s %16s   %s\n", "share", "engine ms", "Godot 3 ms", "vs Godot", "engine wall ms",
                "rounds' ratios: median (lowest-highest)");
    const auto row = [&](const char* name, double engine, double peer, double wall, std::vector<double> ratios) {
        if (haveGodot && peer > 0 && !ratios.empty())
            std::printf("%-12s %12.2f %12.2f %9.2fx %16.2f   %.2fx (%.2fx-%.2fx)\n", name, engine, peer, engine / peer, wall,
                        Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()));
        else
            std::printf("%-12s %12.2f %12s %10s %16.2f\n", name, engine, "-", "-", wall);
    };
    row("physics", korva.physicsMs, godot.physicsMs, korva.physicsWallMs, physicsRatios);
    row("scripts", korva.scriptsMs, godot.scriptsMs, korva.scriptsWallMs, scriptsRatios);
    std::printf("(CPU time: the main threads; Godot's less its empty scene's, its scripts by the wall clock)\n");
    if (godot.rollingStepUs > 0 && korva.rollingStepUs >= 0)
        std::printf("%-12s %12.1f %12.1f %9.2fx %16.1f   us a step, %d rolling steps (Godot's by the wall clock)\n",
                    "rolling", korva.rollingStepUs, godot.rollingStepUs, korva.rollingStepUs / godot.rollingStepUs,
                    korva.rollingStepWallUs, kRollSteps);
    else
        std::printf("%-12s %12.1f %12s %10s %16.1f   us a step, %d rolling steps\n", "rolling", korva.rollingStepUs, "-", "-",
                    korva.rollingStepWallUs, kRollSteps);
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
