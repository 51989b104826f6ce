// Arbitrary bytes as the player's preferences file: loaded (bad entries reported and skipped),
// saved, loaded again and saved again. The two saved files must be the same bytes: what the
// store keeps survives its own round trip.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gFolder;

std::string ReadAll(const std::string& path)
{
    std::string text;
    ReadStringFromFile(&text, path);
    return text;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gFolder.empty())
    {
        InitializeEngineRuntime();
        // Removed when the program ends.
        static const TemporaryFolder folder("korva-prefs-fuzz");
        if (folder.Path().empty())
            std::abort();
        gFolder = folder.Path();
    }
    const std::string path = gFolder + "/PlayerPrefs.txt";
    std::remove((path + ".damaged").c_str());
    if (!WriteBytesToFile(data, int(size), path))
        std::abort();
    PlayerPrefs::SetStorePath(path);
    if (!PlayerPrefs::Save())
        return 0;
    const std::string first = ReadAll(path);
    PlayerPrefs::SetStorePath(path);
    if (!PlayerPrefs::Save() || ReadAll(path) != first)
        std::abort();
    return 0;
}
