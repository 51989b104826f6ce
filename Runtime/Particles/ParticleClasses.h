#pragma once
// Registers the particle system and its renderer, the line and trail renderers and the legacy
// particle components.
void RegisterParticleClasses();
