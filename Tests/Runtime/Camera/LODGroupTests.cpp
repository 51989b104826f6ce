// Level of detail through a camera's cull: a group of three renderers (one per level at 0.6,
// 0.3 and 0.1 of the screen) seen from several distances, scales, biases and transition heights.
// The level and the cross-fade each renderer comes out with are compared with numpy's reading
// of the group's screen-relative height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Must match the number of heights in the numpy script and in NewGroup's default, since results
// are indexed as case * kLevels + level.
constexpr int kLevels = 3;

// One view of the group. The same values go to the engine through setters and to the numpy script
// as a tuple, so the field order here must match the order the script unpacks.
struct SelectionCase
{
    float distance;
    float scale;
    float bias;
    // Levels below this index are skipped, and 3 leaves none of the three.
    int maximumLOD;
    // Screen height that sets the width of the cross-fade. Zero, or a value not below the first
    // level's height, means no fade.
    float transition;
    float orthographicSize;  // 0: perspective
};

// The view is 2 tan 30 * distance high, so size 1 covers 0.866, 0.433, 0.173 and 0.087 of it at
// distances 1, 2, 5 and 10: levels 0, 1, 2 and none. Transition heights 0.6 and 0.7 test the limit
// at which fading stops, and the last three rows use orthographic views 1, 2 and 12 units high.
const SelectionCase kCases[] = {
    {1.0f, 1, 1, 0, 0, 0},    {2.0f, 1, 1, 0, 0, 0},   {5.0f, 1, 1, 0, 0, 0},   {10.0f, 1, 1, 0, 0, 0},
    {2.0f, 2, 1, 0, 0, 0},    {4.0f, 2, 1, 0, 0, 0},   {10.0f, 2, 1, 0, 0, 0},  {2.0f, 1, 2, 0, 0, 0},
    {1.0f, 1, 1, 1, 0, 0},    {1.0f, 1, 1, 3, 0, 0},   {1.3f, 1, 1, 0, 0.1f, 0}, {1.42f, 1, 1, 0, 0.1f, 0},
    {1.3f, 1, 1, 0, 0.6f, 0}, {1.3f, 1, 1, 0, 0.7f, 0}, {1.0f, 1, 1, 0, 0, 0.5f}, {1.0f, 1, 1, 0, 0, 1.0f},
    {1.0f, 1, 1, 0, 0, 6.0f},
};

// Per case and level: the fade of the level's renderer, or -1 when it is not drawn. The levels
// are read as screen heights: level i while the group covers more than heights[i] of the view.
std::vector<double> ReferenceSelections()
{
    // std::to_string writes six decimals, so 1.3f reaches Python as 1.300000 rather than with its
    // float error. Python accepts the comma left after the last tuple.
    std::string cases = "cases = [";
    for (const SelectionCase& c : kCases)
    {
        cases += '(';
        cases += std::to_string(c.distance) + "," + std::to_string(c.scale) + "," + std::to_string(c.bias) + "," +
                 std::to_string(c.maximumLOD) + "," + std::to_string(c.transition) + "," +
                 std::to_string(c.orthographicSize) + "),";
    }
    cases += "]\n";
    // A level ends where the view height reaches scale / heights[i]; the fade is what is left of
    // that, divided by a width taken from the first level. At distance 1.3 with transition 0.1 the
    // view is 1.501 high, left is 1.667 - 1.501 = 0.166 and the width is 2 - 1.667 = 0.333, so
    // level 0 gets about 0.497 and level 1 about 0.503. Fades are capped at 0.999, which is also
    // the value of a level drawn whole.
    return RunNumpy(cases +
                    "heights = [0.6, 0.3, 0.1]\n"
                    "out = []\n"
                    "for d, scale, bias, maxlod, t, ortho in cases:\n"
                    "    view = (2 * ortho if ortho > 0 else 2 * np.tan(np.radians(30)) * d) / bias\n"
                    "    covered = scale / view\n"
                    "    fades = [-1.0] * 3\n"
                    "    levels = [i for i in range(maxlod, 3) if covered > heights[i]]\n"
                    "    if levels:\n"
                    "        i = levels[0]\n"
                    "        width = scale / (heights[0] - t) - scale / heights[0] if 1e-5 < t < heights[0] else 0\n"
                    "        left = scale / heights[i] - view\n"
                    "        if width and left < width:\n"
                    "            f = left / width\n"
                    "            fades[i] = min(max(f, 0), 0.999)\n"
                    "            if i + 1 < 3: fades[i + 1] = min(max(1 - f, 0), 0.999)\n"
                    "        else:\n"
                    "            fades[i] = 0.999\n"
                    "    out += fades\n"
                    "print(*out)\n");
}

