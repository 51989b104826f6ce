// The terrain asset's saved form against bytes packed independently with Python's struct (every
// field of the ground texturing, details, trees and height map, odd-length arrays padded), and
// its users told when it goes; and our writer's bytes read and packed again by Python from the layout.
#include <sstream>
#include <string>
#include <thread>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The layout is written out by hand so the C++ reader is checked against something that does not
// share its code. '<' means little-endian with no implicit alignment, so padding comes only from
// name, padded and the line after heights; -len % 4 gives 3 for 5 bytes and 0 for 8. vec writes
// the count from the list it gets, so an element added inside the brackets needs no other edit.
// Two tests below find and replace exact pieces of this text, so even a change of spacing there
// stops them at their ASSERT_NE.
const char* const kTerrainAsset = R"(import struct
ref = lambda i: struct.pack('<ii', i, 0)
def name(text):
    b = text.encode()
    return struct.pack('<i', len(b)) + b + b'\0' * (-len(b) % 4)
def vec(items):
    return struct.pack('<i', len(items)) + b''.join(items)
def padded(data):
    return struct.pack('<i', len(data)) + data + b'\0' * (-len(data) % 4)
splats = vec([ref(21) + ref(22) + struct.pack('<4f', 3, 4, 0.5, -1)]) + vec([ref(23), ref(24)]) + struct.pack('<ii', 256, 1024)
patch = struct.pack('<6f', 1, 2, 3, 0.5, 0.25, 4) + padded(bytes([0, 2, 5])) + padded(bytes([9, 8, 7, 6, 5]))
prototype = ref(31) + ref(32) + struct.pack('<6f4f4ffii', 1.5, 2.5, 0.75, 3, 10, 0.3, 0.1, 0.2, 0.3, 1, 0.9, 0.8, 0.7, 0.6, 0.5, 1, 1)
trees = vec([struct.pack('<5f4B4Bi', 0.25, 0.5, 0.75, 2, 3, 10, 20, 30, 40, 50, 60, 70, 80, 1),
             struct.pack('<5f4B4Bi', 1, 0, 0, 1, 1, 255, 255, 255, 255, 0, 0, 0, 0, -1)])
details = (vec([patch]) + vec([prototype]) + struct.pack('<ii', 1, 8) + vec([struct.pack('<3f', 0, 90, 0)]) +
           struct.pack('<4f3f', 0.7, 0.6, 0.5, 0, 0.5, 0.25, 2) + trees + vec([ref(41) + struct.pack('<f', 0.75)]) + vec([ref(33)]))
W = 33
heights = struct.pack('<i', W * W) + struct.pack('<%dh' % (W * W), *[(x * 7 + z * 13) % 32767 for x in range(W) for z in range(W)])
heights += b'\0' * (-len(heights) % 4)
patches = 4 + 1
heightmap = (heights + struct.pack('<i%df' % patches, patches, *[0.5 * i for i in range(patches)]) +
             struct.pack('<i%df' % (2 * patches), 2 * patches, *[0.125 * i for i in range(2 * patches)]) + ref(51) +
             struct.pack('<iii3f', W, W, 1, 2, 30, 1.5))
print((name('Hill') + splats + details + heightmap).hex())
)";
}

class TerrainDataTests : public TerrainDataTest
{
};

