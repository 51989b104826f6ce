// Lens flares: the layout rectangles, each element's quad against gui_reference.py, the manager's
// entries and fades, and flares drawn by a camera with a flare layer read back from Mesa.
#include <cmath>
#include <sstream>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Camera/GUI/GUITestFixture.h"

namespace
{
// A time step that adds up exactly in floats: fades rise by 3/16 and fall by 3/32 a frame.
constexpr double kStep = 1.0 / 16.0;
}

// The fixture turns the GUI test camera into a flare camera and counts time itself, so a test sets
// up flares, calls Frame() and compares Fade() with an exact expected value.
class FlareTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function. Without this
        // check the lines below would use a camera object that was never made.
        if (HasFatalFailure())
            return;
        m_CameraObject->GetTransformPtr()->SetPosition(Vector3f(0, 0, 0));
        m_Layer = static_cast<FlareLayer*>(AddComponentUnchecked(*m_CameraObject, FlareLayer::kClassID, nullptr));
        ASSERT_NE(m_Layer, nullptr);
        ASSERT_NE(GetFlareManager().GetFades(*m_Camera), nullptr);
    }

    // Keep() hands the flare to the fixture, which deletes it in TearDown(). Fog is switched off
    // so that it does not enter the expected colours.
    Flare* NewFlare(Texture2D* texture, int layout, std::vector<FlareElement> elements)
    {
        Flare* flare = Keep(static_cast<Flare*>(Object::CreateInstanceOfClass(Flare::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        flare->AwakeFromLoad(kDefaultAwakeFromLoad);
        flare->SetTexture(texture);
        flare->SetTextureLayout(layout);
        flare->SetUseFog(false);
        flare->GetElements() = std::move(elements);
        return flare;
    }

    // A null flare is allowed: the component still takes an entry and fades, which the entry and
    // fade tests rely on. The object belongs to the fixture.
    LensFlare* NewLensFlare(Flare* flare, const Vector3f& position)
    {
        GameObject* object = NewObject("flare", {LensFlare::kClassID});
        object->GetTransformPtr()->SetPosition(position);
        LensFlare* lensFlare = object->QueryComponent<LensFlare>();
        lensFlare->SetFlare(flare);
        return lensFlare;
    }

    // Only for a flare that holds an entry while the layer is enabled: a handle of -1 would become
    // a huge index, and GetFades() returns null for a disabled layer.
    float Fade(const LensFlare& flare) const { return (*GetFlareManager().GetFades(*m_Camera))[size_t(flare.GetHandle())]; }

    // One frame of kStep seconds, rendered by every camera.
    void Frame()
    {
        // The sum stays exact because 1/16 is a power of two, so the time between two frames is
        // the same throughout a test.
        m_Now += kStep;
        m_Frame->GetTime().SetTime(m_Now);
        RenderCameras();
    }

    FlareLayer* m_Layer = nullptr;
    double m_Now = 0.0;
};

TEST(FlareImages, LayoutRectanglesFollowTheLayoutTable)
{
    // Half texels of a 32 x 64 texture: 0.5 / 32 = 1/64 across and 0.5 / 64 = 1/128 down.
    const float hx = 1.0f / 64, hy = 1.0f / 128;
    // Expected values are mostly cell edges moved inwards by half a texel. In layout 4, a 3 x 3
    // grid, image 5 is row 1, column 2, so u runs from 2/3 to 1 and t from 1/3 to 2/3. In layout 1
    // the small cells start at image 3: image 10 is the eighth, in column 1 and row 3 of cells 1/4
    // wide and 1/8 high, so t starts at 0.5 + 3 * 0.125 = 0.875.
    struct Case
    {
        int layout;
        // Unsigned, so the largest index counts as an image far below the texture and not as -1:
        // in layout 0 it lies (0xFFFFFFFF - 1) / 2 = 2147483647 rows of 0.25 under the middle.
        UInt32 image;
        // t grows downwards from the top edge of the texture, so t0 is the upper edge of the
        // image.
        float u0, u1, t0, t1;
    } cases[] = {
        {0, 0, hx, 1 - hx, hy, 0.5f - hy},
        {0, 1, hx, 0.5f - hx, 0.5f + hy, 0.75f - hy},
        {0, 4, 0.5f + hx, 1 - hx, 0.75f + hy, 1 - hy},
        // The first three images of layout 1 are inset only on the right and lower edges.
        {1, 0, 0, 1 - hx, 0, 0.5f - hy},
        {1, 1, 0, 0.5f - hx, 0.5f, 0.75f - hy},
        {1, 2, 0, 0.5f - hx, 0.75f, 1 - hy},
        {1, 3, 0.5f + hx, 0.75f - hx, 0.5f + hy, 0.625f - hy},
        {1, 10, 0.75f + hx, 1 - hx, 0.875f + hy, 1 - hy},
        {2, 0, hx, 1 - hx, hy, 1 - hy},
        {3, 3, 0.5f + hx, 1 - hx, 0.5f + hy, 1 - hy},
        {4, 5, 2.0f / 3 + hx, 1 - hx, 1.0f / 3 + hy, 2.0f / 3 - hy},
        {5, 15, 0.75f + hx, 1 - hx, 0.75f + hy, 1 - hy},
        // Beyond the layout's images: below the texture.
        {2, 1, hx, 1 - hx, 1 + hy, 2 - hy},
        {0, 0xFFFFFFFFu, hx, 0.5f - hx, 0.5f + 0.25f * 2147483647.0f + hy, 0.5f + 0.25f * 2147483648.0f - hy},
    };
    for (const Case& c : cases)
    {
        // Near 2^29 the spacing of floats is 64, so for the largest index the half texels and the
        // row height vanish and both expected t edges come out as 536870912.
        const FlareImageRect r = Flare::GetImageRect(c.layout, c.image, hx, hy);
        EXPECT_FLOAT_EQ(r.u0, c.u0) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(r.u1, c.u1) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(r.t0, c.t0) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(r.t1, c.t1) << c.layout << " " << c.image;
    }
}

TEST_F(FlareTest, ElementQuadsMatchTheReference)
{
    // A 64 x 32 texture: half texels of 1/128 and 1/64.
    Texture2D* texture = NewSolidTexture(64, 32, ColorRGBA32(255, 255, 255, 255));
    struct Element
    {
        UInt32 image;
        float position, size;
        ColorRGBAf color;
        bool useLight, rotate, zoom, fade;
    };
    const Element elements[] = {
        {10, 0.0f, 8.0f, {1, 1, 1, 1}, true, false, true, true},
        {0, 1.0f, 3.0f, {0.5f, 0.25f, 1, 0.75f}, false, true, false, true},
        {2, 2.0f, 5.5f, {1, 0.5f, 0.5f, 1}, true, true, true, false},
        {4, -0.5f, 1.0f, {0.2f, 0.4f, 0.6f, 0.8f}, true, false, false, true},
    };
    std::vector<FlareElement> native;
    std::ostringstream elementArguments;
    for (const Element& e : elements)
    {
        FlareElement element;
        element.m_ImageIndex = e.image;
        element.m_Position = e.position;
        element.m_Size = e.size;
        element.m_Color = e.color;
        element.m_UseLightColor = e.useLight;
        element.m_Rotate = e.rotate;
        element.m_Zoom = e.zoom;
        element.m_Fade = e.fade;
        native.push_back(element);
        // The script gets its arguments by position: eleven values for each element, in this
        // order, with the flags written as 0 or 1.
        elementArguments << " " << e.image << " " << e.position << " " << e.size << " " << e.color.r << " " << e.color.g
                         << " " << e.color.b << " " << e.color.a << " " << e.useLight << " " << e.rotate << " "
                         << e.zoom << " " << e.fade;
    }
    Flare* flare = NewFlare(texture, 1, native);
    struct Position
    {
        float x, y, z, brightness;
    } positions[] = {{2, 1, -10, 0.5f}, {-3.5f, 0.25f, -4, 1.0f}, {0, 0, -7, 0.75f} /* on the axis: direction (1, 0) */};
    for (const Position& p : positions)
    {
        const ColorRGBAf light(1, 0.5f, 0.25f, 1);
        // BuildVertices() writes four vertices for each element straight into this buffer, so it
        // has to be sized beforehand: 4 elements make 16 vertices.
        std::vector<GUIQuadVertex> vertices(native.size() * 4);
        flare->BuildVertices(Vector3f(p.x, p.y, p.z), p.brightness, light, vertices.data());
        std::ostringstream arguments;
        // The half texels survive being printed: 1/128 is 0.0078125 and 1/64 is 0.015625, both
        // within the stream's six significant digits.
        arguments << "flare " << p.x << " " << p.y << " " << p.z << " " << p.brightness << " 1 " << 1.0 / 128 << " " << 1.0 / 64
                  << " 1 0.5 0.25 1" << elementArguments.str();
        const std::vector<std::string> lines = RunGUIReference(arguments.str());
        // A failed run gives no lines at all. Stopping here keeps the loop from indexing an empty
        // vector.
        ASSERT_EQ(lines.size(), vertices.size()) << "python3 with numpy is needed for the reference";
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            std::istringstream line(lines[i]);
            float x, y, z, u, v;
            int r, g, b, a;
            line >> x >> y >> z >> u >> v >> r >> g >> b >> a;
            EXPECT_FLOAT_EQ(vertices[i].x, x) << p.x << " vertex " << i;
            EXPECT_FLOAT_EQ(vertices[i].y, y) << p.x << " vertex " << i;
            EXPECT_EQ(vertices[i].z, z) << p.x << " vertex " << i;
            EXPECT_FLOAT_EQ(vertices[i].u, u) << p.x << " vertex " << i;
            EXPECT_FLOAT_EQ(vertices[i].v, v) << p.x << " vertex " << i;
            EXPECT_EQ(vertices[i].color, ColorRGBA32(r, g, b, a)) << p.x << " vertex " << i;
        }
    }
}

TEST_F(FlareTest, EntriesAreReusedAndFadesFollowTheCameraLayer)
{
    FlareManager& manager = GetFlareManager();
    LensFlare* first = NewLensFlare(nullptr, Vector3f(0, 0, 10));
    LensFlare* second = NewLensFlare(nullptr, Vector3f(0, 0, 10));
    const int handle = first->GetHandle();
    ASSERT_GE(handle, 0);
    EXPECT_NE(second->GetHandle(), handle);
    // 6 is binary 110: layers 1 and 2 are ignored.
    EXPECT_EQ(manager.GetEntries()[size_t(handle)].ignoreLayers, 6u);
    EXPECT_EQ(manager.GetEntries()[size_t(handle)].brightness, 1.0f);
    // Disabling gives the entry up but leaves its slot in the list, so the old index can still be
    // read below.
    first->SetEnabled(false);
    EXPECT_EQ(first->GetHandle(), -1);
    EXPECT_FALSE(manager.GetEntries()[size_t(handle)].used);
    // The freed entry is taken again, with its fade back at 0.
    LensFlare* third = NewLensFlare(nullptr, Vector3f(1, 2, 10));
    EXPECT_EQ(third->GetHandle(), handle);
    EXPECT_EQ(manager.GetEntries()[size_t(handle)].position, Vector3f(1, 2, 10));
    third->GetGameObject().GetTransformPtr()->SetPosition(Vector3f(-1, 0, 12));
    EXPECT_EQ(manager.GetEntries()[size_t(handle)].position, Vector3f(-1, 0, 12)) << "the transform moves the entry";
    third->SetBrightness(0.25f);
    third->SetColor(ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(manager.GetEntries()[size_t(handle)].brightness, 0.25f);
    EXPECT_EQ(manager.GetEntries()[size_t(handle)].color.g, 0.0f);
    // A camera without an enabled flare layer has no fades.
    m_Layer->SetEnabled(false);
    EXPECT_EQ(manager.GetFades(*m_Camera), nullptr);
    m_Layer->SetEnabled(true);
    EXPECT_EQ(manager.GetFades(*m_Camera)->size(), manager.GetEntries().size());
}

TEST_F(FlareTest, FlaresFadeInOverAThirdAndOutOverTwoThirdsOfASecond)
{
    LensFlare* inView = NewLensFlare(nullptr, Vector3f(0, 0, 10));
    LensFlare* aside = NewLensFlare(nullptr, Vector3f(20, 0, 10));
    LensFlare* beyondFar = NewLensFlare(nullptr, Vector3f(0, 0, m_Camera->GetFar() + 1));
    // Straight behind the camera: the projection mirrors it onto the centre of the view.
    LensFlare* behind = NewLensFlare(nullptr, Vector3f(0, 0, -10));
    // A directional flare is placed by its rotation. Unrotated, its forward axis is +z, the way
    // the camera looks, which puts the sun behind the camera.
    LensFlare* sunBehind = NewLensFlare(nullptr, Vector3f(0, 0, 0));
    sunBehind->SetDirectional(true);
    LensFlare* ignored = NewLensFlare(nullptr, Vector3f(0, 0, 10));
    ignored->GetGameObject().SetLayer(2);  // among its ignored layers: its fade never changes
    // Layer 2 is the bit of value 4 in the ignore mask 6. The entry is refreshed after the layer
    // change and before the first frame.
    ignored->UpdateFlare();
    LensFlare* directional = NewLensFlare(nullptr, Vector3f(0, 0, 0));
    directional->SetDirectional(true);
    // Facing the camera: the sun is straight ahead of it.
    directional->GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0, 1, 0, 0));
    // Frame 5 gives 5 * 0.1875 = 0.9375 and frame 6 would give 1.125, so frames 6 to 8 check that
    // the fade stops at 1.
    for (int frame = 1; frame <= 8; ++frame)
    {
        Frame();
        EXPECT_FLOAT_EQ(Fade(*inView), std::min(1.0f, frame * 0.1875f)) << frame;
        EXPECT_FLOAT_EQ(Fade(*directional), std::min(1.0f, frame * 0.1875f)) << frame;
        EXPECT_EQ(Fade(*aside), 0.0f) << frame;
        EXPECT_EQ(Fade(*beyondFar), 0.0f) << frame;
        EXPECT_EQ(Fade(*behind), 0.0f) << frame;
        EXPECT_EQ(Fade(*sunBehind), 0.0f) << frame;
        EXPECT_EQ(Fade(*ignored), 0.0f) << frame;
    }
    // Out of view it falls by half the rate: 2/3 of a second from full to nothing.
    inView->GetGameObject().GetTransformPtr()->SetPosition(Vector3f(-20, 0, 10));
    // Facing sideways: the sun is off to the camera's left.
    directional->GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    // Frame 10 leaves 1 - 10 * 0.09375 = 0.0625, and frame 11 would go below zero, so the last
    // frame checks the lower limit.
    for (int frame = 1; frame <= 11; ++frame)
    {
        Frame();
        EXPECT_FLOAT_EQ(Fade(*inView), std::max(0.0f, 1.0f - frame * 0.09375f)) << frame;
        EXPECT_FLOAT_EQ(Fade(*directional), std::max(0.0f, 1.0f - frame * 0.09375f)) << frame;
    }
    // A camera that does not render keeps its fades.
    m_Camera->SetEnabled(false);
    inView->GetGameObject().GetTransformPtr()->SetPosition(Vector3f(0, 0, 10));
    // In view again, the flare would rise to 0.1875 in this frame if the camera rendered.
    Frame();
    EXPECT_EQ(Fade(*inView), 0.0f);
}

