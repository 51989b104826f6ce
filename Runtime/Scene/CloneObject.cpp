/*
 * Copies an object, or a game object with its components and descendants, in phases that must keep
 * their order. First the empty clones are made and their ID pairs entered in a TempRemapTable;
 * then each source's data is serialized to memory and read into its clone; then references among
 * the copies are redirected through the same table. Naming and placing come next, and awaking
 * last, so that awake code meets finished objects. The table is the state the phases share, and
 * the caller of CloneObjectImpl owns it.
 */
#include "Runtime/Scene/CloneObject.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
PrepareCloneFunction gPrepareClone = nullptr;

bool LessSource(const TempRemapTable::Pair& pair, SInt32 sourceID)
{
    return pair.first < sourceID;
}

// A new object of the source's class, registered under a fresh instance ID.
Object* ProduceClone(Object& source)
{
    Object* clone = Object::CreateInstanceOfClass(source.GetClassID(), 0, source.GetMemoryLabel(), kCreateObjectDefault);
    if (clone == nullptr)
    {
        ErrorStringObject(std::string("Could not clone an object of class ") + source.GetClassName(), source.GetInstanceID());
        return nullptr;
    }
    // Runs before the clone enters the table, and so before any data is read into it. Without an
    // installed hook the clone goes on as created.
    if (gPrepareClone != nullptr)
        gPrepareClone(source, *clone);
    return clone;
}

// Copies the game object and its components; null when the game object cannot be copied.
GameObject* CloneGameObjectAndComponents(GameObject& gameObject, TempRemapTable& table)
{
    GameObject* copy = static_cast<GameObject*>(ProduceClone(gameObject));
    if (copy == nullptr)
        return nullptr;
    table.insert(gameObject.GetInstanceID(), copy->GetInstanceID());
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        Component* clone = static_cast<Component*>(ProduceClone(component));
        // A component that cannot be created is left out and gets no pair, so references to it
        // keep naming the source's component.
        if (clone == nullptr)
            continue;
        copy->AppendComponentNoAwake(clone);
        table.insert(component.GetInstanceID(), clone->GetInstanceID());
    }
    return copy;
}

// Copies the game object, its components and (with a Transform) its descendants, parents first,
// linking the copies' hierarchy directly; the serialized copy leaves children and father out.
// A loop, as a file sets the depth. Returns the copy's Transform.
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    GameObject* copy = CloneGameObjectAndComponents(gameObject, table);
    // Null here does not mean that nothing was copied: without a Transform the game object and its
    // components are already in the table, which is what the caller goes by.
    if (copy == nullptr || transform == nullptr)
        return nullptr;
    Transform* copyTransform = copy->GetTransformPtr();
    if (copyTransform == nullptr)
        return nullptr;

    // A copy joins its parent's copy once its own subtree is copied.
    struct Frame
    {
        Transform* source;
        Transform* copy;
        int next;
    };
    std::vector<Frame> stack{{transform, copyTransform, 0}};
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.next < top.source->GetChildCount())
        {
            Transform& child = top.source->GetChild(top.next++);
            GameObject* childGameObject = child.GetGameObjectPtr();
            GameObject* childCopy = childGameObject != nullptr ? CloneGameObjectAndComponents(*childGameObject, table) : nullptr;
            // A child without a copied Transform gets no frame, so its descendants are not copied
            // either.
            if (Transform* childCopyTransform = childCopy != nullptr ? childCopy->GetTransformPtr() : nullptr)
                stack.push_back({&child, childCopyTransform, 0});
            // The push may have moved the frames, which leaves top dangling; the loop has to fetch
            // it again.
            continue;
        }
        // Read before the pop, which destroys the frame top refers to.
        Transform* done = top.copy;
        stack.pop_back();
        if (!stack.empty())
        {
            // Both directions of the link are set by hand. For a root R with children A and B, and
            // C under A, the joins run C to A, A to R, B to R, so siblings keep their order. The
            // root's frame leaves the stack empty and stays without a parent.
            done->SetParentInternal(stack.back().copy);
            stack.back().copy->GetChildrenInternal().push_back(done);
        }
    }
    return copyTransform;
}

// Fills the table and returns nothing: the clone of the source is found later by its ID, which
// also works when the source is a component somewhere in the copied game object.
void CollectAndProduceClones(Object& source, TempRemapTable& table)
{
    table.reserve(64);
    GameObject* gameObject = nullptr;
    if (source.IsDerivedFrom<GameObject>())
        gameObject = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFrom<Component>())
        gameObject = static_cast<Component&>(source).GetGameObjectPtr();

    if (gameObject != nullptr)
        CloneGameObjectHierarchy(*gameObject, gameObject->GetTransformPtr(), table);
    else if (Object* clone = ProduceClone(source))
        table.insert(source.GetInstanceID(), clone->GetInstanceID());
}

