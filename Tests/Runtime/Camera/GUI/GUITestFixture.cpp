/*
 * Sets up a headless window, the built-in shaders and a camera for each GUI test, and takes the
 * test's objects down again. The device and the shaders last for the whole program, while the
 * render frame and the objects belong to one test. Helpers that make objects record them in two
 * lists, which TearDown() walks backwards.
 */
#include "Tests/Runtime/Camera/GUI/GUITestFixture.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

void GUITest::SetUp()
{
    EnsureGUIRuntime();
    // The built-in shaders keep state objects of the device they were parsed on: one device
    // serves the whole program.
    static MesaDevice* device = new MesaDevice(kWidth, kHeight);
    // The device has to exist before the shaders are parsed. TearDown() runs even when an
    // assertion here fails, with empty lists and no frame.
    ASSERT_TRUE(device->IsReady()) << "no headless EGL context";
    ASSERT_TRUE(EnsureGUIBuiltinResources());
    m_Frame.emplace(kWidth, kHeight);
    m_CameraObject = NewObject("camera", {Camera::kClassID, GUILayer::kClassID});
    m_Camera = m_CameraObject->QueryComponent<Camera>();
    m_Camera->SetClearFlags(Camera::kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
}

void GUITest::TearDown()
{
    // Game objects go first, newest first, because their components can refer to the textures and
    // other objects in m_Objects.
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        DestroyGameObject(*it);
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DeleteObject(*it);
    // The registry forgets the elements at the next GUI render of any camera.
    if (GUIElementRegistry* registry = GetGUIElementRegistry())
        registry->ApplyPendingChanges();
    m_Frame.reset();
}

GameObject* GUITest::NewObject(const char* name, std::initializer_list<int> classIDs)
{
    GameObject* object = NewGameObject(name, classIDs);
    // From here on the fixture destroys the object, so a test must not do so itself.
    m_GameObjects.push_back(object);
    return object;
}

GUITexture* GUITest::NewGUITexture(const Vector3f& position, const Vector3f& scale, Texture2D* texture,
                                   const ColorRGBAf& color, const Rectf& inset)
{
    GameObject* object = NewObject("gui texture", {GUITexture::kClassID});
    object->GetTransformPtr()->SetPosition(position);
    object->GetTransformPtr()->SetLocalScale(scale);
    GUITexture* element = object->QueryComponent<GUITexture>();
    element->SetTexture(texture);
    element->SetColor(color);
    element->SetPixelInset(inset);
    return element;
}

Texture2D* GUITest::NewSolidTexture(int width, int height, ColorRGBA32 color)
{
    std::vector<UInt8> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    return Keep(NewNearestTexture(width, height, rgba));
}

ColorRGBA32 GUITest::PixelAt(const std::vector<UInt8>& pixels, int x, int y) const
{
    // Four bytes a pixel in rows of kWidth, the bottom row first when the data comes from
    // glReadPixels: x 1, y 2 starts at (2 * 160 + 1) * 4 = 1284.
    const UInt8* p = &pixels[(size_t(y) * kWidth + x) * 4];
    return ColorRGBA32(p[0], p[1], p[2], p[3]);
}
