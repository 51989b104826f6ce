// A terrain's details: the patch grid's sizes, counts in and out of their patches, the checks on
// regions, layers and stale layer numbers, prototypes' geometry and atlas, and patch meshes
// (placement by the generator against a Python xorshift128, repeatability, density, budget).
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/Rand.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Marsaglia's xorshift128 with the multiplier-chain seeding, and its float conversion.
const char* const kXorshift = R"(M = 0xFFFFFFFF
def rand(seed):
    x = seed & M; y = (x * 1812433253 + 1) & M; z = (y * 1812433253 + 1) & M; w = (z * 1812433253 + 1) & M
    while True:
        t = (x ^ (x << 11)) & M
        x, y, z = y, z, w
        w = (w ^ (w >> 19) ^ t ^ (t >> 8)) & M
        yield w
out = []
for seed in (0, 1, 1013 * 5 + 77, 4294967295):
    g = rand(seed)
    out += [next(g) for _ in range(5)]
g = rand(123)
out += ['%.9g' % ((next(g) & 0x7FFFFF) / 8388607.0) for _ in range(3)]
print(' '.join(str(v) for v in out))
)";

// Shared helpers for the detail tests. Each texture and non-null mesh that passes through them
// goes into the fixture's objects list, so a test can build them inline in an expectation without
// holding on to them.
class TerrainDetailTests : public TerrainDataTest
{
protected:
    // The texture is filled with one opaque colour because these tests look at sizes, rectangles
    // and identity, not at texels. The returned reference belongs to the objects list, not to the
    // caller.
    Texture2D& Texture(int size)
    {
        Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
        objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32, 0));
        std::vector<ColorRGBA32> texels(size_t(size * size), ColorRGBA32(10, 20, 30, 255));
        texture->SetPixels32(0, texels.data(), size * size);
        return *texture;
    }

    // A quad prototype of the render mode, textured.
    DetailPrototype Quad(int renderMode, Texture2D& texture)
    {
        DetailPrototype prototype;
        prototype.renderMode = renderMode;
        prototype.prototypeTexture = PPtr<Texture2D>::FromInstanceID(texture.GetInstanceID());
        return prototype;
    }

    // BuildPatchMesh returns null when there is nothing to draw, so null passes straight through.
    // That lets one expression both register the mesh and compare it with nullptr.
    Mesh* Keep(Mesh* mesh)
    {
        if (mesh != nullptr)
            objects.push_back(mesh);
        return mesh;
    }
};

// One value per sample, row after row: sample (x, y) of a block sits at y * width + x.
std::vector<int> Counts(int width, int height, int value)
{
    return std::vector<int>(size_t(width * height), value);
}
}

TEST_F(TerrainDetailTests, ResolutionMakesTheGrid)
{
    DetailDatabase& details = Data().GetDetailDatabase();
    details.SetDetailResolution(1024, 16);
    EXPECT_EQ(details.m_PatchCount, 64);
    EXPECT_EQ(details.m_PatchSamples, 16);
    EXPECT_EQ(details.m_Patches.size(), 64u * 64u);
    // The resolution asked for is not the one kept. 100 / 3 gives 33 patches per side, the 3
    // samples per patch are raised to the minimum of 8, and the resolution read back is 33 * 8 =
    // 264.
    details.SetDetailResolution(100, 3);
    EXPECT_EQ(details.m_PatchCount, 33);
    EXPECT_EQ(details.m_PatchSamples, 8);
    EXPECT_EQ(details.GetResolution(), 264);
    // Counted without making the patches: 10001² would not fit in memory.
    EXPECT_EQ(DetailDatabase::PatchCountFor(20000, 1), 10000);
    // A samples-per-patch value of zero or below divides as 1, so there is no division by zero and
    // 100 samples make 100 patches.
    EXPECT_EQ(DetailDatabase::PatchCountFor(100, 0), 100);
    EXPECT_EQ(DetailDatabase::PatchCountFor(100, -4), 100);
    // A negative resolution gives an empty grid, not a negative count.
    EXPECT_EQ(DetailDatabase::PatchCountFor(-50, 8), 0);
    // The two corrections are separate: the patch count comes from 64 / 1, while the stored
    // samples per patch are raised to 8.
    details.SetDetailResolution(64, 0);
    EXPECT_EQ(details.m_PatchCount, 64);
    EXPECT_EQ(details.m_PatchSamples, 8);
}

