// The detail renderer: which patches it draws for a camera (against the patch squares' distances
// worked out here by plain geometry), meshes freed when their patches leave the range and rebuilt
// identically, the waving values it hands the shaders, its byte-sized lightmap index, and nothing
// drawn (and no division) for a terrain without extent or detail grid.
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The tests draw a small grass terrain through a detail renderer and read back what it put into
// the camera's list of intermediate renderers. The fixture installs its own script mapper holding
// the three detail shaders, which has to be in place before a renderer is constructed, because the
// materials are looked up by then. GrassTerrain fills the data, NewRenderer builds on it,
// PlaceCamera aims the camera, and Render adds to the list, which the tests clear by hand between
// draws. The shader names are ordered by render mode, so the index into them is the mode.
const char* const kDetailShaderNames[3] = {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                           "Hidden/TerrainEngine/Details/Vertexlit",
                                           "Hidden/TerrainEngine/Details/WavingDoublePass"};

class DetailRendererTest : public TerrainDataTest
{
protected:
    void SetUp() override
    {
        TerrainDataTest::SetUp();
        // The window rectangle is shared by the whole process, so it is read before it is replaced
        // and TearDown puts it back.
        savedWindow = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 400, 300));
        cameraObject = &CreateGameObject("Camera", {"Transform", "Camera"});
        savedMapper = GetManagerByIndexOrNull(kScriptMapperSlot);
        mapper = static_cast<ScriptMapper*>(Object::CreateInstanceOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mapper->ResetToDefaults();
        for (const char* name : kDetailShaderNames)
        {
            Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            shader->ResetToDefaults();
            // The script declares a cutoff of its own, so a material that reads 0.375 later must
            // have been given that value by the renderer.
            EXPECT_TRUE(shader->SetScript(std::string("Shader \"") + name +
                                          "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Cutoff (\"Cutoff\", Float) = 0.5 } SubShader { Pass { } } }"));
            objects.push_back(shader);
            mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader)] = name;
        }
        // The names were written straight into the object-to-name map, so the opposite map has to
        // be rebuilt before a shader can be found by name.
        mapper->m_Shaders.RebuildNameToObject();
        SetManagerByIndex(kScriptMapperSlot, mapper);
        objects.push_back(mapper);
    }
    void TearDown() override
    {
        // The renderers go first, while the terrain data and the mapper they were built with are
        // still there. The camera's list is cleared before the camera object is destroyed, since
        // GetCamera reads through that object, and the base fixture is taken down last.
        renderers.clear();
        SetManagerByIndex(kScriptMapperSlot, savedMapper);
        IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);
        DestroyObjectImmediate(cameraObject);
        GetRenderManager().SetWindowRect(savedWindow);
        TerrainDataTest::TearDown();
    }
    Camera& GetCamera() { return *cameraObject->QueryComponent<Camera>(); }
    std::vector<IntermediateRenderer*>& Queued() { return GetCamera().GetIntermediateRenderers(); }

    // Looking straight down with an orthographic view over the whole ground: the view planes take
    // in everything, so only the distance decides.
    void PlaceCamera(const Vector3f& position)
    {
        Transform* transform = cameraObject->GetTransformPtr();
        transform->SetPosition(position);
        transform->SetRotation(EulerToQuaternion(Vector3f(float(M_PI) / 2.0f, 0, 0)));
        GetCamera().SetOrthographic(true);
        GetCamera().SetOrthographicSize(200);
        GetCamera().SetNear(0.01f);
        GetCamera().SetFar(1000);
    }

    // 64 x 64 m of flat ground, an 8 x 8 grid of 8 m detail patches with one grass quad (waving,
    // mode 2) on every sample.
    TerrainData& GrassTerrain()
    {
        TerrainData& data = Data();
        // The extent and the detail grid set below fix the numbers used by the tests: 64 samples
        // in patches of 8 give 64 / 8 = 8 patches a side, and 64 m / 8 makes each one 8 m wide.
        // DrawnPatches divides by that same 8.
        data.GetHeightmap().SetSize(Vector3f(64, 4, 64));
        Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
        objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
        DetailPrototype grass;
        grass.renderMode = 2;
        grass.prototypeTexture = PPtr<Texture2D>::FromInstanceID(texture->GetInstanceID());
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetDetailPrototypes({grass});
        details.SetDetailResolution(64, 8);
        // One value for each of the 64 x 64 = 4096 samples. The layer is written last, when both
        // the prototype it belongs to and the grid it covers have been set.
        const std::vector<int> ones(64 * 64, 1);
        EXPECT_TRUE(details.SetLayers(0, 0, 64, 64, 0, ones.data()));
        return data;
    }

    DetailRenderer& NewRenderer(TerrainData& data, const Vector3f& position, int lightmapIndex = -1)
    {
        // The vector holds pointers, so a reference returned here stays valid when a later call
        // makes the vector grow. It ends when TearDown clears the vector.
        renderers.push_back(std::make_unique<DetailRenderer>(PPtr<TerrainData>(&data), position, lightmapIndex));
        return *renderers.back();
    }

    // The patches (x, y) of the queued renderers, from where their meshes lie.
    std::set<std::pair<int, int>> DrawnPatches(const Vector3f& position)
    {
        std::set<std::pair<int, int>> drawn;
        for (IntermediateRenderer* renderer : Queued())
        {
            // The mesh bounds are in the terrain's own space and the terrain's position sits in
            // the world matrix, which is why the two are checked apart. A centre at x = 12 gives
            // floor(12 / 8) = 1. Two renderers for one patch would collapse into one entry of the
            // set.
            const Vector3f centre = renderer->GetMesh()->GetBounds().GetCenter();
            drawn.insert({int(std::floor(centre.x / 8.0f)), int(std::floor(centre.z / 8.0f))});
            EXPECT_EQ(renderer->GetTransformInfo().worldMatrix.GetPosition(), position);
        }
        return drawn;
    }

    // Whatever the slot held before SetUp, which may be null; TearDown hands it back unchanged.
    Object* savedMapper = nullptr;
    ScriptMapper* mapper = nullptr;
    GameObject* cameraObject = nullptr;
    Rectf savedWindow;
    std::vector<std::unique_ptr<DetailRenderer>> renderers;
};

