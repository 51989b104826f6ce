#include "Runtime/Serialize/Remapper.h"

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
const size_t kPoolBubbleSize = 16384;
}

Remapper::Remapper()
    : m_Pool(false, "Remapper pool", kTreeMapNodePoolBlockSize, kPoolBubbleSize, kMemPoolAlloc)
    , m_SerializedObjectToInstanceID(std::less<SerializedObjectIdentifier>(), {m_Pool, kMemSerialization})
    , m_InstanceIDToSerializedObject(std::less<int>(), {m_Pool, kMemSerialization})
{
}

int Remapper::SerializedObjectIdentifierToInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (identifier.serializedFileIndex == m_ActivePreallocatedFileIndex)
    {
        // A reference read from the file may name any identifier: one outside the range names no
        // object of the file, and its computed ID would be another object's (or overflow).
        const SInt64 instanceID = SInt64(m_FirstPreallocatedID) + 2 * SInt64(identifier.localIdentifierInFile);
        return identifier.localIdentifierInFile > 0 && instanceID <= m_LastPreallocatedID ? int(instanceID) : 0;
    }
    // One search: the new entry goes where the search ended. A new ID is the highest yet, so
    // its entry in the other map goes at the end.
    auto found = m_SerializedObjectToInstanceID.lower_bound(identifier);
    if (found != m_SerializedObjectToInstanceID.end() && found->first == identifier)
        return found->second;
    m_HighestInstanceID += 2;
    const int instanceID = m_HighestInstanceID;
    m_SerializedObjectToInstanceID.emplace_hint(found, identifier, instanceID);
    m_InstanceIDToSerializedObject.emplace_hint(m_InstanceIDToSerializedObject.end(), instanceID, identifier);
    return instanceID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsPreallocatedID(instanceID))
    {
        identifier.serializedFileIndex = m_ActivePreallocatedFileIndex;
        identifier.localIdentifierInFile = (instanceID - m_FirstPreallocatedID) / 2;
        return true;
    }
    auto found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
    {
        identifier = SerializedObjectIdentifier();
        return false;
    }
    identifier = found->second;
    return true;
}

void Remapper::RemoveInstanceID(int instanceID)
{
    auto found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
        return;
    m_SerializedObjectToInstanceID.erase(found->second);
    m_InstanceIDToSerializedObject.erase(found);
}

void Remapper::RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>& instanceIDs)
{
    SerializedObjectIdentifier first;
    first.serializedFileIndex = serializedFileIndex;
    first.localIdentifierInFile = INT32_MIN;
    auto begin = m_SerializedObjectToInstanceID.lower_bound(first);
    auto end = begin;
    for (; end != m_SerializedObjectToInstanceID.end() && end->first.serializedFileIndex == serializedFileIndex; ++end)
    {
        m_InstanceIDToSerializedObject.erase(end->second);
        instanceIDs.push_back(end->second);
    }
    m_SerializedObjectToInstanceID.erase(begin, end);
}

void Remapper::CollectLoadedInstanceIDs(int serializedFileIndex, std::set<int>& instanceIDs) const
{
    SerializedObjectIdentifier first;
    first.serializedFileIndex = serializedFileIndex;
    first.localIdentifierInFile = INT32_MIN;
    for (auto it = m_SerializedObjectToInstanceID.lower_bound(first);
         it != m_SerializedObjectToInstanceID.end() && it->first.serializedFileIndex == serializedFileIndex; ++it)
    {
        if (Object::IDToPointer(it->second) != nullptr)
            instanceIDs.insert(it->second);
    }
}

void Remapper::SetPreallocatedRange(int firstInstanceID, int lastInstanceID, int serializedFileIndex)
{
    m_FirstPreallocatedID = firstInstanceID;
    m_LastPreallocatedID = lastInstanceID;
    m_ActivePreallocatedFileIndex = serializedFileIndex;
}