TEST_F(TerrainDetailTests, CountsStayInTheirPatchesAndUsersHearOnce)
{
    TerrainData& data = Data();
    DetailDatabase& details = data.GetDetailDatabase();
    Texture2D& texture = Texture(4);
    details.SetDetailPrototypes({Quad(2, texture), Quad(2, texture)});
    // This makes 2 x 2 patches of 16 samples, so patch 0 covers samples 0 to 15 along each axis
    // and patch 1 covers 16 to 31. The coordinates below are picked around that border.
    details.SetDetailResolution(32, 16);
    GameObject& user = Make("User", {"MessageRecorder"});
    // The user is added after the prototypes and the grid are set, so the recorder holds just the
    // messages of the SetLayers calls that follow.
    data.AddUser(&user);

    // 300 and -5 store 255 and 0; a block ending on the border leaves patch 1 alone.
    std::vector<int> block = Counts(16, 2, 3);
    // Counts are stored as bytes, so both ends have to clamp: a plain narrowing would turn 300
    // into 44 and -5 into 251.
    block[0] = 300;
    block[1] = -5;
    ASSERT_TRUE(details.SetLayers(0, 0, 16, 2, 1, block.data()));
    // One call sends one message, although it wrote 32 samples.
    EXPECT_EQ(Get<MessageRecorder>(user).messages, std::vector<std::string>{"TerrainChanged 16"});
    EXPECT_FALSE(details.IsPatchEmpty(0, 0));
    EXPECT_TRUE(details.IsPatchEmpty(1, 0));
    EXPECT_FALSE(details.IsPatchDirty(0, 0));
    // The region is 17 wide, so its last column, x = 16, lies in patch 1. The output starts at -1,
    // a value no stored count can have, which shows the entries GetLayer did not touch.
    std::vector<int> out = Counts(17, 2, -1);
    ASSERT_TRUE(details.GetLayer(0, 0, 17, 2, 1, out.data()));
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    // The output's row stride is the width asked for, 17, not the patch's 16: index 17 + 15 is
    // sample (15, 1).
    EXPECT_EQ(out[17 + 15], 3);
    EXPECT_EQ(out[16], -1);  // patch 1 holds no layer 1: left as given
    // The array has room for one entry per prototype, as each of the two layers could be reported.
    int layers[2] = {-1, -1};
    EXPECT_EQ(details.GetSupportedLayers(0, 0, 32, 32, layers), 1);
    EXPECT_EQ(layers[0], 1);

    // Zeros into a patch without the layer add and drop it again.
    const std::vector<int> zeros = Counts(4, 4, 0);
    // 20 / 16 = 1 on both axes, so the block falls wholly inside patch (1, 1). This accepted write
    // is also the second message counted below.
    ASSERT_TRUE(details.SetLayers(20, 20, 4, 4, 0, zeros.data()));
    EXPECT_TRUE(details.IsPatchEmpty(1, 1));

    TestLogCapture log;
    // With two prototypes the valid layers are 0 and 1, so 2 is the first number out of range.
    EXPECT_FALSE(details.SetLayers(0, 0, 1, 1, 2, block.data()));
    EXPECT_EQ(log.Count("Detail index out of bounds in DetailDatabase.SetLayers"), 1);
    // The regions are: one sample past the right border (31 + 2 = 33), a negative start, a
    // negative height, and a start so large that x + width would overflow an int. A bounds check
    // that adds the two as ints could wrap to a negative sum and accept the last one.
    for (const auto& [x, y, w, h] : std::vector<std::tuple<int, int, int, int>>{
             {31, 0, 2, 1}, {-1, 0, 1, 1}, {0, 0, 1, -1}, {2147483647, 0, 2, 1}})
    {
        EXPECT_FALSE(details.SetLayers(x, y, w, h, 0, block.data()));
        EXPECT_FALSE(details.GetLayer(x, y, w, h, 0, out.data()));
        EXPECT_EQ(details.GetSupportedLayers(x, y, w, h, layers), 0);
    }
    // Four regions times three calls: the read calls report a bad region just as the write does.
    EXPECT_EQ(log.Count("outside the 32 x 32 detail samples"), 12);
    // The refused calls told the users nothing. The two messages come from the block and the zeros
    // above.
    EXPECT_EQ(Get<MessageRecorder>(user).messages.size(), 2u);

    // Patches hold layer numbers as bytes: with 257 prototypes layer 256 is refused, not written
    // into layer 0's counts.
    details.SetDetailPrototypes(std::vector<DetailPrototype>(257, Quad(2, texture)));
    // As a byte 256 becomes 0, so a missed check would put this 7 into layer 0 of sample (0, 0).
    const int seven = 7;
    EXPECT_FALSE(details.SetLayers(0, 0, 1, 1, 256, &seven));
    // The capture has been running since the layer 2 refusal, so the count is cumulative.
    EXPECT_EQ(log.Count("Detail index out of bounds in DetailDatabase.SetLayers"), 2);
    int first = -1;
    ASSERT_TRUE(details.GetLayer(0, 0, 1, 1, 0, &first));
    // Patch (0, 0) still has no layer 0, so GetLayer leaves the -1 as given. Had the 7 or even a
    // zero been stored, it would show here.
    EXPECT_EQ(first, -1);

    // A shorter prototype list leaves layer 1 in the patch: never used again.
    details.SetDetailPrototypes({Quad(2, texture)});
    // The patch still stores counts for layer 1, but no prototype has that number now. Both the
    // query and the mesh builder must skip it, or they would index past the prototype list.
    EXPECT_EQ(details.GetSupportedLayers(0, 0, 32, 32, layers), 0);
    EXPECT_EQ(Keep(details.BuildPatchMesh(0, 0, Vector3f(32, 1, 32), 2, 1.0f)), nullptr);
}

