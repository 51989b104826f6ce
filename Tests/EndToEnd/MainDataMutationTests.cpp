// Runs the real player on copies of the sample bundle's mainData with bytes changed: a player
// may refuse the data (status 1) or run (status 0), but never ends by a signal. Several players
// run at once. Arguments: the player program and the sample bundle's data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TestFonts.h"
#include "Tests/Support/TemporaryFolder.h"

extern char** environ;

namespace
{
std::string gPlayer;
std::string gSampleData;

constexpr int kParallelPlayers = 6;

struct Mutation
{
    std::string what;
    std::string bytes;
};

struct Run
{
    const Mutation* mutation;
    std::string folder;
    std::chrono::steady_clock::time_point started;
    bool killed = false;
};

// Far beyond a three-frame run: a player still going then is stuck.
constexpr std::chrono::seconds kStuckAfter{90};

// A data folder with the changed mainData and the sample's managed assemblies and built-in
// resources.
std::string MakeDataFolder(const Mutation& mutation)
{
    std::string pattern = TemporaryPattern("korva-mutation");
    if (mkdtemp(pattern.data()) == nullptr)
        return std::string();
    const std::string folder = pattern;
    const std::string builtin = "korva default resources";
    if (!WriteBytesToFile(mutation.bytes.data(), int(mutation.bytes.size()), JoinPath(folder, "mainData")) ||
        symlink(JoinPath(gSampleData, "Managed").c_str(), JoinPath(folder, "Managed").c_str()) != 0 ||
        symlink(JoinPath(gSampleData, builtin).c_str(), JoinPath(folder, builtin).c_str()) != 0)
    {
        DeleteRecursive(folder);
        return std::string();
    }
    return folder;
}

pid_t StartPlayer(const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = JoinPath(folder, "output.txt");
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> arguments = {gPlayer, "--data", folder, "--frames", "3"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, gPlayer.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string Tail(const std::string& path)
{
    std::string text;
    ReadStringFromFile(&text, path);
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// Every mutation's player, kParallelPlayers at a time.
void ExpectNoPlayerEndsBySignal(const std::vector<Mutation>& mutations)
{
    std::map<pid_t, Run> running;
    size_t next = 0;
    while (next < mutations.size() || !running.empty())
    {
        while (next < mutations.size() && running.size() < size_t(kParallelPlayers))
        {
            const Mutation& mutation = mutations[next++];
            const std::string folder = MakeDataFolder(mutation);
            ASSERT_FALSE(folder.empty()) << mutation.what;
            const pid_t pid = StartPlayer(folder);
            ASSERT_GT(pid, 0) << mutation.what;
            running[pid] = Run{&mutation, folder, std::chrono::steady_clock::now()};
        }
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        ASSERT_GE(ended, 0);
        if (ended == 0)
        {
            for (auto& [pid, run] : running)
            {
                if (!run.killed && std::chrono::steady_clock::now() - run.started > kStuckAfter)
                {
                    kill(pid, SIGKILL);
                    run.killed = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        auto found = running.find(ended);
        if (found == running.end())
            continue;
        const Run run = found->second;
        running.erase(found);
        const std::string output = Tail(JoinPath(run.folder, "output.txt"));
        EXPECT_FALSE(run.killed) << run.mutation->what << " was still running after " << kStuckAfter.count() << " s\n" << output;
        EXPECT_TRUE(WIFEXITED(status)) << run.mutation->what << " ended by signal " << WTERMSIG(status) << "\n" << output;
        if (WIFEXITED(status))
        {
            EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)
                << run.mutation->what << " exited with " << WEXITSTATUS(status) << "\n" << output;
        }
        DeleteRecursive(run.folder);
    }
}
}

TEST(MainDataMutations, NoChangedByteEndsThePlayerBySignal)
{
    std::string sample;
    ASSERT_TRUE(ReadStringFromFile(&sample, JoinPath(gSampleData, "mainData")));
    ASSERT_GT(sample.size(), 64u);
    std::vector<Mutation> mutations;
    auto changed = [&sample](std::vector<std::pair<size_t, unsigned char>> edits) {
        std::string bytes = sample;
        std::string what;
        for (const auto& [offset, value] : edits)
        {
            bytes[offset % bytes.size()] = char(value);
            what += "byte " + std::to_string(offset % bytes.size()) + " = " + std::to_string(value) + "; ";
        }
        return Mutation{what, bytes};
    };
    // Edits that once crashed the player at shutdown.
    mutations.push_back(changed({{2954, 0xCA}}));
    mutations.push_back(changed({{342, 0x08}}));
    // One byte at offsets spread over the file, each with a value of its own: the header, the
    // object table and the objects' data are all hit.
    constexpr int kSingleByteEdits = 72;
    const unsigned char values[] = {0x00, 0xFF, 0x01, 0x80, 0x7F, 0x08, 0xCA, 0x40, 0x10};
    for (int i = 0; i < kSingleByteEdits; ++i)
    {
        const size_t offset = sample.size() * size_t(i) / kSingleByteEdits + size_t(i % 4);
        unsigned char value = values[i % std::size(values)];
        if (value == static_cast<unsigned char>(sample[offset % sample.size()]))
            value ^= 0x55;
        mutations.push_back(changed({{offset, value}}));
    }
    // Random edits of one to eight bytes, the same ones on every run.
    std::mt19937 random(20261217);
    for (int i = 0; i < 24; ++i)
    {
        std::vector<std::pair<size_t, unsigned char>> edits;
        const int count = 1 + int(random() % 8);
        for (int e = 0; e < count; ++e)
            edits.push_back({random() % sample.size(), static_cast<unsigned char>(random())});
        mutations.push_back(changed(edits));
    }
    ExpectNoPlayerEndsBySignal(mutations);
}

int main(int argc, char** argv)
{
    UseTestFonts();
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s PLAYER DATA_FOLDER\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gSampleData = argv[2];
    return RUN_ALL_TESTS();
}
