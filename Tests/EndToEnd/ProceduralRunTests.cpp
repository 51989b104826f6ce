// The real player on a level with two procedural materials: their textures are generated on the
// engine's procedural thread and uploaded by the main thread, a script reads the pixels, changes
// inputs and rebuilds; one material keeps its outputs in the cache, which the second run reads.
// Arguments: the player program, the data folder, the package description and the Python
// reference of the generated pixels.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestFonts.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gPlayer;
std::string gData;
std::string gDescription;
std::string gReference;

std::vector<std::string> ScriptLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string prefix = "ProceduralCheck: ";
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

class ProceduralRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = TemporaryPattern("korva-procedural-run");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { RunProcess("rm -rf '" + folder + "'"); }

    ProcessRun Player() const
    {
        return RunProcess("cd '" + gData + "' && XDG_DATA_HOME='" + folder + "' XDG_CACHE_HOME='" + folder + "/caches' '" +
                          gPlayer + "' --data '" + gData + "' --frames 5000");
    }

    // "pixels <name> <width> <height> <hex>" lines of the reference for the given input values.
    std::map<std::string, std::string> Reference(const std::string& values) const
    {
        const std::string file = folder + "/values.json";
        FILE* out = std::fopen(file.c_str(), "w");
        std::fputs(values.c_str(), out);
        std::fclose(out);
        const ProcessRun run = RunProcess("python3 '" + gReference + "' '" + gDescription + "' '" + file + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        const std::map<std::string, std::string> names = {{"100", "Checker"}, {"101", "Gradient"}, {"102", "CachedNoise"}};
        std::map<std::string, std::string> lines;
        std::istringstream stream(run.output);
        std::string uid, width, height, hex;
        while (stream >> uid >> width >> height >> hex)
            if (names.count(uid))
                lines[names.at(uid)] = "pixels " + names.at(uid) + " " + width + " " + height + " " + hex;
        return lines;
    }

    std::string folder;
};

// Equal lines, pixel lines within 1 per channel (the reference computes in double precision).
void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected, const std::string& output)
{
    ASSERT_EQ(actual.size(), expected.size()) << output;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const size_t hexStart = expected[i].rfind(' ') + 1;
        if (expected[i].rfind("pixels ", 0) != 0 || actual[i].size() != expected[i].size() ||
            actual[i].compare(0, hexStart, expected[i], 0, hexStart) != 0)
        {
            EXPECT_EQ(actual[i], expected[i]) << "line " << i;
            continue;
        }
        for (size_t at = hexStart; at + 1 < expected[i].size(); at += 2)
        {
            const int a = std::stoi(actual[i].substr(at, 2), nullptr, 16);
            const int e = std::stoi(expected[i].substr(at, 2), nullptr, 16);
            if (std::abs(a - e) > 1)
            {
                ADD_FAILURE() << "line " << i << " byte " << (at - hexStart) / 2 << ": " << a << " expected " << e << "\n"
                              << actual[i];
                break;
            }
        }
    }
}

std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, read);
        std::fclose(file);
    }
    return text;
}
}

TEST_F(ProceduralRun, TexturesAreGeneratedChangedByScriptsAndCachedForTheNextRun)
{
    const auto initial = Reference("{}");
    const auto green = Reference(R"({"1": [0, 1, 0, 1], "2": [4]})");
    const auto blue = Reference(R"({"1": [0, 0, 1, 1], "2": [4]})");
    const std::vector<std::string> expected = {
        // The level's load waited for its procedural textures.
        "generated 1 1 True, at the first frame True",
        initial.at("Checker"),
        initial.at("Gradient"),
        initial.at("CachedNoise"),
        "input tint Tint [Colors] 4 0",
        "input cells Cells [] 2 0 range 1 4",
        "input mix Mix [] 1 0",
        "input $randomseed Seed [] 2 0",
        "input overlay Overlay [] 8 0",
        "input $outputsize Size [] 2 0",
        "missing True 0 -1",
        "huge block refused: GetPixels32 block 1048576 x 1048576 is larger than the largest output, 4096 x 4096",
        "rebuilding True",
        // 12.4 rounds to 12 and is clamped to the range's 4.
        "rebuilt cells 4",
        green.at("Checker"),
        green.at("Gradient"),
        "immediately False",
        blue.at("Checker"),
        blue.at("Gradient"),
        "preset cells 4",
    };
    const ProcessRun first = Player();
    EXPECT_EQ(first.status, 0) << first.output;
    ExpectLines(ScriptLines(first.output), expected, first.output);

    // The cached material's output file: the kit record, the byte count, the pixels.
    const ProcessRun found = RunProcess("ls '" + folder + "'/caches/*/*/KorvaCache/Shared/Procedural-30-00-*/102.cache");
    ASSERT_EQ(found.status, 0) << found.output;
    const std::string path = found.output.substr(0, found.output.find('\n'));
    const std::string file = ReadAll(path);
    ASSERT_EQ(file.size(), 16u + 8 * 8 * 4 + 4 * 4 * 4);
    struct stat before{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    const ProcessRun second = Player();
    EXPECT_EQ(second.status, 0) << second.output;
    ExpectLines(ScriptLines(second.output), expected, second.output);
    // Read back, not written again.
    struct stat after{};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ReadAll(path), file);
}

int main(int argc, char** argv)
{
    UseTestFonts();
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: %s PLAYER DATA_FOLDER DESCRIPTION REFERENCE\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gData = argv[2];
    gDescription = argv[3];
    gReference = argv[4];
    return RUN_ALL_TESTS();
}
