#pragma once

// Claims the physics classes' IDs (manager, rigid body, colliders, physic material, constant force) before the
// class table is built.
void RegisterPhysicsClasses();
