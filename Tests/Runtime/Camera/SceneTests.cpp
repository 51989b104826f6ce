/*
 * Feeds a Scene bare renderers with fixed boxes, culls them with one hand-made frustum and checks
 * which come back, which visibility messages they got and which slots they hold. The earlier tests
 * use the fixture's own Scene, while those with real MeshRenderers and the occlusion data go
 * through the global scene and must take their objects out again. The culling-in-progress flag is
 * shared as well, so each test that raises it lowers it before the next update or the end of the
 * render.
 */
#include <gtest/gtest.h>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A renderer that only carries bounds and a layer.
class BoxRenderer : public BaseRenderer
{
public:
    // The box is one unit wide on each axis and is written straight into the cached world bounds.
    // These renderers are built without a GameObject, so both dirty flags are cleared to mark the
    // cached bounds as current.
    explicit BoxRenderer(const Vector3f& center) : BaseRenderer(kRendererUnknown)
    {
        m_TransformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const ChannelAssigns&) override {}
    void RenderMultiple(const BatchInstance*, int, const ChannelAssigns&) override {}
    void RendererBecameVisible() override { ++becameVisible; }
    void RendererBecameInvisible() override { ++becameInvisible; }
    void NotifySceneHandleChange(int handle) override { toldHandle = handle; }
    int becameVisible = 0;
    int becameInvisible = 0;
    // Starts at -1, which is no slot, so the 0 expected in the removal test can only come from a
    // notification.
    int toldHandle = -1;
};

// The userData passed to CullScene must point to a vector of BaseRenderer pointers. Results are
// appended and the vector is not cleared, so two culls that accept one renderer leave it in the
// list twice.
bool Accept(void* userData, const SceneNode& node, const AABB&, float)
{
    static_cast<std::vector<BaseRenderer*>*>(userData)->push_back(node.renderer);
    return true;
}

// The near plane is at 0.3 and the far plane at 100, so a box at z = -10 is in view and one at z =
// 10 is behind the camera. At depth 10 the view reaches 10 x tan(30) = 5.77 to each side, which
// also takes in the boxes at x = 1 and x = 2. The mask has all 32 layer bits set, leaving the
// planes to decide until a test changes it.
CullingParameters FrustumLookingDownZ()
{
    Matrix4x4f projection, view;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    view.SetIdentity();  // camera space: looking down -Z
    Matrix4x4f viewProjection = projection;
    viewProjection.MultiplyInPlace(view);
    CullingParameters parameters;
    ExtractProjectionPlanes(viewProjection, parameters.cullingPlanes);
    parameters.cullingPlaneCount = 6;
    parameters.cullingMask = 0xFFFFFFFFu;
    parameters.worldToClipMatrix = viewProjection;
    return parameters;
}

// Occlusion data of three static objects whose user indices are given; the query lists the
// indices it is told to.
class FakeOcclusionKit : public OcclusionKit
{
public:
    // The kit hands out its own address as the data and the query handle. The overrides here
    // ignore the handles they are given, so neither is read as the type it claims to be. Empty
    // data gives null.
    OcclusionData* Load(const uint8_t* bytes, size_t size) override
    {
        return size > 0 ? reinterpret_cast<OcclusionData*>(this) : nullptr;
    }
    int GetObjectCount(const OcclusionData*) const override { return int(userIndices.size()); }
    int GetObjectUserIndex(const OcclusionData*, int index) const override { return userIndices[size_t(index)]; }
    // Two gates make 0 and 1 the valid portal indices.
    int GetGateCount(const OcclusionData*) const override { return 2; }
    OcclusionQuery* CreateQuery(OcclusionData*) override { return reinterpret_cast<OcclusionQuery*>(this); }
    void QueryPortalVisibility(OcclusionQuery*, uint32_t, std::vector<int>& indices, int, const OcclusionQueryCamera&) override
    {
        // Replaces the caller's list without checking the entries or the buffer size, so a test
        // can return indices that no object has.
        indices = listed;
    }
    bool GetResultFlag(const OcclusionQuery*) const override { return true; }
    std::vector<int> userIndices;
    std::vector<int> listed;
};

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRenderingRuntime(); }
    Scene m_Scene;
};
}

