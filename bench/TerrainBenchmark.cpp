// A 1024 x 1024 base map baked from 8 splats (256 x 256 textures, 512 x 512 alphamaps) and 10^6
// interpolated heights on a 513 x 513 height map, through the terrain data, against numpy doing
// the same (bench/peers/numpy/terrain.py, run with /usr/bin/python3).
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/BestSeconds.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Terrain/TerrainClasses.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
// Times two operations on one TerrainData: baking the base map and sampling heights at random
// points. The GL context, the class registration and the graphics device come up in that order,
// and the heights, splats and alphamaps are filled in outside the timing. The objects are
// destroyed while the device still exists, then the device, then the context. Only after that does
// the Python peer run, and its two times are set against the engine's.
constexpr int kRuns = 5;
constexpr int kSplats = 8;
constexpr int kPoints = 1000000;

// Reads both of the peer's times, in seconds, from its output. True means two positive numbers
// were read, so main can divide by them; otherwise main prints the engine's figures alone.
bool RunPeer(double& bake, double& sample)
{
    const std::string command = std::string("/usr/bin/python3 ") + KORVA_NUMPY_PEER_DIR + "/terrain.py " + std::to_string(kRuns);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    const bool read = std::fscanf(pipe, "%lf %lf", &bake, &sample) == 2;
    pclose(pipe);
    return read && bake > 0 && sample > 0;
}
}

int main()
{
    InitializeEngineRuntime();
    EGLTestContext context;
    if (!context.Create(64, 64))
        return 1;
    // Reports API version 2 and the same 64 x 64 size the context was created with; it is set
    // before InitializeGfxDevice runs.
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = height = 64;
        return true;
    };
    RegisterGraphicsClasses();
    RegisterTerrainClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    if (!InitializeGfxDevice())
        return 1;

    TerrainData* data = static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    data->ResetToDefaults();
    data->AwakeFromLoad(kDefaultAwakeFromLoad);
    Heightmap& map = data->GetHeightmap();
    // 513 samples a side bound 512 cells. The resolution is set first, so that the 513 x 513 block
    // passed to SetHeights covers the whole map.
    map.SetResolution(513);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> heights(513 * 513);
    for (float& h : heights)
        h = unit(random);
    map.SetHeights(0, 0, 513, 513, heights.data(), heights.size(), false);
    map.SetSize(Vector3f(1000, 200, 1000));

    std::vector<Texture2D*> textures;
    std::vector<SplatPrototype> splats(kSplats);
    std::vector<ColorRGBA32> texels(256 * 256);
    for (int k = 0; k < kSplats; ++k)
    {
        for (ColorRGBA32& texel : texels)
            texel = ColorRGBA32(UInt8(random()), UInt8(random()), UInt8(random()), 255);
        Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
        texture->InitTexture(256, 256, kTexFormatRGBA32, 0);
        texture->SetPixels32(0, texels.data(), int(texels.size()));
        textures.push_back(texture);
        // The splat refers to its texture by instance ID, so the raw pointers are kept in textures
        // for the cleanup at the end.
        splats[size_t(k)].texture = PPtr<Texture2D>::FromInstanceID(texture->GetInstanceID());
        // Tile sizes run from 10 for the first splat to 45 for the eighth (10 + 5 * 7), so no two
        // splats repeat at the same rate.
        splats[size_t(k)].tileSize = Vector2f(10.0f + 5.0f * k, 10.0f + 5.0f * k);
    }
    SplatDatabase& database = data->GetSplatDatabase();
    database.SetAlphamapResolution(512);
    database.SetBaseMapResolution(1024);
    database.SetSplatPrototypes(splats);
    // One weight per alphamap texel and splat, 512 * 512 * 8 = 2,097,152 floats. The resolution
    // and the prototypes are set before SetAlphamaps, since they determine how many it reads.
    std::vector<float> weights(512 * 512 * kSplats);
    // Whole 255ths from 0 to 39, so a single weight is at most about 0.153.
    for (float& w : weights)
        w = float(random() % 40) / 255.0f;
    database.SetAlphamaps(0, 0, 512, 512, weights.data());

    const double bake = BestSeconds(kRuns, [&] { database.RecalculateBasemap(true); });
    // The points are drawn ahead of the timed loop, so that the random generator's cost is not
    // counted as sampling.
    std::vector<Vector2f> points(kPoints);
    for (Vector2f& p : points)
        p = Vector2f(unit(random), unit(random));
    // Adds up over all the runs and is used in the return value, so the height calls cannot be
    // dropped as unused.
    float sum = 0;
    const double sample = BestSeconds(kRuns, [&] {
        for (const Vector2f& p : points)
            sum += map.GetInterpolatedHeight(p.x, p.y);
    });

    // The alphamaps are textures of their own, listed inside the terrain data, so they are
    // destroyed while data still exists to list them.
    for (const PPtr<Texture2D>& alphamap : database.m_AlphaTextures)
        if (Texture2D* texture = alphamap.Get())
            DestroyObjectImmediate(texture);
    DestroyObjectImmediate(data);
    for (Texture2D* texture : textures)
        DestroyObjectImmediate(texture);
    DestroyGfxDevice();
    context.Destroy();

    double peerBake = 0, peerSample = 0;
    const bool peer = RunPeer(peerBake, peerSample);
    // Ratios are engine time over numpy time: 20 ms against 40 ms prints 0.50.
    std::printf("Base map 1024 x 1024 from 8 splats: engine %.1f ms", bake * 1e3);
    if (peer)
        std::printf(", numpy %.1f ms, ratio %.2f", peerBake * 1e3, bake / peerBake);
    std::printf("\n10^6 GetInterpolatedHeight: engine %.1f ms", sample * 1e3);
    if (peer)
        std::printf(", numpy %.1f ms, ratio %.2f (below 1 is faster)\n", peerSample * 1e3, sample / peerSample);
    else
        std::printf("; numpy peer did not run\n");
    return sum == 12345.0f ? 2 : 0;  // keeps the result alive
}
