/*
 * Numbers stored objects with instance IDs and translates both ways. Each file has a
 * LocalIdentifierTable from local identifier to ID, and m_InstanceIDToSerializedObject holds the
 * reverse, so an insertion or removal has to change both sides together. File searches pass
 * through FindFile, which remembers the last table it found; RemoveFile must forget it again.
 * While a preallocated range is active, conversions for its file are plain arithmetic and touch
 * neither side.
 */
#include "Runtime/Serialize/Remapper.h"

#include <algorithm>
#include <utility>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Utilities/DenseHashRoom.h"

Remapper::Remapper() = default;

Remapper::~Remapper()
{
    for (auto& [fileIndex, file] : m_Files)
        DeleteObjectWithLabel(file, kMemSerialization);
}

LocalIdentifierTable* Remapper::FindFile(int serializedFileIndex) const
{
    // Index -1 also marks an empty cache, so the pointer is tested too.
    if (serializedFileIndex == m_LastFileIndex && m_LastFile != nullptr)
        return m_LastFile;
    auto found = m_Files.find(serializedFileIndex);
    if (found == m_Files.end())
        return nullptr;
    m_LastFileIndex = serializedFileIndex;
    m_LastFile = found->second;
    return m_LastFile;
}

LocalIdentifierTable* Remapper::FindOrAddFile(int serializedFileIndex)
{
    if (LocalIdentifierTable* file = FindFile(serializedFileIndex))
        return file;
    LocalIdentifierTable* file = NewObjectWithLabel<LocalIdentifierTable>(kMemSerialization);
    // Nothing has entered m_Files yet, so a failed allocation leaves the map without a null entry.
    if (file == nullptr)
        return nullptr;
    m_Files[serializedFileIndex] = file;
    m_LastFileIndex = serializedFileIndex;
    m_LastFile = file;
    return file;
}

void Remapper::RemoveFile(int serializedFileIndex)
{
    auto found = m_Files.find(serializedFileIndex);
    if (found == m_Files.end())
        return;
    // The table is freed while the iterator is still valid; the remembered pointer must be cleared
    // as well, or the next FindFile for this index would return freed memory.
    DeleteObjectWithLabel(found->second, kMemSerialization);
    m_Files.erase(found);
    if (m_LastFileIndex == serializedFileIndex)
    {
        m_LastFileIndex = -1;
        m_LastFile = nullptr;
    }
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
        // With a range of 100 to 120, identifier 3 gives 106 and 10 gives 120, while 11 would give
        // 122 and so yields 0.
        return identifier.localIdentifierInFile > 0 && instanceID <= m_LastPreallocatedID ? int(instanceID) : 0;
    }
    LocalIdentifierTable* file = FindOrAddFile(identifier.serializedFileIndex);
    if (file == nullptr)
        return 0;
    int known = 0;
    if (file->Find(identifier.localIdentifierInFile, known))
        return known;
    // New IDs go up in steps of two, as in a preallocated range: from 0 come 2, 4, 6. Removal
    // never lowers the highest ID, so a freed number is not handed out again.
    m_HighestInstanceID += 2;
    file->Insert(identifier.localIdentifierInFile, m_HighestInstanceID);
    m_InstanceIDToSerializedObject[m_HighestInstanceID] = identifier;
    return m_HighestInstanceID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsPreallocatedID(instanceID))
    {
        identifier.serializedFileIndex = m_ActivePreallocatedFileIndex;
        // Inverse of the computation above: with a first ID of 100, ID 106 gives identifier 3.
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
    // Copied before the erase, because both parts are still needed to clear the file's side.
    const SerializedObjectIdentifier identifier = found->second;
    m_InstanceIDToSerializedObject.erase(found);
    if (LocalIdentifierTable* file = FindFile(identifier.serializedFileIndex))
    {
        file->Erase(identifier.localIdentifierInFile);
        // The last identifier takes its table with it; file must not be used after this.
        if (file->Empty())
            RemoveFile(identifier.serializedFileIndex);
    }
}

void Remapper::RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>& instanceIDs)
{
    LocalIdentifierTable* file = FindFile(serializedFileIndex);
    if (file == nullptr)
        return;
    // Handed back in local identifier order, as callers unload them.
    std::vector<std::pair<SInt32, int>> entries;
    file->CollectSorted(entries);
    // Existing contents of instanceIDs are kept. Reverse entries are erased singly, while the
    // file's own side goes in one piece with RemoveFile.
    instanceIDs.reserve(instanceIDs.size() + entries.size());
    for (const auto& [localIdentifier, instanceID] : entries)
    {
        m_InstanceIDToSerializedObject.erase(instanceID);
        instanceIDs.push_back(instanceID);
    }
    RemoveFile(serializedFileIndex);
}

void Remapper::CollectLoadedInstanceIDs(int serializedFileIndex, std::set<int>& instanceIDs) const
{
    const LocalIdentifierTable* file = FindFile(serializedFileIndex);
    if (file == nullptr)
        return;
    // Only stored identifiers are visited; IDs computed from a preallocated range are in no table
    // and do not appear here.
    file->ForEach([&instanceIDs](SInt32, int instanceID) {
        if (Object::IDToPointer(instanceID) != nullptr)
            instanceIDs.insert(instanceID);
    });
}

void Remapper::Reserve(int serializedFileIndex, size_t count, SInt32 highestLocalIdentifier)
{
    // An index of -1 never gets a table, matching the conversion that answers 0 for it, and a zero
    // count must not leave an empty table behind.
    if (serializedFileIndex == -1 || count == 0)
        return;
    if (LocalIdentifierTable* file = FindOrAddFile(serializedFileIndex))
    {
        file->Reserve(count, highestLocalIdentifier);
        ReserveDenseHashRoom(m_InstanceIDToSerializedObject, count);
    }
}

void Remapper::SetPreallocatedRange(int firstInstanceID, int lastInstanceID, int serializedFileIndex)
{
    // Both ends are inclusive. Nothing computed is recorded, so once the range is cleared its IDs
    // no longer translate back unless they were also stored.
    m_FirstPreallocatedID = firstInstanceID;
    m_LastPreallocatedID = lastInstanceID;
    m_ActivePreallocatedFileIndex = serializedFileIndex;
}
