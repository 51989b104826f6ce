#include "Runtime/Particles/ParticleClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Particles/LineRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"

void RegisterParticleClasses()
{
    RegisterClassCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass, &ParticleSystem::InitializeClass,
                           nullptr, &ParticleSystem::CleanupClass);
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass);
    RegisterClassCallbacks(LineRenderer::kClassID, &LineRenderer::RegisterClass, &LineRenderer::InitializeClass);
    RegisterClassCallbacks(TrailRenderer::kClassID, &TrailRenderer::RegisterClass, &TrailRenderer::InitializeClass);
}