TEST_F(TerrainDetailTests, PrototypesShareAtlasRectanglesByTexture)
{
    DetailDatabase& details = Data().GetDetailDatabase();
    Texture2D& a = Texture(8);
    Texture2D& b = Texture(4);
    DetailPrototype missing;  // no texture: no geometry
    // Prototypes 0 and 2 use the same texture with different render modes, so sharing must depend
    // on the texture alone.
    details.SetDetailPrototypes({Quad(2, a), Quad(0, b), Quad(1, a), missing});
    const std::vector<DetailPrototype>& prototypes = details.GetDetailPrototypes();
    ASSERT_NE(details.GetAtlasTexture(), nullptr);
    // There is one rectangle per prototype, including the one without a texture, so a layer number
    // indexes prototypes and rectangles alike.
    ASSERT_EQ(details.GetAtlasRects().size(), 4u);
    const Rectf& first = details.GetAtlasRects()[0];
    const Rectf& third = details.GetAtlasRects()[2];
    EXPECT_EQ(first.x, third.x);
    EXPECT_EQ(first.width, third.width);
    EXPECT_GT(first.width, 0.0f);
    // The quads' coordinates are already mapped into the atlas, so the same rectangle gives the
    // same coordinates and another rectangle gives others.
    EXPECT_EQ(prototypes[0].uvs, prototypes[2].uvs);
    EXPECT_NE(prototypes[0].uvs, prototypes[1].uvs);
    EXPECT_EQ(prototypes[0].vertices.size(), 4u);
    EXPECT_EQ(prototypes[0].colors[0], ColorRGBA32(160, 160, 160, 0));
    EXPECT_TRUE(prototypes[3].vertices.empty());
    EXPECT_FALSE(details.IsDirty());
}

TEST_F(TerrainDetailTests, TheGeneratorIsXorshift128)
{
    // The script prints 20 integers, five for each of four seeds, then three floats. They are read
    // as one stream, so the seeds and step counts here must stay in the script's order.
    std::istringstream expected(RunPython(kXorshift));
    for (UInt32 seed : {0u, 1u, 1013u * 5u + 77u, 4294967295u})
    {
        Rand random(seed);
        for (int i = 0; i < 5; ++i)
        {
            UInt32 value = 0;
            ASSERT_TRUE(expected >> value);
            EXPECT_EQ(random.Get(), value) << "seed " << seed << " step " << i;
        }
    }
    // The float uses the low 23 bits divided by 8388607, so both 0 and 1 can come out. Nine
    // significant digits in the printed text are enough to restore a float exactly.
    Rand random(123);
    for (int i = 0; i < 3; ++i)
    {
        float value = 0;
        ASSERT_TRUE(expected >> value);
        EXPECT_FLOAT_EQ(random.GetFloat(), value);
    }
}

