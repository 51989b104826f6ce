/*
 * Hands the class callbacks of the particle components to the class registry in one pass. It holds
 * no state of its own: each call names a class by its kClassID and passes static functions of that
 * same class. Three of the classes pass an initialise function and one a cleanup function as well;
 * the rest give only their register function.
 */
#include "Runtime/Particles/ParticleClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/LineRenderer.h"
#include "Runtime/Particles/MeshParticleEmitter.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Particles/WorldParticleCollider.h"

void RegisterParticleClasses()
{
    // The nullptr fills the fourth parameter so that CleanupClass lands in the fifth; dropping it
    // would shift the cleanup function into the wrong slot.
    RegisterClassCallbacks(ParticleSystem::kClassID, &ParticleSystem::RegisterClass, &ParticleSystem::InitializeClass,
                           nullptr, &ParticleSystem::CleanupClass);
    RegisterClassCallbacks(ParticleSystemRenderer::kClassID, &ParticleSystemRenderer::RegisterClass);
    RegisterClassCallbacks(LineRenderer::kClassID, &LineRenderer::RegisterClass, &LineRenderer::InitializeClass);
    RegisterClassCallbacks(TrailRenderer::kClassID, &TrailRenderer::RegisterClass, &TrailRenderer::InitializeClass);
    RegisterClassCallbacks(ParticleEmitter::kClassID, &ParticleEmitter::RegisterClass);
    RegisterClassCallbacks(EllipsoidParticleEmitter::kClassID, &EllipsoidParticleEmitter::RegisterClass);
    RegisterClassCallbacks(MeshParticleEmitter::kClassID, &MeshParticleEmitter::RegisterClass);
    RegisterClassCallbacks(ParticleAnimator::kClassID, &ParticleAnimator::RegisterClass);
    RegisterClassCallbacks(ParticleRenderer::kClassID, &ParticleRenderer::RegisterClass);
    RegisterClassCallbacks(WorldParticleCollider::kClassID, &WorldParticleCollider::RegisterClass);
}
