#pragma once
// Tells whether an object was destroyed while the watch stood, without an ID look-up: a loop that
// calls out (a message handler) and must not touch its object again once the call destroyed it.
// Watches nest, one per thread's stack frame; destroying an object on the watching thread marks
// every watch of it.
class Object;

class ObjectDestructionWatch
{
public:
    explicit ObjectDestructionWatch(const Object* object);
    ~ObjectDestructionWatch();
    ObjectDestructionWatch(const ObjectDestructionWatch&) = delete;
    ObjectDestructionWatch& operator=(const ObjectDestructionWatch&) = delete;

    bool Destroyed() const { return m_Destroyed; }

    // Called as an object leaves the ID table, on the thread that destroys it.
    static void ObjectDestroyed(const Object* object);

private:
    const Object* m_Object;
    bool m_Destroyed = false;
    ObjectDestructionWatch* m_Outer;
};
