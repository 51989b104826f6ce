// A terrain's ground texturing: alphamap textures made and dropped with the splats, weights in and
// out with their region checks, the resolutions' limits, the awake step that remakes missing
// alphamaps, and the base map against an independent numpy bake.
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The prototypes stay default, with no texture set. That is enough where only the number of splats
// matters, since the number decides how many alphamaps there are.
std::vector<SplatPrototype> Splats(size_t count)
{
    return std::vector<SplatPrototype>(count);
}

// Reads all of mip 0 and returns the texel at half the count, for 16 x 16 that is index 128, row
// 8, column 0. It stands for the whole texture only when that is one colour, as the callers
// expect.
ColorRGBA32 FirstTexel(const Texture2D& texture)
{
    std::vector<ColorRGBA32> texels(size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight()));
    EXPECT_TRUE(texture.GetPixels32(0, texels.data()));
    // A texture without texels gives a default colour, because indexing an empty vector would be
    // undefined.
    return texels.empty() ? ColorRGBA32() : texels[texels.size() / 2];
}

// The bake as the algorithm states it, in numpy: 16.16 stepping per splat, weights (c × w) >> 8
// per channel, each channel saturated, alpha 0.
const char* const kBasemapBake = R"(import numpy as np
B, R, SX, SZ = 32, 16, 64.0, 64.0
def tex(w, h, k):
    y, x, c = np.mgrid[0:h, 0:w, 0:4]
    return ((x * 37 + y * 91 + c * 53 + k * 17) % 256).astype(np.uint8)
splats = [(tex(8, 8, 1), (16.0, 32.0), (4.0, 0.0)), (tex(4, 4, 2), (64.0, 64.0), (0.0, 8.0)), (tex(16, 8, 3), (8.0, 16.0), (-2.0, 1.0))]
ay, ax = np.mgrid[0:R, 0:R]
weights = np.stack([(ax * 13 + ay * 7) % 256, (ax * 3 + ay * 29 + 40) % 256, (ax * ay) % 200], -1).astype(np.int64)
out = np.zeros((B, B, 4), np.int64)
astep = (R * 65536) // B
S = []
for t, (tx, tz), (ox, oz) in splats:
    H, W = t.shape[0], t.shape[1]
    nx, nz = SX / tx, SZ / tz
    xs, ys = int(nx * W / B * 65536), int(nz * H / B * 65536)
    S.append([t, W * 65536, H * 65536, xs, ys, int(ox / SX * nx * W * 65536), (int(oz / SZ * nz * H * 65536) + ys // 2) % (H * 65536)])
for j in range(B):
    arow = (j * astep) >> 16
    cols = [(s[5] + s[3] // 2) % s[1] for s in S]
    for i in range(B):
        acol = (i * astep) >> 16
        acc = np.zeros(3, np.int64)
        for k, s in enumerate(S):
            c = s[0][s[6] >> 16, cols[k] >> 16, :3].astype(np.int64)
            acc += (c * weights[arow, acol, k]) >> 8
            cols[k] = (cols[k] + s[3]) % s[1]
        out[j, i, :3] = np.minimum(acc, 255)
    for s in S:
        s[6] = (s[6] + s[4]) % s[2]
print(' '.join(t.tobytes().hex() for t, _, _ in splats))
alpha = np.zeros((R, R, 4), np.uint8)
alpha[..., :3] = weights
print(alpha.tobytes().hex())
print(out.astype(np.uint8).tobytes().hex())
)";

// Cuts the script's output at spaces and newlines. A run of separators gives no empty word, so the
// bake's three textures on one line, then the weights, then the result come out as exactly five
// words.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text)
        if (c == ' ' || c == '\n')
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += c;
    // The last word is kept even when the text does not end in a separator.
    if (!word.empty())
        words.push_back(word);
    return words;
}

class TerrainSplatTests : public TerrainDataTest
{
protected:
    // Makes an RGBA32 texture that TearDown destroys through the objects list. The bytes are read
    // as whole colours, so rgba must hold at least width x height x 4 of them.
    Texture2D& Texture(int width, int height, const std::vector<UInt8>& rgba)
    {
        Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
        objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0));
        texture->SetPixels32(0, reinterpret_cast<const ColorRGBA32*>(rgba.data()), width * height);
        return *texture;
    }
};
}

