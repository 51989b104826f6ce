// Fuzzed bytes as an image a script hands to Texture2D.LoadImage or a download's texture: decoded
// as PNG or JPEG into a texture of each kind such a call meets (a fresh one, one of another size
// and format, one with mipmaps), whose pixels are then read back whole. The engine's classes and
// a headless OpenGL ES device start once, since the decode uploads the texture.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
constexpr int kScreenSize = 16;

[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "image decode fuzzer: %s\n", what);
    std::abort();
}

void StartOnce()
{
    EngineStaticInitialize();
    CreatePersistentManager();
    InitializeEngine();
    static EGLTestContext context;
    if (!context.Create(kScreenSize, kScreenSize))
        Fail("no headless OpenGL ES context");
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = height = kScreenSize;
        return true;
    };
    if (!InitializeGfxDevice())
        Fail("the graphics device did not start");
    InitializeEngineGraphics();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartOnce(), true);
    (void)started;
    static bool first = true;
    for (int kind = 0; kind < 3; ++kind)
    {
        Texture2D* texture = CreateTexture2D(kMemBaseObject, kDefaultAwakeFromLoad);
        if (kind == 1 && !texture->InitTexture(3, 5, kTexFormatAlpha8, 0, 1, 0))
            Fail("no 3 x 5 texture");
        if (kind == 2 && !texture->InitTexture(8, 8, kTexFormatRGBA32, kTextureCreateMipMap, 1, 0))
            Fail("no 8 x 8 texture with mipmaps");
        const bool loaded = LoadImageIntoTexture(*texture, data, size, 0, false);
        // The unchanged seed must decode: when it does not, the cases test nothing.
        if (first && !loaded)
            Fail("the unchanged image does not decode");
        std::vector<ColorRGBA32> pixels(size_t(texture->GetDataWidth()) * size_t(texture->GetDataHeight()));
        if (!pixels.empty())
            texture->GetPixels32(0, pixels.data());
        DeleteObject(texture);
    }
    first = false;
    return 0;
}
