// Halos: the manager's ids, the fading colour and the triangle strip of each halo against
// gui_reference.py, and the batch drawn by a camera, faded by the built-in falloff, read back from Mesa.
#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Tests/Runtime/Camera/GUI/GUITestFixture.h"

// Checks halos from the manager's list up to the picture on the screen. Each test gets its own
// halo manager and render settings, installed in the global slots where components and cameras
// look them up, and the previous occupants are put back afterwards. Some tests call the manager
// directly and compare its vertices with gui_reference.py. Others change a Halo or Light component
// and look at the record it keeps in the manager, and the last one renders and reads the pixels
// back.
class HaloTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // checked here before building on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        m_Saved = GetManagerByIndexOrNull(kHaloManagerSlot);
        m_Manager = static_cast<HaloManager*>(Object::CreateInstanceOfClass(HaloManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        SetManagerByIndex(kHaloManagerSlot, m_Manager);
        // Every level has render settings; waking they hand halos the built-in falloff, which the
        // player made at start-up.
        CreateBuiltinTextures();
        m_SavedSettings = GetManagerByIndexOrNull(kRenderSettingsSlot);
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateInstanceOfClass(RenderSettings::kClassID, 0, kMemManager, kCreateObjectDefault));
        // Defaults come first and the slot is filled before AwakeFromLoad, so the settings are
        // complete and already reachable globally when they wake.
        m_Settings->ResetToDefaults();
        SetManagerByIndex(kRenderSettingsSlot, m_Settings);
        m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override
    {
        // The base goes first, while the manager and the settings are still in their slots, so
        // that a halo or light destroyed there can still take its entry out.
        GUITest::TearDown();
        // Null when SetUp stopped early; the slot was not touched then and must not be overwritten
        // with the empty m_Saved.
        if (m_Manager != nullptr)
        {
            // The old manager goes back before the delete, so the slot at no time points to a
            // destroyed object.
            SetManagerByIndex(kHaloManagerSlot, m_Saved);
            DeleteObject(m_Manager);
        }
        if (m_Settings != nullptr)
        {
            SetManagerByIndex(kRenderSettingsSlot, m_SavedSettings);
            DeleteObject(m_Settings);
        }
    }
    HaloManager* m_Manager = nullptr;
    Object* m_Saved = nullptr;
    RenderSettings* m_Settings = nullptr;
    Object* m_SavedSettings = nullptr;
};

TEST_F(HaloTest, IdsRiseAndAFreedLastIdComesBack)
{
    EXPECT_EQ(m_Manager->AddHalo(), 1);
    EXPECT_EQ(m_Manager->AddHalo(), 2);
    EXPECT_EQ(m_Manager->AddHalo(), 3);
    m_Manager->DeleteHalo(3);
    EXPECT_EQ(m_Manager->AddHalo(), 3);
    // A gap in the middle is not filled: with 1 and 3 left the next id is 4. Only freeing the
    // highest id, as with 3 above, makes it available again.
    m_Manager->DeleteHalo(2);
    EXPECT_EQ(m_Manager->AddHalo(), 4);
    m_Manager->UpdateHalo(99, Vector3f(1, 2, 3), ColorRGBA32(1, 2, 3, 4), 7, 1);  // unknown: nothing
    ASSERT_EQ(m_Manager->GetHalos().size(), 3u);
    EXPECT_EQ(m_Manager->GetHalos()[0].id, 1);
    EXPECT_EQ(m_Manager->GetHalos()[1].id, 3);
    EXPECT_EQ(m_Manager->GetHalos()[2].id, 4);
}

