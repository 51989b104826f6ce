#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const int kGameObjectClassID = 1;
const int kComponentClassID = 2;
const int kGameManagerClassID = 9;
const int kRigidbodyClassID = 54;
const int kMonoBehaviourClassID = 114;
const int kTerrainDataClassID = 156;

ScriptExecutionOrderFunction gScriptExecutionOrder = nullptr;

bool ByInstanceID(const AwakeFromLoadQueue::Item& a, const AwakeFromLoadQueue::Item& b)
{
    return a.objectInstanceID < b.objectInstanceID;
}

// A component of a file without its game object, or on a game object without a Transform:
// every component's awake may reach for the Transform.
// The object when it is a component without its game object or its Transform, else null.
Component* ComponentLackingItsTransform(Object& object)
{
    Component* component = dynamic_cast<Component*>(&object);
    if (component == nullptr)
        return nullptr;
    const GameObject* gameObject = component->GetGameObjectPtr();
    return gameObject == nullptr || gameObject->GetTransformPtr() == nullptr ? component : nullptr;
}

int ExecutionOrderOf(int instanceID)
{
    // Looked up by ID: a queued object may have been destroyed since.
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr || gScriptExecutionOrder == nullptr || object->GetClassID() != kMonoBehaviourClassID)
        return 0;
    return gScriptExecutionOrder(*object);
}
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    gScriptExecutionOrder = function;
}

AwakeFromLoadQueue::AwakeFromLoadQueue(MemLabelId label)
{
    for (DynamicArray<Item>& items : m_ItemArrays)
        items = DynamicArray<Item>(label);
}

int AwakeFromLoadQueue::DetermineQueueIndex(int classID)
{
    switch (classID)
    {
        case kRigidbodyClassID: return kRigidbodyQueue;
        case kMonoBehaviourClassID: return kMonoBehaviourQueue;
        case kTerrainDataClassID: return kTerrainsQueue;
        case kGameObjectClassID: return kGameObjectAndComponentQueue;
        default: break;
    }
    if (Object::IsDerivedFromClassID(classID, kComponentClassID))
        return kGameObjectAndComponentQueue;
    if (Object::IsDerivedFromClassID(classID, kGameManagerClassID))
        return kManagersQueue;
    return kAssetQueue;
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    for (int queue = kAssetQueue; queue < kMaxQueues; ++queue)
        m_ItemArrays[queue].reserve(count);
}

void AwakeFromLoadQueue::Add(Object& object)
{
    const int classID = object.GetClassID();
    m_ItemArrays[DetermineQueueIndex(classID)].push_back(Item{&object, object.GetInstanceID(), classID});
}

void AwakeFromLoadQueue::RegisterObjectsInIDMap()
{
    LockObjectIDMap();
    for (const DynamicArray<Item>& items : m_ItemArrays)
    {
        for (const Item& item : items)
            Object::RegisterLoadedInstance(item.registerObjectPtr);
    }
    UnlockObjectIDMap();
}

void AwakeLoadedObject(Object& object, int awakeMode)
{
    if (awakeMode & kDidLoadFromDisk)
        object.CheckConsistency();
    object.AwakeFromLoad(awakeMode);
}

void AwakeFromLoadQueue::AwakeQueue(int queue, int awakeMode)
{
    for (const Item& item : m_ItemArrays[queue])
    {
        Object* object = InstanceIDToObject(item.objectInstanceID);
        if (object == nullptr)
            continue;
        if (Component* refused = ComponentLackingItsTransform(*object))
        {
            ErrorStringObject("A component whose game object has no Transform is not loaded", item.objectInstanceID);
            refused->MarkRefusedByLoad();
            continue;
        }
        AwakeLoadedObject(*object, awakeMode);
    }
}

void AwakeFromLoadQueue::RepairLoadedTransforms(int awakeMode)
{
    if ((awakeMode & kDidLoadFromDisk) == 0)
        return;
    // The component lists first: the transforms' links and every awake look components up by
    // the class a list gives them.
    for (const Item& item : m_ItemArrays[kGameObjectAndComponentQueue])
    {
        if (item.classID != kGameObjectClassID)
            continue;
        if (GameObject* gameObject = dynamic_cast<GameObject*>(InstanceIDToObject(item.objectInstanceID)))
            gameObject->DropMisfiledComponents();
    }
    // Then a component that names a game object whose list does not name it joins that list, as
    // its own check would, but before any game object's check finds a Transform missing and
    // adds another: whatever the order of the checks, a game object keeps the Transform its
    // children and its parent name.
    for (int queue = 0; queue < kMaxQueues; ++queue)
    {
        for (const Item& item : m_ItemArrays[queue])
        {
            if (!Object::IsDerivedFromClassID(item.classID, kComponentClassID))
                continue;
            if (Component* component = dynamic_cast<Component*>(InstanceIDToObject(item.objectInstanceID)))
                component->EnterIntoItsGameObject();
        }
    }
    for (const Item& item : m_ItemArrays[kGameObjectAndComponentQueue])
    {
        if (!Object::IsDerivedFromClassID(item.classID, Transform::kClassID))
            continue;
        if (Object* object = InstanceIDToObject(item.objectInstanceID))
            static_cast<Transform*>(object)->RepairLoadedLinks();
    }
}

void AwakeFromLoadQueue::AwakeAll(int awakeMode)
{
    RepairLoadedTransforms(awakeMode);
    for (int queue = 0; queue < kMaxQueues; ++queue)
    {
        std::sort(m_ItemArrays[queue].begin(), m_ItemArrays[queue].end(), ByInstanceID);
        AwakeQueue(queue, awakeMode);
    }
}

void AwakeFromLoadQueue::AwakeAllInCreationOrder(int awakeMode)
{
    DynamicArray<Item>& behaviours = m_ItemArrays[kMonoBehaviourQueue];
    DynamicArray<std::pair<int, Item>> keyed(kMemSerializationTemp);
    keyed.reserve(behaviours.size());
    for (const Item& item : behaviours)
        keyed.push_back({ExecutionOrderOf(item.objectInstanceID), item});
    std::sort(keyed.begin(), keyed.end(), [](const std::pair<int, Item>& a, const std::pair<int, Item>& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.objectInstanceID > b.second.objectInstanceID;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        behaviours[i] = keyed[i].second;

    RepairLoadedTransforms(awakeMode);
    for (int queue = 0; queue < kMaxQueues; ++queue)
        AwakeQueue(queue, awakeMode);
}

void AwakeFromLoadQueue::Clear(int queue)
{
    m_ItemArrays[queue].clear();
}

void AwakeFromLoadQueue::ClearAll()
{
    for (int queue = 0; queue < kMaxQueues; ++queue)
        Clear(queue);
}
