#pragma once

#include <cstdint>
#include <vector>

#include <LinearMath/btTransform.h>

class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
struct btDbvtBroadphase;

namespace kit
{
// Bullet sets the broadphase box of every object again at each step, static and sleeping ones too:
// for each it works the shape's box out in the object's pose and hands it to the broadphase, which
// finds it inside the box it holds and only marks the object as set in this step. That mark is all
// that keeps an object among the moving boxes (an object not set for two steps moves to the tree
// of resting boxes, and the order in which pairs are found would change with it), so an object
// whose pose, shape and contact threshold are those of its last box gets the mark alone: the
// broadphase ends each step as Bullet's own pass leaves it, bit for bit, without working the box
// out again. Any object coming into or leaving the world starts every box afresh: the kit gives an
// object in the world another shape, or builds its shape anew, only by taking it out and putting
// it back (a shape changed in place, in the world, would need forget()).
class KitBoxCache
{
public:
    // What btCollisionWorld::updateAabbs does for world, whose broadphase is broadphase.
    void updateAabbs(btCollisionWorld& world, btDbvtBroadphase& broadphase);
    // Every box is worked out again at the next update.
    void forget() { ++m_Epoch; }

    // Of the last update: the boxes worked out, and those only marked.
    int boxesWorkedOut() const { return m_WorkedOut; }
    int boxesMarked() const { return m_Marked; }

private:
    struct Entry
    {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        uint64_t epoch = 0;
        float threshold = 0.0f;
        bool swept = false;
        btTransform pose;
        btTransform interpolation;
        btVector3 min, max;
    };
    void remember(Entry& entry, const btCollisionObject& object, bool swept, float threshold);

    std::vector<Entry> m_Entries;
    // No entry holds 0: a new entry matches nothing.
    uint64_t m_Epoch = 1;
    int m_WorkedOut = 0;
    int m_Marked = 0;
};
}
