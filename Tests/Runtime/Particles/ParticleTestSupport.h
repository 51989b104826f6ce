#pragma once
// The particle tests' fixture: the physics test's engine, time and physics managers, quality
// settings, particle systems made on game objects as the content does, and frames run through
// the particle step of the player loop.
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

class QualitySettings;

class ParticleTest : public PhysicsTest
{
public:
    // Every particle array's bytes, for bitwise comparisons.
    static std::string Dump(const ParticleSystem& system);

protected:
    void SetUp() override;
    void TearDown() override;

    // A game object with a particle system (and the renderer it brings), set up by configure
    // before it is woken up again (so playOnAwake sees the settings).
    ParticleSystem& MakeSystem(const std::string& name, const std::function<void(ParticleSystem&)>& configure,
                               const Vector3f& position = Vector3f(0, 0, 0));
    // One frame of dt: the time manager's update, then the particle step around LateUpdate.
    void Frame(float dt);
    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    QualitySettings* quality = nullptr;
};

// A system that emits only what a test asks for: no rate, no shape, long lives.
void QuietSystem(ParticleSystem& system);
