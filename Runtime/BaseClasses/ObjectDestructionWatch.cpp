#include "Runtime/BaseClasses/ObjectDestructionWatch.h"

namespace
{
// The innermost watch of this thread.
thread_local ObjectDestructionWatch* tInnermostWatch = nullptr;
}

ObjectDestructionWatch::ObjectDestructionWatch(const Object* object) : m_Object(object), m_Outer(tInnermostWatch)
{
    tInnermostWatch = this;
}

ObjectDestructionWatch::~ObjectDestructionWatch()
{
    tInnermostWatch = m_Outer;
}

void ObjectDestructionWatch::ObjectDestroyed(const Object* object)
{
    for (ObjectDestructionWatch* watch = tInnermostWatch; watch != nullptr; watch = watch->m_Outer)
        if (watch->m_Object == object)
            watch->m_Destroyed = true;
}
