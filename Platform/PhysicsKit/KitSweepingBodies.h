#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btAlignedObjectArray.h>

class btRigidBody;

namespace kit
{
// Before its collision pass Bullet predicts every awake moving body's pose, only to ask whether a
// continuous body (one with a motion threshold) moves beyond it and so sweeps for predictive
// contacts; for every other body the prediction is dropped and only its hit fraction is set back
// to a whole step. Puts in sweeping the bodies Bullet's pass would sweep or could (awake, moving,
// with a threshold, while continuous detection is on), in their order, and gives every other body
// its whole step, as the pass does: the pass run over sweeping leaves the world as Bullet's own
// over every body, bit for bit.
void SelectSweepingBodies(btAlignedObjectArray<btRigidBody*>& bodies, bool continuous, btAlignedObjectArray<btRigidBody*>& sweeping);

// A dynamics world (World: Bullet's discrete world or one derived from it) whose predictive-contact
// pass runs over the bodies SelectSweepingBodies puts in, as Bullet's own pass over every body.
template <class World>
class KitSweepingWorld : public World
{
public:
    using World::World;
    // The bodies the last pass swept.
    int sweptBodies() const { return m_Sweeping.size(); }

protected:
    void createPredictiveContacts(btScalar dt) override
    {
        this->releasePredictiveContacts();
        SelectSweepingBodies(this->m_nonStaticRigidBodies, this->getDispatchInfo().m_useContinuous, m_Sweeping);
        if (m_Sweeping.size() > 0)
            this->createPredictiveContactsInternal(&m_Sweeping[0], m_Sweeping.size(), dt);
    }

private:
    btAlignedObjectArray<btRigidBody*> m_Sweeping;
};
}