TEST_F(TerrainDetailTests, PatchMeshesAreRepeatableAndKeepToDensityAndBudget)
{
    TerrainData& data = Data();
    data.GetHeightmap().SetSize(Vector3f(32, 4, 32));
    DetailDatabase& details = data.GetDetailDatabase();
    Texture2D& texture = Texture(4);
    details.SetDetailPrototypes({Quad(2, texture), Quad(1, texture), Quad(0, texture)});
    // This gives 2 x 2 patches over a 32 unit wide terrain, so patch (0, 0) spans 0 to 16 units
    // along x.
    details.SetDetailResolution(16, 8);
    const Vector3f size = data.GetHeightmap().GetSize();

    EXPECT_EQ(Keep(details.BuildPatchMesh(0, 0, size, 2, 1.0f)), nullptr);  // nothing painted
    std::vector<int> counts = Counts(8, 8, 0);
    // Sample (2, 3) gets 5 and sample (7, 7), the patch's last, gets 1: six instances for each
    // layer painted with this block.
    counts[3 * 8 + 2] = 5;
    counts[7 * 8 + 7] = 1;
    ASSERT_TRUE(details.SetLayers(0, 0, 8, 8, 0, counts.data()));
    ASSERT_TRUE(details.SetLayers(0, 0, 8, 8, 1, counts.data()));
    // Density zero leaves no instance, which gives null as an unpainted patch does, not an empty
    // mesh.
    EXPECT_EQ(Keep(details.BuildPatchMesh(0, 0, size, 2, 0.0f)), nullptr);
    Mesh* once = Keep(details.BuildPatchMesh(0, 0, size, 2, 1.0f));
    Mesh* twice = Keep(details.BuildPatchMesh(0, 0, size, 2, 1.0f));
    ASSERT_NE(once, nullptr);
    ASSERT_NE(twice, nullptr);
    // Density 1: every sample gets exactly its count.
    EXPECT_EQ(once->GetVertexCount(), 6 * 4);
    // The sizes must agree before the memcmp, which reads that many bytes from both meshes.
    ASSERT_EQ(once->GetVertexData().GetDataSize(), twice->GetVertexData().GetDataSize());
    EXPECT_EQ(std::memcmp(once->GetVertexData().GetDataPtr(), twice->GetVertexData().GetDataPtr(), once->GetVertexData().GetDataSize()), 0);
    EXPECT_EQ(once->GetIndexBuffer(), twice->GetIndexBuffer());
    EXPECT_NE(once->GetAvailableChannels() & (1u << kShaderChannelTexCoord1), 0u);
    // Instances lie inside the patch on the ground.
    std::vector<Vector3f> positions(size_t(once->GetVertexCount()));
    once->ExtractVertexArray(positions.data());
    for (const Vector3f& p : positions)
    {
        // The patch ends at 16, and the one unit of slack on either side allows for the quads' own
        // width around their placed centres.
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LE(p.x, 17.0f);
    }
    // The vertex-lit quads (no normals of their own) face up once rotated.
    Mesh* lit = Keep(details.BuildPatchMesh(0, 0, size, 1, 1.0f));
    ASSERT_NE(lit, nullptr);
    std::vector<Vector3f> normals(size_t(lit->GetVertexCount()));
    lit->ExtractNormalArray(normals.data());
    EXPECT_NEAR(normals[0].y, 1.0f, 1e-5f);

    // 255 everywhere over four patches' worth of samples: 50000 vertices stop at 12500 quads.
    details.SetDetailResolution(128, 128);
    // 128 * 128 * 255 asks for 4177920 instances in the single patch, far beyond the budget.
    const std::vector<int> full = Counts(128, 128, 255);
    ASSERT_TRUE(details.SetLayers(0, 0, 128, 128, 0, full.data()));
    int vertices = 0, indices = 0;
    // The count has to stop at the same instance as the builder does. 12500 quads of four vertices
    // make 50000, and the mesh built next must have exactly that many.
    details.CountPatchGeometry(details.m_Patches[0], 2, 1.0f, vertices, indices);
    EXPECT_EQ(vertices, 50000);
    EXPECT_EQ(indices, 12500 * 6);
    Mesh* budget = Keep(details.BuildPatchMesh(0, 0, size, 2, 1.0f));
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->GetVertexCount(), 50000);

    // Billboards: the bounds reach the billboards' tops.
    ASSERT_TRUE(details.SetLayers(0, 0, 1, 1, 2, counts.data() + 3 * 8 + 2));
    Mesh* billboards = Keep(details.BuildPatchMesh(0, 0, size, 0, 1.0f));
    ASSERT_NE(billboards, nullptr);
    // The pointer passed above starts at the entry holding 5, so sample (0, 0) of layer 2 gets
    // five billboards. A mesh takes just the layers of its render mode, so the full layer 0 adds
    // nothing here.
    EXPECT_EQ(billboards->GetVertexCount(), 5 * 4);
    EXPECT_GE(billboards->GetBounds().GetMax().y, 1.0f);
}