std::vector<UInt8> VertexBytes(const Mesh& mesh)
{
    // The bytes are copied, so they can still be compared after the mesh they came from has been
    // freed.
    const UInt8* data = static_cast<const UInt8*>(mesh.GetVertexData().GetDataPtr());
    return std::vector<UInt8>(data, data + mesh.GetVertexData().GetDataSize());
}
}

TEST_F(DetailRendererTest, OnlyPatchesWithinTheDistanceAreDrawnAndFarAwayFreesEveryMesh)
{
    TerrainData& data = GrassTerrain();
    const Vector3f origin(100, 0, 50);
    DetailRenderer& renderer = NewRenderer(data, origin);
    EXPECT_FLOAT_EQ(renderer.GetMaterial(2)->GetFloat(FastPropertyName("_Cutoff")), 0.375f);

    // 3 m above (4, 4) of the terrain, reaching 10 m: the squares of patches (0..1, 0..1) come
    // within 4 x sqrt(2) = 5.7 m (the quads reach at most a metre past their patch and 2 m up),
    // those of column or row 2 no nearer than 12 - 1 = 11 m.
    EXPECT_EQ(renderer.GetPatchPool().GetBubbleCount(), 0u);
    PlaceCamera(origin + Vector3f(4, 3, 4));
    renderer.Render(&GetCamera(), 10, 6, 1.0f);
    const std::set<std::pair<int, int>> near = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(DrawnPatches(origin), near);
    for (IntermediateRenderer* queued : Queued())
    {
        EXPECT_EQ(queued->GetLayer(), 6);
        EXPECT_FALSE(queued->GetCastShadows());
        EXPECT_EQ(queued->GetMaterial(0).GetInstanceID(), renderer.GetMaterial(2)->GetInstanceID());
    }
    // Built for the whole range (centre 1 ± 3 patches, clamped), drawn or not.
    EXPECT_EQ(renderer.GetPatches(2).size(), 25u);
    // The contents are kept by value because the next draw frees these meshes. The comparison with
    // the second build goes element by element, so it also relies on the patches being walked in
    // the same order both times.
    std::vector<std::vector<UInt8>> before;
    for (const auto& [index, patch] : renderer.GetPatches(2))
        if (patch.visible)
            before.push_back(VertexBytes(*patch.mesh));
    ASSERT_EQ(before.size(), 4u);
    const size_t bubbles = renderer.GetPatchPool().GetBubbleCount();
    EXPECT_GE(bubbles, 1u);

    // Without this the four renderers queued above would still be in the list and the check for an
    // empty one would fail.
    IntermediateRendererList::Clear(Queued(), 0);
    PlaceCamera(origin + Vector3f(5000, 3, 5000));
    renderer.Render(&GetCamera(), 10, 6, 1.0f);
    EXPECT_TRUE(Queued().empty());
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(renderer.GetPatches(mode).size(), 0u) << "far away erases every patch of mode " << mode;

    PlaceCamera(origin + Vector3f(4, 3, 4));
    renderer.Render(&GetCamera(), 10, 6, 1.0f);
    EXPECT_EQ(DrawnPatches(origin), near);
    std::vector<std::vector<UInt8>> after;
    for (const auto& [index, patch] : renderer.GetPatches(2))
        if (patch.visible)
            after.push_back(VertexBytes(*patch.mesh));
    EXPECT_EQ(after, before) << "back again, the same meshes are built";
    // The cache's entries came from the renderer's pool, and those given back were taken again.
    EXPECT_EQ(renderer.GetPatchPool().GetBubbleCount(), bubbles);
}

