#include "Tests/Support/ProcessRun.h"

#include <sys/wait.h>

#include <cstdio>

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