// Only the two faces across z have triangles. That is enough here, because the tests look at
// bounds and cull results, not pixels. The caller owns the mesh and has to delete it.
Mesh* NewCubeMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<Vector3f> corners;
    // Bits 0, 1 and 2 of k choose the side on x, y and z, so k = 5 is the corner (0.5, -0.5, 0.5).
    for (int k = 0; k < 8; ++k)
        corners.push_back(Vector3f(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f));
    const UInt32 triangles[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6};
    mesh->SetVertices(corners.data(), int(corners.size()));
    mesh->SetTriangles(triangles, 12, 0, kPrimitiveTriangles, 0);
    // Has to follow SetVertices, as the bounds come from the corners: a cube of edge 1 about the
    // origin.
    mesh->RecalculateBounds();
    return mesh;
}

// Gives each test a camera, a shared mesh and helpers that build renderers and groups. Tests place
// the camera, call Cull and compare the fades it returns. The LOD manager and the window are
// global, so TearDown puts them back for the tests that follow.
class LODGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRenderingRuntime();
        m_SavedWindow = GetRenderManager().GetWindowRect();
        // A square window gives the view an aspect of 1, whatever size an earlier test left
        // behind.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 400, 400));
        m_Mesh = NewCubeMesh();
        m_CameraObject = Keep(NewGameObject("camera", {Camera::kClassID}));
        m_Camera = m_CameraObject->QueryComponent<Camera>();
    }
    void TearDown() override
    {
        // Destroys in reverse order of creation, so a group goes before the renderers it lists and
        // the camera goes last. The mesh is deleted after the objects whose filters refer to it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyGameObject(*it);
        DeleteObject(m_Mesh);
        LODGroupManager& manager = GetLODGroupManager();
        manager.SetLODBias(1.0f);
        manager.SetMaximumLOD(0);
        GetRenderManager().SetWindowRect(m_SavedWindow);
    }
    // Hands the object over to TearDown, which destroys it; a test must not destroy a kept object
    // itself.
    GameObject* Keep(GameObject* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    // The renderer is returned as a borrowed pointer that lives as long as its kept object.
    Renderer* NewRenderer(const char* name)
    {
        GameObject* object = Keep(NewGameObject(name, {MeshFilter::kClassID, MeshRenderer::kClassID}));
        object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(m_Mesh));
        return object->QueryComponent<MeshRenderer>();
    }
    // A group at the origin whose level i lists the renderers of lists[i].
    LODGroup& NewGroup(const char* name, const std::vector<std::vector<Renderer*>>& lists,
                       const std::vector<float>& heights = {0.6f, 0.3f, 0.1f})
    {
        GameObject* object = Keep(NewGameObject(name, {LODGroup::kClassID}));
        LODGroup& group = *object->QueryComponent<LODGroup>();
        // The heights decide how many levels there are, not the lists. With the default heights,
        // {{a}} makes three levels of which the last two are empty, and lists beyond the heights
        // are ignored.
        std::vector<LOD> lods(heights.size());
        for (size_t i = 0; i < lods.size(); ++i)
        {
            lods[i].screenRelativeHeight = heights[i];
            if (i < lists.size())
                for (Renderer* renderer : lists[i])
                    lods[i].renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
        }
        group.SetLODs(lods);
        return group;
    }
    // Moves the camera back along -z to look at the origin. Orthographic mode is set on each call,
    // so a perspective placement after an orthographic one takes effect.
    void PlaceCamera(float distance, float orthographicSize = 0.0f)
    {
        m_CameraObject->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -distance));
        m_Camera->SetOrthographic(orthographicSize > 0.0f);
        if (orthographicSize > 0.0f)
            m_Camera->SetOrthographicSize(orthographicSize);
    }
    // The fade of each renderer after a cull, -1 when it was culled.
    std::vector<float> Cull(const std::vector<Renderer*>& renderers)
    {
        // Brings the scene nodes up to date with moved transforms and changed groups before the
        // cull reads them.
        UpdateRenderersBeforeRendering();
        m_Camera->CustomCull(*m_Camera, true, false);
        std::vector<float> fades(renderers.size(), -1.0f);
        // Matches nodes by renderer pointer. Visible renderers that were not asked for are
        // ignored, and the result keeps the order of the argument.
        for (const VisibleNode& node : m_Camera->GetVisibleNodes())
            for (size_t i = 0; i < renderers.size(); ++i)
                if (node.renderer == renderers[i])
                    fades[i] = node.lodFade;
        return fades;
    }

    Rectf m_SavedWindow;
    Mesh* m_Mesh = nullptr;
    std::vector<GameObject*> m_Objects;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
};
}

