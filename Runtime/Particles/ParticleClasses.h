#pragma once
// Registers the particle system and its renderer, and the line and trail renderers.
void RegisterParticleClasses();
