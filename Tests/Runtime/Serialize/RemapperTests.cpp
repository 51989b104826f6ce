#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <vector>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Serialize/LocalIdentifierTable.h"
#include "Runtime/Serialize/Remapper.h"

// While a level file's range is active, its identifiers map to first + 2 x identifier; the file
// stores references to any identifier, and those outside 1 .. (last - first) / 2 name nothing.
TEST(Remapper, PreallocatedIdentifiersOutsideTheRangeNameNoObject)
{
    Remapper remapper;
    remapper.SetHighestInstanceID(120);
    remapper.SetPreallocatedRange(100, 120, 3);
    struct Case
    {
        SInt32 localIdentifier;
        int instanceID;
    };
    const Case cases[] = {{1, 102}, {3, 106}, {10, 120}, {11, 0}, {0, 0}, {-5, 0}, {INT32_MAX, 0}, {INT32_MIN, 0},
                          {1073741824, 0}};
    for (const Case& c : cases)
    {
        SerializedObjectIdentifier identifier;
        identifier.serializedFileIndex = 3;
        identifier.localIdentifierInFile = c.localIdentifier;
        EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID(identifier), c.instanceID) << c.localIdentifier;
    }
    // Nothing was stored for them, and another file's identifiers are numbered as before.
    EXPECT_EQ(remapper.GetHighestInstanceID(), 120);
    SerializedObjectIdentifier other;
    other.serializedFileIndex = 4;
    other.localIdentifierInFile = 11;
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID(other), 122);
}

namespace
{
SerializedObjectIdentifier Identifier(SInt32 fileIndex, SInt32 localIdentifier)
{
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = fileIndex;
    identifier.localIdentifierInFile = localIdentifier;
    return identifier;
}
}

// Identifiers of two files numbered in an interleaved order, local identifiers across the whole
// 32-bit range (the tables' reserved keys are not among them); removing one file hands back its
// IDs in local identifier order and leaves the other file's as they were.
TEST(Remapper, RemovingAFileHandsBackItsIDsInLocalIdentifierOrder)
{
    Remapper remapper;
    remapper.Reserve(2, 3);
    const SInt32 locals[] = {7, INT32_MIN, -1, INT32_MAX, 0, INT32_MIN + 1, 3};
    int instanceIDs[7] = {};
    for (int i = 0; i < 7; ++i)
    {
        instanceIDs[i] = remapper.SerializedObjectIdentifierToInstanceID(Identifier(2, locals[i]));
        EXPECT_EQ(instanceIDs[i], 2 + 4 * i) << locals[i];
        EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID(Identifier(5, locals[i])), 4 + 4 * i) << locals[i];
    }
    // Known identifiers keep their IDs and number nothing new.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID(Identifier(2, locals[i])), instanceIDs[i]);
    EXPECT_EQ(remapper.GetHighestInstanceID(), 28);
    EXPECT_EQ(remapper.GetIdentifierCount(), 14u);

    std::vector<int> removed = {99};
    remapper.RemoveCompleteSerializedFileIndex(2, removed);
    // INT32_MIN, INT32_MIN + 1, -1, 0, 3, 7, INT32_MAX
    const std::vector<int> expected = {99, 6, 22, 10, 18, 26, 2, 14};
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(remapper.GetIdentifierCount(), 7u);
    for (int i = 0; i < 7; ++i)
    {
        SerializedObjectIdentifier identifier;
        EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(instanceIDs[i], identifier));
        EXPECT_EQ(identifier, Identifier(-1, 0));
        ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(4 + 4 * i, identifier));
        EXPECT_EQ(identifier, Identifier(5, locals[i]));
    }
    // A second removal of the file finds nothing; the file numbers anew afterwards.
    std::vector<int> again;
    remapper.RemoveCompleteSerializedFileIndex(2, again);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID(Identifier(2, 7)), 30);
}

// A single ID removed is forgotten both ways; its identifier gets a new ID, the file's others
// keep theirs, and a file whose last ID goes is gone from per-file removal too.
TEST(Remapper, RemovingOneIDForgetsItBothWays)
{
    Remapper remapper;
    const int first = remapper.SerializedObjectIdentifierToInstanceID(Identifier(0, 1));
    const int second = remapper.SerializedObjectIdentifierToInstanceID(Identifier(0, 2));
    const int other = remapper.SerializedObjectIdentifierToInstanceID(Identifier(1, 1));
    remapper.RemoveInstanceID(first);
    remapper.RemoveInstanceID(first);    // already gone: nothing happens
    remapper.RemoveInstanceID(12345);    // never known
    remapper.RemoveInstanceID(INT32_MIN);
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(first, identifier));
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID(Identifier(0, 2)), second);
    const int renumbered = remapper.SerializedObjectIdentifierToInstanceID(Identifier(0, 1));
    EXPECT_EQ(renumbered, other + 2);

    remapper.RemoveInstanceID(other);
    std::vector<int> removed;
    remapper.RemoveCompleteSerializedFileIndex(1, removed);
    EXPECT_TRUE(removed.empty());
    remapper.RemoveCompleteSerializedFileIndex(0, removed);
    EXPECT_EQ(removed, (std::vector<int>{renumbered, second}));
    EXPECT_EQ(remapper.GetIdentifierCount(), 0u);
    // File index -1 names no file.
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID(Identifier(-1, 1)), 0);
}