TEST_F(LODGroupTest, LevelsAndCrossFadesFollowTheScreenHeight)
{
    const std::vector<double> reference = ReferenceSelections();
    // 17 cases of three levels make 51 numbers. When Python or numpy is missing the count is off,
    // and stopping here keeps the loop from reading past the end.
    ASSERT_EQ(reference.size(), std::size(kCases) * kLevels) << "python3 with numpy is needed for the reference";
    const std::vector<Renderer*> renderers = {NewRenderer("lod0"), NewRenderer("lod1"), NewRenderer("lod2")};
    LODGroup& group = NewGroup("group", {{renderers[0]}, {renderers[1]}, {renderers[2]}});
    LODGroupManager& manager = GetLODGroupManager();
    // One group serves all cases, so each round sets the scale, transition, bias, maximum level
    // and camera again; a value not set would carry over from the case before.
    for (size_t c = 0; c < std::size(kCases); ++c)
    {
        const SelectionCase& selection = kCases[c];
        group.GetGameObject().QueryComponent<Transform>()->SetLocalScale(Vector3f(selection.scale, selection.scale, selection.scale));
        group.SetScreenRelativeTransitionHeight(selection.transition);
        manager.SetLODBias(selection.bias);
        manager.SetMaximumLOD(selection.maximumLOD);
        PlaceCamera(selection.distance, selection.orthographicSize);
        const std::vector<float> fades = Cull(renderers);
        for (int level = 0; level < kLevels; ++level)
            EXPECT_NEAR(fades[size_t(level)], reference[c * kLevels + size_t(level)], 1e-4)
                << "case " << c << " level " << level;
    }
}