TEST_F(TerrainDataTests, SavedFormReadsAndRewritesByteIdentical)
{
    const std::string hex = RunPython(kTerrainAsset);
    ASSERT_FALSE(hex.empty());
    // The cast is unchecked, so the class name in the string has to be the type cast to.
    TerrainData* data = static_cast<TerrainData*>(ReadAndRewrite("TerrainData", HexBytes(hex)));
    ASSERT_NE(data, nullptr);
    // The list must hold only live assets: a test that destroys one itself erases it from here
    // first.
    datas.push_back(data);
    EXPECT_EQ(data->GetName(), std::string("Hill"));

    const SplatDatabase& splats = data->GetSplatDatabase();
    ASSERT_EQ(splats.m_Splats.size(), 1u);
    // Each reference in the script has its own id, so two pointers read in the wrong order show up
    // as a wrong number here.
    EXPECT_EQ(splats.m_Splats[0].normalMap.GetInstanceID(), 22);
    EXPECT_EQ(splats.m_Splats[0].tileOffset, Vector2f(0.5f, -1));
    ASSERT_EQ(splats.m_AlphaTextures.size(), 2u);
    EXPECT_EQ(splats.m_AlphaTextures[1].GetInstanceID(), 24);
    EXPECT_EQ(splats.m_BaseMapResolution, 1024);

    const DetailDatabase& details = data->GetDetailDatabase();
    ASSERT_EQ(details.m_Patches.size(), 1u);
    // Three bytes are followed by one byte of padding, and the five of the next array by three. A
    // reader that skipped either padding wrongly would shift every field after it.
    EXPECT_EQ(details.m_Patches[0].layerIndices.bytes, (std::vector<UInt8>{0, 2, 5}));
    EXPECT_EQ(details.m_Patches[0].numberOfObjects.bytes, (std::vector<UInt8>{9, 8, 7, 6, 5}));
    EXPECT_EQ(details.m_Patches[0].bounds.GetExtent(), Vector3f(0.5f, 0.25f, 4));
    ASSERT_EQ(details.m_DetailPrototypes.size(), 1u);
    EXPECT_EQ(details.m_DetailPrototypes[0].prototypeTexture.GetInstanceID(), 32);
    EXPECT_FLOAT_EQ(details.m_DetailPrototypes[0].noiseSpread, 10.0f);
    EXPECT_EQ(details.m_DetailPrototypes[0].renderMode, 1);
    // The last of the seven floats before the trees; reading 2 here shows that the tint and the
    // values before it took up their full width.
    EXPECT_FLOAT_EQ(details.m_WavingGrassSpeed, 2.0f);
    ASSERT_EQ(details.m_PreloadTextureAtlasData.size(), 1u);

    TreeDatabase& trees = data->GetTreeDatabase();
    ASSERT_EQ(trees.GetInstances().size(), 2u);
    const TreeInstance& tree = trees.GetInstances()[0];
    EXPECT_EQ(tree.position, Vector3f(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(tree.color, ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(tree.lightmapColor, ColorRGBA32(50, 60, 70, 80));
    // Index 1 and the second tree's -1 both lie outside the list of one prototype, so this also
    // pins that reading keeps tree indices as stored.
    EXPECT_EQ(tree.index, 1);
    EXPECT_EQ(trees.GetInstances()[1].index, -1);
    ASSERT_EQ(trees.GetTreePrototypes().size(), 1u);
    EXPECT_EQ(trees.GetTreePrototypes()[0].prefab.GetInstanceID(), 41);
    EXPECT_FLOAT_EQ(trees.GetTreePrototypes()[0].bendFactor, 0.75f);

    const Heightmap& map = data->GetHeightmap();
    EXPECT_EQ(map.GetWidth(), 33);
    // The script runs z fastest, so (2, 5) is element 2 * 33 + 5 = 71 with the height 14 + 65 =
    // 79. Swapped axes would give 35 + 26 = 61, which is why the two factors differ.
    EXPECT_EQ(map.GetRawHeight(2, 5), (2 * 7 + 5 * 13) % 32767);
    // The last of the 1089 heights, 224 + 416 = 640. That count of shorts takes 2178 bytes, so two
    // bytes of padding follow before the next array.
    EXPECT_EQ(map.GetRawHeight(32, 32), (32 * 7 + 32 * 13) % 32767);
    EXPECT_EQ(map.GetScale(), Vector3f(2, 30, 1.5f));
    EXPECT_EQ(map.GetDefaultPhysicMaterial().GetInstanceID(), 51);
    // The last of the five stored errors, 0.5 * 4.
    EXPECT_FLOAT_EQ(map.GetPrecomputedErrors()[4], 2.0f);
}

TEST_F(TerrainDataTests, UsersHearChangesAndTheDataGoing)
{
    TerrainData& data = Data();
    GameObject& first = Make("First", {"MessageRecorder"});
    GameObject& second = Make("Second", {"MessageRecorder"});
    GameObject& terrain = Make("Terrain", {"TerrainCollider"});
    TerrainCollider& collider = Get<TerrainCollider>(terrain);
    collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
    ASSERT_NE(collider.GetShape(), nullptr);
    // Giving the collider its data is what registers its game object as a user; the test never
    // adds it by hand.
    EXPECT_TRUE(data.HasUser(&terrain));
    data.AddUser(&second);
    data.AddUser(&first);
    // Added twice on purpose: the expectations below want one message per event, not one per
    // AddUser call.
    data.AddUser(&first);
    data.GetHeightmap().SetResolution(65);
    EXPECT_EQ(Get<MessageRecorder>(first).messages, std::vector<std::string>{"TerrainChanged 1"});
    // Removed between the two events, so this object keeps the message of the resize but must not
    // get the one sent on destruction.
    data.RemoveUser(&second);
    // The pointer leaves the list while it is still valid; after the next line it would dangle
    // there.
    std::erase(datas, &data);
    DestroyObjectImmediate(&data);
    EXPECT_EQ(Get<MessageRecorder>(first).messages, (std::vector<std::string>{"TerrainChanged 1", "TerrainChanged 256"}));
    EXPECT_EQ(Get<MessageRecorder>(second).messages, std::vector<std::string>{"TerrainChanged 1"});
    // The shape was built from the destroyed data, so the collider has to let go of it as part of
    // the same destruction.
    EXPECT_EQ(collider.GetShape(), nullptr);
}

TEST_F(TerrainDataTests, AColliderMovedToOtherDataNoLongerHearsTheOld)
{
    TerrainData& before = Data();
    TerrainData& after = Data();
    GameObject& terrain = Make("Terrain", {"TerrainCollider"});
    TerrainCollider& collider = Get<TerrainCollider>(terrain);
    collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(before.GetInstanceID()));
    collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(after.GetInstanceID()));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_FALSE(before.HasUser(&terrain));
    EXPECT_TRUE(after.HasUser(&terrain));
    // The old data goes while the collider uses the new one; if the collider were still registered
    // with the old, this would cost it a shape that does not depend on it.
    std::erase(datas, &before);
    DestroyObjectImmediate(&before);
    EXPECT_NE(collider.GetShape(), nullptr);
}

// A stored tile size of 0 or one not finite tiled its splat without end (one texel's colour over
// the whole terrain): read on either thread, that axis takes a new splat's 15, with an error.
TEST_F(TerrainDataTests, SplatTileSizesOfZeroOrNotFiniteTakeTheDefaultOnLoad)
{
    const std::string good = "ref(21) + ref(22) + struct.pack('<4f', 3, 4, 0.5, -1)";
    std::string script = kTerrainAsset;
    ASSERT_NE(script.find(good), std::string::npos);
    // The two extra splats land inside the list passed to vec, so the stored count becomes 3 by
    // itself. Between them they cover zero, not a number, infinity and a negative size.
    script.replace(script.find(good), good.size(),
                   good + ", ref(0) + ref(0) + struct.pack('<4f', 0, float('nan'), 0, 0)" +
                       ", ref(0) + ref(0) + struct.pack('<4f', float('inf'), -2, 0, 0)");
    const std::string hex = RunPython(script);
    ASSERT_FALSE(hex.empty());
    // The bytes are read anew for each pass, since waking the asset corrects it and a second pass
    // over the same object would find nothing wrong.
    for (const bool loadingThread : {false, true})
    {
        TerrainData* data = static_cast<TerrainData*>(ReadAndRewrite("TerrainData", HexBytes(hex)));
        ASSERT_NE(data, nullptr);
        datas.push_back(data);
        TestLogCapture log;
        if (loadingThread)
            data->AwakeOnLoadingThread();
        data->AwakeFromLoad(loadingThread ? kDidLoadThreaded : kDidLoadFromDisk);
        // Splats are counted from 0, so this is the first bad one. In the threaded pass two awake
        // calls run, and the count of 1 covers both together.
        EXPECT_EQ(log.Count("The terrain data's splat 1 has a tile size (0, nan) that is 0 or not finite; that axis takes 15."), 1);
        EXPECT_EQ(log.Count("The terrain data's splat 2 has a tile size (inf, -2) that is 0 or not finite; that axis takes 15."), 1);
        // Two in total means one line per splat, not per axis, as splat 1 is wrong on both axes.
        EXPECT_EQ(log.Count("that is 0 or not finite"), 2) << "the good splat is left alone";
        const std::vector<SplatPrototype>& splats = data->GetSplatDatabase().GetSplatPrototypes();
        ASSERT_EQ(splats.size(), 3u);
        EXPECT_EQ(splats[0].tileSize, Vector2f(3, 4));
        EXPECT_EQ(splats[1].tileSize, Vector2f(15, 15));
        EXPECT_EQ(splats[2].tileSize, Vector2f(15, -2)) << "a negative size mirrors the tiling and is kept";
    }
}

// A stored height map whose width is not its level count's (here the lowest int, found by the
// player-load fuzzing): read on the loading thread, the data bakes its base map there from the
// map's size, so the map is replaced by the flat 33 x 33 one (cells of the stored scale) before
// that bake, and the main thread's awake finds nothing more to report.
TEST_F(TerrainDataTests, AHeightMapOfAWrongSizeIsReplacedBeforeTheLoadingThreadBakes)
{
    const std::string good = "struct.pack('<iii3f', W, W, 1, 2, 30, 1.5)";
    std::string script = kTerrainAsset;
    ASSERT_NE(script.find(good), std::string::npos);
    // Python reads -2**31 as -(2**31), which still fits the 'i' format. Only the width changes;
    // the 1089 heights and the scale stay as they were.
    script.replace(script.find(good), good.size(), "struct.pack('<iii3f', -2**31, W, 1, 2, 30, 1.5)");
    const std::string hex = RunPython(script);
    ASSERT_FALSE(hex.empty());
    const std::string replaced =
        "The terrain height map does not fit together (its size -2147483648 x 33); it is replaced by a flat one.";
    for (const bool loadingThread : {false, true})
    {
        SCOPED_TRACE(loadingThread ? "read on the loading thread" : "read on the main thread");
        TerrainData* data = static_cast<TerrainData*>(ReadAndRewrite("TerrainData", HexBytes(hex)));
        ASSERT_NE(data, nullptr);
        datas.push_back(data);
        TestLogCapture log;
        if (loadingThread)
        {
            // A real second thread runs the awake, and joining at once means the checks below
            // never overlap with it.
            std::thread([data] { data->AwakeOnLoadingThread(); }).join();
            // Checked before AwakeFromLoad, so the replacement must already have happened on the
            // loading thread; the same count of 1 further down then shows the main thread added
            // nothing.
            EXPECT_EQ(log.Count(replaced), 1);
            EXPECT_EQ(data->GetHeightmap().GetWidth(), 33);
            // 33 samples make 32 cells: 32 * 2 = 64 and 32 * 1.5 = 48, with the stored height of
            // 30 kept.
            EXPECT_EQ(data->GetHeightmap().GetSize(), Vector3f(64, 30, 48));
        }
        data->AwakeFromLoad(loadingThread ? kDidLoadThreaded : kDidLoadFromDisk);
        EXPECT_EQ(log.Count(replaced), 1);
        // The shorter text also catches a second report that names other sizes.
        EXPECT_EQ(log.Count("does not fit together"), 1);
        EXPECT_EQ(data->GetHeightmap().GetWidth(), 33);
        EXPECT_EQ(data->GetHeightmap().GetSize(), Vector3f(64, 30, 48));
    }
}

// The reader's side of the saved form: our writer's bytes of a filled asset, parsed field by field
// by Python's struct from the layout's table and packed again, come back unchanged.
TEST_F(TerrainDataTests, PythonReadsOurSavedFormByItsTable)
{
    TerrainData& data = Data();
    data.SetName("Written");
    data.GetHeightmap().SetResolution(33);
    data.GetHeightmap().SetSize(Vector3f(64, 12, 32));
    std::vector<SplatPrototype> splats(5);
    splats[3].tileOffset = Vector2f(1.5f, -2);
    data.GetSplatDatabase().SetSplatPrototypes(splats);
    DetailDatabase& details = data.GetDetailDatabase();
    std::vector<DetailPrototype> prototypes(3);
    prototypes[2].renderMode = 0;
    details.SetDetailPrototypes(prototypes);
    // 24 cells in patches of 8 give 3 patches a side, 9 in all.
    details.SetDetailResolution(24, 8);
    const std::vector<int> counts(9, 7);
    // Cells 5 to 7 on both axes stay inside patch 0, which ends at cell 7. The next call adds
    // layer 1 to the same patch, so the summary's layer total is 2 while the other eight patches
    // have none.
    ASSERT_TRUE(details.SetLayers(5, 5, 3, 3, 2, counts.data()));
    ASSERT_TRUE(details.SetLayers(6, 6, 1, 1, 1, counts.data()));
    TreeInstance tree;
    tree.position = Vector3f(0.25f, 0, 0.75f);
    tree.index = 0;
    data.GetTreeDatabase().SetTreePrototypes(std::vector<TreePrototype>(1));
    data.GetTreeDatabase().AddTree(tree);

    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(data, written, 0);
    std::string hex;
    // Two digits per byte keep the leading zero that fromhex needs for values below 16, and lower
    // case matches Python's own hex(), which the final comparison relies on.
    for (UInt8 byte : written)
        hex += FormatString("%02x", byte);
    // take unpacks and moves p on; copy also packs the values again into out. raw handles byte
    // arrays and align checks that padding is zero before copying it. A field missing from the
    // table or of the wrong width shifts the rest, and the assert on p at the end catches bytes
    // left over. Both prints come after that assert, so a failed parse yields no summary at all.
    const std::string script = R"(import struct
data = bytes.fromhex(')" + hex + R"(')
p = 0
out = []
def take(fmt):
    global p
    v = struct.unpack_from('<' + fmt, data, p)
    p += struct.calcsize('<' + fmt)
    return v
def copy(fmt):
    v = take(fmt)
    out.append(struct.pack('<' + fmt, *v))
    return v
def align():
    global p
    pad = -p % 4
    assert data[p:p + pad] == b'\0' * pad
    p += pad
    out.append(b'\0' * pad)
def raw():
    global p
    n, = copy('i')
    out.append(data[p:p + n])
    p += n
    align()
    return n
def vec(element):
    n, = copy('i')
    for _ in range(n):
        element()
    return n
pptr = lambda: copy('ii')
raw()                                                         # m_Name
splats = vec(lambda: (pptr(), pptr(), copy('4f')))            # m_Splats
textures = vec(pptr)                                          # m_AlphaTextures
copy('ii')                                                    # alphamap and base-map resolution
layers = []
def patch():
    copy('6f')
    layers.append(raw())
    raw()
patches = vec(patch)                                          # m_Patches
vec(lambda: (pptr(), pptr(), copy('6f'), copy('8f'), copy('f'), copy('ii')))
count, samples = copy('ii')
vec(lambda: copy('3f'))                                       # m_RandomRotations
copy('4f3f')                                                  # tint, strength, amount, speed
trees = vec(lambda: copy('5f4B4Bi'))                          # m_TreeInstances
vec(lambda: (pptr(), copy('f')))                              # m_TreePrototypes
vec(pptr)                                                     # m_PreloadTextureAtlasData
n, = copy('i')
copy('%dh' % n)
align()                                                       # m_Heights
vec(lambda: copy('f'))
vec(lambda: copy('f'))
pptr()
w, h, levels, sx, sy, sz = copy('iii3f')
assert p == len(data), (p, len(data))
print(splats, textures, patches, sum(layers), count, samples, trees, w, sy)
print(b''.join(out).hex())
)";
    const std::string result = RunPython(script);
    std::istringstream lines(result);
    std::string summary, back;
    // The first line holds counts and single values, which guard against a table that copies bytes
    // faithfully but splits them at the wrong places; the second holds the packed bytes.
    std::getline(lines, summary);
    std::getline(lines, back);
    // 2 alphamap textures for 5 splats; 3 × 3 patches of 8, two layers in patch 0.
    EXPECT_EQ(summary, "5 2 9 2 3 8 1 33 12.0");
    EXPECT_EQ(back, hex);
}
