#pragma once
// The component that makes a camera draw the registered GUI elements after its scene and answer
// which element lies under a screen point.
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Behaviour.h"

class GUIElement;

class GUILayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(GUILayer, Behaviour, 92)

public:
    GUILayer(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static void InitializeClass();
    static void CleanupClass();

    // Applies the queued registry changes, then draws the elements in the camera's culling mask
    // by ascending local z (greater z on top).
    void RenderGUILayer();
    // The element under a screen point of the layer's camera, greatest local z first, lowest
    // instance ID among equal z; null without a camera, outside its viewport or over nothing.
    // Layer 2 never hits. Sees the registry as the last GUI render left it.
    GUIElement* HitTest(const Vector2f& screenPoint);
};

class Camera;
// Draws the camera's GUI layer when its game object has an enabled one.
void RenderGUILayerOf(Camera& camera);
