#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Memory/DynamicArray.h"

// Brings a set of newly loaded, cloned or activated objects to life in a fixed order: game
// managers, then assets, rigid bodies, game objects and components, terrain data, and script
// behaviours last. Used by one thread at a time.
class AwakeFromLoadQueue
{
public:
    enum
    {
        kManagersQueue = 0,
        kAssetQueue = 1,
        kRigidbodyQueue = 2,
        kGameObjectAndComponentQueue = 3,
        kTerrainsQueue = 4,
        kMonoBehaviourQueue = 5,
        kMaxQueues = 6
    };

    struct Item
    {
        Object* registerObjectPtr;  // only for RegisterObjectsInIDMap; awaking resolves the ID
        SInt32 objectInstanceID;
        int classID;
    };

    explicit AwakeFromLoadQueue(MemLabelId label);

    // Room for count items in every queue but the managers'.
    void Reserve(size_t count);
    void Add(Object& object);
    // Enters every queued object into the instance-ID map, under the object mutex.
    void RegisterObjectsInIDMap();
    // Queue by queue, lowest instance ID first; an ID that no longer resolves is skipped.
    void AwakeAll(int awakeMode);
    // Queue by queue in the order added; script behaviours by their script's execution order,
    // then highest instance ID first.
    void AwakeAllInCreationOrder(int awakeMode);
    void Clear(int queue);
    void ClearAll();

    const DynamicArray<Item>& GetItems(int queue) const { return m_ItemArrays[queue]; }
    // The queue an object of the class goes to.
    static int DetermineQueueIndex(int classID);

private:
    void AwakeQueue(int queue, int awakeMode);
    // The loaded game objects' component lists checked against their objects, and the loaded
    // transforms' links made a tree, before any awake walks them.
    void RepairLoadedTransforms(int awakeMode);

    DynamicArray<Item> m_ItemArrays[kMaxQueues];
};

// Awakes an object with the mode; one read from a file has its stored values checked first
// (CheckConsistency), as no class's awake step does that for itself.
void AwakeLoadedObject(Object& object, int awakeMode);

// The scripting runtime fills this in: the execution order of a script behaviour's script
// (0 when it has none). Without it every behaviour has order 0.
using ScriptExecutionOrderFunction = int (*)(Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
