// The tree renderer: which trees it draws as meshes (with their fade and shadow casting), which
// as billboards and which not at all for the distance settings worked through by hand; its
// partition (a point of 501 trees stays one leaf, spread ones split at the centre) and injection
// (a full leaf rebuilds from the data); at most 16 lights; trees without a prototype skipped. And
// the imposter pictures' layout, redraw angles and billboard factors.
#include <GLES2/gl2.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TreeImposterRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
class TreeRendererTest : public TerrainDataTest
{
protected:
    void SetUp() override
    {
        TerrainDataTest::SetUp();
        savedWindow = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 400, 300));
        cameraObject = &CreateGameObject("Camera", {"Transform", "Camera"});
        // 10 m into a 256 m terrain, 2 m up, looking along +x.
        Transform* transform = cameraObject->GetTransformPtr();
        transform->SetPosition(Vector3f(10, 2, 128));
        transform->SetRotation(EulerToQuaternion(Vector3f(0, float(M_PI) / 2.0f, 0)));
        GetCamera().SetFov(60);
        GetCamera().SetFar(1000);
    }
    void TearDown() override
    {
        IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);
        DestroyObjectImmediate(cameraObject);
        GetRenderManager().SetWindowRect(savedWindow);
        TerrainDataTest::TearDown();
    }
    Camera& GetCamera() { return *cameraObject->QueryComponent<Camera>(); }

    // A terrain of 256 x 50 x 256 m with one tree prototype: a mesh 2 m wide and 4 m tall.
    TerrainData& Forest(const char* shaderText = "Shader \"Test/Tree\" { SubShader { Pass { } } }")
    {
        TerrainData& data = Data();
        data.GetHeightmap().SetSize(Vector3f(256, 50, 256));
        Material* material = Material::CreateMaterialFromShaderText(shaderText, 0);
        objects.push_back(material);
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        const Vector3f positions[3] = {{-1, 0, -1}, {1, 4, 0}, {0, 1, 1}};
        const UInt32 triangles[3] = {0, 1, 2};
        mesh->SetVertices(positions, 3);
        mesh->SetTriangles(triangles, 3, 0, kPrimitiveTriangles, 0);
        mesh->RecalculateBounds();
        objects.push_back(mesh);
        GameObject& prefab = Make("TreePrefab", {"MeshFilter", "MeshRenderer"});
        Get<MeshFilter>(prefab).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));
        MeshRenderer& renderer = Get<MeshRenderer>(prefab);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Object>::FromInstanceID(material->GetInstanceID()), 0);
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>::FromInstanceID(prefab.GetInstanceID());
        data.GetTreeDatabase().SetTreePrototypes({prototype});
        return data;
    }
    static TreeInstance Tree(float x, float z)
    {
        TreeInstance tree;
        tree.position = Vector3f(x / 256.0f, 0, z / 256.0f);
        tree.widthScale = tree.heightScale = 1.0f;
        tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        return tree;
    }
    // Trees in front of the camera at these distances along +x.
    void PlantAhead(TerrainData& data, const std::vector<float>& distances)
    {
        std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
        for (float d : distances)
            trees.push_back(Tree(10 + d, 128));
    }
    static std::vector<float> Distances(const std::vector<TreeInstance>& trees)
    {
        std::vector<float> out;
        for (const TreeInstance& tree : trees)
            out.push_back(std::round(tree.position.x * 256.0f - 10.0f));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The imposter atlas drawn for one tree 10 m ahead: its RGBA pixels as Mesa drew them, none
    // when the renderer has no atlas.
    std::vector<uint8_t> PicturesOfATreeAhead(TerrainData& data)
    {
        PlantAhead(data, {10});
        TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
        TreeImposterRenderer* imposters = renderer.GetImposters();
        if (imposters == nullptr || !imposters->IsEnabled())
            return {};
        imposters->UpdateImposters(GetCamera());
        RenderTexture* texture = imposters->GetTexture();
        if (texture == nullptr || !texture->IsCreated())
            return {};
        RenderTexture::SetActive(texture);  // false when the picture's camera left it bound
        const int width = texture->GetWidth(), height = texture->GetHeight();
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        RenderTexture::SetActive(nullptr);
        return rgba;
    }
    static int TreeCount(const TreeRenderer::Node* node)
    {
        if (node == nullptr)
            return 0;
        return int(node->trees.size()) + TreeCount(node->first.get()) + TreeCount(node->second.get());
    }

    GameObject* cameraObject = nullptr;
    Rectf savedWindow;
};
}