TEST_F(HaloTest, StripsFadeCloserThanTwoRadiiAndVanishWithinOne)
{
    // With a radius of 5, depth 12 is beyond two radii, 7 lies in the fading range and 4 is too
    // close to draw. Depths 10 and 5 sit exactly on the two limits, and both still count as a
    // drawn halo.
    struct Case
    {
        float z;
        int halos;
    } cases[] = {{-7, 1}, {-12, 1}, {-4, 0}, {-10, 1}, {-5, 1}};
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const Case& c : cases)
    {
        // The list must be empty before each case, because the vertex buffer below has room for
        // one halo only.
        while (!m_Manager->GetHalos().empty())
            m_Manager->DeleteHalo(m_Manager->GetHalos().back().id);
        HaloManager& manager = *m_Manager;
        const int id = manager.AddHalo();
        // The last argument is a mask of layers, not a layer number: 1 stands for layer 0. The
        // identity matrix leaves the position as it is, so c.z is the depth directly.
        manager.UpdateHalo(id, Vector3f(1.5f, -2, c.z), ColorRGBA32(200, 100, 50, 255), 5, 1);
        GUIQuadVertex vertices[HaloManager::kVerticesPerHalo];
        ASSERT_EQ(manager.BuildVertices(identity, ~0u, vertices), c.halos) << c.z;
        std::ostringstream arguments;
        arguments << "halo 1.5 -2 " << c.z << " 5 200 100 50 255";
        const std::vector<std::string> lines = RunGUIReference(arguments.str());
        // For a halo that is not drawn the reference prints nothing, so there are no vertices to
        // compare.
        if (c.halos == 0)
        {
            EXPECT_TRUE(lines.empty()) << c.z;
            continue;
        }
        ASSERT_EQ(lines.size(), size_t(HaloManager::kVerticesPerHalo)) << "python3 with numpy is needed for the reference";
        for (int i = 0; i < HaloManager::kVerticesPerHalo; ++i)
        {
            std::istringstream line(lines[i]);
            float x, y, z, u, v;
            // Read as int because extracting into a byte type would take a single character
            // instead of the number.
            int r, g, b, a;
            line >> x >> y >> z >> u >> v >> r >> g >> b >> a;
            EXPECT_EQ(vertices[i].x, x) << c.z << " vertex " << i;
            EXPECT_EQ(vertices[i].y, y) << c.z << " vertex " << i;
            EXPECT_EQ(vertices[i].z, z) << c.z << " vertex " << i;
            EXPECT_EQ(vertices[i].u, u) << c.z << " vertex " << i;
            EXPECT_EQ(vertices[i].v, v) << c.z << " vertex " << i;
            EXPECT_EQ(vertices[i].color, ColorRGBA32(r, g, b, a)) << c.z << " vertex " << i;
        }
    }
    // At depth -7 a size-5 halo is scaled by (102 + 1) / 256.
    HaloManager& manager = *m_Manager;
    // The last case leaves its halo in the list; without this the next build would have two halos
    // for a one-halo buffer.
    manager.DeleteHalo(manager.GetHalos().back().id);
    manager.UpdateHalo(manager.AddHalo(), Vector3f(0, 0, -7), ColorRGBA32(255, 128, 0, 255), 5, 1);
    GUIQuadVertex vertices[HaloManager::kVerticesPerHalo];
    ASSERT_EQ(manager.BuildVertices(identity, ~0u, vertices), 1);
    // 255 * 103 >> 8 is 102 and 128 * 103 >> 8 is 51. Alpha is scaled like the colour. The 102 in
    // the factor agrees with 255 * (7 - 5) / 5, the share of the way from one radius to two.
    EXPECT_EQ(vertices[0].color, ColorRGBA32(255 * 103 >> 8, 128 * 103 >> 8, 0, 255 * 103 >> 8));
    // Layers outside the culling mask are skipped.
    EXPECT_EQ(manager.BuildVertices(identity, ~1u, vertices), 0);
}

TEST_F(HaloTest, AHaloComponentFollowsItsTransformAndLeavesWithIt)
{
    GameObject* object = NewObject("halo", {Halo::kClassID});
    object->SetLayer(4);
    Halo* halo = object->QueryComponent<Halo>();
    ASSERT_NE(halo->GetHandle(), 0);
    // Moving the transform alone must bring the record up to date; the test makes no update call
    // of its own.
    object->GetTransformPtr()->SetPosition(Vector3f(3, 4, 5));
    ASSERT_EQ(m_Manager->GetHalos().size(), 1u);
    const HaloRecord& record = m_Manager->GetHalos()[0];
    EXPECT_EQ(record.position.x, 3.0f);
    EXPECT_EQ(record.position.z, 5.0f);
    // Size 5 and the half grey below are the values of a component that nobody has set.
    EXPECT_EQ(record.size, 5.0f);
    EXPECT_EQ(record.layerMask, 1u << 4);
    EXPECT_EQ(record.color, ColorRGBA32(128, 128, 128, 255));
    halo->SetEnabled(false);
    EXPECT_TRUE(m_Manager->GetHalos().empty());
    // Handle 0 means that the component holds no entry, so it must be cleared together with the
    // record.
    EXPECT_EQ(halo->GetHandle(), 0);
}