TEST_F(DetailRendererTest, WavingValuesFollowTheDataAndStrengthZeroStopsTheTime)
{
    TerrainData& data = GrassTerrain();
    DetailDatabase& details = data.GetDetailDatabase();
    details.m_WavingGrassStrength = 0.8f;
    details.m_WavingGrassSpeed = 0.5f;
    details.m_WavingGrassAmount = 0.25f;
    DetailRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0));
    PlaceCamera(Vector3f(4, 3, 4));
    TimeManager& time = GetTimeManager();
    time.SetTime(time.GetCurTime() + 0.5);
    // The delta is read back instead of being taken as 0.5, so the expected value follows whatever
    // step the time manager makes of the new time.
    const float delta = time.GetDeltaTime();
    ASSERT_GT(delta, 0.0f);
    renderer.Render(&GetCamera(), 10, 0, 1.0f);
    // The waving time grows by delta x strength x 0.05; a delta of 0.5 would give 0.5 x 0.8 x 0.05
    // = 0.02.
    const float waving = delta * 0.8f * 0.05f;
    EXPECT_FLOAT_EQ(renderer.GetWavingTime(), waving);

    ASSERT_FALSE(Queued().empty());
    const MaterialPropertyBlock* block = Queued().front()->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    // Both pointers stay null unless their property turns up in the block, so the assertions after
    // the loop catch a missing one before it is read.
    const float* wave = nullptr;
    const float* position = nullptr;
    for (const MaterialPropertyBlock::PropertyHeader& header : block->GetProperties())
    {
        if (header.name == FastPropertyName("_WaveAndDistance"))
            wave = block->GetValue(header);
        if (header.name == FastPropertyName("_CameraPosition"))
            position = block->GetValue(header);
    }
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(position, nullptr);
    EXPECT_FLOAT_EQ(wave[0], waving);
    // The speed is scaled by 0.4 to 0.2 and the amount by 6 to 1.5. The fourth value is the draw
    // distance squared, 10 x 10 = 100, and the camera position carries its inverse, 0.01, in its
    // own fourth value.
    EXPECT_FLOAT_EQ(wave[1], 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(wave[2], 0.25f * 6.0f);
    EXPECT_FLOAT_EQ(wave[3], 100.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f / 100.0f);

    details.m_WavingGrassStrength = 0.0f;
    // Time has to move on here as well. With a delta of zero the waving time would stand still at
    // any strength and the check below would show nothing. It is also expected to keep its value,
    // not to fall back to zero.
    time.SetTime(time.GetCurTime() + 0.5);
    IntermediateRendererList::Clear(Queued(), 0);
    renderer.Render(&GetCamera(), 10, 0, 1.0f);
    EXPECT_FLOAT_EQ(renderer.GetWavingTime(), waving) << "strength 0 stops the waving time";
}

// One material per render mode, of that mode's shader, hidden, with the cutoff at 0.375 (the
// shaders' own default is 0.5); a shader the mapper lacks is stood in for by "Diffuse", once
// reported.
TEST_F(DetailRendererTest, EachModeGetsItsShadersMaterialOrDiffuse)
{
    TerrainData& data = GrassTerrain();
    {
        // The inner scope ends this capture before the second one below starts, so the messages of
        // the two renderers are counted apart.
        TestLogCapture log;
        DetailRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0));
        for (int mode = 0; mode < 3; ++mode)
        {
            Material* material = renderer.GetMaterial(mode);
            ASSERT_NE(material, nullptr) << mode;
            ASSERT_NE(material->GetShader(), nullptr) << mode;
            EXPECT_STREQ(material->GetShader()->GetName(), kDetailShaderNames[mode]);
            EXPECT_EQ(material->GetHideFlags(), 13) << mode;
            EXPECT_EQ(material->GetFloat(FastPropertyName("_Cutoff")), 0.375f) << mode;
        }
        EXPECT_EQ(log.Count("Unable to find shaders"), 0);
    }

    Shader* diffuse = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    diffuse->ResetToDefaults();
    ASSERT_TRUE(diffuse->SetScript("Shader \"Diffuse\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { } } }"));
    objects.push_back(diffuse);
    // The map is keyed by shader, so the entry is searched for by its name. Erasing invalidates
    // the iterator, hence the break straight after it.
    for (auto it = mapper->m_Shaders.m_ObjectToName.begin(); it != mapper->m_Shaders.m_ObjectToName.end(); ++it)
        if (it->second == kDetailShaderNames[1])
        {
            mapper->m_Shaders.m_ObjectToName.erase(it);
            break;
        }
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(diffuse)] = "Diffuse";
    // Rebuilt once both changes are made, so that a lookup no longer finds the name of mode 1 but
    // does find Diffuse. This has to precede the new renderer, whose constructor does the looking
    // up and the reporting.
    mapper->m_Shaders.RebuildNameToObject();
    TestLogCapture log;
    DetailRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0));
    EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings."), 1);
    ASSERT_NE(renderer.GetMaterial(1), nullptr);
    EXPECT_EQ(renderer.GetMaterial(1)->GetShader(), diffuse);
    EXPECT_EQ(renderer.GetMaterial(1)->GetHideFlags(), 13);
    EXPECT_STREQ(renderer.GetMaterial(2)->GetShader()->GetName(), kDetailShaderNames[2]);
}

