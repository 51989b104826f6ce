/*
 * Builds the particle tests' fixture on that of the physics tests and supplies systems, frames and
 * byte dumps. SetUp installs the quality settings and brings the clock to where it moves by the
 * amount a test asks for. MakeSystem then creates a configured, restarted system, and Frame
 * advances the clock before running one whole particle update.
 */
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"

void ParticleTest::SetUp()
{
    PhysicsTest::SetUp();
    quality = InstallNewManager<QualitySettings>(kQualitySettingsSlot);
    // The first update after a reset advances nothing and the next one 0.02 s whatever passed:
    // afterwards frames take the time given.
    time->Update();
    time->realTime += 0.02;
    time->Update();
}

void ParticleTest::TearDown()
{
    // Jobs still pending would work on systems that the next line tears down.
    ParticleSystem::CompleteThreadedUpdate();
    PhysicsTest::TearDown();
    SetManagerByIndex(kQualitySettingsSlot, nullptr);
    DeleteObject(quality);
}

ParticleSystem& ParticleTest::MakeSystem(const std::string& name, const std::function<void(ParticleSystem&)>& configure,
                                         const Vector3f& position)
{
    GameObject& gameObject = Make(name, {"ParticleSystem"}, position);
    ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
    // The new component may already be running with its defaults, so it is emptied, configured and
    // woken again as if just loaded.
    system.Stop();
    system.Clear(true);
    configure(system);
    system.GetState().needRestart = true;
    system.GetState().playing = false;
    system.AwakeFromLoad(2);
    return system;
}

void ParticleTest::Frame(float dt)
{
    time->realTime += dt;
    time->Update();
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

// Raw bytes tell apart even floats that compare equal, such as 0 and -0.
std::string ParticleTest::Dump(const ParticleSystem& system)
{
    const ParticleSystemParticles& ps = system.GetParticles();
    std::string bytes;
    auto add = [&](const auto& array) {
        bytes.append(reinterpret_cast<const char*>(array.data()), array.size() * sizeof(array[0]));
    };
    add(ps.position);
    add(ps.velocity);
    add(ps.animatedVelocity);
    add(ps.rotation);
    add(ps.size);
    add(ps.color);
    add(ps.randomSeed);
    add(ps.lifetime);
    add(ps.startLifetime);
    return bytes;
}

void QuietSystem(ParticleSystem& system)
{
    system.emission.rate.SetScalar(0.0f);
    system.shape.enabled = false;
    system.initial.startLifetime.SetScalar(100.0f);
    system.initial.startSpeed.SetScalar(0.0f);
    system.GetSettings().randomSeed = 7;
}