TEST_F(TerrainSplatTests, AlphamapTexturesFollowTheSplatCount)
{
    SplatDatabase& splats = Data().GetSplatDatabase();
    splats.SetSplatPrototypes(Splats(4));
    // A texture holds four weights, one per channel, so four splats still fit in one and the fifth
    // needs a second.
    ASSERT_EQ(splats.GetAlphamapTextureCount(), 1);
    Texture2D* first = splats.GetAlphamapTexture(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetName()), "SplatAlpha 0");
    EXPECT_EQ(first->GetDataWidth(), 512);
    EXPECT_EQ(first->GetTextureFormat(), kTexFormatARGB32);
    // A fresh first alphamap gives splat 0 the full weight, 255 in red, and the others none.
    EXPECT_EQ(FirstTexel(*first), ColorRGBA32(255, 0, 0, 0));

    splats.SetSplatPrototypes(Splats(5));
    ASSERT_EQ(splats.GetAlphamapTextureCount(), 2);
    Texture2D* second = splats.GetAlphamapTexture(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->GetName()), "SplatAlpha 1");
    // Later alphamaps start at zero, so the first splat still covers the terrain alone.
    EXPECT_EQ(FirstTexel(*second), ColorRGBA32(0, 0, 0, 0));
    // Growing the list keeps the textures already there, and with them their weights.
    EXPECT_EQ(splats.GetAlphamapTexture(0), first);

    // The ID is taken while the texture still lives. Shrinking destroys it, so the pointer may not
    // be used afterwards, but the ID can still be looked up.
    const int secondID = second->GetInstanceID();
    splats.SetSplatPrototypes(Splats(1));
    EXPECT_EQ(splats.GetAlphamapTextureCount(), 1);
    EXPECT_EQ(Object::IDToPointer(secondID), nullptr);

    TestLogCapture log;
    // One splat leaves one alphamap, so index 1 is just past the end. Both bad indices return null
    // and log once each.
    EXPECT_EQ(splats.GetAlphamapTexture(1), nullptr);
    EXPECT_EQ(splats.GetAlphamapTexture(-1), nullptr);
    EXPECT_EQ(log.Count("Alphamap texture index"), 2);
}

TEST_F(TerrainSplatTests, ResolutionsAreClampedAndRefillTheAlphamaps)
{
    SplatDatabase& splats = Data().GetSplatDatabase();
    splats.SetSplatPrototypes(Splats(2));
    // Pairs of the size asked for and the size kept: 5000 comes down to 2048, 8 goes up to 16, and
    // 100 stays, so sizes inside the limits are not rounded to a power of two.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{5000, 2048}, {8, 16}, {100, 100}})
    {
        splats.SetAlphamapResolution(asked);
        EXPECT_EQ(splats.GetAlphamapResolution(), kept);
        EXPECT_EQ(splats.GetAlphamapTexture(0)->GetDataWidth(), kept);
        splats.SetBaseMapResolution(asked);
        EXPECT_EQ(splats.GetBaseMapResolution(), kept);
        EXPECT_EQ(splats.GetBasemap()->GetDataWidth(), kept);
    }
    // Painted weights go with a new resolution.
    std::vector<float> weights(2, 0.5f);
    // The loop left the resolution at 100, so texel 3, 4 is inside both before and after the
    // change to 64. The painted 0.5 and 0.5 must come back as the fresh fill, 1 and 0.
    ASSERT_TRUE(splats.SetAlphamaps(3, 4, 1, 1, weights.data()));
    splats.SetAlphamapResolution(64);
    ASSERT_TRUE(splats.GetAlphamaps(3, 4, 1, 1, weights.data()));
    EXPECT_EQ(weights, (std::vector<float>{1, 0}));
}

