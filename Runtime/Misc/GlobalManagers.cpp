#include "Runtime/Misc/GlobalManagers.h"

#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const int kPreloadedSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot,
                               kQualitySettingsSlot};

int SlotClassID(int slot)
{
    return GetManagerTable().m_ManagerClassIDs[slot];
}

// A new manager of the slot's class with its defaults, named after the class.
Object* CreateDefaultManager(int slot)
{
    Object* manager = Object::CreateInstanceOfClass(SlotClassID(slot), 0, kMemManager, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->ResetToDefaults();
    manager->AwakeFromLoad(kAwakeFromLoadInactive);
    manager->SetName(Object::ClassIDToString(SlotClassID(slot)).c_str());
    return manager;
}
}

bool IsManagerClassInBuild(int slot)
{
    const int classID = SlotClassID(slot);
    const ClassInfo* info = classID != -1 ? Object::ClassIDToClassInfo(classID) : nullptr;
    return info != nullptr && info->factory != nullptr;
}

void PreloadGlobalManagers(std::string& error, const std::string& dataFile)
{
    error.clear();
    PersistentManager& persistent = GetPersistentManager();
    for (int slot : kPreloadedSlots)
    {
        const int instanceID = persistent.GetInstanceIDFromPathAndFileID(dataFile, slot + 1);
        Object* manager = InstanceIDToObject(instanceID);
        SetManagerByIndex(slot, manager);
        if (manager == nullptr || !Object::IsDerivedFromClassID(manager->GetClassID(), SlotClassID(slot)))
        {
            SetManagerByIndex(slot, nullptr);
            error = FormatString("Could not preload global game manager #%i", slot);
            return;
        }
    }
}

void PlayerLoadGlobalManagers(std::string& error, const std::string& dataFile)
{
    error.clear();
    PersistentManager& persistent = GetPersistentManager();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        if (!IsManagerClassInBuild(slot))
            continue;
        const int storedClassID = persistent.GetClassIDFromPathAndFileID(dataFile, slot + 1);
        Object* manager = nullptr;
        if (storedClassID != -1 && Object::IsDerivedFromClassID(storedClassID, GlobalGameManager::kClassID))
        {
            manager = InstanceIDToObject(persistent.GetInstanceIDFromPathAndFileID(dataFile, slot + 1));
            if (manager == nullptr || !Object::IsDerivedFromClassID(manager->GetClassID(), GameManager::kClassID) ||
                !Object::IsDerivedFromClassID(manager->GetClassID(), SlotClassID(slot)))
            {
                error = FormatString("Could not load global game manager #%i\n", slot);
                return;
            }
        }
        else
            manager = CreateDefaultManager(slot);
        SetManagerByIndex(slot, manager);
    }

    std::string collectError;
    CollectGlobalManagers(collectError);
    if (!collectError.empty())
    {
        error = FormatString("PlayerLoadGlobalManagers: %s\n", collectError.c_str());
        return;
    }
    // Past the start-up range: the persistent counter to 10000 on, the run-time one to -10000 down.
    persistent.ReserveInstanceIDRange();
}

void CollectGlobalManagers(std::string& error)
{
    error.clear();
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        SetManagerByIndex(slot, nullptr);
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (!IsManagerClassInBuild(slot))
            continue;
        std::vector<Object*> managers;
        Object::FindObjectsOfType(SlotClassID(slot), &managers, true);
        if (managers.size() == 1)
            SetManagerByIndex(slot, managers[0]);
        else if (slot < kGlobalManagerCount)
            error += (managers.empty() ? " Missing " : " Too many instances of ") + Object::ClassIDToString(SlotClassID(slot));
    }
}

void LinkLevelGameManagers(AwakeFromLoadQueue& queue)
{
    queue.RegisterObjectsInIDMap();
    std::vector<Object*> managers;
    Object::FindObjectsOfType(GameManager::kClassID, &managers, true);
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : managers)
        byClass[manager->GetClassID()].push_back(manager);

    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (!IsManagerClassInBuild(slot))
            continue;
        const std::vector<Object*>& found = byClass[SlotClassID(slot)];
        if (found.size() > 1)
            ErrorString("Multiple managers are loaded of type: " + Object::ClassIDToString(SlotClassID(slot)));
        SetManagerByIndex(slot, found.empty() ? CreateDefaultManager(slot) : found[0]);
    }
}

void DestroyLevelManagers()
{
    for (int slot = kGlobalManagerCount; slot < kManagerSlotCount; ++slot)
    {
        Object* manager = GetManagerByIndexIfExists(slot);
        if (manager != nullptr && Object::IsDerivedFromClassID(manager->GetClassID(), LevelGameManager::kClassID))
            DeleteObject(manager);
    }
}