void AppendCloneSuffix(Object& clone)
{
    // The suffix adds up: a copy of "Rock(Clone)" becomes "Rock(Clone)(Clone)". Only the object
    // passed in is renamed, so the other copies keep their sources' names.
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}
}

void SetPrepareCloneFunction(PrepareCloneFunction function)
{
    gPrepareClone = function;
}

// --- TempRemapTable ---

TempRemapTable::TempRemapTable()
    : m_Pairs(kMemSerializationTemp)
{
}

void TempRemapTable::insert(SInt32 sourceID, SInt32 cloneID)
{
    // The first pair whose source ID is not below sourceID: with sources 10, 20 and 30, looking
    // for 20 or 15 gives the pair of 20. Only the comparison after it tells a match from the place
    // to insert.
    const Pair* position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceID, &LessSource);
    if (position != m_Pairs.end() && position->first == sourceID)
        return;
    m_Pairs.insert(position, Pair(sourceID, cloneID));
}

SInt32 TempRemapTable::find(SInt32 sourceID) const
{
    const Pair* position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceID, &LessSource);
    return position != m_Pairs.end() && position->first == sourceID ? position->second : 0;
}

SInt32 RemapFunctorTempRemapTable::GenerateInstanceID(SInt32 oldInstanceID, UInt32)
{
    const SInt32 cloneID = m_Table.find(oldInstanceID);
    // With the pair (10, 70) in the table, a reference to 10 becomes 70, while one to 99 finds 0
    // and stays 99.
    return cloneID != 0 ? cloneID : oldInstanceID;
}

// --- cloning ---

Object* CloneObjectImpl(Object& source, TempRemapTable& table)
{
    // Every pair has to be in the table before the loops below, as an insertion would shift the
    // pairs they walk.
    CollectAndProduceClones(source, table);

    BlockMemoryCacheWriter writer(kMemSerializationTemp);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kPerformCloneCopy, true);
    remap.SetGenerateIDFunctor(&functor);

    // Goes by ascending source ID, not by hierarchy, so a child's data may be copied before its
    // parent's.
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* original = InstanceIDToObject(pair.first);
        Object* clone = InstanceIDToObject(pair.second);
        if (original == nullptr || clone == nullptr)
            continue;

        BinaryWriteTransfer write(kPerformCloneCopy);
        write.GetCachedWriter().InitWrite(writer);
        original->VirtualTransferWrite(write);
        if (!write.GetCachedWriter().CompleteWriting())
            ErrorStringObject("Error while writing serialized data.", original->GetInstanceID());

        MemoryCacherReadBlocks reader(writer.GetBlocks(), writer.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
        BinaryReadTransfer read(kPerformCloneCopy);
        read.GetCachedReader().Init(reader, 0, writer.GetFileLength());
        clone->VirtualTransferRead(read);
        if (read.GetCachedReader().IsOutOfBounds())
            ErrorStringObject("Error while reading serialized data.", clone->GetInstanceID());
    }
    // References move to the copies once every copy is read: a script's reference to a copy
    // read later would find no managed object of it yet and be left empty.
    for (const TempRemapTable::Pair& pair : table)
    {
        if (Object* clone = InstanceIDToObject(pair.second))
            clone->VirtualTransferRemap(remap);
    }
    return InstanceIDToObject(table.find(source.GetInstanceID()));
}

void AwakeClonedObjects(const TempRemapTable& table)
{
    AwakeFromLoadQueue queue(kMemBaseObjectTemp);
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
    {
        if (Object* clone = InstanceIDToObject(pair.second))
        {
            clone->SetHideFlags(0);
            queue.Add(*clone);
        }
    }
    queue.AwakeAllInCreationOrder(kDefaultAwakeFromLoad);
}

Object* CloneObject(Object& source)
{
    TempRemapTable table;
    Object* clone = CloneObjectImpl(source, table);
    // Renamed before awaking, so that awake code sees the final name.
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    // Runs even when clone is null: a component that could not be copied may still have left
    // copies of its game object and siblings in the table.
    AwakeClonedObjects(table);
    return clone;
}

Object* CloneObjectWithPose(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* clone = CloneObjectImpl(source, table);
    if (clone == nullptr)
        return nullptr;
    // For a component the pose goes to the Transform of its game object's copy. It stays null for
    // an object that is neither a component nor a game object, and the pose is then ignored.
    Transform* transform = nullptr;
    if (clone->IsDerivedFrom<Component>())
    {
        GameObject* gameObject = static_cast<Component*>(clone)->GetGameObjectPtr();
        transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    }
    else if (clone->IsDerivedFrom<GameObject>())
        transform = static_cast<GameObject*>(clone)->GetTransformPtr();
    AppendCloneSuffix(*clone);
    if (transform != nullptr)
    {
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = CloneObjectWithPose(source, position, rotation, table);
    AwakeClonedObjects(table);
    return clone;
}