TEST_F(TerrainDetailTests, ALoadedGridThatDoesNotAddUpIsDropped)
{
    TerrainData& data = Data();
    DetailDatabase& details = data.GetDetailDatabase();
    details.SetDetailResolution(16, 8);
    // The 2 x 2 grid's last patch names two layers of 8 * 8 samples and so needs 128 counts, but
    // gets 64. Reading the second layer would run past the array.
    details.m_Patches[3].layerIndices.bytes = {0, 1};
    details.m_Patches[3].numberOfObjects.bytes.assign(64, 1);  // one layer's counts for two layers
    data.GetSplatDatabase().m_BaseMapResolution = 1 << 30;
    TestLogCapture log;
    // Waking after a load does the checking. The whole grid is dropped for one bad patch, and the
    // splat database's oversized base map resolution is clamped in the same step.
    data.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("details are damaged (a patch holds another number of counts than its layers need)"), 1);
    EXPECT_EQ(log.Count("is clamped to 16..2048"), 1);
    EXPECT_EQ(details.m_PatchCount, 0);
    EXPECT_TRUE(details.m_Patches.empty());
    EXPECT_EQ(data.GetSplatDatabase().GetBaseMapResolution(), 2048);

    // Each entry breaks one rule: three patches where 2 x 2 needs four, a negative count, a count
    // above the limit of 10000, and a patch without samples.
    for (const auto& [count, samples, patches] : std::vector<std::tuple<int, int, size_t>>{{2, 8, 3}, {-1, 8, 0}, {10001, 8, 0}, {1, 0, 1}})
    {
        details.m_PatchCount = count;
        details.m_PatchSamples = samples;
        details.m_Patches.assign(patches, DetailPatch());
        EXPECT_FALSE(details.ValidateLoaded()) << count << " " << samples;
        EXPECT_EQ(details.m_PatchCount, 0);
    }
    // A grid made through the setter after a rejected one passes, so a failed check leaves the
    // database usable.
    details.SetDetailResolution(16, 8);
    EXPECT_TRUE(details.ValidateLoaded());
}

TEST_F(TerrainDetailTests, MeshPrototypesNeedOneMaterialAndUVs)
{
    DetailDatabase& details = Data().GetDetailDatabase();
    Texture2D& texture = Texture(4);
    // The shader declares _MainTex because the prototype's texture is taken from its material, and
    // the atlas rectangle checked below depends on it.
    Material* material = Material::CreateMaterialFromShaderText(
        "Shader \"Test/Detail\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { } } }", 0);
    ASSERT_NE(material, nullptr);
    objects.push_back(material);
    material->SetTexture(FastPropertyName("_MainTex"), &texture);
    // Makes a one-triangle prefab that can break either rule: the number of material slots, all
    // filled with the same material, or the presence of texture coordinates. The object's name,
    // Rock, is what the log messages quote.
    auto prefab = [&](int materials, bool uvs) -> GameObject& {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        objects.push_back(mesh);
        const Vector3f positions[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
        const Vector2f coordinates[3] = {{0, 0}, {0, 1}, {1, 0}};
        const UInt32 triangles[3] = {0, 1, 2};
        mesh->SetVertices(positions, 3);
        if (uvs)
            mesh->SetUV(0, coordinates, 3);
        mesh->SetTriangles(triangles, 3, 0, kPrimitiveTriangles, 0);
        GameObject& object = Make("Rock", {"MeshFilter", "MeshRenderer"});
        Get<MeshFilter>(object).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));
        MeshRenderer& renderer = Get<MeshRenderer>(object);
        renderer.SetMaterialCount(materials);
        for (int i = 0; i < materials; ++i)
            renderer.SetMaterial(PPtr<Object>::FromInstanceID(material->GetInstanceID()), i);
        return object;
    };
    std::vector<DetailPrototype> prototypes(3);
    // The first prefab is valid and each of the others breaks one rule, so each message is
    // expected exactly once.
    const GameObject* objects3[3] = {&prefab(1, true), &prefab(2, true), &prefab(1, false)};
    for (int i = 0; i < 3; ++i)
    {
        prototypes[size_t(i)].usePrototypeMesh = 1;
        prototypes[size_t(i)].prototype = PPtr<GameObject>::FromInstanceID(objects3[i]->GetInstanceID());
    }
    TestLogCapture log;
    details.SetDetailPrototypes(prototypes);
    const std::vector<DetailPrototype>& made = details.GetDetailPrototypes();
    // The mesh's vertices, white without colours, up without normals; its texture in the atlas.
    ASSERT_EQ(made[0].vertices.size(), 3u);
    EXPECT_EQ(made[0].colors[1], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(made[0].normals[2], Vector3f(0, 1, 0));
    // The mesh was given 32-bit indices; the prototype keeps them as 16-bit ones.
    EXPECT_EQ(made[0].triangles, (std::vector<UInt16>{0, 1, 2}));
    EXPECT_GT(details.GetAtlasRects()[0].width, 0.0f);
    // Refused prototypes keep their place in the list with no geometry, so the numbers of other
    // layers do not shift.
    EXPECT_TRUE(made[1].vertices.empty());
    EXPECT_TRUE(made[2].vertices.empty());
    EXPECT_EQ(log.Count("Rock must have exactly one material."), 1);
    EXPECT_EQ(log.Count("No uvs available Rock"), 1);
}