// A file loaded, forgotten and loaded again, as a level is: its tables, left holding only
// erased entries, are made room in again, with another file's entries kept (then with none).
// Every ID maps both ways each round.
TEST(Remapper, AFileNumberedAgainAfterItsRemovalMapsBothWays)
{
    Remapper remapper;
    const int kept = remapper.SerializedObjectIdentifierToInstanceID(Identifier(1, 5));
    const int kCount = 3000;
    for (int round = 0; round < 4; ++round)
    {
        if (round == 2)
            remapper.RemoveInstanceID(kept);  // from now on the tables empty out completely
        remapper.Reserve(0, kCount, kCount);
        std::vector<int> instanceIDs;
        for (SInt32 local = 1; local <= kCount; ++local)
            instanceIDs.push_back(remapper.SerializedObjectIdentifierToInstanceID(Identifier(0, local)));
        for (SInt32 local = 1; local <= kCount; ++local)
        {
            SerializedObjectIdentifier identifier;
            ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(instanceIDs[local - 1], identifier)) << round << " " << local;
            EXPECT_EQ(identifier, Identifier(0, local));
        }
        SerializedObjectIdentifier identifier;
        EXPECT_EQ(remapper.InstanceIDToSerializedObjectIdentifier(kept, identifier), round < 2) << round;
        EXPECT_EQ(remapper.GetIdentifierCount(), kCount + (round < 2 ? 1u : 0u));
        std::vector<int> removed;
        remapper.RemoveCompleteSerializedFileIndex(0, removed);
        EXPECT_EQ(removed, instanceIDs);
    }
}

// One file's table against an ordered map, through inserts, erasures and reservations: dense
// runs from 1, identifiers scattered over the 32-bit range (some later covered when the array
// grows), and an ID of 0.
TEST(LocalIdentifierTable, AgreesWithAnOrderedMap)
{
    LocalIdentifierTable table;
    std::map<SInt32, int> model;
    std::mt19937 random(11);
    int nextID = 2;
    auto insert = [&](SInt32 localIdentifier, int instanceID) {
        int found = 0;
        ASSERT_EQ(table.Find(localIdentifier, found), model.count(localIdentifier) != 0) << localIdentifier;
        if (model.count(localIdentifier) != 0)
            return;
        table.Insert(localIdentifier, instanceID);
        model[localIdentifier] = instanceID;
    };
    // Scattered first: several land in what the array covers later.
    for (SInt32 localIdentifier : {INT32_MIN, -1, 0, 5000, 130, 70, INT32_MAX, 1 << 30})
        insert(localIdentifier, nextID += 2);
    insert(90, 0);
    table.Reserve(40, 40);
    for (SInt32 localIdentifier = 1; localIdentifier <= 40; ++localIdentifier)
        insert(localIdentifier, nextID += 2);
    // Grows past 70, 90 and 130 one at a time, then further without a reservation.
    for (SInt32 localIdentifier = 41; localIdentifier <= 3000; ++localIdentifier)
        insert(localIdentifier, nextID += 2);
    for (int i = 0; i < 2000; ++i)
    {
        const SInt32 localIdentifier = static_cast<SInt32>(random() % 6000) - 100;
        if (random() % 3 == 0)
        {
            EXPECT_EQ(table.Erase(localIdentifier), model.erase(localIdentifier) != 0) << localIdentifier;
            continue;
        }
        insert(localIdentifier, nextID += 2);
    }
    EXPECT_EQ(table.Size(), model.size());
    for (const auto& [localIdentifier, instanceID] : model)
    {
        int found = -1;
        ASSERT_TRUE(table.Find(localIdentifier, found)) << localIdentifier;
        EXPECT_EQ(found, instanceID) << localIdentifier;
    }
    std::vector<std::pair<SInt32, int>> sorted;
    table.CollectSorted(sorted);
    const std::vector<std::pair<SInt32, int>> expected(model.begin(), model.end());
    EXPECT_EQ(sorted, expected);

    for (const auto& [localIdentifier, instanceID] : model)
        EXPECT_TRUE(table.Erase(localIdentifier)) << localIdentifier;
    EXPECT_TRUE(table.Empty());
    int found = 0;
    EXPECT_FALSE(table.Find(1, found));
    EXPECT_FALSE(table.Erase(1));
}

// Identifiers far apart stay out of the array: it never grows beyond a few slots per identifier.
TEST(LocalIdentifierTable, ScatteredIdentifiersDoNotGrowTheArray)
{
    LocalIdentifierTable table;
    const size_t before = GetMemoryManager().GetAllocatedMemoryForLabel(kMemSerialization);
    table.Reserve(3, INT32_MAX);
    for (SInt32 i = 1; i <= 100; ++i)
        table.Insert(i * 100000, i);
    EXPECT_LT(GetMemoryManager().GetAllocatedMemoryForLabel(kMemSerialization) - before, 64 * 1024u);
    int found = 0;
    ASSERT_TRUE(table.Find(5000000, found));
    EXPECT_EQ(found, 50);
    EXPECT_FALSE(table.Find(5000001, found));
}
