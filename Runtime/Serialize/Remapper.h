#pragma once

#include <set>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Serialize/LocalIdentifierTable.h"
#include "Runtime/Utilities/WideKeyTable.h"

// A stored object: which file (the persistent manager's file index, -1 = none) and its local
// identifier in that file.
struct SerializedObjectIdentifier
{
    SInt32 serializedFileIndex = -1;
    SInt32 localIdentifierInFile = 0;

    bool operator<(const SerializedObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return localIdentifierInFile < other.localIdentifierInFile;
    }
    bool operator==(const SerializedObjectIdentifier& other) const
    {
        return serializedFileIndex == other.serializedFileIndex && localIdentifierInFile == other.localIdentifierInFile;
    }
};

// The two-way map between stored objects and positive instance IDs. While a preallocated range
// is active for a file, that file's IDs are computed (first ID + 2 x local identifier) instead
// of stored. Used under the persistent manager's main mutex only.
class Remapper
{
public:
    Remapper();
    ~Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    // 0 for file index -1; otherwise the known ID, or a new one (the highest ID + 2).
    int SerializedObjectIdentifierToInstanceID(const SerializedObjectIdentifier& identifier);
    // False (and (-1, 0)) when the ID names no stored object.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const;
    void RemoveInstanceID(int instanceID);
    // Drops every identifier of the file and appends their IDs, in local identifier order.
    void RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>& instanceIDs);
    // Adds the IDs of the file that name objects in the instance-ID map.
    void CollectLoadedInstanceIDs(int serializedFileIndex, std::set<int>& instanceIDs) const;
    // Makes room for count more identifiers of the file, none above highestLocalIdentifier (0:
    // not known), so that numbering them grows no table.
    void Reserve(int serializedFileIndex, size_t count, SInt32 highestLocalIdentifier = 0);
    // The number of identifiers known (preallocated ones are computed, not counted).
    size_t GetIdentifierCount() const { return m_InstanceIDToSerializedObject.size(); }

    int GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(int instanceID) { m_HighestInstanceID = instanceID; }

    void SetPreallocatedRange(int firstInstanceID, int lastInstanceID, int serializedFileIndex);
    void ClearPreallocatedRange() { SetPreallocatedRange(0, 0, -1); }
    bool IsPreallocatedID(int instanceID) const
    {
        return m_ActivePreallocatedFileIndex != -1 && instanceID >= m_FirstPreallocatedID && instanceID <= m_LastPreallocatedID;
    }

private:
    template <class Value, class Hash = WideKeyHash>
    using Table = WideKeyTable<Value, kMemSerialization, Hash>;

    LocalIdentifierTable* FindFile(int serializedFileIndex) const;
    LocalIdentifierTable* FindOrAddFile(int serializedFileIndex);
    void RemoveFile(int serializedFileIndex);

    Table<LocalIdentifierTable*> m_Files;
    Table<SerializedObjectIdentifier, InstanceIDKeyHash> m_InstanceIDToSerializedObject;
    // The file of the last search: a file's identifiers come in runs.
    mutable int m_LastFileIndex = -1;
    mutable LocalIdentifierTable* m_LastFile = nullptr;
    int m_HighestInstanceID = 0;
    int m_FirstPreallocatedID = 0;
    int m_LastPreallocatedID = 0;
    int m_ActivePreallocatedFileIndex = -1;
};