TEST_F(LODGroupTest, ForcedLevelsAndTheirLimits)
{
    const std::vector<Renderer*> renderers = {NewRenderer("lod0"), NewRenderer("lod1"), NewRenderer("lod2")};
    LODGroup& group = NewGroup("group", {{renderers[0]}, {renderers[1]}, {renderers[2]}});
    // At distance 1 the height is 0.866, so level 0 is the natural choice and a forced level 2 is
    // plainly different from it.
    PlaceCamera(1.0f);
    group.ForceLOD(2);
    EXPECT_EQ(Cull(renderers), (std::vector<float>{-1, -1, 0.999f}));
    // -1 ends the forcing and returns the choice to the screen height.
    group.ForceLOD(-1);
    EXPECT_EQ(Cull(renderers), (std::vector<float>{0.999f, -1, -1}));
    // With three levels, 3 is the first index out of range. Each refused call logs once and, as
    // the cull after the loop shows, leaves the selection by height in place.
    for (int index : {3, 40})
    {
        TestLogCapture log;
        group.ForceLOD(index);
        EXPECT_EQ(log.Count("SetLODs: Attempting to force a LOD outside the number available LODs"), 1) << index;
    }
    EXPECT_EQ(Cull(renderers), (std::vector<float>{0.999f, -1, -1}));
}

TEST_F(LODGroupTest, DisabledGroupsDrawNoneAndRendererMasksCarryEveryLevelThatListsThem)
{
    Renderer* both = NewRenderer("both");
    Renderer* far = NewRenderer("far");
    LODGroup& group = NewGroup("group", {{both}, {both}, {far}});
    UpdateRenderersBeforeRendering();
    // Each level that lists a renderer sets its bit: levels 0 and 1 give 1 + 2 = 3, and level 2
    // alone gives 4.
    EXPECT_EQ(GetScene().GetNode(both->GetSceneHandle()).lodIndexMask, 3);
    EXPECT_EQ(GetScene().GetNode(far->GetSceneHandle()).lodIndexMask, 4);
    // Heights 0.866 and 0.433 pick level 0 and then level 1. The renderer listed in both is drawn
    // whole each time.
    for (float distance : {1.0f, 2.0f})
    {
        PlaceCamera(distance);
        EXPECT_EQ(Cull({both, far}), (std::vector<float>{0.999f, -1})) << distance;
    }
    // A disabled group still holds its renderers: they are hidden, not drawn as if they had no
    // group. Deactivating the group's object, in contrast, releases them, as
    // RemovingAGroupMovesTheLastRecordIntoItsSlot shows.
    group.SetEnabled(false);
    EXPECT_EQ(group.GetLODGroupIndex(), 0);
    EXPECT_EQ(Cull({both, far}), (std::vector<float>{-1, -1}));
    group.SetEnabled(true);
    EXPECT_EQ(Cull({both, far}), (std::vector<float>{0.999f, -1}));
}

// A loaded group may list more levels than the eight that can be active (loading does not cut the
// list): a renderer of level 32 is never drawn, whether its node's mask comes from the renderer's
// update or from the group's registration.
TEST_F(LODGroupTest, ALevelPastTheThirtySecondIsNeverDrawn)
{
    Renderer* near = NewRenderer("near");
    Renderer* deep = NewRenderer("deep");
    std::vector<float> heights;
    // The heights fall evenly from 0.6 to 0.6 - 0.015 * 32 = 0.12, so they stay positive and in
    // descending order.
    for (int i = 0; i < 33; ++i)
        heights.push_back(0.6f - 0.015f * float(i));
    std::vector<std::vector<Renderer*>> lists(33);
    lists[0] = {near};
    lists[32] = {deep};
    LODGroup& group = NewGroup("deep", lists, heights);
    UpdateRenderersBeforeRendering();
    // Level 0 is active at this distance. If level 32 wrapped round to bit 0 of a mask, the deep
    // renderer would show up here.
    PlaceCamera(1.0f);
    EXPECT_EQ(Cull({near, deep}), (std::vector<float>{0.999f, -1})) << "masks from the renderers' update";
    // The nodes exist by now, so enabling the group again makes its registration write their
    // masks, the second of the two paths.
    group.SetEnabled(false);
    group.SetEnabled(true);
    EXPECT_EQ(Cull({near, deep}), (std::vector<float>{0.999f, -1})) << "masks from the group's registration";
}