TEST_F(TerrainSplatTests, WeightsRoundTripAndRegionsOutsideAreRefused)
{
    SplatDatabase& splats = Data().GetSplatDatabase();
    splats.SetSplatPrototypes(Splats(3));
    splats.SetAlphamapResolution(16);
    // Cleared by hand, so that the flag found set below can only come from SetAlphamaps.
    splats.SetBasemapDirty(false);
    // 2 rows × 3 columns × 3 layers, layer fastest.
    std::vector<float> in;
    // Each weight is a whole number of 255ths, up to 17 x 14 = 238, so all 18 are distinct and fit
    // a byte.
    for (int i = 0; i < 18; ++i)
        in.push_back(float(i * 14) / 255.0f);
    // Columns 13 to 15 and rows 14 to 15 end exactly at the edges of the 16 x 16 map, the last
    // place where this region is accepted.
    ASSERT_TRUE(splats.SetAlphamaps(13, 14, 3, 2, in.data()));
    EXPECT_TRUE(splats.IsBasemapDirty());
    // Filled with -1, which no stored weight can be, so an entry left unwritten fails the
    // comparison.
    std::vector<float> out(18, -1.0f);
    ASSERT_TRUE(splats.GetAlphamaps(13, 14, 3, 2, out.data()));
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], in[i], 0.5 / 255.0) << i;
    // Three splats leave the fourth channel 0.
    std::vector<ColorRGBA32> texels(16 * 16);
    ASSERT_TRUE(splats.GetAlphamapTexture(0)->GetPixels32(0, texels.data()));
    EXPECT_EQ(texels[15 * 16 + 15].a, 0);
    // The map's last texel is row 1, column 2 of the region. Its layers are entries 15, 16 and 17,
    // so blue, the third, holds 17 x 14 = 238.
    EXPECT_EQ(texels[15 * 16 + 15].b, 17 * 14);

    TestLogCapture log;
    // In turn: columns 14 to 16 run one past the edge, a negative start, rows 15 to 16 run one
    // past, a negative width, and a start where x + width overflows an int and could wrap to a
    // value that looks inside.
    for (const auto& [x, y, w, h] : std::vector<std::tuple<int, int, int, int>>{
             {14, 0, 3, 1}, {-1, 0, 1, 1}, {0, 15, 1, 2}, {0, 0, -1, 1}, {2147483647, 0, 2, 1}})
    {
        EXPECT_FALSE(splats.SetAlphamaps(x, y, w, h, in.data())) << x << " " << y;
        EXPECT_FALSE(splats.GetAlphamaps(x, y, w, h, out.data())) << x << " " << y;
    }
    // Five regions, each refused once on writing and once on reading, give ten messages.
    EXPECT_EQ(log.Count("outside the 16 x 16 alphamaps"), 10);
}

TEST_F(TerrainSplatTests, AwakeningRemakesMissingAlphamapsAndSendsOneRebuild)
{
    TerrainData& data = Data();
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetSplatPrototypes(Splats(6));
    // A stored asset whose textures are gone and whose slot list is short.
    DestroyObjectImmediate(splats.GetAlphamapTexture(0));
    DestroyObjectImmediate(splats.GetAlphamapTexture(1));
    // Six splats need two alphamaps. One slot now points at a destroyed texture and the other is
    // missing altogether, so awakening has to repair both cases.
    splats.m_AlphaTextures.pop_back();
    GameObject& user = Make("User", {"MessageRecorder"});
    data.AddUser(&user);
    data.AwakeFromLoad(kAwakeFromLoadInactive);
    ASSERT_EQ(splats.GetAlphamapTextureCount(), 2);
    ASSERT_NE(splats.GetAlphamapTexture(0), nullptr);
    EXPECT_EQ(FirstTexel(*splats.GetAlphamapTexture(0)), ColorRGBA32(255, 0, 0, 0));
    EXPECT_EQ(FirstTexel(*splats.GetAlphamapTexture(1)), ColorRGBA32(0, 0, 0, 0));
    // Awakening also leaves the base map up to date, so no bake is pending afterwards.
    EXPECT_FALSE(splats.IsBasemapDirty());
    const std::vector<std::string>& heard = Get<MessageRecorder>(user).messages;
    // One from the asset, one from its trees' refresh.
    EXPECT_EQ(heard, (std::vector<std::string>{"TerrainChanged 8", "TerrainChanged 8"}));
}