TEST_F(TreeRendererTest, DistancesChooseMeshesThatFadeBillboardsAndNothing)
{
    TerrainData& data = Forest();
    PlantAhead(data, {10, 28, 34, 36, 99, 101});
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    ASSERT_TRUE(renderer.GetImposters()->IsEnabled()) << "the headless device has render textures";

    // Start 20, distance 100, cross-fade 15: meshes below 35, billboards to 100.
    renderer.Render(GetCamera(), nullptr, 0, {20, 100, 15, 50, 0});
    EXPECT_FLOAT_EQ(renderer.FadeAt(20), 1.0f);
    EXPECT_FLOAT_EQ(renderer.FadeAt(27.5f), 0.5f);
    EXPECT_FLOAT_EQ(renderer.FadeAt(35), 0.0f);
    std::vector<TreeInstance> meshes;
    for (const TreeRenderer::MeshDraw& draw : renderer.GetMeshDraws())
    {
        meshes.push_back(draw.tree);
        EXPECT_EQ(draw.castShadows, draw.fade >= 1.0f) << "a mesh tree casts only when fully faded in";
    }
    EXPECT_EQ(Distances(meshes), (std::vector<float>{10, 28, 34}));
    // Drawn farthest first: the nearest, fully faded in, comes last and casts.
    EXPECT_TRUE(renderer.GetMeshDraws().back().castShadows);
    EXPECT_FALSE(renderer.GetMeshDraws().front().castShadows);
    EXPECT_EQ(Distances(renderer.GetBillboards()), (std::vector<float>{36, 99}));

    // Start 50, distance 30: everything within 30 is a mesh, nothing a billboard.
    IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);
    renderer.Render(GetCamera(), nullptr, 0, {50, 30, 10, 50, 0});
    EXPECT_FLOAT_EQ(renderer.GetBillboardStart(), 30.0f);
    EXPECT_FLOAT_EQ(renderer.GetCrossFade(), 0.0f);
    meshes.clear();
    for (const TreeRenderer::MeshDraw& draw : renderer.GetMeshDraws())
        meshes.push_back(draw.tree);
    EXPECT_EQ(Distances(meshes), (std::vector<float>{10, 28}));
    EXPECT_TRUE(renderer.GetBillboards().empty());

    // No mesh trees allowed: every candidate becomes a billboard. A negative cross-fade is 0.
    IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);
    renderer.Render(GetCamera(), nullptr, 0, {20, 100, -5, 0, 0});
    EXPECT_TRUE(renderer.GetMeshDraws().empty());
    EXPECT_EQ(Distances(renderer.GetBillboards()), (std::vector<float>{10, 28, 34, 36, 99}));
    EXPECT_FLOAT_EQ(renderer.GetCrossFade(), 0.0f);
}

TEST_F(TreeRendererTest, ALooseBillboardListOverItsIndexRangeLeavesOutTheFarthest)
{
    // 16,400 trees in a line 5 to 30 m ahead; no mesh trees allowed, so all are loose
    // billboards, 17 more than 16-bit indices reach.
    TerrainData& data = Forest();
    std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
    const int total = 16400;
    for (int i = 0; i < total; ++i)
        trees.push_back(Tree(15.0f + 25.0f * float(i) / float(total - 1), 128.0f));
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    renderer.Render(GetCamera(), nullptr, 0, {20, 100, 15, 0, 0});
    ASSERT_EQ(int(renderer.GetBillboards().size()), total);
    Mesh* list = nullptr;
    for (IntermediateRenderer* r : GetCamera().GetIntermediateRenderers())
        if (r->GetMesh() != nullptr && r->GetMesh()->GetName() == std::string("tree billboards"))
            list = r->GetMesh();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetVertexCount(), 4 * 16383);
    std::vector<Vector3f> positions(size_t(list->GetVertexCount()));
    list->ExtractVertexArray(positions.data());
    float nearest = 1e9f, farthest = 0.0f;
    for (const Vector3f& p : positions)
    {
        nearest = std::min(nearest, p.x);
        farthest = std::max(farthest, p.x);
    }
    EXPECT_NEAR(nearest, 15.0f, 1e-3f) << "the nearest billboard is drawn";
    // The 17 farthest, spaced 25/16399 m apart, are the ones left out.
    EXPECT_NEAR(farthest, 40.0f - 17.0f * 25.0f / float(total - 1), 1e-3f);
}