TEST_F(SceneTest, FrustumCullingAndVisibilityMessages)
{
    BoxRenderer inside(Vector3f(0, 0, -10)), behind(Vector3f(0, 0, 10));
    // Handles are slot numbers, given out in the order of adding.
    ASSERT_EQ(m_Scene.AddRenderer(&inside), 0);
    ASSERT_EQ(m_Scene.AddRenderer(&behind), 1);
    CullingParameters parameters = FrustumLookingDownZ();
    std::vector<BaseRenderer*> seen;
    m_Scene.CullScene(parameters, &Accept, &seen, nullptr);
    EXPECT_EQ(seen, std::vector<BaseRenderer*>{&inside});
    EXPECT_EQ(inside.becameVisible, 1);
    // A second camera in the same frame sends no second message.
    m_Scene.CullScene(parameters, &Accept, &seen, nullptr);
    EXPECT_EQ(inside.becameVisible, 1);

    // The first call closes a frame in which the renderer was culled as visible, so it sends
    // nothing. The message needs a second call with no cull in between.
    m_Scene.NotifyInvisible();  // end of frame n
    EXPECT_EQ(inside.becameInvisible, 0);
    m_Scene.NotifyInvisible();  // frame n + 1 without a cull
    EXPECT_EQ(inside.becameInvisible, 1);

    parameters.cullingMask = 0;
    // Accept has appended the renderer twice by now, so the list must be emptied before it can
    // show that nothing passed.
    seen.clear();
    m_Scene.CullScene(parameters, &Accept, &seen, nullptr);
    EXPECT_TRUE(seen.empty()) << "layer 0 is not in the mask";
}

TEST_F(SceneTest, RemovalWhileCullingWaitsForTheEndOfTheRender)
{
    BoxRenderer a(Vector3f(0, 0, -10)), b(Vector3f(1, 0, -10)), c(Vector3f(2, 0, -10));
    m_Scene.AddRenderer(&a);
    m_Scene.AddRenderer(&b);
    m_Scene.AddRenderer(&c);
    SetCullingInProgress(true);
    EXPECT_EQ(m_Scene.AddRenderer(&a), -1) << "additions are refused while culling";
    EXPECT_EQ(m_Scene.RemoveRenderer(0), &a);
    // The removal has returned its renderer, but the node keeps its slot until EndCameraRender, so
    // slot numbers stay valid during the cull.
    EXPECT_EQ(m_Scene.GetNodeCount(), 3);
    CullingParameters parameters = FrustumLookingDownZ();
    std::vector<BaseRenderer*> seen;
    m_Scene.CullScene(parameters, &Accept, &seen, nullptr);
    EXPECT_EQ(seen, (std::vector<BaseRenderer*>{&b, &c})) << "a node waiting for removal is not culled";
    SetCullingInProgress(false);
    // Carries out the waiting removal: slot 0 is freed and c moves there from slot 2, which leaves
    // the order c, b. A moved renderer has to learn its new handle, or a later removal through the
    // old one would miss it.
    m_Scene.EndCameraRender();
    ASSERT_EQ(m_Scene.GetNodeCount(), 2);
    EXPECT_EQ(m_Scene.GetNode(0).renderer, &c) << "the last node moved into the slot";
    EXPECT_EQ(c.toldHandle, 0) << "and was told so";

    TestLogCapture log;
    // Two nodes are left, so 2 is the first handle past the end. Both bad handles return null and
    // log one message each.
    EXPECT_EQ(m_Scene.RemoveRenderer(2), nullptr);
    EXPECT_EQ(m_Scene.RemoveRenderer(-1), nullptr);
    EXPECT_EQ(log.Count("Invalid SceneHandle"), 2);
}

// Joining and leaving are not symmetric: enabling only takes effect at the next
// UpdateRenderersBeforeRendering, while disabling removes the node immediately.
TEST_F(SceneTest, RenderersJoinTheSceneOnTheirNextUpdate)
{
    GameObject* object = NewGameObject("renderer", {MeshFilter::kClassID, MeshRenderer::kClassID});
    MeshRenderer& renderer = *object->QueryComponent<MeshRenderer>();
    EXPECT_FALSE(renderer.IsInScene());
    UpdateRenderersBeforeRendering();
    EXPECT_TRUE(renderer.IsInScene());
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene()) << "disabling leaves at once";
    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene());
    UpdateRenderersBeforeRendering();
    EXPECT_TRUE(renderer.IsInScene());
    DestroyGameObject(object);
}

