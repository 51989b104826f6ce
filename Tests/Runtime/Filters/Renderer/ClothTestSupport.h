#pragma once
// What the cloth renderer tests share: the engine started once as the player starts it, and per
// test a time manager, the render window and a physics manager whose scene the cloths live in.
#include <optional>

#include "Tests/Runtime/Camera/RenderingTestSupport.h"

class PhysicsManager;

class ScopedClothScene
{
public:
    ScopedClothScene(int width, int height);
    ~ScopedClothScene();
    ScopedClothScene(const ScopedClothScene&) = delete;
    ScopedClothScene& operator=(const ScopedClothScene&) = delete;
    TimeManager& GetTime() { return m_Frame.GetTime(); }
    PhysicsManager& GetPhysics() { return *m_Physics; }

private:
    ScopedRenderFrame m_Frame;
    PhysicsManager* m_Physics = nullptr;
};
