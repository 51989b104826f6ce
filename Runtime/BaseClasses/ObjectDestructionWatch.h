#pragma once
// Tells whether an object was destroyed while the watch stood, without an ID look-up: a loop that
// calls out (a message handler) and must not touch its object again once the call destroyed it.
// Watches nest, one per thread's stack frame; destroying an object on the watching thread marks
// every watch of it.
class Object;

class ObjectDestructionWatch
{
public:
    // Inline: every message to a game object's components sets one up (about 18,000 a lane
    // throw), where a call out of line cost more than the watch.
    explicit ObjectDestructionWatch(const Object* object) : m_Object(object), m_Outer(tInnermostWatch) { tInnermostWatch = this; }
    ~ObjectDestructionWatch() { tInnermostWatch = m_Outer; }
    ObjectDestructionWatch(const ObjectDestructionWatch&) = delete;
    ObjectDestructionWatch& operator=(const ObjectDestructionWatch&) = delete;

    bool Destroyed() const { return m_Destroyed; }

    // Called as an object leaves the ID table, on the thread that destroys it.
    static void ObjectDestroyed(const Object* object);

private:
    // The innermost watch of this thread (constant-initialized: read without a wrapper call).
    static inline constinit thread_local ObjectDestructionWatch* tInnermostWatch = nullptr;

    const Object* m_Object;
    bool m_Destroyed = false;
    ObjectDestructionWatch* m_Outer;
};
