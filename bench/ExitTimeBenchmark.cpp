// Seconds from the last frame to the end of the process: the real player headless on the lane
// level (600 frames) and on the sample bundle (2,000 frames), against the 0.1 s goal and against
// Godot 3's headless quit of the lane peer (bench/peers/godot-lane quits in the physics frame that
// prints its figures). The last frame is the moment the player's first life-cycle line after its
// run loop ("-> applicationWillResignActive()") reaches this program; for Godot, the peer's last
// line ("knocks"). The end is when the process has been waited for.
// The lane runs twice: as scripts/play.sh runs it, capturing the frames and the sound (each frame
// is read back, so its rendering is done within it; the exit writes the PNG and the WAV), and
// without capture, where Mesa's llvmpipe may still hold frames it has not drawn: the shutdown's
// glFinish draws them, in a time that grows with the frames and the machine's load.
// Given another player (a copy of an earlier tree's build), its two lane runs are interleaved
// with this tree's and printed beside them.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Tests/Support/TemporaryFolder.h"

namespace
{
constexpr int kRuns = 5;
constexpr double kGoalSeconds = 0.1;
constexpr int kLaneFrames = 600;
constexpr int kSampleFrames = 2000;
// The lane peer's physics rate: 1000 steps of 0.01 s.
constexpr int kGodotStepsPerSecond = 100;

using Clock = std::chrono::steady_clock;

// Runs command under /bin/sh (its standard error joined to its output) and gives the seconds
// from the arrival of the first line that begins with marker to the process's end, or a negative
// value when the command failed or never printed the marker.
double SecondsFromLineToExit(const std::string& command, const std::string& marker)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1.0;
    const pid_t child = fork();
    if (child < 0)
        return -1.0;
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);

    std::string output;
    size_t lineStart = 0;
    bool seen = false;
    Clock::time_point markerTime;
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(pipeEnds[0], buffer, sizeof(buffer));
        if (count <= 0)
            break;
        const Clock::time_point now = Clock::now();
        output.append(buffer, size_t(count));
        for (size_t end; !seen && (end = output.find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
        {
            if (output.compare(lineStart, marker.size(), marker) == 0)
            {
                seen = true;
                markerTime = now;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    const Clock::time_point end = Clock::now();
    close(pipeEnds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !seen)
    {
        std::fprintf(stderr, "ExitTimeBenchmark: '%s' failed (status %d%s):\n%s\n", command.c_str(), status,
                     seen ? "" : ", no marker line", output.c_str());
        return -1.0;
    }
    return std::chrono::duration<double>(end - markerTime).count();
}

struct Figures
{
    std::vector<double> seconds;
    bool failed = false;
};

void Add(Figures& figures, double seconds)
{
    if (seconds < 0)
        figures.failed = true;
    else
        figures.seconds.push_back(seconds);
}

void PrintRow(const char* name, Figures figures, double peerMedian)
{
    if (figures.seconds.empty())
    {
        std::printf("%-44s %10s\n", name, "failed");
        return;
    }
    std::sort(figures.seconds.begin(), figures.seconds.end());
    const double median = figures.seconds[figures.seconds.size() / 2];
    std::printf("%-44s %9.3f %9.3f %9.3f %9.2fx", name, figures.seconds.front(), median, figures.seconds.back(),
                median / kGoalSeconds);
    if (peerMedian > 0)
        std::printf(" %9.2fx", median / peerMedian);
    std::printf("\n");
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char** argv)
{
    if (argc > 2)
    {
        std::fprintf(stderr, "usage: ExitTimeBenchmark [earlier-player]\n");
        return 2;
    }
    // Removed with whatever is in it at every return.
    const TemporaryFolder temporary("korva-exit-bench");
    const char* const folder = temporary.Path().c_str();
    if (temporary.Path().empty())
        return 1;
    const std::string screenshot = std::string(folder) + "/lane.png";
    const std::string wav = std::string(folder) + "/lane.wav";
    const std::string player = std::string("'") + KORVA_PLAYER + "'";
    const std::string lane = player + " --data '" + KORVA_LANE_DATA + "' --frames " + std::to_string(kLaneFrames);
    const std::string played = lane + " --screenshot '" + screenshot + "' --audio-wav '" + wav + "'";
    const std::string sample =
        player + " --data '" + KORVA_SAMPLE_DATA + "' --frames " + std::to_string(kSampleFrames);
    const std::string godot = "godot3-server --path '" KORVA_GODOT_LANE_PEER_DIR "' --fixed-fps " +
                              std::to_string(kGodotStepsPerSecond);
    const std::string playerMarker = "-> applicationWillResignActive()";
    const bool compare = argc == 2;
    const std::string earlierLane = std::string("'") + (compare ? argv[1] : "") + "' --data '" + KORVA_LANE_DATA +
                                    "' --frames " + std::to_string(kLaneFrames);
    const std::string earlierPlayed = earlierLane + " --screenshot '" + screenshot + "' --audio-wav '" + wav + "'";

    // The three alternate, so that the machine's load shifts touch them alike.
    Figures playedFigures, laneFigures, sampleFigures, godotFigures, earlierPlayedFigures, earlierLaneFigures;
    const bool haveGodot = std::system("command -v godot3-server >/dev/null 2>&1") == 0;
    for (int run = 0; run < kRuns; ++run)
    {
        Add(playedFigures, SecondsFromLineToExit(played, playerMarker));
        Add(laneFigures, SecondsFromLineToExit(lane, playerMarker));
        Add(sampleFigures, SecondsFromLineToExit(sample, playerMarker));
        if (compare)
        {
            Add(earlierPlayedFigures, SecondsFromLineToExit(earlierPlayed, playerMarker));
            Add(earlierLaneFigures, SecondsFromLineToExit(earlierLane, playerMarker));
        }
        if (haveGodot)
            Add(godotFigures, SecondsFromLineToExit(godot, "knocks "));
    }
    if (playedFigures.failed || laneFigures.failed || sampleFigures.failed || earlierPlayedFigures.failed ||
        earlierLaneFigures.failed)
        return 1;

    const double godotMedian = godotFigures.failed ? -1.0 : Median(godotFigures.seconds);
    std::printf("seconds from the last frame to the process's end, %d runs each\n", kRuns);
    std::printf("%-44s %9s %9s %9s %10s %10s\n", "run", "min", "median", "max", "vs 0.1 s", "vs Godot");
    PrintRow("korva-player, lane, 600 frames as play.sh", playedFigures, godotMedian);
    PrintRow("korva-player, lane, 600 frames, no capture", laneFigures, godotMedian);
    PrintRow("korva-player, sample bundle, 2000 frames", sampleFigures, godotMedian);
    if (compare)
    {
        PrintRow("earlier player, lane, as play.sh", earlierPlayedFigures, godotMedian);
        PrintRow("earlier player, lane, no capture", earlierLaneFigures, godotMedian);
        std::printf("this tree against the earlier player (medians): as play.sh %.2fx, no capture %.2fx\n",
                    Median(playedFigures.seconds) / Median(earlierPlayedFigures.seconds),
                    Median(laneFigures.seconds) / Median(earlierLaneFigures.seconds));
    }
    if (godotMedian > 0)
        PrintRow("Godot 3 headless, lane peer", godotFigures, -1.0);
    else
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    return 0;
}