TEST_F(HaloTest, ALightDrawingAHaloHoldsAnEntryWhileEnabledAndLeavesWithIt)
{
    RenderSettings* settings = GetRenderSettingsIfExists();
    // The strength goes into the expected colour, so it is fixed at 0.5 here and put back at the
    // end.
    const float savedStrength = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
    if (settings != nullptr)
        settings->SetHaloStrength(0.5f);
    GameObject* object = NewObject("light", {Light::kClassID});
    object->SetLayer(3);
    object->GetTransformPtr()->SetPosition(Vector3f(1, 2, 3));
    Light* light = object->QueryComponent<Light>();
    light->SetColor(ColorRGBAf(1, 0.25f, 0, 1));
    light->SetIntensity(1.6f);
    light->SetRange(10);
    EXPECT_EQ(light->GetHaloHandle(), 0) << "no halo unless asked for";
    light->SetDrawHalo(true);
    ASSERT_NE(light->GetHaloHandle(), 0);
    ASSERT_EQ(m_Manager->GetHalos().size(), 1u);
    {
        // Colour x strength 0.5 x intensity 1.6 x alpha 1 = 0.8 of each channel; size 0.5 x range 10.
        const HaloRecord& record = m_Manager->GetHalos()[0];
        EXPECT_EQ(record.color, ColorRGBA32(204, 51, 0, 204));
        EXPECT_FLOAT_EQ(record.size, 5.0f);
        EXPECT_EQ(record.layerMask, 1u << 3);
        EXPECT_EQ(record.position, Vector3f(1, 2, 3));
    }
    object->GetTransformPtr()->SetPosition(Vector3f(-4, 0, 2));
    EXPECT_EQ(m_Manager->GetHalos()[0].position, Vector3f(-4, 0, 2));
    // An entry is lost in three ways, each tried in turn: the light is disabled, its halo flag is
    // cleared, or its object is deactivated. Undoing the first two must bring back exactly one
    // entry.
    light->SetEnabled(false);
    EXPECT_TRUE(m_Manager->GetHalos().empty());
    EXPECT_EQ(light->GetHaloHandle(), 0);
    light->SetEnabled(true);
    EXPECT_EQ(m_Manager->GetHalos().size(), 1u);
    light->SetDrawHalo(false);
    EXPECT_TRUE(m_Manager->GetHalos().empty());
    light->SetDrawHalo(true);
    ASSERT_EQ(m_Manager->GetHalos().size(), 1u);
    object->SetActiveRecursively(false);
    EXPECT_TRUE(m_Manager->GetHalos().empty()) << "a light that leaves takes its halo";
    EXPECT_EQ(light->GetHaloHandle(), 0);
    if (settings != nullptr)
        settings->SetHaloStrength(savedStrength);
}

TEST_F(HaloTest, ACameraDrawsTheHaloBatchAddedOverItsPicture)
{
    GameObject* object = NewObject("halo", {Halo::kClassID});
    // At distance 10 a halo of size 1 is well beyond two radii, so no fading by distance applies
    // and the centre pixel has the full colour.
    object->GetTransformPtr()->SetPosition(Vector3f(0, 0, 10));
    Halo* halo = object->QueryComponent<Halo>();
    halo->SetColor(ColorRGBA32(200, 100, 50, 255));
    halo->SetSize(1);
    halo->UpdateHalo();
    RenderCameras();
    const std::vector<UInt8> pixels = ReadPixels(kWidth, kHeight);
    EXPECT_EQ(PixelAt(pixels, kWidth / 2, kHeight / 2), ColorRGBA32(200, 100, 50, 255));
    EXPECT_EQ(PixelAt(pixels, 2, 2), ColorRGBA32(0, 0, 0, 255));
    // The falloff fades the disc as 1 - d^2 from its centre to its rim: half way out three quarters.
    int radius = 0;
    // Walks right from the centre until red drops to 0, which makes radius the offset of the last
    // lit pixel. The bound is tested first so that no pixel beyond the row is read.
    while (kWidth / 2 + radius + 1 < kWidth && PixelAt(pixels, kWidth / 2 + radius + 1, kHeight / 2).r != 0)
        ++radius;
    ASSERT_GT(radius, 8);
    // A halo cut off by the picture's edge would give too small a radius and make the falloff
    // samples below meaningless.
    ASSERT_LT(kWidth / 2 + radius + 1, kWidth) << "the halo fills the row";
    // At half the radius 1 - 0.25 leaves 0.75, so about 150 of 200, give or take 16 for the
    // whole-pixel radius and the texture's steps.
    EXPECT_NEAR(int(PixelAt(pixels, kWidth / 2 + radius / 2, kHeight / 2).r), 200 * 0.75, 200 * 0.08);
    EXPECT_LT(int(PixelAt(pixels, kWidth / 2 + radius, kHeight / 2).r), 200 * 0.25);
    // Brightness may stay equal from one pixel to the next but must not rise on the way to the
    // rim.
    for (int x = kWidth / 2; x < kWidth / 2 + radius; ++x)
        EXPECT_GE(PixelAt(pixels, x, kHeight / 2).r, PixelAt(pixels, x + 1, kHeight / 2).r) << x;
    // Outside the camera's culling mask nothing is drawn.
    m_Camera->SetCullingMask(~1u);
    RenderCameras();
    EXPECT_EQ(PixelAt(ReadPixels(kWidth, kHeight), kWidth / 2, kHeight / 2), ColorRGBA32(0, 0, 0, 255));
}
