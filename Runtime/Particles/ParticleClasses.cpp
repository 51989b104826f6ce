#include "Runtime/Particles/ParticleClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

void RegisterParticleClasses()
{
    RegisterClassCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass, &ParticleSystem::InitializeClass,
                           nullptr, &ParticleSystem::CleanupClass);
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass);
}
