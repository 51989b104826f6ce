#pragma once
// Runs a Godot 3 peer project (bench/peers/) headless and reads the figure it prints.
#include <cstdio>
#include <string>

// The value printed after `key` by one run of the project (KORVA_BENCH_EMPTY=1 asks the project
// for its empty scene), or a negative value when godot3-server did not run it.
inline double RunGodotPeer(const std::string& projectDir, int fixedFps, bool empty, const std::string& key)
{
    const std::string command = std::string(empty ? "KORVA_BENCH_EMPTY=1 " : "") + "godot3-server --path '" + projectDir +
                                "' --fixed-fps " + std::to_string(fixedFps) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1.0;
    const std::string format = key + " %lf";
    double result = -1.0;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
        std::sscanf(line, format.c_str(), &result);
    pclose(pipe);
    return result;
}