TEST_F(TreeRendererTest, AtMostSixteenLightsAreTakenAndTheFirstFourLightTheTrees)
{
    TerrainData& data = Forest();
    PlantAhead(data, {10});
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    std::vector<GameObject*> made;
    std::vector<const Light*> lights;
    for (int i = 0; i < 20; ++i)
    {
        made.push_back(&CreateGameObject("Light", {"Transform", "Light"}));
        lights.push_back(made.back()->QueryComponent<Light>());
    }
    renderer.Render(GetCamera(), lights.data(), 20, {20, 100, 15, 50, 0});
    EXPECT_EQ(renderer.GetLightsUsed(), 16);
    renderer.Render(GetCamera(), lights.data(), 2, {20, 100, 15, 50, 0});
    EXPECT_EQ(renderer.GetLightsUsed(), 2);
    const float* third = GetGlobalProperties()->GetVector(FastPropertyName("_TerrainTreeLightColors2"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third[0] + third[1] + third[2] + third[3], 0.0f) << "with two lights, slots 2 and 3 are dark";
    for (GameObject* object : made)
        DestroyObjectImmediate(object);
}

// Billboards seen from 65 degrees above: the up vector carries the fade of the steep view
// (smoothstep of (65 - 40) / 50 = 0.5) and the camera position the squash 1 - cos 65 degrees; the
// tree distance goes squared. The device's ambient is the scene's, halved.
TEST_F(TreeRendererTest, BillboardsCarryTheViewsFactorsAndTheDeviceTheHalvedAmbient)
{
    TerrainData& data = Forest();
    PlantAhead(data, {40, 50});
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    ASSERT_TRUE(renderer.GetImposters()->IsEnabled());
    Transform* transform = cameraObject->GetTransformPtr();
    transform->SetPosition(Vector3f(10, 60, 128));
    transform->SetRotation(EulerToQuaternion(Vector3f(65.0f * float(M_PI) / 180.0f, float(M_PI) / 2.0f, 0)));

    Object* savedSettings = GetManagerByIndexOrNull(kRenderSettingsSlot);
    RenderSettings* settings = InstallNewManager<RenderSettings>(kRenderSettingsSlot);
    ASSERT_NE(settings, nullptr);
    settings->SetAmbientLight(ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f));
    renderer.Render(GetCamera(), nullptr, 0, {20, 100, 15, 0, 0});
    const Vector4f ambient = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient);
    SetManagerByIndex(kRenderSettingsSlot, savedSettings);
    DestroyObjectImmediate(settings);
    EXPECT_FLOAT_EQ(ambient.x, 0.1f);
    EXPECT_FLOAT_EQ(ambient.y, 0.2f);
    EXPECT_FLOAT_EQ(ambient.z, 0.3f);
    EXPECT_FLOAT_EQ(ambient.w, 0.4f);

    // The leaf lies wholly beyond the cross-fade: one billboard mesh for both trees.
    EXPECT_TRUE(renderer.GetMeshDraws().empty());
    const MaterialPropertyBlock* block = nullptr;
    for (IntermediateRenderer* r : GetCamera().GetIntermediateRenderers())
        if (r->GetMesh() != nullptr && r->GetMesh()->GetName() == std::string("tree billboard"))
            block = r->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    auto value = [&](const char* name) -> const float* {
        for (const MaterialPropertyBlock::PropertyHeader& header : block->GetProperties())
            if (header.name == FastPropertyName(name))
                return block->GetValue(header);
        return nullptr;
    };
    const float* up = value("_TreeBillboardCameraUp");
    const float* position = value("_TreeBillboardCameraPos");
    const float* distances = value("_TreeBillboardDistances");
    ASSERT_TRUE(up != nullptr && position != nullptr && distances != nullptr);
    EXPECT_NEAR(up[3], 0.5f, 1e-4f);
    EXPECT_NEAR(position[3], 1.0f - std::cos(65.0f * float(M_PI) / 180.0f), 1e-4f);
    EXPECT_FLOAT_EQ(position[0], 10.0f);
    EXPECT_FLOAT_EQ(position[1], 60.0f);
    EXPECT_FLOAT_EQ(position[2], 128.0f);
    EXPECT_FLOAT_EQ(distances[0], 100.0f * 100.0f);
}