// Read on the loading thread, the data bakes its base map there without registering it; the main
// thread's awake step (mode 3) registers and uploads that very texture instead of baking again,
// and leaves the alphamap slots as they were read.
TEST_F(TerrainSplatTests, TheLoadingThreadBakesTheBaseMapAndTheMainThreadOnlyUploadsIt)
{
    // Not made with Data(), which awakens what it returns. This object must still be without a
    // base map when the loading thread gets it.
    TerrainData* read = static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(read, nullptr);
    datas.push_back(read);
    read->ResetToDefaults();
    SplatDatabase& splats = read->GetSplatDatabase();
    ASSERT_EQ(splats.GetBasemap(), nullptr);
    // One red splat, fully weighted everywhere: (255 × 255) >> 8 = 254 in red.
    const std::vector<UInt8> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    SplatPrototype splat;
    splat.texture = PPtr<Texture2D>::FromInstanceID(Texture(2, 2, red).GetInstanceID());
    splat.tileSize = Vector2f(15, 15);
    // The fields are written directly, as if read from storage. SetSplatPrototypes would make
    // alphamaps of its own.
    splats.m_Splats = {splat};
    std::vector<UInt8> weights(16 * 16 * 4, 0);
    for (size_t i = 0; i < weights.size(); i += 4)
        weights[i] = 255;
    Texture2D& alphamap = Texture(16, 16, weights);
    splats.m_AlphaTextures = {PPtr<Texture2D>::FromInstanceID(alphamap.GetInstanceID())};
    // Must equal the size of the 16 x 16 alphamap put in the slot above.
    splats.m_AlphamapResolution = 16;
    splats.m_BaseMapResolution = 16;
    GameObject& user = Make("User", {"MessageRecorder"});
    read->AddUser(&user);

    // Joined at once, so nothing runs beside the test. What matters is only that the call is made
    // off the main thread.
    std::thread([read] { read->AwakeOnLoadingThread(); }).join();
    Texture2D* baked = splats.GetBasemap();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->GetInstanceID(), 0) << "not registered off the main thread";
    EXPECT_FALSE(splats.IsBasemapDirty());
    EXPECT_EQ(FirstTexel(*baked), ColorRGBA32(254, 0, 0, 0));
    EXPECT_TRUE(Get<MessageRecorder>(user).messages.empty()) << "no message from the loading thread";

    // Weights changed after the bake would show if the main thread baked again.
    std::fill(weights.begin(), weights.end(), 0);
    alphamap.SetPixels32(0, reinterpret_cast<const ColorRGBA32*>(weights.data()), 16 * 16);
    read->AwakeFromLoad(kDidLoadThreaded);
    ASSERT_EQ(splats.GetBasemap(), baked);
    EXPECT_NE(baked->GetInstanceID(), 0);
    EXPECT_EQ(baked->GetHideFlags(), 13);
    EXPECT_EQ(baked->GetWrapMode(), int(kTexWrapClamp));
    // A second bake would have used the zeroed weights and given 0 in red.
    EXPECT_EQ(FirstTexel(*baked), ColorRGBA32(254, 0, 0, 0));
    ASSERT_EQ(splats.m_AlphaTextures.size(), 1u);
    EXPECT_EQ(splats.m_AlphaTextures[0].GetInstanceID(), alphamap.GetInstanceID()) << "the slot read is kept";
    // One from the asset, one from its trees' refresh.
    EXPECT_EQ(Get<MessageRecorder>(user).messages, (std::vector<std::string>{"TerrainChanged 8", "TerrainChanged 8"}));
}

// A tile far larger than the terrain (a stored size is only refused when 0 or not finite): a tile
// 4e17 wide over a 64 m terrain in a 16-texel base map spans 1e17 base-map texels each way, a
// count past 64 bits once the two are multiplied. The bake steps by 0 through the texture,
// so every base-map texel is the texture's first, (255 × 255) >> 8 = 254 in green.
TEST_F(TerrainSplatTests, ATileFarLargerThanTheTerrainGivesEveryTexelTheTexturesFirst)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetSize(Vector3f(64, 10, 64));
    // Only the first texel is green, so a bake that left it anywhere would bring in red. The step
    // is 64 / 4e17 x 2 / 16 x 65536, about 1.3e-12, which truncates to 0.
    const std::vector<UInt8> greenThenRed = {0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    SplatPrototype splat;
    splat.texture = PPtr<Texture2D>::FromInstanceID(Texture(2, 2, greenThenRed).GetInstanceID());
    splat.tileSize = Vector2f(4e17f, 4e17f);
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetBaseMapResolution(16);
    splats.SetSplatPrototypes({splat});
    splats.SetBasemapDirty(true);
    EXPECT_TRUE(splats.RecalculateBasemapIfDirty());
    Texture2D* basemap = splats.GetBasemap();
    ASSERT_NE(basemap, nullptr);
    std::vector<ColorRGBA32> texels(16 * 16);
    ASSERT_TRUE(basemap->GetPixels32(0, texels.data()));
    EXPECT_EQ(texels, std::vector<ColorRGBA32>(16 * 16, ColorRGBA32(0, 254, 0, 0)));
}

