#pragma once
// A headless device of the window's size (one for the program), the built-in GUI shaders, a time manager, and a camera
// with a GUI layer that clears to black; objects made through the fixture go with the test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Runtime/Camera/GUI/GUITestSupport.h"

class Camera;
class GameObject;
class GUITexture;
class Object;
class Texture2D;

class GUITest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;
    void TearDown() override;

    // A game object with a GUITexture at the position and scale, of the texture, colour and inset.
    GUITexture* NewGUITexture(const Vector3f& position, const Vector3f& scale, Texture2D* texture,
                              const ColorRGBAf& color, const Rectf& inset);
    // A point-filtered RGBA texture of one colour.
    Texture2D* NewSolidTexture(int width, int height, ColorRGBA32 color);
    GameObject* NewObject(const char* name, std::initializer_list<int> classIDs);
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    ColorRGBA32 PixelAt(const std::vector<UInt8>& pixels, int x, int y) const;

    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<GameObject*> m_GameObjects;
    std::vector<Object*> m_Objects;
    std::optional<ScopedRenderFrame> m_Frame;
};