TEST_F(TreeRendererTest, ThePartitionSplitsSpreadTreesAtTheCentreAndKeepsAPointWhole)
{
    TerrainData& data = Forest();
    std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
    for (int i = 0; i < 501; ++i)
        trees.push_back(Tree(100, 100));
    {
        TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
        ASSERT_NE(renderer.GetRoot(), nullptr);
        EXPECT_EQ(renderer.GetRoot()->first, nullptr) << "501 trees at one point stay one leaf";
        EXPECT_EQ(renderer.GetRoot()->trees.size(), 501u);
    }
    trees.clear();
    for (int i = 0; i < 501; ++i)
        trees.push_back(Tree(20.0f + 0.4f * float(i), 100));  // x from 20 to 220
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    const TreeRenderer::Node* root = renderer.GetRoot();
    ASSERT_NE(root->first, nullptr);
    EXPECT_EQ(root->normal, Vector3f(1, 0, 0));
    EXPECT_NEAR(-root->distance, 120.0f, 1e-3f) << "split at the centre of the x range";
    EXPECT_EQ(root->first->trees.size(), 250u);   // x > 120
    EXPECT_EQ(root->second->trees.size(), 251u);  // x <= 120
}

TEST_F(TreeRendererTest, InjectingIntoAFullLeafRebuildsFromTheData)
{
    TerrainData& data = Forest();
    std::vector<TreeInstance>& trees = data.GetTreeDatabase().GetInstances();
    for (int i = 0; i < 999; ++i)
        trees.push_back(Tree(100, 100));
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    // Not in the data: only an injection places them.
    renderer.InjectTree(Tree(100, 100));
    EXPECT_EQ(TreeCount(renderer.GetRoot()), 1000);
    renderer.InjectTree(Tree(100, 100));
    EXPECT_EQ(TreeCount(renderer.GetRoot()), 999) << "a leaf of 1000 takes no more: rebuilt from the data's 999";
}

TEST_F(TreeRendererTest, TreesWithoutAPrototypeAreSkippedAndAnEmptyRendererDrawsNothing)
{
    TerrainData& data = Forest();
    PlantAhead(data, {10, 20});
    data.GetTreeDatabase().GetInstances().back().index = -1;
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    EXPECT_EQ(TreeCount(renderer.GetRoot()), 1);

    TreeRenderer without(nullptr, Vector3f(0, 0, 0), 3);
    without.Render(GetCamera(), nullptr, 0, {20, 100, 15, 50, 0});
    without.ReloadTrees();
    EXPECT_EQ(without.GetRoot(), nullptr);
    EXPECT_EQ(without.GetLightmapIndex(), 3);
}

