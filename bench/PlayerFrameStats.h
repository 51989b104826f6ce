#pragma once
// Runs the player with --frame-stats and reads the totals it writes at exit.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "Tests/Support/ProcessRun.h"

// The "name value" totals of one run of the player command (the frame-stats option is added), or
// none when the player failed (its output is printed); the run's output goes to *output.
inline std::map<std::string, double> RunPlayerFrameStats(const std::string& command, const std::string& statsPath,
                                                         std::string* output = nullptr)
{
    std::map<std::string, double> values;
    const ProcessRun process = RunProcess(command + " --frame-stats '" + statsPath + "'");
    if (output != nullptr)
        *output = process.output;
    if (process.status != 0)
    {
        std::fprintf(stderr, "the player failed (%d):\n%s\n", process.status, process.output.c_str());
        return values;
    }
    std::ifstream file(statsPath);
    std::string name;
    double value = 0;
    while (file >> name >> value)
        values[name] = value;
    return values;
}