// An update inside a render (a script's own render from a render callback) cannot add the
// renderer: it waits for the next update instead of staying out for good.
TEST_F(SceneTest, ARendererRefusedWhileCullingJoinsOnTheNextUpdate)
{
    GameObject* object = NewGameObject("renderer", {MeshFilter::kClassID, MeshRenderer::kClassID});
    MeshRenderer& renderer = *object->QueryComponent<MeshRenderer>();
    SetCullingInProgress(true);
    UpdateRenderersBeforeRendering();
    EXPECT_FALSE(renderer.IsInScene()) << "refused while culling";
    SetCullingInProgress(false);
    UpdateRenderersBeforeRendering();
    EXPECT_TRUE(renderer.IsInScene());
    DestroyGameObject(object);
}

// The occlusion paths through a stand-in kit: a renderer listed twice keeps one slot and the
// second index gets a placeholder; indices the query returns are checked.
TEST_F(SceneTest, OcclusionDataPlacesStaticRenderersAndChecksIndices)
{
    FakeOcclusionKit kit;
    SetOcclusionKit(&kit);
    GameObject* object = NewGameObject("static", {MeshFilter::kClassID, MeshRenderer::kClassID});
    MeshRenderer& renderer = *object->QueryComponent<MeshRenderer>();
    UpdateRenderersBeforeRendering();
    Scene& scene = GetScene();
    // This count already includes the renderer, which joined in the update above.
    const int before = scene.GetNodeCount();

    SceneSettings* settings =
        static_cast<SceneSettings*>(Object::CreateInstanceOfClass(SceneSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerByIndex(kSceneSettingsSlot, settings);
    // The object array below has one entry. Object 0 takes the renderer, object 1 names the same
    // renderer again, and object 2 names entry 5, which does not exist. The last two therefore
    // become placeholders with a null renderer.
    kit.userIndices = {0, 0, 5};
    settings->SetPVSObjectsArray({PPtr<Object>(&renderer)});
    settings->SetPVSPortalsArray({PPtr<Object>()});
    const UInt8 bytes[4] = {1, 2, 3, 4};
    settings->SetPVSData(bytes, sizeof(bytes));
    EXPECT_EQ(settings->GetPVSData(), std::vector<UInt8>(bytes, bytes + 4)) << "the data is kept as given";
    ASSERT_TRUE(scene.IsRebuildNeeded());
    // Setting the data only marks the scene for a rebuild, and this call performs it. Three static
    // slots are made, but the renderer was counted before, so the node count grows by two.
    scene.BeginCameraRender();
    EXPECT_EQ(scene.GetStaticObjectCount(), 3);
    EXPECT_EQ(scene.GetNodeCount(), before + 2);
    EXPECT_EQ(renderer.GetSceneHandle(), 0);
    EXPECT_EQ(scene.GetNode(1).renderer, nullptr);
    EXPECT_EQ(scene.GetNode(2).renderer, nullptr);

    // Index 0 is the renderer, 2 is a placeholder, and 7, -3 and 1000 lie outside the three static
    // objects.
    kit.listed = {0, 2, 7, -3, 1000};
    CullingParameters parameters = FrustumLookingDownZ();
    parameters.useOcclusionCulling = true;
    std::vector<BaseRenderer*> seen;
    scene.CullScene(parameters, &Accept, &seen, nullptr);
    EXPECT_EQ(seen, std::vector<BaseRenderer*>{&renderer}) << "placeholders are never drawn, bad indices are skipped";

    TestLogCapture log;
    // Gate 1 is the last valid one and gate 2 is one past it, so exactly one message is expected.
    scene.SetGateState(1, true);
    scene.SetGateState(2, true);
    EXPECT_EQ(log.Count("Invalid portal index"), 1);

    // The order matters: the manager slot is emptied before the settings are deleted, so it never
    // holds a dead pointer. The scene then begins a render without them while the kit is still
    // installed. The kit is a local of this test and has to be uninstalled before it goes out of
    // scope.
    SetManagerByIndex(kSceneSettingsSlot, nullptr);
    DeleteObject(settings);
    scene.BeginCameraRender();
    DestroyGameObject(object);
    SetOcclusionKit(nullptr);
    // Two calls, as in the first test, so that the visibility left by this test's cull has run out
    // in the global scene.
    scene.NotifyInvisible();
    scene.NotifyInvisible();
}