TEST_F(LODGroupTest, ARendererClaimedByTwoGroupsStaysWithTheFirst)
{
    Renderer* shared = NewRenderer("shared");
    LODGroup& first = NewGroup("first", {{shared}});
    // Capturing starts after the first group has claimed the renderer, so the one message counted
    // comes from the second group.
    TestLogCapture log;
    LODGroup& second = NewGroup("second", {{}, {shared}});
    EXPECT_EQ(log.Count("Renderer 'shared' is registered with more than one LODGroup ('second' and 'first')."), 1);
    EXPECT_EQ(shared->GetLODGroup(), &first);
    (void)second;
}

// The last record moves into a freed slot; its renderers' nodes learn the new index.
TEST_F(LODGroupTest, RemovingAGroupMovesTheLastRecordIntoItsSlot)
{
    Renderer* a = NewRenderer("a");
    Renderer* b = NewRenderer("b");
    LODGroup& first = NewGroup("first", {{a}});
    LODGroup& second = NewGroup("second", {{}, {b}});
    const int firstIndex = first.GetLODGroupIndex();
    // Real records start at index 1. Index 0 is what a disabled group reports, and -1 is a group
    // that has been removed.
    ASSERT_GE(firstIndex, 1);
    ASSERT_EQ(second.GetLODGroupIndex(), firstIndex + 1);
    const int records = GetLODGroupManager().GetRecordCount();
    // Removes the first group's record. The second group's record was the last, so it takes over
    // the freed index and the count drops by one.
    first.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(first.GetLODGroupIndex(), -1);
    EXPECT_EQ(second.GetLODGroupIndex(), firstIndex);
    EXPECT_EQ(GetLODGroupManager().GetRecordCount(), records - 1);
    UpdateRenderersBeforeRendering();
    EXPECT_EQ(GetScene().GetNode(b->GetSceneHandle()).lodGroup, firstIndex);
    EXPECT_EQ(a->GetLODGroup(), nullptr);
    // At distance 2 the height is 0.433 and level 1 is active, the level that lists b. Drawing b
    // therefore depends on its node pointing at the moved record.
    PlaceCamera(2.0f);
    EXPECT_EQ(Cull({a, b}), (std::vector<float>{0.999f, 0.999f})) << "a is drawn at every distance once it has no group";
}

TEST_F(LODGroupTest, NewGroupsHaveThreeLevelsAndLoadedListsAreCutToEight)
{
    GameObject* object = Keep(NewGameObject("fresh", {LODGroup::kClassID}));
    LODGroup& group = *object->QueryComponent<LODGroup>();
    ASSERT_EQ(group.GetLODCount(), 3);
    EXPECT_FLOAT_EQ(group.GetLOD(0).screenRelativeHeight, 0.6f);
    EXPECT_FLOAT_EQ(group.GetLOD(1).screenRelativeHeight, 0.3f);
    EXPECT_FLOAT_EQ(group.GetLOD(2).screenRelativeHeight, 0.1f);
    // CheckConsistency makes the cut, so nine levels come out as eight only after that call.
    group.SetLODs(std::vector<LOD>(9));
    group.CheckConsistency();
    EXPECT_EQ(group.GetLODCount(), 8);
    // A group without levels has no active level at any distance.
    LODGroup& empty = NewGroup("empty", {}, {});
    EXPECT_EQ(empty.GetLODCount(), 0);
    ASSERT_GE(empty.GetLODGroupIndex(), 1);
    // Distance 0 puts the camera right on the group's reference point, where the view height is
    // zero.
    for (float distance : {0.0f, 1.0f, 100.0f})
    {
        PlaceCamera(distance);
        CullingParameters parameters;
        m_Camera->CalculateCullingParameters(parameters, false);
        // The result is indexed by the group's index, which is why the index is asserted to be at
        // least 1 first. Zero means that no level is active.
        EXPECT_EQ(GetLODGroupManager().ComputeLODs(parameters)[empty.GetLODGroupIndex()], 0) << distance;
    }
}

