// SIGTERM and SIGINT end a run through the run loop, with the delegate's termination and the
// shell's status for the signal (143, 130); a main thread that never comes back to the run loop
// is ended after the grace period, or at once by a second signal, with the same status. Each
// run is a child process of its own.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "Platform/Shell/Application.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"

namespace
{
// Tells the parent what it went through; with hang, its activation never returns.
class SignalledDelegate : public ShellApplicationDelegate
{
public:
    SignalledDelegate(int pipe, bool hang) : m_Pipe(pipe), m_Hang(hang) {}
    bool applicationDidFinishLaunching(ShellApplication&) override { return true; }
    void applicationDidBecomeActive(ShellApplication&) override
    {
        Say("active\n");
        while (m_Hang)
            pause();
    }
    void applicationWillTerminate(ShellApplication&) override { Say("terminate\n"); }

private:
    void Say(const char* text) { [[maybe_unused]] const ssize_t written = write(m_Pipe, text, strlen(text)); }
    int m_Pipe;
    bool m_Hang;
};

struct Outcome
{
    int status = -1;  // the exit status, -1 when ended by a signal
    std::string said;
    double seconds = 0;  // from the first signal to the end
};

Outcome RunAndSignal(bool hang, const std::vector<int>& signals)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        ShellApplication application(ShellTestOptions());
        SignalledDelegate delegate(fds[1], hang);
        _exit(application.isReady() ? application.run(delegate) : 99);
    }
    close(fds[1]);
    Outcome outcome;
    char buffer[256];
    while (outcome.said.find("active\n") == std::string::npos)
    {
        const ssize_t got = read(fds[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        outcome.said.append(buffer, size_t(got));
    }
    const auto start = std::chrono::steady_clock::now();
    for (int signal : signals)
    {
        kill(child, signal);
        usleep(100000);
    }
    // A child that never ends (a shell without the forced end) is killed after 30 s.
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    for (;;)
    {
        pollfd readable = {fds[0], POLLIN, 0};
        if (poll(&readable, 1, 100) > 0)
        {
            const ssize_t got = read(fds[0], buffer, sizeof(buffer));
            if (got <= 0)
                break;
            outcome.said.append(buffer, size_t(got));
        }
        else if (elapsed() > 30.0)
        {
            kill(child, SIGKILL);
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.seconds = elapsed();
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}
}

TEST(TerminationSignal, EndsTheRunThroughTheRunLoopWithTheShellsStatus)
{
    struct Case
    {
        int signal;
        int status;
    };
    for (const Case& c : {Case{SIGTERM, 143}, Case{SIGINT, 130}})
    {
        const Outcome outcome = RunAndSignal(false, {c.signal});
        EXPECT_EQ(outcome.status, c.status) << c.signal;
        EXPECT_EQ(outcome.said, "active\nterminate\n") << c.signal;
        EXPECT_LT(outcome.seconds, 4.0) << c.signal;
    }
}

TEST(TerminationSignal, AMainThreadThatNeverReturnsIsEndedAfterTheGraceOrASecondSignal)
{
    const Outcome graced = RunAndSignal(true, {SIGTERM});
    EXPECT_EQ(graced.status, 143);
    EXPECT_EQ(graced.said, "active\n");
    EXPECT_GE(graced.seconds, 4.5);
    EXPECT_LT(graced.seconds, 30.0);

    const Outcome twice = RunAndSignal(true, {SIGINT, SIGINT});
    EXPECT_EQ(twice.status, 130);
    EXPECT_EQ(twice.said, "active\n");
    EXPECT_LT(twice.seconds, 4.0);
}