TEST(TreeImposterLayout, SlotsFollowTheAspectsAndNoPrototypesGiveNoTexture)
{
    TreeImposterRenderer::Layout one = TreeImposterRenderer::ComputeLayout({0.5f});
    EXPECT_EQ(one.width, 128);  // T = 129, nearest power of two 128
    ASSERT_EQ(one.areas.size(), 1u);
    EXPECT_FLOAT_EQ(one.areas[0].x, 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(one.areas[0].width, 128.0f / 129.0f - 2.0f / 128.0f);
    EXPECT_FLOAT_EQ(one.areas[0].height, 1.0f);

    TreeImposterRenderer::Layout two = TreeImposterRenderer::ComputeLayout({3.0f, 1.0f});
    EXPECT_EQ(two.width, 512);  // aspects above 1 count as 1: T = 514
    EXPECT_FLOAT_EQ(two.areas[1].x, 256.0f / 514.0f + 1.0f / 512.0f);

    TreeImposterRenderer::Layout none = TreeImposterRenderer::ComputeLayout({});
    EXPECT_EQ(none.width, 0);
    EXPECT_TRUE(none.areas.empty());
}

TEST(TreeImposterLayout, RedrawAnglesAndBillboardFactors)
{
    const float degree = float(M_PI) / 180.0f;
    EXPECT_TRUE(TreeImposterRenderer::SameView(0.3f, 1.0f, 0.3f, 1.0f + 0.05f * degree));
    EXPECT_FALSE(TreeImposterRenderer::SameView(0.3f, 1.0f, 0.3f, 1.0f + 0.2f * degree));
    EXPECT_FALSE(TreeImposterRenderer::SameView(0.3f + 0.2f * degree, 1.0f, 0.3f, 1.0f));
    EXPECT_TRUE(TreeImposterRenderer::SameView(0.3f, 1.0f, 0.3f, 1.0f + 2.0f * float(M_PI))) << "a full turn is no change";
    EXPECT_FALSE(TreeImposterRenderer::SameView(INFINITY, INFINITY, 0, 0));

    float squash = 0, fade = 0;
    TreeImposterRenderer::BillboardParameters(90 * degree, squash, fade);
    EXPECT_NEAR(squash, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(fade, 1.0f);
    TreeImposterRenderer::BillboardParameters(0, squash, fade);
    EXPECT_FLOAT_EQ(squash, 0.0f);
    EXPECT_FLOAT_EQ(fade, 0.1f);
    TreeImposterRenderer::BillboardParameters(65 * degree, squash, fade);
    EXPECT_NEAR(fade, 0.5f, 1e-5f);  // halfway from 40 to 90
}

TEST_F(TreeRendererTest, ThePicturesAreRedrawnOnlyWhenTheCameraTurnsATenthOfADegree)
{
    TerrainData& data = Forest();
    PlantAhead(data, {10});
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    TreeImposterRenderer& imposters = *renderer.GetImposters();
    ASSERT_TRUE(imposters.IsEnabled());
    Transform* transform = cameraObject->GetTransformPtr();
    const float degree = float(M_PI) / 180.0f;
    imposters.UpdateImposters(GetCamera());
    EXPECT_EQ(imposters.GetRedrawCount(), 1);
    transform->SetRotation(EulerToQuaternion(Vector3f(0, float(M_PI) / 2.0f + 0.05f * degree, 0)));
    imposters.UpdateImposters(GetCamera());
    EXPECT_EQ(imposters.GetRedrawCount(), 1) << "0.05 degree";
    transform->SetRotation(EulerToQuaternion(Vector3f(0, float(M_PI) / 2.0f + 0.2f * degree, 0)));
    imposters.UpdateImposters(GetCamera());
    EXPECT_EQ(imposters.GetRedrawCount(), 2) << "0.2 degree";
    renderer.InvalidateImposters();
    imposters.UpdateImposters(GetCamera());
    EXPECT_EQ(imposters.GetRedrawCount(), 3);
}

// The quality level here has no soft vegetation: the tree's second pass, which needs it, is left
// out of the picture as the scene's own draws leave it out. Red is the first pass, green the second.
TEST_F(TreeRendererTest, ThePicturesDrawOnlyThePassesTheQualityLevelAllows)
{
    TerrainData& data = Forest("Shader \"Test/TwoPassTree\" { SubShader {"
                               " Pass { Cull Off Color (1,0,0,1) }"
                               " Pass { Tags { \"RequireOptions\" = \"SoftVegetation\" } Cull Off Color (0,1,0,1) } } }");
    const std::vector<uint8_t> rgba = PicturesOfATreeAhead(data);
    ASSERT_FALSE(rgba.empty());
    bool red = false, green = false;
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        red = red || (rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 0);
        green = green || (rgba[i] == 0 && rgba[i + 1] == 255 && rgba[i + 2] == 0);
    }
    EXPECT_TRUE(red) << "the tree is in its picture";
    EXPECT_FALSE(green) << "the pass needing soft vegetation is not drawn";
}

// A script's singular projection (its depth row zeroed: the picture keeps its sides but has no near
// or far) cannot be inverted, so the frustum's corners are unknown. The casters are then culled by
// the frustum's planes alone, which keeps every tree that may shade the view: a light low from
// behind makes a 40 m tree 2 m behind the camera throw its shadow 14 m forward, into the view,
// while a 4 m tree 20 m behind stays below the view's floor and its shadow short of it.
TEST_F(TreeRendererTest, ASingularProjectionKeepsEveryTreeThatMayShadeTheView)
{
    TerrainData& data = Forest();
    TreeInstance tall = Tree(8, 128);
    tall.heightScale = 10;
    data.GetTreeDatabase().GetInstances() = {tall, Tree(-10, 128)};
    TreeRenderer renderer(&data, Vector3f(0, 0, 0), -1);
    Matrix4x4f projection = GetCamera().GetProjectionMatrix();
    for (int column = 0; column < 4; ++column)
        projection.Get(2, column) = 0;
    GetCamera().SetProjectionMatrix(projection);
    renderer.Render(GetCamera(), nullptr, 0, {20, 100, 15, 50, 0});
    IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);

    GameObject& lightObject = CreateGameObject("Light", {"Transform", "Light"});
    Light& light = *lightObject.QueryComponent<Light>();
    light.SetType(kLightDirectional);
    // Down 70 degrees, along +x: (0.34, -0.94, 0).
    lightObject.GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(70 * float(M_PI) / 180, float(M_PI) / 2, 0)));
    ASSERT_NEAR(light.GetForwardAxis().x, 0.342f, 1e-3f);
    renderer.RenderShadowCasters(light, GetCamera(), 50, 10, 0);
    std::vector<float> casters;
    for (const TreeRenderer::MeshDraw& draw : renderer.GetMeshDraws())
    {
        casters.push_back(std::round(draw.tree.position.x * 256.0f));
        EXPECT_TRUE(draw.castShadows);
    }
    EXPECT_EQ(casters, (std::vector<float>{8})) << "the tall tree, not the short one";
    IntermediateRendererList::Clear(GetCamera().GetIntermediateRenderers(), 0);
    DestroyObjectImmediate(&lightObject);
}