TEST_F(TerrainSplatTests, TheBaseMapIsTheNumpyBake)
{
    const std::vector<std::string> words = Words(RunPython(kBasemapBake));
    // Stops here when the script printed something else, before the words are indexed.
    ASSERT_EQ(words.size(), 5u);
    TerrainData& data = Data();
    data.GetHeightmap().SetSize(Vector3f(64, 10, 64));
    // Width and height of each texture. These, the tiles and the offsets repeat the script's
    // splats list and must change together with it.
    const int sizes[3][2] = {{8, 8}, {4, 4}, {16, 8}};
    // Splat 0 repeats 64 / 16 = 4 times in x, so 32 texels cross 32 base-map texels, a step of
    // 65536. In z it repeats twice, 16 texels over 32, a step of 32768.
    const Vector2f tiles[3] = {{16, 32}, {64, 64}, {8, 16}};
    // The offset of -2 starts splat 2 at -2 / 64 x 8 x 16 = -4 texels. Half a step adds 2, and -2
    // has to wrap to texel 14 of 16.
    const Vector2f offsets[3] = {{4, 0}, {0, 8}, {-2, 1}};
    std::vector<SplatPrototype> prototypes(3);
    for (int i = 0; i < 3; ++i)
    {
        Texture2D& texture = Texture(sizes[i][0], sizes[i][1], HexBytes(words[size_t(i)]));
        prototypes[size_t(i)].texture = PPtr<Texture2D>::FromInstanceID(texture.GetInstanceID());
        prototypes[size_t(i)].tileSize = tiles[i];
        prototypes[size_t(i)].tileOffset = offsets[i];
    }
    SplatDatabase& splats = data.GetSplatDatabase();
    // Set before the weights are written, because a new alphamap resolution refills the alphamaps.
    splats.SetAlphamapResolution(16);
    // Twice the alphamap's size, so the weights step by half a texel and base-map texels 0 and 1
    // both read alphamap texel 0, without blending.
    splats.SetBaseMapResolution(32);
    splats.SetSplatPrototypes(prototypes);
    // These weights need not add up to 255: column 15, row 4 has 223, 201 and 60. Bright texels
    // therefore exceed 255 and exercise the clamp.
    const std::vector<UInt8> alpha = HexBytes(words[3]);
    splats.GetAlphamapTexture(0)->SetPixels32(0, reinterpret_cast<const ColorRGBA32*>(alpha.data()), 16 * 16);
    // Writing pixels straight into the alphamap goes round SetAlphamaps, so the bake has to be
    // asked for by hand.
    splats.SetBasemapDirty(true);
    EXPECT_TRUE(splats.RecalculateBasemapIfDirty());
    // The first call cleared the flag, so a second one has nothing to do.
    EXPECT_FALSE(splats.RecalculateBasemapIfDirty());

    Texture2D* basemap = splats.GetBasemap();
    ASSERT_NE(basemap, nullptr);
    EXPECT_NE(basemap->GetInstanceID(), 0);
    EXPECT_EQ(basemap->GetTextureFormat(), kTexFormatRGBA32);
    std::vector<ColorRGBA32> texels(32 * 32);
    ASSERT_TRUE(basemap->GetPixels32(0, texels.data()));
    const std::vector<UInt8> expected = HexBytes(words[4]);
    ASSERT_EQ(expected.size(), texels.size() * 4);
    int mismatches = 0;
    // All four bytes are compared, alpha included. Every mismatch is counted, but only the first
    // four are printed.
    for (size_t i = 0; i < texels.size(); ++i)
        if (std::memcmp(&texels[i], &expected[i * 4], 4) != 0 && ++mismatches < 5)
            ADD_FAILURE() << "texel " << i % 32 << ", " << i / 32 << ": " << int(texels[i].r) << " " << int(texels[i].g)
                          << " " << int(texels[i].b) << " " << int(texels[i].a) << " expected " << int(expected[i * 4]);
    EXPECT_EQ(mismatches, 0);

    // Its colour space is linear as soon as one splat texture's is.
    EXPECT_EQ(basemap->GetStoredColorSpace(), 0);
    Texture2D* second = static_cast<Texture2D*>(Object::IDToPointer(prototypes[1].texture.GetInstanceID()));
    second->SetStoredColorSpace(1);
    // The same prototypes are set again so that the base map takes up the changed colour space.
    // The other two textures are left as they were.
    splats.SetSplatPrototypes(prototypes);
    EXPECT_EQ(splats.GetBasemap()->GetStoredColorSpace(), 1);

    // Without splats the base map is white, and gamma again.
    splats.SetSplatPrototypes({});
    // The buffer of 32 x 32 still fits, as dropping the splats does not change the base map's
    // resolution.
    ASSERT_TRUE(splats.GetBasemap()->GetPixels32(0, texels.data()));
    EXPECT_EQ(texels[100], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(splats.GetBasemap()->GetStoredColorSpace(), 0);
}
