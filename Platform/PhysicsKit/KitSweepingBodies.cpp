#include "Platform/PhysicsKit/KitSweepingBodies.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace kit
{
void SelectSweepingBodies(btAlignedObjectArray<btRigidBody*>& bodies, bool continuous, btAlignedObjectArray<btRigidBody*>& sweeping)
{
    sweeping.resize(0);
    for (int i = 0; i < bodies.size(); ++i)
    {
        btRigidBody* body = bodies[i];
        // Bullet's test is the squared threshold read as a truth value: a NaN one is kept too.
        if (continuous && body->isActive() && !body->isStaticOrKinematicObject() && body->getCcdSquareMotionThreshold() != btScalar(0))
            sweeping.push_back(body);
        else
            body->setHitFraction(1.0f);
    }
}
}