// The atlas keeps a tree's coverage times "_HalfOverCutoff" (0.5 over the material's cut-off), by
// the built-in picture shader. A negative cut-off made that scale negative: the picture's coverage
// was cleared to 0, the background's, and the billboard vanished while the mesh tree was drawn
// whole. It now draws as a material without a cut-off: a colour's alpha of 0.4 stays 0.4 (102 of
// 255, as Mesa stores it).
TEST_F(TreeRendererTest, ANegativeCutoffKeepsTheTreesCoverageInItsPicture)
{
    std::ifstream file(std::string(KORVA_BUILTIN_SHADERS) + "/Nature-SoftOcclusion-Rendertex.shader", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string colour = "_Color (\"Main Color\", Color) = (1,1,1,1)";
    ASSERT_NE(text.find(colour), std::string::npos);
    text.replace(text.find(colour), colour.size(), "_Color (\"Main Color\", Color) = (1,1,1,0.4) _Cutoff (\"Cut\", Float) = -0.25");
    TestLogCapture log;
    TerrainData& data = Forest(text.c_str());
    EXPECT_EQ(log.Count("has a material whose _Cutoff is 0, negative or not finite; it is drawn with 0.5"), 1);
    ASSERT_EQ(data.GetTreeDatabase().GetRuntimePrototypes().size(), 1u);
    ASSERT_EQ(data.GetTreeDatabase().GetRuntimePrototypes()[0].halfOverCutoff.size(), 1u);
    EXPECT_EQ(data.GetTreeDatabase().GetRuntimePrototypes()[0].halfOverCutoff[0], 1.0f);
    const std::vector<uint8_t> rgba = PicturesOfATreeAhead(data);
    ASSERT_FALSE(rgba.empty());
    int tree = 0, other = 0;
    for (size_t i = 3; i < rgba.size(); i += 4)
    {
        tree += rgba[i] == 102 ? 1 : 0;
        other += rgba[i] != 102 && rgba[i] != 0 ? 1 : 0;
    }
    EXPECT_GT(tree, 1000) << "the tree keeps its coverage in its picture";
    EXPECT_EQ(other, 0);
}
