// Occlusion areas and portals: their defaults and renames, and the gates a portal keeps through a
// stand-in occlusion kit (this machine's kit loads no data).
#include <gtest/gtest.h>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
// Data with three gates whose user indices name portal entries (after the object entries); the
// query keeps the scene's gate bits to read.
class GateKit : public OcclusionKit
{
public:
    OcclusionData* Load(const uint8_t*, size_t size) override { return size > 0 ? reinterpret_cast<OcclusionData*>(this) : nullptr; }
    int GetGateCount(const OcclusionData*) const override { return int(gateUserIndices.size()); }
    int GetGateUserIndex(const OcclusionData*, int index) const override { return gateUserIndices[size_t(index)]; }
    OcclusionQuery* CreateQuery(OcclusionData*) override { return reinterpret_cast<OcclusionQuery*>(this); }
    void SetGateStates(OcclusionQuery*, const uint32_t* states) override { gates = states; }
    bool IsOpen(int gate) const { return (gates[0] >> gate) & 1u; }

    std::vector<int> gateUserIndices;
    const uint32_t* gates = nullptr;
};

class OcclusionComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRenderingRuntime();
        SetOcclusionKit(&m_Kit);
    }
    void TearDown() override
    {
        if (m_Settings != nullptr)
        {
            SetManagerByIndex(kSceneSettingsSlot, nullptr);
            DeleteObject(m_Settings);
            GetScene().BeginCameraRender();
            GetScene().EndCameraRender();
        }
        for (GameObject* object : m_Objects)
            DestroyGameObject(object);
        SetOcclusionKit(nullptr);
    }
    OcclusionPortal* NewPortal()
    {
        GameObject* object = NewGameObject("portal", {OcclusionPortal::kClassID});
        m_Objects.push_back(object);
        return object->QueryComponent<OcclusionPortal>();
    }
    // Loads occlusion data with no static objects and the portals as its portal entries.
    void LoadData(const std::vector<PPtr<Object>>& portals)
    {
        m_Settings = static_cast<SceneSettings*>(
            Object::CreateInstanceOfClass(SceneSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerByIndex(kSceneSettingsSlot, m_Settings);
        m_Settings->SetPVSObjectsArray({});
        m_Settings->SetPVSPortalsArray(portals);
        const UInt8 bytes[1] = {1};
        m_Settings->SetPVSData(bytes, sizeof(bytes));
        GetScene().BeginCameraRender();
        GetScene().EndCameraRender();
    }

    GateKit m_Kit;
    SceneSettings* m_Settings = nullptr;
    std::vector<GameObject*> m_Objects;
};
}

TEST_F(OcclusionComponentTest, DefaultsAndTheOldResolutionName)
{
    OcclusionPortal* portal = NewPortal();
    EXPECT_TRUE(portal->GetOpen());
    EXPECT_EQ(portal->GetGateIndex(), -1);
    EXPECT_EQ(portal->GetCenter(), Vector3f(0, 0, 0));
    EXPECT_EQ(portal->GetSize(), Vector3f(1, 1, 1));
    GameObject* object = NewGameObject("area", {OcclusionArea::kClassID});
    m_Objects.push_back(object);
    const OcclusionArea& area = *object->QueryComponent<OcclusionArea>();
    EXPECT_EQ(area.GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(area.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_EQ(area.GetTargetResolution(), 0);
    EXPECT_TRUE(area.IsViewVolume());
    EXPECT_TRUE(area.IsTargetVolume());
    const TransferNameConversions::OldNames* old = GetOldFieldNames("OcclusionArea", "m_TargetResolution");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->count("m_Resolution"), 1u);
    // Without occlusion data the portal only keeps its flag.
    portal->SetOpen(false);
    EXPECT_FALSE(portal->GetOpen());
}

TEST_F(OcclusionComponentTest, AListedPortalDrivesItsGateAndAnInactiveOneKeepsItOpen)
{
    OcclusionPortal* first = NewPortal();
    OcclusionPortal* second = NewPortal();
    OcclusionPortal* unlisted = NewPortal();
    second->SetOpen(false);
    // Gate 0 names portal entry 1, gate 1 entry 0, gate 2 an entry the level does not have.
    m_Kit.gateUserIndices = {1, 0, 5};
    LoadData({PPtr<Object>(first), PPtr<Object>(second)});
    ASSERT_NE(m_Kit.gates, nullptr);
    EXPECT_EQ(second->GetGateIndex(), 0);
    EXPECT_EQ(first->GetGateIndex(), 1);
    EXPECT_EQ(unlisted->GetGateIndex(), -1);
    EXPECT_FALSE(m_Kit.IsOpen(0)) << "loaded closed";
    EXPECT_TRUE(m_Kit.IsOpen(1));
    EXPECT_FALSE(m_Kit.IsOpen(2)) << "no portal opens an unlisted gate";

    first->SetOpen(false);
    EXPECT_FALSE(m_Kit.IsOpen(1));
    unlisted->SetOpen(false);
    unlisted->SetOpen(true);
    EXPECT_FALSE(m_Kit.IsOpen(2)) << "a portal the data does not list changes no gate";

    // Deactivating a closed portal's object opens its gate; its flag still reads closed.
    first->GetGameObject().SetActiveRecursively(false);
    EXPECT_TRUE(m_Kit.IsOpen(1));
    EXPECT_FALSE(first->GetOpen());
    // Closing it while inactive keeps the gate open; activating closes it.
    first->SetOpen(true);
    first->SetOpen(false);
    EXPECT_TRUE(m_Kit.IsOpen(1));
    first->GetGameObject().SetActiveRecursively(true);
    EXPECT_FALSE(m_Kit.IsOpen(1));
}