// A script's AddComponent: the group was awoken when it was attached, before its three levels were
// given; the manager's record has them too.
TEST_F(LODGroupTest, AGroupAddedAtRunTimeIsRegisteredWithItsThreeLevels)
{
    GameObject* object = Keep(NewGameObject("added", {}));
    std::string error;
    // A null result means the component was refused, and the error text then goes into the
    // assertion's message.
    auto* group = static_cast<LODGroup*>(AddComponentWithChecks(*object, LODGroup::kClassID, nullptr, &error));
    ASSERT_NE(group, nullptr) << error;
    ASSERT_GE(group->GetLODGroupIndex(), 1);
    const LODGroupRecord& record = GetLODGroupManager().GetRecord(group->GetLODGroupIndex());
    ASSERT_EQ(record.lodCount, 3);
    // Size 1 at the levels' heights 0.6, 0.3, 0.1: the group's distances are 1 / height.
    const float distances[3] = {1.0f / 0.6f, 1.0f / 0.3f, 1.0f / 0.1f};
    for (int level = 0; level < 3; ++level)
        EXPECT_FLOAT_EQ(record.distances[level], distances[level]) << level;
}

// A world cube of edge 1 centred at (1, 2, 5) seen from a group at (1, 2, 3) scaled by 2: in the
// group's space its centre is (0, 0, 1) and its edge 0.5, so the group's world size stays 1.
TEST_F(LODGroupTest, RecalculatedBoundsAreInTheGroupsScaledSpace)
{
    Renderer* renderer = NewRenderer("cube");
    renderer->GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(1, 2, 5));
    LODGroup& group = NewGroup("group", {{renderer}});
    Transform& transform = *group.GetGameObject().QueryComponent<Transform>();
    transform.SetPosition(Vector3f(1, 2, 3));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    // The offset along z is (5 - 3) / 2 = 1 and the edge is 1 / 2 = 0.5. Going back to world space
    // gives 3 + 1 * 2 = 5 and 0.5 * 2 = 1.
    group.RecalculateBounds();
    EXPECT_NEAR(group.GetLocalReferencePoint().x, 0.0f, 1e-5f);
    EXPECT_NEAR(group.GetLocalReferencePoint().y, 0.0f, 1e-5f);
    EXPECT_NEAR(group.GetLocalReferencePoint().z, 1.0f, 1e-5f);
    EXPECT_NEAR(group.GetSize(), 0.5f, 1e-5f);
    EXPECT_NEAR(group.GetWorldSize(), 1.0f, 1e-5f);
    const Vector3f world = group.GetWorldReferencePoint();
    EXPECT_NEAR(world.z, 5.0f, 1e-5f);

    LODGroup& none = NewGroup("none", {});
    // Starts from a point other than the origin, so that the reset to the origin and size 1 for a
    // group without renderers can be seen.
    none.SetLocalReferencePoint(Vector3f(3, 3, 3));
    none.RecalculateBounds();
    EXPECT_EQ(none.GetLocalReferencePoint(), Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(none.GetSize(), 1.0f);
}

TEST_F(LODGroupTest, QualityLevelsGiveTheManagerTheirBiasAndMaximumLevel)
{
    ScopedQualityLevel quality(0, 0, 0.0f, 1);
    quality.GetLevel().lodBias = 2.5f;
    quality.GetLevel().maximumLODLevel = 1;
    // Editing the level does not reach the LOD manager by itself in this test; applying the
    // current level passes both values on. TearDown sets the manager back to bias 1 and maximum
    // level 0.
    GetQualitySettings().ApplySettings(GetQualitySettings().GetCurrentIndex(), false);
    EXPECT_FLOAT_EQ(GetLODGroupManager().GetLODBias(), 2.5f);
    EXPECT_EQ(GetLODGroupManager().GetMaximumLOD(), 1);
}
