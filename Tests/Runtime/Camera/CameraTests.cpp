/*
 * Checks a camera's matrices, its conversions between screen and world, its viewport and the
 * repair of its settings, then how the render manager files cameras for rendering. The numeric
 * tests compare with values worked out beforehand for a 1024 by 768 window, which the fixture sets
 * in the shared render manager and puts back afterwards. The filing tests read the manager's
 * on-screen and off-screen lists after each change of depth, target texture or enabled state. The
 * last test renders for real and reads the pixels back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Owns the cameras a test makes and fixes the window size. The window lives in the shared render
// manager, so the old rectangle is saved and restored around each test.
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRenderingRuntime();
        m_SavedWindow = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so a test that stops early leaves no cameras in the
        // manager's lists.
        for (GameObject* object : m_Objects)
            DestroyGameObject(object);
        GetRenderManager().SetWindowRect(m_SavedWindow);
    }
    // The returned reference belongs to the game object and holds until TearDown destroys it.
    Camera& NewCamera(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* object = NewGameObject(name, {Camera::kClassID});
        m_Objects.push_back(object);
        object->GetTransformPtr()->SetPosition(position);
        return *object->QueryComponent<Camera>();
    }
    std::vector<GameObject*> m_Objects;
    Rectf m_SavedWindow;
};

// Elements are compared in storage order, which is column by column: index 14 is the z
// translation, not the last row's third value.
void ExpectMatrixNear(const Matrix4x4f& actual, const float (&expected)[16], float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}
}

// Expected matrices, points and planes computed with numpy (glOrtho and gluPerspective forms).
TEST_F(CameraTest, ProjectionMatricesMatchTheStandardForms)
{
    Camera& camera = NewCamera("camera");
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1024.0f / 768.0f);
    // With a 60 degree field of view, element 5 is 1 / tan(30) = 1.732051, and element 0 is that
    // over the aspect 4/3. Near 0.3 and far 1000 give -1000.3 / 999.7 = -1.0006 and -600 / 999.7 =
    // -0.60018.
    const float perspective[16] = {1.299038f, 0, 0, 0, 0, 1.732051f, 0, 0, 0, 0, -1.0006f, -1, 0, 0, -0.6001801f, 0};
    ExpectMatrixNear(camera.GetProjectionMatrix(), perspective, 1e-5f);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    // The size is half the height, so y scales by 1/5 = 0.2 and x by 1 / (5 * 4/3) = 0.15. Depth
    // scales by -2 / 999.7.
    const float orthographic[16] = {0.15f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, -0.0020006f, 0, 0, 0, -1.0006f, 1};
    ExpectMatrixNear(camera.GetProjectionMatrix(), orthographic, 1e-6f);
}

TEST_F(CameraTest, ProjectUnprojectAndClipPlanesMatchNumpy)
{
    Camera& camera = NewCamera("camera", Vector3f(1, 2, 3));
    // The camera looks along its transform's +Z.
    const Vector3f screen = camera.WorldToScreenPoint(Vector3f(2, 3, 13));
    // The point is (1, 1, 10) from the camera. In x, 1.299038 / 10 = 0.1299 of the half width
    // gives (1 + 0.1299) * 512 = 578.51; z stays the distance in front of the camera, not a depth
    // buffer value.
    EXPECT_NEAR(screen.x, 578.510751f, 1e-3f);
    EXPECT_NEAR(screen.y, 450.510751f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-5f);

    const Vector3f world = camera.ScreenToWorldPoint(Vector3f(100, 200, 15));
    // The way back: pixel 100 is 100 / 512 - 1 = -0.8047 across, times 15 / 1.299038 is -9.2917,
    // and the camera's x of 1 makes -8.2917. The distance 15 is added to the camera's z of 3.
    EXPECT_NEAR(world.x, -8.291731f, 1e-3f);
    EXPECT_NEAR(world.y, -2.149705f, 1e-3f);
    EXPECT_NEAR(world.z, 18.0f, 1e-3f);

    // The culling planes: left and top from the matrix, near and far placed exactly.
    Plane planes[6];
    float baseFar = 0.0f;
    camera.CalculateCullingPlanes(camera.GetWorldToClipMatrix(), camera.GetFar(), planes, baseFar, false);
    // The camera's own position along its view direction, here its z. The far plane below is this
    // plus the far distance: 3 + 1000 = 1003.
    EXPECT_FLOAT_EQ(baseFar, 3.0f);
    struct Case { int index; float a, b, c, d; };
    // Normals point into the view volume, so a point inside gives a positive normal . p +
    // distance. The left and top planes pass through the camera: for the top one, -0.8660 * 2 +
    // 0.5 * 3 + 0.2321 is 0. The near plane is at z = 3 + 0.3.
    const Case cases[] = {{0, 0.7924058f, 0, 0.6099943f, -2.622389f},
                          {3, 0, -0.8660254f, 0.5f, 0.2320508f},
                          {4, 0, 0, 1, -3.3f},
                          {5, 0, 0, -1, 1003.0f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(planes[c.index].normal.x, c.a, 1e-4f) << c.index;
        EXPECT_NEAR(planes[c.index].normal.y, c.b, 1e-4f) << c.index;
        EXPECT_NEAR(planes[c.index].normal.z, c.c, 1e-4f) << c.index;
        EXPECT_NEAR(planes[c.index].distance, c.d, 1e-3f) << c.index;
    }
}

TEST_F(CameraTest, RayThroughTheCentreStartsOnTheNearPlane)
{
    Camera& camera = NewCamera("camera", Vector3f(0, 1, 0));
    // The middle pixel of the window has no sideways part, so the ray keeps the camera's height
    // and runs straight along +Z from the near distance 0.3.
    const Ray ray = camera.ScreenPointToRay(Vector2f(512, 384));
    EXPECT_NEAR(ray.origin.z, 0.3f, 1e-4f);
    EXPECT_NEAR(ray.origin.y, 1.0f, 1e-4f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, ViewportClampsToTheWindowAndSetsTheAspect)
{
    Camera& camera = NewCamera("camera");
    // Starting at half the width and one full width wide, the rectangle would reach past the right
    // edge. It is cut to the remaining 512 pixels, and the aspect follows the cut size: 512 / 768.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 1, 1));
    const Rectf pixels = camera.GetPixelRect();
    EXPECT_EQ(pixels, Rectf(512, 0, 512, 768));
    EXPECT_NEAR(camera.GetAspect(), 0.6667f, 1e-4f);

    camera.SetAspect(2.0f);
    // The window changes while the explicit aspect is in force, so the reset below has to work the
    // aspect out from the new window. Half of 800 is 400 wide by 800 high.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 800, 800));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f) << "an explicit aspect stays";
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.GetAspect(), 400.0f / 800.0f);
}

TEST_F(CameraTest, ConversionsOnAZeroSizeRectFail)
{
    Camera& camera = NewCamera("camera", Vector3f(1, 2, 3));
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 0));
    const Vector3f viewport = camera.ScreenToViewportPoint(Vector3f(10, 10, 5));
    // Dividing by the zero width would give NaN or infinity; the result must be a plain zero
    // vector.
    EXPECT_FALSE(std::isnan(viewport.x) || std::isnan(viewport.y));
    EXPECT_EQ(viewport, Vector3f(0, 0, 0));
    // Starts as true so that the false below must have been written by the call.
    bool ok = true;
    const Vector3f world = camera.ScreenToWorldPoint(Vector3f(10, 10, 5), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(world, Vector3f(0, 0, 0));
    // A ray through no pixel starts at the camera and points along world z.
    const Ray ray = camera.ScreenPointToRay(Vector2f(10, 10));
    EXPECT_EQ(ray.origin, Vector3f(1, 2, 3));
    EXPECT_EQ(ray.direction, Vector3f(0, 0, 1));
    EXPECT_FALSE(camera.IsValidToRender());
}

TEST_F(CameraTest, LoadedSettingsAreRepaired)
{
    Camera& camera = NewCamera("camera");
    // Near and far are both zero here, which would leave no depth range. The repair lifts near to
    // 0.01 and puts far 0.01 beyond it, and a rendering path out of range becomes 2.
    camera.SetNear(0.0f);
    camera.SetFar(0.0f);
    camera.SetRenderingPath(7);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02f);
    EXPECT_EQ(camera.GetRenderingPathSetting(), 2);
}

TEST_F(CameraTest, ExplicitMatricesAndTheirClipDistances)
{
    Camera& camera = NewCamera("camera");
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    camera.SetWorldToCameraMatrix(view);
    camera.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(3, 3, 3));
    EXPECT_EQ(camera.GetWorldToCameraMatrix()[14], -5.0f) << "transform changes do not touch an explicit matrix";
    camera.ResetWorldToCameraMatrix();
    // The view looks down -z while the transform looks along +z, so z is negated and a camera at z
    // = 3 gets a translation of +3.
    EXPECT_FLOAT_EQ(camera.GetWorldToCameraMatrix()[14], 3.0f);

    Matrix4x4f projection;
    projection.SetPerspective(45.0f, 1.0f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(projection);
    // The distances come from the matrix, not from the camera's fields. Its depth terms are -52/48
    // and -200/48, and -4.1667 / -2.0833 is 2 while -4.1667 / -0.0833 is 50. The small second
    // divisor magnifies rounding, hence the wider tolerance for far.
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-4f);
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    projection.Get(0, 2) = 0.25f;  // off-centre: the fields hold
    camera.SetProjectionMatrix(projection);
    EXPECT_FLOAT_EQ(camera.GetProjectionNear(), camera.GetNear());

    // Reset, the projection is the fields' own again (60 degrees, near 0.3, far 1000, the window's
    // aspect): the standard form's values.
    camera.ResetProjectionMatrix();
    const float fromFields[16] = {1.299038f, 0, 0, 0, 0, 1.732051f, 0, 0, 0, 0, -1.0006f, -1, 0, 0, -0.6001801f, 0};
    ExpectMatrixNear(camera.GetProjectionMatrix(), fromFields, 1e-5f);
}

TEST_F(CameraTest, RectfToRectIntRoundsHalfUp)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInfinity = std::numeric_limits<float>::infinity();
    struct Case { Rectf rect; int x, y, width, height; };
    // Rounding is floor(v + 0.5), so ties go up for negatives as well: -1.5 gives floor(-1.0) =
    // -1, and -0.6 gives floor(-0.1) = -1. The last row's 2147483520 is the largest float below
    // 2^31; the next one no longer fits an int.
    const Case cases[] = {{Rectf(0.4f, 0.5f, 10.4f, 10.5f), 0, 1, 10, 11},
                          {Rectf(-0.6f, -1.5f, 0, 0), -1, -1, 0, 0},
                          {Rectf(511.5f, 2.49f, 512.49f, 767.5f), 512, 2, 512, 768},
                          // Values no integer holds: a size that is not positive is empty, the rest
                          // are kept in range (a script's rectangle reaches here as it was set).
                          {Rectf(0, 0, -3.5f, -0.6f), 0, 0, 0, 0},
                          {Rectf(0, 0, 0.49f, 0.5f), 0, 0, 0, 1},
                          {Rectf(kNaN, kNaN, kNaN, kNaN), 0, 0, 0, 0},
                          {Rectf(-1e20f, 1e20f, 1e20f, kInfinity), -2147483520, 2147483520, 2147483520, 2147483520}};
    for (const Case& c : cases)
    {
        const RectInt r = RectfToRectInt(c.rect);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

TEST_F(CameraTest, CamerasRenderByDepthWithTexturesFirst)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    RenderManager& manager = GetRenderManager();
    Camera& a = NewCamera("A");
    RenderTexture* texture =
        static_cast<RenderTexture*>(Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->ResetToDefaults();
    Camera& c = NewCamera("C");
    // Both changes come after the camera was already filed on screen, so they have to move it to
    // the other list.
    c.SetDepth(-5.0f);
    c.SetTargetTexture(texture);
    Camera& b = NewCamera("B");

    std::vector<int> onScreen(manager.GetOnscreenCameras().begin(), manager.GetOnscreenCameras().end());
    EXPECT_EQ(onScreen, (std::vector<int>{a.GetInstanceID(), b.GetInstanceID()})) << "equal depths keep their order";
    std::vector<int> offScreen(manager.GetOffscreenCameras().begin(), manager.GetOffscreenCameras().end());
    EXPECT_EQ(offScreen, (std::vector<int>{c.GetInstanceID()}));

    // Setting a depth files the camera anew even when it ends up level with the others, so A now
    // follows B.
    a.SetDepth(0.0f);
    onScreen.assign(manager.GetOnscreenCameras().begin(), manager.GetOnscreenCameras().end());
    EXPECT_EQ(onScreen, (std::vector<int>{b.GetInstanceID(), a.GetInstanceID()})) << "a re-sorted camera goes last of its depth";

    manager.SetCurrentCamera(&b);
    // B is first in the list and current at this point. Disabling it takes it off the list, which
    // leaves A as the first.
    b.SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCamera(), &a) << "the first on-screen camera becomes current";
    manager.SetCurrentCamera(&a);
    // This moves A to the off-screen list, but unlike disabling it must not hand the current
    // camera on.
    a.SetTargetTexture(texture);
    EXPECT_EQ(manager.GetCurrentCamera(), &a) << "a current camera given a texture stays current";
    a.SetTargetTexture(nullptr);
    DeleteObject(texture);
}

// A copy takes the other camera's target texture and depth, so it is filed as a camera given them
// by their setters: with textures first, and by depth within its list.
TEST_F(CameraTest, ACopiedCameraIsFiledByTheTargetAndDepthItTook)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    RenderManager& manager = GetRenderManager();
    RenderTexture* texture =
        static_cast<RenderTexture*>(Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->ResetToDefaults();
    Camera& offScreenSource = NewCamera("off-screen source");
    offScreenSource.SetDepth(-5.0f);
    offScreenSource.SetTargetTexture(texture);
    Camera& onScreenSource = NewCamera("on-screen source");
    onScreenSource.SetDepth(3.0f);
    Camera& first = NewCamera("first");
    Camera& copy = NewCamera("copy");
    const auto list = [](const std::list<int>& ids) { return std::vector<int>(ids.begin(), ids.end()); };

    // The copy leaves the on-screen list and lands behind its source, since both now have depth
    // -5.
    copy.CopyFrom(offScreenSource);
    EXPECT_EQ(list(manager.GetOffscreenCameras()), (std::vector<int>{offScreenSource.GetInstanceID(), copy.GetInstanceID()}));
    EXPECT_EQ(list(manager.GetOnscreenCameras()), (std::vector<int>{first.GetInstanceID(), onScreenSource.GetInstanceID()}));

    // Copying back takes the empty target as well, so the camera returns on screen, last of depth
    // 3.
    copy.CopyFrom(onScreenSource);
    EXPECT_EQ(list(manager.GetOffscreenCameras()), (std::vector<int>{offScreenSource.GetInstanceID()}));
    EXPECT_EQ(list(manager.GetOnscreenCameras()),
              (std::vector<int>{first.GetInstanceID(), onScreenSource.GetInstanceID(), copy.GetInstanceID()}));

    // Copying into a disabled camera files nothing; enabling it files it by what it took.
    copy.SetEnabled(false);
    copy.CopyFrom(offScreenSource);
    EXPECT_EQ(list(manager.GetOffscreenCameras()), (std::vector<int>{offScreenSource.GetInstanceID()}));
    copy.SetEnabled(true);
    EXPECT_EQ(list(manager.GetOffscreenCameras()), (std::vector<int>{offScreenSource.GetInstanceID(), copy.GetInstanceID()}));
    // The cameras live until TearDown, so both let go of the texture before it is deleted.
    copy.SetTargetTexture(nullptr);
    offScreenSource.SetTargetTexture(nullptr);
    DeleteObject(texture);
}

// A texture released and created again may get its new depth record where its old colour record
// was, and the reverse: a camera still holding the old buffers then holds records of the other
// kind, which are no buffers of its texture either. It drops them and draws to the screen.
TEST_F(CameraTest, TargetBuffersOfTheOtherKindAreDroppedAndTheCameraDrawsToTheScreen)
{
    constexpr int kSize = 16;
    MesaDevice device(kSize, kSize);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    ScopedRenderFrame frame(kSize, kSize);
    RenderTexture* texture =
        static_cast<RenderTexture*>(Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->ResetToDefaults();
    texture->SetWidth(kSize);
    texture->SetHeight(kSize);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(texture->Create());
    // Without a real depth surface the swap below would pass an invalid handle instead of one of
    // the wrong kind.
    ASSERT_TRUE(texture->GetDepthSurfaceHandle().IsValid());
    Camera& camera = NewCamera("camera");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 1, 0, 1));
    // Depth is given as colour and colour as depth on purpose. This produces the mix-up directly,
    // without relying on where new records are placed in memory.
    camera.SetTargetBuffers(texture->GetDepthSurfaceHandle(), texture->GetColorSurfaceHandle(), texture);

    TestLogCapture log;
    camera.StandaloneRender(Camera::kRenderFlagSetRenderTarget, 0, std::string());
    EXPECT_EQ(log.Count("The camera's target buffers no longer belong to their RenderTexture (released or destroyed since "
                        "Camera.SetTargetBuffers); the camera renders to the screen"),
              1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(camera.HasTargetBuffers());
    const std::vector<uint8_t> screen = ReadTargetPixels(kSize, kSize);
    // Opposite corners are green, so the camera's clear covered the whole screen and not just a
    // part.
    EXPECT_EQ(PixelRGB(screen, kSize, 0, 0), 0x00FF00u);
    EXPECT_EQ(PixelRGB(screen, kSize, kSize - 1, kSize - 1), 0x00FF00u);
    DeleteObject(texture);
}
