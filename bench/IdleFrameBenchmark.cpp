// The player's headless idle frame on the sample bundle: 2,000 frames per run, three runs, each
// run's microseconds per frame read from the engine's own frame timer (the flag -logframetime),
// against Godot 3's idle frame of an empty scene (bench/peers/godot-rotating, no nodes).
// Given another player and its data folder (a copy of an earlier tree's build), its runs are
// interleaved with this tree's and the ratio of the two medians is printed too.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Tests/Support/ProcessRun.h"
#include "bench/GodotPeer.h"

namespace
{
constexpr int kFrames = 2000;
constexpr int kRuns = 3;

// Microseconds per frame of one player run, or a negative value when it failed.
double PlayerMicrosecondsPerFrame(const std::string& player, const std::string& data)
{
    const ProcessRun run = RunProcess("'" + player + "' --data '" + data + "' --frames " + std::to_string(kFrames) +
                                      " -logframetime");
    double microseconds = -1.0;
    const std::string key = "Frame time: ";
    const size_t at = run.output.find(key);
    if (run.status != 0 || at == std::string::npos ||
        std::sscanf(run.output.c_str() + at + key.size(), "%lf", &microseconds) != 1)
    {
        std::fprintf(stderr, "IdleFrameBenchmark: the player run failed (status %d):\n%s\n", run.status,
                     run.output.c_str());
        return -1.0;
    }
    return microseconds;
}

// The machine's one-minute load average, which moves every figure here: printed with them.
double OneMinuteLoad()
{
    double load[1] = {-1.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}
}

int main(int argc, char** argv)
{
    if (argc != 1 && argc != 3)
    {
        std::fprintf(stderr, "usage: IdleFrameBenchmark [earlier-player earlier-data-folder]\n");
        return 2;
    }
    const bool compare = argc == 3;
    const double loadBefore = OneMinuteLoad();
    std::vector<double> runs;
    std::vector<double> earlierRuns;
    for (int i = 0; i < kRuns; ++i)
    {
        const double microseconds = PlayerMicrosecondsPerFrame(KORVA_PLAYER, KORVA_SAMPLE_DATA);
        if (microseconds < 0)
            return 1;
        std::printf("run %d: %.1f us per frame\n", i + 1, microseconds);
        runs.push_back(microseconds);
        if (compare)
        {
            const double earlier = PlayerMicrosecondsPerFrame(argv[1], argv[2]);
            if (earlier < 0)
                return 1;
            std::printf("run %d of the earlier player: %.1f us per frame\n", i + 1, earlier);
            earlierRuns.push_back(earlier);
        }
    }
    const double loadAfter = OneMinuteLoad();
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    std::printf("load average %.1f before the runs, %.1f after them\n", loadBefore, loadAfter);
    if (compare)
    {
        std::sort(earlierRuns.begin(), earlierRuns.end());
        const double earlierMedian = earlierRuns[earlierRuns.size() / 2];
        std::printf("\n%-44s %12s %10s\n", "idle frame, this tree against the earlier", "us/frame", "ratio");
        std::printf("%-44s %12.1f %9.2fx\n", "earlier player (median)", earlierMedian, 1.0);
        std::printf("%-44s %12.1f %9.2fx\n", "this tree's player (median)", median, median / earlierMedian);
    }
    const double godot = RunGodotPeer(KORVA_GODOT_PEER_DIR, 60, true, "usec_per_frame");
    std::printf("\n%-44s %12s %10s\n", "idle frame", "us/frame", "vs Godot");
    const auto row = [godot](const char* name, double value) {
        if (godot > 0)
            std::printf("%-44s %12.1f %9.2fx\n", name, value, value / godot);
        else
            std::printf("%-44s %12.1f %10s\n", name, value, "-");
    };
    row("korva-player, sample bundle (min)", runs.front());
    row("korva-player, sample bundle (median)", median);
    if (godot > 0)
        row("Godot 3 headless, empty scene", godot);
    else
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    return 0;
}
