#pragma once

#include <cstdint>
#include <vector>

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btTransform.h>

class btRigidBody;

namespace kit
{
// Before its collision pass Bullet damps every moving body's velocities and predicts the pose its
// velocities take it to, sleeping bodies too, whose velocities are zero: a body still standing
// where its last prediction was made from, with the same zero velocities and that prediction still
// its own, would be given the same pose again. Such a body is left as it is; the rest are damped
// and predicted as btDiscreteDynamicsWorld::predictUnconstraintMotion does, so every body ends the
// pass as Bullet leaves it, bit for bit. The kit gives Bullet no additional damping.
class KitRestingPrediction
{
public:
    void predict(btAlignedObjectArray<btRigidBody*>& bodies, float dt);
    // Bodies came into the world or left it: none is taken for resting at the next pass.
    void forget() { ++m_Epoch; }

    // Of the last pass: the bodies predicted, and those left as they were.
    int bodiesPredicted() const { return m_Predicted; }
    int bodiesLeft() const { return m_Left; }

private:
    struct Entry
    {
        const btRigidBody* body = nullptr;
        uint64_t epoch = 0;
        float dt = 0.0f;
        btTransform from;
        btTransform predicted;
        btVector3 linear, angular;
    };

    std::vector<Entry> m_Entries;
    uint64_t m_Epoch = 1;
    int m_Predicted = 0;
    int m_Left = 0;
};
}
