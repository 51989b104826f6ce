// A 1025 x 1025 terrain (2 km square, four splats, grass, 10,000 trees) drawn by the real player
// headless while the camera flies 20 m above it, by the Terrain component's three steps each frame
// (patch levels, details, trees; together and one at a time) against the same heights drawn at
// full detail as plain meshes; and 10,000 trees' TreeRenderer.Render against a plain C# loop
// measuring every tree's distance to the camera, with the camera turning and with its heading
// held. The scene and its timing are bench/TerrainDrawScripts/TerrainDrawBench.cs: the wall time
// per frame, and the camera's culling (OnPreCull to OnPreRender, where the terrain's steps run).
// Each mode is run kRuns times and counts with its fastest run.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "Tests/Support/ProcessRun.h"

namespace
{
constexpr int kRuns = 3;
constexpr int kFrames = 200;

std::map<std::string, double> RunMode(const std::string& mode)
{
    // The warm-up frames and the measured ones, and two for the report to print.
    const int playerFrames = 20 + kFrames + 3;
    const std::string command = "KORVA_TERRAIN_DRAW_MODE=" + mode + " KORVA_TERRAIN_DRAW_FRAMES=" + std::to_string(kFrames) +
                                " '" + KORVA_PLAYER + "' --data '" + KORVA_TERRAIN_DRAW_DATA + "' --frames " +
                                std::to_string(playerFrames);
    std::map<std::string, double> values;
    const ProcessRun run = RunProcess(command);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        char name[64];
        double value = 0;
        if (std::sscanf(line.c_str(), "TerrainDraw: %63s %lf", name, &value) == 2)
            values[name] = value;
    }
    if (run.status != 0 || values.count("frame_ms") == 0)
    {
        std::fprintf(stderr, "the player failed in mode %s (%d):\n%s\n", mode.c_str(), run.status, run.output.c_str());
        values.clear();
    }
    return values;
}

// Each key's smallest value over the runs.
std::map<std::string, double> Best(const std::string& mode)
{
    std::map<std::string, double> best;
    for (int i = 0; i < kRuns; ++i)
        for (const auto& [name, value] : RunMode(mode))
            if (best.count(name) == 0 || value < best[name])
                best[name] = value;
    return best;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}
}

int main()
{
    std::map<std::string, double> terrain = Best("terrain"), levels = Best("levels"), details = Best("details"),
                                  treeStep = Best("treestep"), grid = Best("grid"), none = Best("none"), trees = Best("trees"),
                                  straightTrees = Best("straighttrees");
    if (terrain.empty() || levels.empty() || details.empty() || treeStep.empty() || grid.empty() || none.empty() ||
        trees.empty() || straightTrees.empty())
        return 1;
    std::printf("1025 x 1025 terrain, camera flying 20 m above it, %d frames, best of %d runs (ms per frame)\n", kFrames, kRuns);
    std::printf("%-56s %9s %9s %9s\n", "", "frame", "culling", "steps");
    const auto row = [&](const char* name, std::map<std::string, double>& run) {
        std::printf("%-56s %9.2f %9.3f %9.3f\n", name, run["frame_ms"], run["cull_ms"], run["cull_ms"] - none["cull_ms"]);
    };
    row("camera alone", none);
    row("Terrain component: levels, details, trees", terrain);
    row("  patch levels alone (render flags 1)", levels);
    row("  details alone (render flags 4)", details);
    row("  trees alone (render flags 2)", treeStep);
    row("full grid at full detail, 64 meshes of 129 x 129", grid);
    std::printf("(steps: the culling less the camera alone's; the terrain's steps run in the camera's culling)\n");
    const double gridDraw = grid["frame_ms"] - none["frame_ms"];
    std::printf("ratio terrain frame / full grid frame: %.2fx\n", Ratio(terrain["frame_ms"], grid["frame_ms"]));
    std::printf("ratio patch levels alone frame / full grid frame: %.2fx\n", Ratio(levels["frame_ms"], grid["frame_ms"]));
    std::printf("ratio terrain's three steps / full grid frame less the camera alone's: %.3fx\n",
                Ratio(terrain["cull_ms"] - none["cull_ms"], gridDraw));
    std::printf("\n10,000 trees (billboards beyond %.0f m, %.0f of them within the tree distance a frame), ms per frame\n",
                50.0, trees["trees_in_reach"]);
    std::printf("%-56s %9s %9s\n", "", "turning", "straight");
    std::printf("%-56s %9.3f %9.3f\n", "TreeRenderer.Render", trees["tree_render_ms"], straightTrees["tree_render_ms"]);
    std::printf("%-56s %9.3f %9.3f\n", "plain C# loop measuring their distances", trees["tree_loop_ms"],
                straightTrees["tree_loop_ms"]);
    std::printf("ratio Render / plain loop: %.2fx turning (the imposters redrawn), %.2fx with the heading held\n",
                Ratio(trees["tree_render_ms"], trees["tree_loop_ms"]),
                Ratio(straightTrees["tree_render_ms"], straightTrees["tree_loop_ms"]));
    return 0;
}
