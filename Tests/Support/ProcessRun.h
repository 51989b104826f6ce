#pragma once
// Runs a shell command for a test and collects what it printed.
#include <string>
#include <vector>

struct ProcessRun
{
    int status = -1;     // the exit status; -1 when the command could not run or ended by a signal
    std::string output;  // standard output and error, interleaved
};

// The command runs under /bin/sh with its standard error joined to its output.
ProcessRun RunProcess(const std::string& command);

// The command's standard output alone (its standard error stays the test's); empty when it
// cannot run.
std::string RunProcessOutput(const std::string& command);

// The bytes Python's struct packs from a little-endian format and its values (Python's own text,
// for example "2, 0.5"): fixtures made independently of the code under test.
std::vector<unsigned char> PackWithPythonStruct(const std::string& format, const std::string& values);
