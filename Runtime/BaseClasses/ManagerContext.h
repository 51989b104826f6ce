#pragma once

class Object;

// The slots of the manager table: global managers 0-16, level managers 17-21.
enum ManagerSlot
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kAnimationManagerSlot = 8,
    kDelayedCallManagerSlot = 9,
    kPhysicsManagerSlot = 10,
    kBuildSettingsSlot = 11,
    kQualitySettingsSlot = 12,
    kResourceManagerSlot = 13,
    kNetworkManagerSlot = 14,
    kMasterServerInterfaceSlot = 15,
    kNavMeshLayersSlot = 16,
    kSceneSettingsSlot = 17,
    kRenderSettingsSlot = 18,
    kHaloManagerSlot = 19,
    kLightmapSettingsSlot = 20,
    kNavMeshSettingsSlot = 21,
    kGlobalManagerCount = 17,
    kManagerSlotCount = 22
};

// Every engine-wide and per-scene singleton manager lives in one fixed slot. The loaders fill
// the slots; a manager's destructor empties the slots that hold it.
struct ManagerTable
{
    Object* m_Managers[kManagerSlotCount];
    int m_ManagerClassIDs[kManagerSlotCount];  // -1 when the slot's class is not registered
};

// The slot number is not checked: callers pass 0-21. Null while the slot is empty.
Object* GetManagerByIndex(int slot);
Object* GetManagerByIndexOrNull(int slot);
Object* GetManagerByIndexIfExists(int slot);
void SetManagerByIndex(int slot, Object* manager);
ManagerTable& GetManagerTable();
// Fills the class-ID half by the slots' class names; once, after Object::InitializeAllClasses.
void InitializeManagerClassIDs();
// Always true in the player.
bool IsPlayMode();
