#pragma once

#include <string>
#include <vector>

// The program's arguments. Flags are given as "-name" and compared ignoring ASCII case.
// Known queries: "batchmode", "automated", "fmoddebuglevel" (with a value), "fmodprofiler",
// "logmemory" (the memory areas logged at exit), "jobworkers" (with the player's worker count).

// Stores the arguments (not copied: they live as long as the process) and computes the
// batch-mode and automated flags. Called once by the program's start-up.
void SetCommandLineArguments(int argc, const char* const* argv);
bool HasCommandLineFlag(const char* name);
// The arguments after the first "-name", up to the next argument that begins with "-".
std::vector<std::string> GetCommandLineValues(const char* name);
// The first of those values, or empty.
std::string GetFirstCommandLineValue(const char* name);
// Neither batch mode nor automated.
bool IsInteractive();
