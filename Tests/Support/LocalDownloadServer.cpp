/*
 * Runs the server as a child process whose standard output is a pipe, and learns its port from the
 * first line printed there. Start blocks until that line or the end of the output arrives; Stop
 * ends the child and reaps it. A positive m_Pid marks a child still to be reaped.
 */
#include "Tests/Support/LocalDownloadServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef KORVA_DOWNLOAD_SERVER
#error "KORVA_DOWNLOAD_SERVER names tools/DownloadServer/download_server.py"
#endif

bool LocalDownloadServer::Start(const std::string& root, const std::vector<std::string>& extraArguments)
{
    Stop();
    int output[2];
    if (pipe(output) != 0)
        return false;
    std::vector<std::string> arguments = {"python3", KORVA_DOWNLOAD_SERVER, "--root", root};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        // A test program that dies without stopping the server (a sanitizer's abort) must not
        // leave it holding the test runner's output open until the runner's timeout.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before prctl took effect, and then no signal would come.
        if (getppid() != parent)
            _exit(127);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execvp("python3", argv.data());
        _exit(127);
    }
    // With this copy of the write end open, fgets would wait forever on a child that exited
    // without printing.
    close(output[1]);
    m_Pid = pid;
    FILE* stream = fdopen(output[0], "r");
    char line[64] = {};
    // "PORT 8123" sets m_Port to 8123.
    const bool started = stream != nullptr && std::fgets(line, sizeof line, stream) != nullptr &&
                         std::sscanf(line, "PORT %d", &m_Port) == 1;
    if (stream != nullptr)
        std::fclose(stream);
    if (!started)
        Stop();
    return started;
}

void LocalDownloadServer::Stop()
{
    // kill treats 0 and negative ids as groups of processes, so they must not reach it.
    if (m_Pid <= 0)
        return;
    kill(m_Pid, SIGTERM);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    m_Port = 0;
}

std::string LocalDownloadServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}