// Read on the loading thread, the data packs its atlas from the stored texture list there; the
// main thread's awake step registers that very atlas (hidden, clamped) and maps the prototypes'
// quads into its rectangles. A stored entry that is not a texture leaves the packing to the main
// thread.
TEST_F(TerrainDetailTests, TheLoadingThreadPacksTheStoredAtlasAndTheMainThreadTakesIt)
{
    for (bool stale : {false, true})
    {
        SCOPED_TRACE(stale);
        TerrainData& data = Data();
        DetailDatabase& details = data.GetDetailDatabase();
        Texture2D& a = Texture(8);
        Texture2D& b = Texture(4);
        // The fields are written directly, as loading would fill them. SetDetailPrototypes would
        // pack an atlas at once and leave nothing for the loading thread to show.
        details.m_DetailPrototypes = {Quad(2, a), Quad(1, b)};
        // In the stale pass the second entry holds the terrain data's own ID, a live object of the
        // wrong type. One such entry stops the packing altogether, so no atlas with a gap is made.
        details.m_PreloadTextureAtlasData = {PPtr<Texture2D>::FromInstanceID(a.GetInstanceID()),
                                             PPtr<Texture2D>::FromInstanceID(stale ? data.GetInstanceID() : b.GetInstanceID())};
        data.AwakeOnLoadingThread();
        Texture2D* packed = details.GetAtlasTexture();
        if (stale)
        {
            EXPECT_EQ(packed, nullptr);
        }
        else
        {
            ASSERT_NE(packed, nullptr);
            EXPECT_EQ(packed->GetInstanceID(), 0) << "not registered off the main thread";
        }
        // Both passes must end in the same state after this step, whether the atlas was taken over
        // or packed here, so the checks below are shared.
        data.AwakeFromLoad(kDidLoadThreaded);
        Texture2D* atlas = details.GetAtlasTexture();
        ASSERT_NE(atlas, nullptr);
        if (!stale)
        {
            EXPECT_EQ(atlas, packed) << "the loading thread's atlas, not a new one";
        }
        EXPECT_NE(atlas->GetInstanceID(), 0);
        EXPECT_EQ(atlas->GetHideFlags(), 13);
        EXPECT_EQ(atlas->GetWrapMode(), int(kTexWrapClamp));
        EXPECT_FALSE(details.IsDirty());
        const std::vector<Rectf>& rects = details.GetAtlasRects();
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_GT(rects[0].width, 0.0f);
        EXPECT_GT(rects[1].width, 0.0f);
        // Rectangles with the same corner would have equal sums, so different sums prove that the
        // two textures were placed apart.
        EXPECT_NE(rects[0].x + rects[0].y, rects[1].x + rects[1].y);
        for (size_t i = 0; i < 2; ++i)
        {
            const Rectf& r = rects[i];
            const std::vector<Vector2f>& uvs = details.GetDetailPrototypes()[i].uvs;
            ASSERT_EQ(uvs.size(), 4u);
            // The quad's corners (0, 0) and (1, 1) land on the rectangle's corners.
            EXPECT_EQ(uvs[0], Vector2f(r.x, r.y)) << i;
            EXPECT_EQ(uvs[2], Vector2f(r.x + r.width, r.y + r.height)) << i;
        }
    }
}
