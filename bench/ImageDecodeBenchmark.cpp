// Decoding a 2048 x 2048 PNG and JPEG into a texture through the engine (libpng and
// libjpeg-turbo under the engine's decoders, no upload) against Pillow decoding the same files
// (bench/peers/pillow/decode.py, which also writes them; run with /usr/bin/python3).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "Tests/Support/TemporaryFolder.h"
#include "bench/BestSeconds.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
// Times repeated decodes of one PNG and one JPEG by the engine and prints them beside the times a
// Python process reports for the same pictures. The peer has to run first, because it writes the
// files that the engine side then reads. They are held in memory before the timing starts, so disk
// access stays out of the engine's figures. The engine side needs its EGL context and registered
// classes before the graphics device, and the texture, the device and the context are torn down in
// that order.
constexpr int kRuns = 10;

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, which main takes as a sign that the peer
    // failed.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}

int main()
{
    InitializeEngineRuntime();
    // Removed with whatever is in it at every return.
    const TemporaryFolder temporary("korva-image-decode");
    const char* const folder = temporary.Path().c_str();
    if (temporary.Path().empty())
        return 1;
    const std::string command = std::string("/usr/bin/python3 ") + KORVA_PILLOW_PEER_DIR + "/decode.py " + folder +
                                " " + std::to_string(kRuns);
    double pillowPNG = 0, pillowJPEG = 0;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        // fscanf may store the first number and then fail on the second, so both are reset
        // together.
        if (std::fscanf(pipe, "%lf %lf", &pillowPNG, &pillowJPEG) != 2)
            pillowPNG = pillowJPEG = 0;
        // pclose waits for the peer to exit, so its pictures are complete before they are read
        // below.
        pclose(pipe);
    }
    const std::string pngPath = std::string(folder) + "/picture.png", jpegPath = std::string(folder) + "/picture.jpg";
    const std::vector<uint8_t> png = ReadBytes(pngPath), jpeg = ReadBytes(jpegPath);
    if (pillowPNG <= 0 || png.empty() || jpeg.empty())
    {
        std::printf("The Pillow peer did not run (needs /usr/bin/python3 with numpy and PIL)\n");
        return 1;
    }

    EGLTestContext context;
    if (!context.Create(64, 64))
        return 1;
    // Set before InitializeGfxDevice, with the same 64 x 64 size as the context created above.
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = height = 64;
        return true;
    };
    RegisterGraphicsClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    if (!InitializeGfxDevice())
        return 1;
    Texture2D* texture = CreateTexture2D(kMemTexture, 4);
    bool decoded = true;
    // The load stands to the left of &&, so it runs even after an earlier failure, and one failure
    // keeps decoded false to the end.
    const double enginePNG = BestSeconds(kRuns, [&] { decoded = LoadPNGIntoTexture(*texture, png.data(), png.size()) && decoded; });
    // Read before the JPEG goes into the same texture, so the size tested below is the PNG's.
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    const double engineJPEG =
        BestSeconds(kRuns, [&] { decoded = LoadJPEGIntoTexture(*texture, jpeg.data(), jpeg.size()) && decoded; });
    DestroyObjectByInstanceID(texture->GetInstanceID());
    DestroyGfxDevice();
    context.Destroy();
    if (!decoded || width != 2048 || height != 2048)
    {
        std::printf("The engine did not decode the pictures\n");
        return 1;
    }
    std::printf("2048 x 2048 PNG (%zu bytes): engine %.1f ms, Pillow %.1f ms, ratio %.2f\n", png.size(),
                enginePNG * 1e3, pillowPNG * 1e3, enginePNG / pillowPNG);
    std::printf("2048 x 2048 JPEG (%zu bytes): engine %.1f ms, Pillow %.1f ms, ratio %.2f (below 1 is faster)\n",
                jpeg.size(), engineJPEG * 1e3, pillowJPEG * 1e3, engineJPEG / pillowJPEG);
    return 0;
}
