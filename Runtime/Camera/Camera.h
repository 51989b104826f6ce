#pragma once
// A camera, as far as the player's first frames need one: what it clears the screen to. Its
// projection, culling and rendering of the scene come with the rendering code.
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Behaviour.h"

class Camera : public Behaviour
{
    REGISTER_DERIVED_CLASS(Camera, Behaviour, 20)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum ClearFlags
    {
        kClearSkybox = 1,     // without a skybox: the background colour
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4
    };

    Camera(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // Clears the current target as the clear flags say.
    void Clear() const;

    UInt32 GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(UInt32 flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }

private:
    UInt32 m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor{0.192157f, 0.301961f, 0.474510f, 0.019608f};
};

// Clears the screen for every enabled camera of an active game object, in instance-ID order.
void RenderCameras();
