#include "Tests/PlatformDependent/CommonWebPlugin/WebStreamTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "Runtime/Utilities/File.h"
#include "Tests/Support/TemporaryFolder.h"

const char* const kPythonFixtureNames[3] = {"CAB-level0", "CAB-sharedassets0.assets", "CAB-resources"};
const size_t kPythonFixtureSizes[3] = {5000, 150000, 70000};

std::vector<uint8_t> PythonFixtureMember(int k, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * (k + 3) + k) & 0xFF);
    return bytes;
}

std::string MakePythonFixtures()
{
    std::string folder = TemporaryPattern("korva-webstream");
    if (mkdtemp(folder.data()) == nullptr)
        return std::string();
    const std::string command = std::string("python3 '") + KORVA_WEBSTREAM_FIXTURE_SCRIPT + "' '" + folder + "'";
    if (std::system(command.c_str()) != 0)
    {
        DeleteRecursive(folder);
        return std::string();
    }
    return folder;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