TEST_F(DetailRendererTest, TheLightmapIndexIsAByte)
{
    TerrainData& data = GrassTerrain();
    // Stored in eight bits, 300 becomes 300 - 256 = 44, and -1 below becomes 255, which the queued
    // renderer then carries as no lightmap.
    DetailRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0), 300);
    EXPECT_EQ(renderer.GetLightmapIndex(), 44);
    renderer.SetLightmapIndex(-1);
    EXPECT_EQ(renderer.GetLightmapIndex(), 255);
    PlaceCamera(Vector3f(4, 3, 4));
    renderer.Render(&GetCamera(), 10, 0, 1.0f);
    ASSERT_FALSE(Queued().empty());
    EXPECT_EQ(Queued().front()->GetLightmapIndex(), kLightmapIndexNone);
    IntermediateRendererList::Clear(Queued(), 0);
    renderer.SetLightmapIndex(3);
    renderer.Render(&GetCamera(), 10, 0, 1.0f);
    ASSERT_FALSE(Queued().empty());
    EXPECT_EQ(Queued().front()->GetLightmapIndex(), 3);
}

TEST_F(DetailRendererTest, DirtyPatchesAndReloadsDropTheirMeshes)
{
    TerrainData& data = GrassTerrain();
    DetailRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0));
    PlaceCamera(Vector3f(4, 3, 4));
    renderer.Render(&GetCamera(), 10, 0, 1.0f);
    // The range of three patches around patch 1 runs from -2 to 4 and is clamped to 0 to 4, so 5 x
    // 5 = 25 patches are entered, drawn or not.
    ASSERT_EQ(renderer.GetPatches(2).size(), 25u);
    // Patch (1, 1) marked dirty, as while the database tells its users.
    data.GetDetailDatabase().m_Patches[1 + 1 * 8].dirty = true;
    renderer.ReloadDirtyDetails();
    EXPECT_EQ(renderer.GetPatches(2).size(), 24u);
    EXPECT_EQ(renderer.GetPatches(2).count(1 + 1 * 8), 0u);
    // With the flag down again, the loss of the remaining 24 patches can come only from
    // ReloadAllDetails itself.
    data.GetDetailDatabase().m_Patches[1 + 1 * 8].dirty = false;
    renderer.ReloadAllDetails();
    EXPECT_EQ(renderer.GetPatches(2).size(), 0u);
}

TEST_F(DetailRendererTest, ADensityOfZeroOrNaNPlacesNothing)
{
    for (float density : {0.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    {
        TerrainData& data = GrassTerrain();
        DetailRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0));
        PlaceCamera(Vector3f(4, 3, 4));
        renderer.Render(&GetCamera(), 10, 0, density);
        EXPECT_TRUE(Queued().empty()) << density;
        // The patches in range are still entered, but with a null mesh, so code that walks them
        // has to test the mesh before using it.
        ASSERT_EQ(renderer.GetPatches(2).size(), 25u) << density;
        for (const auto& [index, patch] : renderer.GetPatches(2))
            EXPECT_EQ(patch.mesh, nullptr) << density << " patch " << index;
        IntermediateRendererList::Clear(Queued(), 0);
    }
}

// A terrain without extent cannot be had: the height map refuses such a size
// (TerrainTest.SizesWithoutUsableCellsAreRefused).
TEST_F(DetailRendererTest, ATerrainWithoutDetailGridDrawsNothing)
{
    PlaceCamera(Vector3f(4, 3, 4));
    TerrainData& data = GrassTerrain();
    DetailRenderer& renderer = NewRenderer(data, Vector3f(0, 0, 0));
    // The grid is taken away after the renderer was built, so Render itself has to cope with a
    // patch count of zero and must not enter any patch.
    data.GetDetailDatabase().SetDetailResolution(0, 8);
    renderer.Render(&GetCamera(), 10, 0, 1.0f);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(renderer.GetPatches(2).size(), 0u);
}
