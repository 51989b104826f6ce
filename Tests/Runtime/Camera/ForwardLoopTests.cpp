/*
 * Checks draw order and batching in the forward and vertex-lit render loops at two levels. The
 * order and batching tests pass hand-made items, entries and states straight to the sort and match
 * functions. The loop tests run DoRenderLoop on a real camera, with a recording shader access,
 * renderers and renderables that append lines to one global log, and compare that log with an
 * expected list. Those tests clear the log just before the run, and afterwards put back the shader
 * access and whatever else they registered, because these point at locals of the test.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
// Shared by the fakes below and never emptied by them, so a test clears it right before each
// DoRenderLoop call. Pass and draw lines go into the same list, which lets one comparison check
// how passes and draws interleave.
std::vector<std::string> gLog;

// Shaders with one subshader whose passes have the given light modes; applying a pass logs it.
class RecordingShaderAccess : public RenderShaderAccess
{
public:
    // The answer is 0, the one subshader, for a shader listed in passes and -1 for any other
    // shader. A test therefore has to fill passes before it runs the loop.
    int GetActiveSubShaderIndex(const Shader& shader) const override { return passes.count(&shader) ? 0 : -1; }
    int GetForwardSubShaderIndex(const Shader& shader) const override { return passes.count(&shader) ? 0 : -1; }
    int GetVertexLitSubShaderIndex(const Shader& shader, bool) const override
    {
        // Without vertexLit even a listed shader gets -1 here, so the forward tests, which leave
        // it false, offer no vertex-lit subshader.
        return vertexLit && passes.count(&shader) ? 0 : -1;
    }
    // The at() call throws for a shader that is not in passes, so it relies on callers having
    // stopped at the -1 of the index methods above.
    int GetPassCount(const Shader& shader, int) const override { return int(passes.at(&shader).size()); }
    int GetPassLightMode(const Shader& shader, int, int pass) const override { return passes.at(&shader)[size_t(pass)]; }
    int GetPassRequirements(const Shader& shader, int, int pass) const override
    {
        // A shader without an entry needs no options. Where there is an entry, it must hold one
        // mask per pass, since the pass number indexes it without a check.
        auto found = requirements.find(&shader);
        return found != requirements.end() ? found->second[size_t(pass)] : 0;
    }
    const ChannelAssigns* ApplyPass(Material& material, const Shader&, int, int pass) override
    {
        // The line reads "pass material/pass", such as "pass opaque/0". The returned pointer is to
        // a member, so this object has to outlive the drawing that uses it.
        gLog.push_back("pass " + std::string(material.GetName()) + "/" + std::to_string(pass));
        return &channels;
    }
    std::map<const Shader*, std::vector<int>> passes;
    std::map<const Shader*, std::vector<int>> requirements;  // the passes' required-options masks
    bool vertexLit = false;  // the shaders' subshader serves the vertex-lit paths too
    ChannelAssigns channels;
};

// A renderer with one material that logs its draws instead of drawing. RenderMultiple logs
// nothing, so a draw sent there as a batch would be absent from the log and the expected lists
// would not match.
class LoggingRenderer : public BaseRenderer
{
public:
    LoggingRenderer(std::string name, int material) : BaseRenderer(kRendererUnknown), m_Name(std::move(name)), m_Material(material)
    {
        // The fake has no transform or bounds to bring up to date, so both start out marked as
        // current.
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const ChannelAssigns&) override
    {
        // With logVertexLitFlag set the line ends in the device flag as 0 or 1, for example "draw
        // b vertex-lit 1"; otherwise it is just "draw b".
        gLog.push_back("draw " + m_Name +
                       (logVertexLitFlag ? " vertex-lit " + std::to_string(int(GetGfxDevice().IsTextureStateReusable())) : ""));
    }
    void RenderMultiple(const BatchInstance*, int, const ChannelAssigns&) override {}
    int GetMaterialCount() const override { return 1; }
    // The material is kept as an instance ID and turned into a PPtr on each call, so the renderer
    // does not own it and the test deletes it.
    PPtr<Object> GetMaterial(int) const override { return PPtr<Object>::FromInstanceID(m_Material); }

    bool logVertexLitFlag = false;  // log the device's vertex-lit drawing flag with each draw

private:
    std::string m_Name;
    int m_Material;
};

class LoggingRenderable : public Renderable
{
public:
    explicit LoggingRenderable(std::string name) : m_Name(std::move(name)) {}
    void RenderRenderable(bool) override { gLog.push_back("renderable " + m_Name); }

private:
    std::string m_Name;
};

// Logs whether the vertex-lit loop's drawing flag is on while it draws.
class FlagRecordingRenderable : public Renderable
{
public:
    explicit FlagRecordingRenderable(std::string name) : m_Name(std::move(name)) {}
    void RenderRenderable(bool) override
    {
        // The flag is read at the moment of the call, so the log shows the device state during
        // this renderable and not the state after the loop.
        gLog.push_back("renderable " + m_Name + " vertex-lit " + std::to_string(int(GetGfxDevice().IsTextureStateReusable())));
    }

private:
    std::string m_Name;
};

// ResetToDefaults runs before the object is handed out, so tests begin from default values. The
// caller owns the result and ends it with DeleteObject.
Object* NewResetObject(int classID)
{
    Object* object = Object::CreateInstanceOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->ResetToDefaults();
    return object;
}

// The name is what the log shows for the material's passes, and the custom queue places the
// material in the draw order whatever its shader is.
Material* NewQueuedMaterial(Shader* shader, const char* name, int queue)
{
    Material* material = static_cast<Material*>(NewResetObject(Material::kClassID));
    material->SetName(name);
    material->SetShader(shader);
    material->SetCustomRenderQueue(queue);
    return material;
}

// Distances are negative and grow towards the camera: -1 is nearer than -4. Near to far is
// therefore descending sortDistance, and far to near is ascending.
RenderItem Item(int queue, int lightmap, int staticBatch, int materialIndex, int shader, int material, float distance)
{
    RenderItem item;
    item.queue = SInt16(queue);
    item.lightmapIndex = UInt16(lightmap);
    item.staticBatchIndex = staticBatch;
    item.materialIndex = UInt16(materialIndex);
    item.shaderID = shader;
    item.materialID = material;
    item.sortDistance = distance;
    return item;
}

// Packs the pass number into the low bits and marks a first pass with bit 24. Entry(7, 1, false)
// has flags 1, while Entry(7, 0, true) has flags 0x1000000.
ForwardPassEntry Entry(int item, int pass, bool first)
{
    ForwardPassEntry entry;
    entry.itemIndex = item;
    entry.flags = UInt32(pass) | (first ? 1u << 24 : 0u);
    return entry;
}

// Folds each entry into one number, item times ten plus pass, so 71 is item 7's pass 1 and a plain
// 0 is item 0's pass 0. This stays unambiguous only while pass numbers are below 10.
std::vector<int> Order(const std::vector<ForwardPassEntry>& entries)
{
    std::vector<int> order;
    for (const ForwardPassEntry& entry : entries)
        order.push_back(entry.itemIndex * 10 + entry.GetPassIndex());
    return order;
}
}

// Items 0..7, each with one first pass; item 7 also with a second pass. Expected orders follow
// the rules: queue, first pass, lightmap, static batch (descending), material slot, shader,
// material, pass, distance (opaque near to far; transparent far to near first).
TEST(ForwardPassOrder, OpaqueAndTransparentOrders)
{
    const RenderItems items = {
        Item(2000, 255, 0, 0, 5, 50, -4.0f), // 0
        Item(1000, 255, 0, 0, 5, 50, -9.0f), // 1: lower queue first
        Item(2000, 3, 0, 0, 5, 50, -1.0f),   // 2: lightmap 3 before 255
        Item(2000, 255, 7, 0, 5, 50, -2.0f), // 3: static batch 7 before 0
        Item(2000, 255, 0, 1, 5, 50, -1.0f), // 4: material slot 1 after 0
        Item(2000, 255, 0, 0, 4, 50, -8.0f), // 5: shader 4 before 5
        Item(2000, 255, 0, 0, 5, 49, -8.0f), // 6: material 49 before 50
        Item(2000, 255, 0, 0, 5, 50, -2.0f), // 7: nearer than 0
    };
    std::vector<ForwardPassEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(Entry(i, 0, true));
    // Shares every item key with the entry for item 7's first pass, so only the first-pass flag
    // and the pass number can separate the two.
    entries.push_back(Entry(7, 1, false));

    std::vector<ForwardPassEntry> opaque = entries;
    SortForwardPassEntries(opaque, items, true);
    // After queue 1000 (item 1) come lightmap 3 (item 2) and static batch 7 (item 3). Within slot
    // 0, shader 4 (item 5) and material 49 (item 6) lead, then distance puts item 7 at -2 before
    // item 0 at -4. Slot 1 (item 4) follows, and 71 is last because it is not a first pass.
    EXPECT_EQ(Order(opaque), (std::vector<int>{10, 20, 30, 50, 60, 70, 0, 40, 71}));

    std::vector<ForwardPassEntry> transparent = entries;
    SortForwardPassEntries(transparent, items, false);
    // Distance now comes right after the queue: -8 (items 5 and 6), -4 (item 0), -2 (items 3 and
    // 7), -1 (items 2 and 4). The other keys only break ties: shader 4 puts item 5 before item 6,
    // static batch 7 puts item 3 before item 7, and lightmap 3 puts item 2 before item 4.
    EXPECT_EQ(Order(transparent), (std::vector<int>{10, 50, 60, 0, 30, 70, 71, 20, 40}));
}

// A renderer's two transparent materials at one distance (items 0 and 1, slots 0 and 1) among two
// other renderers' (items 2 and 3, slot 0): by the slot rule slot 1 draws after every slot 0. When
// item 1's shader sorts before the previous slot, it takes item 0's place, just before it, in both
// orders; every other entry keeps the order it has without item 1.
TEST(ForwardPassOrder, AnItemSortingBeforeThePreviousTakesItsPlaceAndLeavesTheRestInOrder)
{
    RenderItems items = {
        Item(3000, 255, 0, 0, 5, 50, -1.0f), // 0: the first slot of a renderer
        Item(3000, 255, 0, 1, 7, 70, -1.0f), // 1: its second slot, drawn before the first
        Item(3000, 255, 0, 0, 6, 60, -1.0f), // 2
        Item(3000, 255, 0, 0, 8, 80, -1.0f), // 3
        Item(3000, 255, 0, 0, 9, 90, -3.0f), // 4: farther
    };
    std::vector<ForwardPassEntry> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back(Entry(i, 0, true));
    std::vector<ForwardPassEntry> bySlot = entries;
    SortForwardPassEntries(bySlot, items, false);
    // Item 4 is farthest at -3 and goes first. The rest tie at -1, where slot 0 runs by shader 5,
    // 6, 8 and slot 1 comes last, although its shader 7 lies between them.
    EXPECT_EQ(Order(bySlot), (std::vector<int>{40, 0, 20, 30, 10}));

    // The value is the index of the item to precede, here item 0. The test sets it by hand, so
    // only the sort's handling of the link is exercised.
    items[1].sortsBefore = 0;
    for (bool opaque : {false, true})
    {
        std::vector<ForwardPassEntry> sorted = entries;
        SortForwardPassEntries(sorted, items, opaque);
        std::vector<ForwardPassEntry> without = entries;
        // Entries were added in item order, so the second one is item 1. Only the entry is
        // removed; items stays whole, because the other entries refer to it by index.
        without.erase(without.begin() + 1);
        SortForwardPassEntries(without, items, opaque);
        std::vector<int> expected = Order(without);
        // The search for 0 finds item 0's pass 0, and 10 (item 1, pass 0) goes in just before it.
        // For opaque, 0, 20, 30, 40 becomes 10, 0, 20, 30, 40.
        expected.insert(std::find(expected.begin(), expected.end(), 0), 10);
        EXPECT_EQ(Order(sorted), expected) << (opaque ? "opaque" : "transparent");
    }
    std::vector<ForwardPassEntry> transparent = entries;
    SortForwardPassEntries(transparent, items, false);
    // The expectation in the loop is built with the sort function itself, so this fixed list also
    // pins the absolute order.
    EXPECT_EQ(Order(transparent), (std::vector<int>{40, 10, 0, 20, 30}));
}

TEST(ForwardBatching, LodFadesBatchWithinOneSixteenth)
{
    ForwardLightsBlock block = {};
    ForwardBatchState a;
    a.lights = &block;
    a.lodFade = 0.5f;
    ForwardBatchState b = a;
    b.lodFade = 0.55f;
    EXPECT_TRUE(ForwardBatchStatesMatch(a, b));
    b.lodFade = 0.57f;
    EXPECT_FALSE(ForwardBatchStatesMatch(a, b));
    // Starting again from a leaves a single field different in the next check, so a mismatch can
    // come from that field alone.
    b = a;
    b.lights = nullptr;
    EXPECT_FALSE(ForwardBatchStatesMatch(a, b)) << "a draw without a light block never joins";
    b = a;
    b.lightmapST = Vector4f(1, 1, 0, 0.0001f);
    EXPECT_FALSE(ForwardBatchStatesMatch(a, b));
}

// A forward camera draws its items by queue, with renderables at 2450 (opaque part) and 3000
// (before the first item at 3000 or above), items without an additive light get no add pass.
TEST(ForwardRenderLoopTest, ItemsAndRenderablesByQueue)
{
    MesaDevice device(32, 32);
    // ASSERT_TRUE leaves the test at once, so it stands before anything global is changed; the
    // restoring code at the end would not run.
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    RecordingShaderAccess access;
    RenderShaderAccess* const installed = GetRenderShaderAccess();
    SetRenderShaderAccess(&access);

    Shader* shader = static_cast<Shader*>(NewResetObject(Shader::kClassID));
    // Pass 1 is an additive pass. No light is set up for it, so the expected log contains only
    // pass 0 of each material.
    access.passes[shader] = {kLightModeForwardBase, kLightModeForwardAdd};
    Material* opaque = NewQueuedMaterial(shader, "opaque", 2000);
    Material* edge = NewQueuedMaterial(shader, "edge", 2500);
    Material* glass = NewQueuedMaterial(shader, "glass", 2501);
    Material* late = NewQueuedMaterial(shader, "late", 3100);

    LoggingRenderer a("a", opaque->GetInstanceID()), b("b", edge->GetInstanceID()), c("c", glass->GetInstanceID()),
        d("d", late->GetInstanceID());
    VisibleNodes nodes;
    // The nodes go in as d, c, b, a, the reverse of the expected draw order, so the log can match
    // only if the loop sorts by queue.
    for (BaseRenderer* renderer : {static_cast<BaseRenderer*>(&d), static_cast<BaseRenderer*>(&c),
                                   static_cast<BaseRenderer*>(&b), static_cast<BaseRenderer*>(&a)})
    {
        VisibleNode node;
        node.renderer = renderer;
        nodes.push_back(node);
    }
    LoggingRenderable early("2450"), halo("3000");
    RenderManager& manager = GetRenderManager();
    // Added in descending queue order for the same reason: 2450 must still come out between queues
    // 2000 and 2500, and 3000 between 2501 and 3100.
    manager.AddCameraRenderable(&halo, 3000);
    manager.AddCameraRenderable(&early, 2450);

    GameObject* cameraObject = NewGameObject("camera", {Camera::kClassID});
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kClearSolidColor);
    gLog.clear();
    DoRenderLoop(camera.GetRenderLoop(), Camera::kRenderPathForward, nodes, 0, std::string());

    EXPECT_EQ(camera.GetRenderLoop().GetOpaqueItems().size(), 2u) << "queue 2500 is opaque";
    EXPECT_EQ(camera.GetRenderLoop().GetTransparentItems().size(), 2u) << "queue 2501 is transparent";
    const std::vector<std::string> expected = {"pass opaque/0", "draw a", "renderable 2450", "pass edge/0", "draw b",
                                               "pass glass/0",  "draw c", "renderable 3000", "pass late/0", "draw d"};
    EXPECT_EQ(gLog, expected);

    // The renderables and the shader access are locals, so they are taken out of the manager and
    // the global setting before they go out of scope.
    manager.RemoveCameraRenderable(&halo);
    manager.RemoveCameraRenderable(&early);
    SetRenderShaderAccess(installed);
    DestroyGameObject(cameraObject);
    for (Object* object : {static_cast<Object*>(opaque), static_cast<Object*>(edge), static_cast<Object*>(glass),
                           static_cast<Object*>(late), static_cast<Object*>(shader)})
        DeleteObject(object);
}

// A pass that needs soft vegetation (option bit 0) draws only while the quality level has it on;
// a pass that needs any other option never draws.
TEST(ForwardRenderLoopTest, PassesNeedingOptionsFollowTheQualityLevel)
{
    MesaDevice device(32, 32);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    RecordingShaderAccess access;
    RenderShaderAccess* const installed = GetRenderShaderAccess();
    SetRenderShaderAccess(&access);
    Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->ResetToDefaults();
    // Passes 1 and 2 have the same light mode and differ only in their masks, 1 and 2, so a
    // difference in whether they draw comes from the required options.
    access.passes[shader] = {kLightModeForwardBase, kLightModeAlways, kLightModeAlways};
    access.requirements[shader] = {0, 1, 2};
    Material* material =
        static_cast<Material*>(Object::CreateInstanceOfClass(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->ResetToDefaults();
    material->SetName("m");
    material->SetShader(shader);
    LoggingRenderer renderer("a", material->GetInstanceID());
    VisibleNodes nodes(1);
    nodes[0].renderer = &renderer;
    GameObject* cameraObject = NewGameObject("camera", {Camera::kClassID});
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kClearSolidColor);

    for (const bool softVegetation : {false, true})
    {
        // Made anew in each round, so the soft vegetation setting is applied to that round's own
        // level object before the loop runs.
        ScopedQualityLevel quality(0, 0, 0.0f, 4);
        quality.GetLevel().softVegetation = softVegetation;
        gLog.clear();
        DoRenderLoop(camera.GetRenderLoop(), Camera::kRenderPathForward, nodes, 0, std::string());
        const std::vector<std::string> expected = softVegetation
                                                      ? std::vector<std::string>{"pass m/0", "draw a", "pass m/1", "draw a"}
                                                      : std::vector<std::string>{"pass m/0", "draw a"};
        EXPECT_EQ(gLog, expected) << "soft vegetation " << softVegetation;
    }

    SetRenderShaderAccess(installed);
    DestroyGameObject(cameraObject);
    DeleteObject(material);
    DeleteObject(shader);
}

// The vertex-lit order differs from the forward one in its static batch key (ascending) and has
// no shader key.
TEST(VertexLitPassOrder, StaticBatchesAscendAndTransparentGoesFarToNear)
{
    // Item 3 has the lowest shader, 4, but sits in slot 1. It would move ahead of items 4 and 5 if
    // a shader key came before the slot.
    const RenderItems items = {
        Item(2000, 255, 7, 0, 5, 50, -4.0f), // 0
        Item(2000, 255, 3, 0, 5, 50, -9.0f), // 1: static batch 3 before 7
        Item(2000, 2, 0, 0, 5, 50, -1.0f),   // 2: lightmap 2 first
        Item(2000, 255, 0, 1, 4, 50, -1.0f), // 3: slot 1 after slot 0, whatever the shader
        Item(2000, 255, 0, 0, 9, 50, -2.0f), // 4
        Item(2000, 255, 0, 0, 9, 50, -1.0f), // 5: nearer than 4
    };
    std::vector<VertexLitPassEntry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back({i, 1u << 16});
    std::vector<VertexLitPassEntry> opaque = entries;
    SortVertexLitPassEntries(opaque, items, true);
    std::vector<int> order;
    for (const VertexLitPassEntry& entry : opaque)
        order.push_back(entry.itemIndex);
    // Lightmap 2 leads (item 2). Static batch 0 follows, with items 5 and 4 near to far in slot 0
    // and then item 3 in slot 1. Batches 3 (item 1) and 7 (item 0) close the list.
    EXPECT_EQ(order, (std::vector<int>{2, 5, 4, 3, 1, 0}));

    std::vector<VertexLitPassEntry> transparent = entries;
    SortVertexLitPassEntries(transparent, items, false);
    order.clear();
    for (const VertexLitPassEntry& entry : transparent)
        order.push_back(entry.itemIndex);
    // Distances -9, -4 and -2 give items 1, 0 and 4. The three items at -1 are then split by
    // lightmap 2 (item 2), slot 0 (item 5) and slot 1 (item 3).
    EXPECT_EQ(order, (std::vector<int>{1, 0, 4, 2, 5, 3}));
}

// A vertex-lit camera: an object whose lightmap index has no lightmap (3 of two) draws its
// "Vertex" pass like an unlit one, lightmap 1 its "VertexLM" pass; each draws "Always" too. A
// renderable between the queues draws with the vertex-lit drawing flag off.
TEST(VertexLitRenderLoopTest, LightmapIndicesWithoutALightmapDrawTheVertexPass)
{
    MesaDevice device(32, 32);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    RecordingShaderAccess access;
    RenderShaderAccess* const installed = GetRenderShaderAccess();
    SetRenderShaderAccess(&access);
    Shader* shader = static_cast<Shader*>(NewResetObject(Shader::kClassID));
    access.passes[shader] = {kLightModeVertex, kLightModeVertexLM, kLightModeAlways};
    access.vertexLit = true;
    Material* early = NewQueuedMaterial(shader, "m", 2000);
    Material* late = NewQueuedMaterial(shader, "late", 2200);

    Object* lightmap = NewResetObject(Texture2D::kClassID);
    LightmapSettings* lightmaps = static_cast<LightmapSettings*>(NewResetObject(LightmapSettings::kClassID));
    LightmapData data;
    data.m_Lightmap = PPtr<Object>(lightmap);
    // Two entries make 0 and 1 the valid indices. Both refer to the same texture, as only the
    // presence of a lightmap matters here.
    lightmaps->SetLightmaps(std::vector<LightmapData>(2, data));
    Object* savedLightmaps = GetManagerByIndexOrNull(kLightmapSettingsSlot);
    SetManagerByIndex(kLightmapSettingsSlot, lightmaps);

    LoggingRenderer a("a", early->GetInstanceID()), b("b", early->GetInstanceID()), c("c", early->GetInstanceID()),
        d("d", late->GetInstanceID());
    // Index 3 is past the end of the two lightmaps and index 1 is inside. Renderers c and d keep
    // their default index and act as the unlit ones.
    a.SetLightmapIndexInt(3);
    b.SetLightmapIndexInt(1);
    a.logVertexLitFlag = b.logVertexLitFlag = c.logVertexLitFlag = d.logVertexLitFlag = true;
    VisibleNodes nodes;
    for (BaseRenderer* renderer : {static_cast<BaseRenderer*>(&a), static_cast<BaseRenderer*>(&b),
                                   static_cast<BaseRenderer*>(&c), static_cast<BaseRenderer*>(&d)})
    {
        VisibleNode node;
        node.renderer = renderer;
        nodes.push_back(node);
    }
    FlagRecordingRenderable between("2100");
    RenderManager& manager = GetRenderManager();
    manager.AddCameraRenderable(&between, 2100);

    GameObject* cameraObject = NewGameObject("camera", {Camera::kClassID});
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    camera.SetClearFlags(Camera::kClearSolidColor);
    gLog.clear();
    DoRenderLoop(camera.GetRenderLoop(), Camera::kRenderPathVertex, nodes, 0, std::string());
    // Within queue 2000 all first passes come before the "Always" passes, and in each group b
    // (lightmap 1) precedes a (index 3) and c. The flag reads 1 for every draw, falls to 0 for the
    // renderable at 2100 and is 1 again for d.
    const std::vector<std::string> expected = {
        "pass m/1",      "draw b vertex-lit 1", "pass m/0",    "draw a vertex-lit 1",
        "pass m/0",      "draw c vertex-lit 1", "pass m/2",    "draw b vertex-lit 1",
        "pass m/2",      "draw a vertex-lit 1", "pass m/2",    "draw c vertex-lit 1",
        "renderable 2100 vertex-lit 0", "pass late/0", "draw d vertex-lit 1", "pass late/2", "draw d vertex-lit 1"};
    EXPECT_EQ(gLog, expected);
    EXPECT_FALSE(GetGfxDevice().IsTextureStateReusable());

    manager.RemoveCameraRenderable(&between);
    // The earlier lightmap settings return to the slot before the test's own are deleted, so the
    // slot is not left pointing at a deleted object.
    SetManagerByIndex(kLightmapSettingsSlot, savedLightmaps);
    SetRenderShaderAccess(installed);
    DestroyGameObject(cameraObject);
    for (Object* object : {static_cast<Object*>(early), static_cast<Object*>(late), static_cast<Object*>(shader),
                           static_cast<Object*>(lightmaps), lightmap})
        DeleteObject(object);
}

// Vertex-lit draws join a batch only with the same lights (both present, equal in number and
// order), LOD fades within 1/16 and identical lightmap scale-and-offset.
TEST(VertexLitBatching, StatesMatchOnLightsFadesAndLightmaps)
{
    // These are made-up addresses with no Light behind them. The match function may compare the
    // pointers but must not read through them.
    const Light* const lights[2] = {reinterpret_cast<const Light*>(0x10), reinterpret_cast<const Light*>(0x20)};
    const Light* const swapped[2] = {lights[1], lights[0]};
    VertexLitBatchState a;
    a.lights = lights;
    a.lightCount = 2;
    a.lodFade = 0.5f;
    struct Case
    {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, so the swapped light
        // list is handed in as an argument.
        void (*change)(VertexLitBatchState&, const Light* const*);
        bool match;
    };
    // Each case changes at most one field. "One light fewer" keeps the same array, so only the
    // count tells the states apart, and the last case shows that the pass index is part of the
    // match as well.
    const Case cases[] = {
        {"the same state", [](VertexLitBatchState&, const Light* const*) {}, true},
        {"fade 0.05 apart", [](VertexLitBatchState& s, const Light* const*) { s.lodFade = 0.55f; }, true},
        {"fade 0.07 apart", [](VertexLitBatchState& s, const Light* const*) { s.lodFade = 0.57f; }, false},
        {"no light block", [](VertexLitBatchState& s, const Light* const*) { s.lights = nullptr; }, false},
        {"one light fewer", [](VertexLitBatchState& s, const Light* const*) { s.lightCount = 1; }, false},
        {"the lights in another order", [](VertexLitBatchState& s, const Light* const* other) { s.lights = other; }, false},
        {"another lightmap offset",
         [](VertexLitBatchState& s, const Light* const*) { s.lightmapST = Vector4f(1, 1, 0, 0.0001f); }, false},
        {"another pass", [](VertexLitBatchState& s, const Light* const*) { s.passIndex = 1; }, false},
    };
    for (const Case& c : cases)
    {
        // A fresh copy of a for each case keeps one case's change from reaching the next.
        VertexLitBatchState b = a;
        c.change(b, swapped);
        EXPECT_EQ(VertexLitBatchStatesMatch(a, b), c.match) << c.what;
    }
}
