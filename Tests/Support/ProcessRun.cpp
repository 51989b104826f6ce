/*
 * Runs commands through a pipe from popen and gathers their output until it ends. RunReading does
 * the work for the other functions, which differ in whether they keep the status and join standard
 * error.
 */
#include "Tests/Support/ProcessRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace
{
// Runs the command to its end, appending what it prints; its exit status, -1 when it could not
// run or ended by a signal.
int RunReading(const std::string& command, std::string& output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux, exit 3 arrives as 768 and is
    // returned as 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}

ProcessRun RunProcess(const std::string& command)
{
    ProcessRun run;
    run.status = RunReading(command + " 2>&1", run.output);
    return run;
}

std::string RunProcessOutput(const std::string& command)
{
    std::string output;
    RunReading(command, output);
    return output;
}

std::vector<unsigned char> PackWithPythonStruct(const std::string& format, const std::string& values)
{
    // Bytes travel as hex text: format "h" with "2" prints "0200", which becomes 2, 0.
    const std::string command = "/usr/bin/python3 -c \"import struct,sys; sys.stdout.write(struct.pack('<" + format +
                                "', " + values + ").hex())\"";
    const std::string hex = RunProcessOutput(command);
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}