TEST_F(FlareTest, ElementsLieOnTheLineThroughTheCentreAndFadeIn)
{
    Texture2D* texture = NewSolidTexture(8, 8, ColorRGBA32(200, 100, 50, 255));
    std::vector<FlareElement> elements(3);
    const float positions[] = {0.0f, 1.0f, 2.0f};
    for (int i = 0; i < 3; ++i)
    {
        elements[i].m_Position = positions[i];
        elements[i].m_Size = 8.0f;
        elements[i].m_Color = ColorRGBAf(1, 1, 1, 1);
        elements[i].m_Zoom = false;
    }
    Flare* flare = NewFlare(texture, 2, elements);
    LensFlare* lensFlare = NewLensFlare(flare, Vector3f(2, 1, 10));
    std::ostringstream arguments;
    // The script takes the flare in view space, where the camera looks along -z, so the world
    // position (2, 1, 10) is passed as 2 1 -10, followed by the size 8 and the three element
    // positions.
    arguments << "flarepixels " << kWidth << " " << kHeight << " " << m_Camera->GetFov() << " " << m_Camera->GetNear()
              << " " << m_Camera->GetFar() << " 2 1 -10 8 0 1 2";
    const std::vector<std::string> lines = RunGUIReference(arguments.str());
    ASSERT_EQ(lines.size(), 3u) << "python3 with numpy is needed for the reference";
    struct Sprite
    {
        float x, y, halfWidth, halfHeight;
    };
    std::vector<Sprite> sprites;
    for (const std::string& line : lines)
    {
        std::istringstream values(line);
        Sprite s;
        values >> s.x >> s.y >> s.halfWidth >> s.halfHeight;
        sprites.push_back(s);
    }
    ASSERT_GT(sprites[0].halfWidth, 4.0f) << "sprites large enough to probe inside and outside";
    auto near = [](ColorRGBA32 a, ColorRGBA32 b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    // Six frames take the fade from 0.1875 to the limit of 1: red goes from about 38 (200 * 0.1875
    // = 37.5) to 200.
    for (int frame = 1; frame <= 6; ++frame)
    {
        Frame();
        const float fade = std::min(1.0f, frame * 0.1875f);
        ASSERT_FLOAT_EQ(Fade(*lensFlare), fade);
        // Additive: texture times the element colour times the fade over black.
        const ColorRGBA32 lit(ColorRGBAf(200 / 255.0f * fade, 100 / 255.0f * fade, 50 / 255.0f * fade, 1));
        const std::vector<UInt8> pixels = ReadPixels(kWidth, kHeight);
        for (const Sprite& s : sprites)
        {
            const int x = int(std::floor(s.x)), y = int(std::floor(s.y));
            const ColorRGBA32 centre = PixelAt(pixels, x, y);
            EXPECT_TRUE(near(centre, lit)) << frame << " at " << x << "," << y << ": " << int(centre.r) << " " << int(centre.g)
                                           << " " << int(centre.b);
            // Two pixels inside and outside each edge.
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            {
                const int inX = int(std::floor(s.x + dx * (s.halfWidth - 2))), inY = int(std::floor(s.y + dy * (s.halfHeight - 2)));
                const int outX = int(std::floor(s.x + dx * (s.halfWidth + 2))), outY = int(std::floor(s.y + dy * (s.halfHeight + 2)));
                EXPECT_TRUE(near(PixelAt(pixels, inX, inY), lit)) << frame << " inside " << inX << "," << inY;
                // Exact here: no flare touches the pixel, so it still holds the camera's black
                // clear colour with full alpha. This also needs the sprites to lie clear of each
                // other's outer probes.
                EXPECT_EQ(PixelAt(pixels, outX, outY), ColorRGBA32(0, 0, 0, 255)) << frame << " outside " << outX << "," << outY;
            }
        }
    }
    // Without the flare layer the camera draws no flares.
    m_Layer->SetEnabled(false);
    Frame();
    // This sprite's centre was lit at full fade in the previous frame, so black shows that the
    // view was cleared and no flare drawn.
    EXPECT_EQ(PixelAt(ReadPixels(kWidth, kHeight), int(sprites[1].x), int(sprites[1].y)), ColorRGBA32(0, 0, 0, 255));
}

TEST_F(FlareTest, ALightWithAFlareHoldsAnEntryWhileEnabled)
{
    Texture2D* texture = NewSolidTexture(8, 8, ColorRGBA32(255, 255, 255, 255));
    Flare* flare = NewFlare(texture, 2, std::vector<FlareElement>(1));
    GameObject* object = NewObject("light", {Light::kClassID});
    object->GetTransformPtr()->SetPosition(Vector3f(1, 2, 3));
    Light* light = object->QueryComponent<Light>();
    // Unlike a LensFlare, which takes an entry even without a Flare, a light holds one only while
    // it is enabled and has a flare.
    EXPECT_EQ(light->GetFlareHandle(), -1);
    light->SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    light->SetIntensity(2);
    light->SetFlare(flare);
    const int handle = light->GetFlareHandle();
    ASSERT_GE(handle, 0);
    // The reference is read only up to the type change; after that the entry is looked up anew, so
    // those checks do not depend on the list keeping its storage.
    const FlareEntry& entry = GetFlareManager().GetEntries()[size_t(handle)];
    EXPECT_EQ(entry.flare, flare->GetInstanceID());
    EXPECT_EQ(entry.position, Vector3f(1, 2, 3));
    EXPECT_FALSE(entry.directional);
    EXPECT_EQ(entry.ignoreLayers, 6u);
    EXPECT_FLOAT_EQ(entry.color.g, 1.0f) << "the light's colour times its intensity";
    // For a directional light the entry's position holds a direction, so (1, 2, 3) gives way to
    // the axis of the unrotated object.
    light->SetType(kLightDirectional);
    EXPECT_TRUE(GetFlareManager().GetEntries()[size_t(handle)].directional);
    EXPECT_EQ(GetFlareManager().GetEntries()[size_t(handle)].position, Vector3f(0, 0, 1)) << "the forward axis";
    light->SetEnabled(false);
    EXPECT_EQ(light->GetFlareHandle(), -1);
    EXPECT_FALSE(GetFlareManager().GetEntries()[size_t(handle)].used);
    light->SetEnabled(true);
    ASSERT_NE(light->GetFlareHandle(), -1);
    // Taking the flare away frees the entry although the light stays enabled.
    light->SetFlare(nullptr);
    EXPECT_EQ(light->GetFlareHandle(), -1);
}
