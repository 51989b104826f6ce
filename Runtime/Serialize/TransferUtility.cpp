/*
 * Copies objects through their serialized form and collects the objects they refer to.
 * CopySerialized writes the source to a temporary buffer and reads it into the destination, both
 * under the same flags so that the layouts agree. CollectPPtrs seeds IDCollectorFunctor with the
 * start object, then lets VisitAll run the reference pass on each object found.
 */
#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/Log.h"

void WriteObjectToVector(Object& object, DynamicArray<UInt8>& data, UInt32 transferFlags)
{
    data.clear();
    MemoryCacheWriter writer(data);
    BinaryWriteTransfer transfer(transferFlags);
    transfer.GetCachedWriter().InitWrite(writer);
    object.VirtualTransferWrite(transfer);
    // Taken before CompleteWriting, then compared with the buffer: the writer's position and the
    // number of bytes that arrived must agree.
    const size_t position = transfer.GetCachedWriter().GetPosition();
    if (!transfer.GetCachedWriter().CompleteWriting() || position != data.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromVector(Object& object, const DynamicArray<UInt8>& data, UInt32 transferFlags)
{
    MemoryCacheReader reader(data);
    BinaryReadTransfer transfer(transferFlags);
    transfer.GetCachedReader().Init(reader, 0, data.size());
    object.VirtualTransferRead(transfer);
    const bool outOfBounds = transfer.GetCachedReader().IsOutOfBounds();
    // Bytes left over at the end are not reported; only reading past the data is.
    if (transfer.GetCachedReader().End() > data.size() || outOfBounds)
        ErrorString("Error while reading serialized data.");
}

void CopySerialized(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    // Equal class IDs do not prove equal fields when the type tree belongs to the instance, so the
    // layouts are compared before any bytes move.
    if (source.HasPerInstanceTypeTree())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        GenerateTypeTree(source, sourceTree, kPerformCloneCopy);
        GenerateTypeTree(destination, destinationTree, kPerformCloneCopy);
        if (!IsStreamedBinaryCompatible(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    DynamicArray<UInt8> data(kMemSerializationTemp);
    WriteObjectToVector(source, data, kPerformCloneCopy);
    ReadObjectFromVector(destination, data, kPerformCloneCopy);
    destination.AwakeFromLoad(kDefaultAwakeFromLoad);
}

SInt32 IDCollectorFunctor::GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags)
{
    if ((metaFlags & kStrongPPtrMask) == 0)
        return oldInstanceID;
    Object* object = InstanceIDToObject(oldInstanceID);
    // The ID set doubles as the visited list, so a cycle from A to B and back ends after two
    // visits. An ID already in the caller's set is not visited either.
    if (object != nullptr && m_InstanceIDs.insert(oldInstanceID).second)
        m_ToVisit.push_back(object);
    return oldInstanceID;
}

void IDCollectorFunctor::VisitAll()
{
    while (!m_ToVisit.empty())
    {
        Object* object = m_ToVisit.back();
        m_ToVisit.pop_back();
        // A fresh pass per object starts with no meta flags; without write-back the objects keep
        // their references.
        PPtrRemapTransfer transfer(kNoTransferInstructionFlags, false);
        transfer.SetGenerateIDFunctor(this);
        object->VirtualTransferRemap(transfer);
    }
}

void CollectPPtrs(Object& object, std::set<SInt32>& instanceIDs)
{
    IDCollectorFunctor collector(instanceIDs);
    // The strong flag is passed by hand, because the start object is not reached through a field
    // and would otherwise be turned away.
    collector.GenerateInstanceID(object.GetInstanceID(), kStrongPPtrMask);
    collector.VisitAll();
}
