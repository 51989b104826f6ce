#pragma once
// Registers the particle system and its renderer.
void RegisterParticleClasses();
