/*
 * Walks the calling thread's watches from innermost outward, past a match, since several may share
 * one object.
 */
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"

void ObjectDestructionWatch::ObjectDestroyed(const Object* object)
{
    for (ObjectDestructionWatch* watch = tInnermostWatch; watch != nullptr; watch = watch->m_Outer)
        if (watch->m_Object == object)
            watch->m_Destroyed = true;
}
