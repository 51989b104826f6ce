#pragma once
// Runs a Godot 3 peer project (bench/peers/) headless and reads the figures it prints.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The values printed after each of keys ("key value" lines) by one run of the project
// (KORVA_BENCH_EMPTY=1 asks the project for its empty scene; environment, "NAME=value ...", is
// set for the run too); a key that was not printed, or every key when godot3-server did not run,
// has no entry.
inline std::map<std::string, double> RunGodotPeerValues(const std::string& projectDir, int fixedFps, bool empty,
                                                        const std::vector<std::string>& keys,
                                                        const std::string& environment = "")
{
    std::map<std::string, double> values;
    const std::string command = std::string(empty ? "KORVA_BENCH_EMPTY=1 " : "") +
                                (environment.empty() ? "" : environment + " ") + "godot3-server --path '" + projectDir +
                                "' --fixed-fps " + std::to_string(fixedFps) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return values;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
    {
        for (const std::string& key : keys)
        {
            double value = 0.0;
            if (std::sscanf(line, (key + " %lf").c_str(), &value) == 1)
                values[key] = value;
        }
    }
    pclose(pipe);
    return values;
}

// The value printed after `key` by one run of the project, or a negative value when
// godot3-server did not run it.
inline double RunGodotPeer(const std::string& projectDir, int fixedFps, bool empty, const std::string& key)
{
    const std::map<std::string, double> values = RunGodotPeerValues(projectDir, fixedFps, empty, {key});
    const auto found = values.find(key);
    return found != values.end() ? found->second : -1.0;
}
