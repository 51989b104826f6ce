/*
 * Registers the manager base classes, clears a dying manager out of the manager table and names
 * managers by their runtime class ID, so a derived manager reports its own class.
 */
#include "Runtime/BaseClasses/GameManager.h"

IMPLEMENT_CLASS(GameManager, true)
IMPLEMENT_CLASS(GlobalGameManager, true)
IMPLEMENT_CLASS(LevelGameManager, true)
IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)
IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)

namespace
{
const char* ClassNameOf(const Object& object)
{
    const ClassInfo* info = Object::ClassIDToClassInfo(object.GetClassID());
    return info != nullptr ? info->className.c_str() : "";
}
}

GameManager::~GameManager()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        // Slots holding another manager, such as a replacement, stay untouched.
        if (GetManagerByIndex(slot) == this)
            SetManagerByIndex(slot, nullptr);
    }
}

const char* GlobalGameManager::GetName() const
{
    return ClassNameOf(*this);
}

const char* LevelGameManager::GetName() const
{
    return ClassNameOf(*this);
}
