#include <gtest/gtest.h>

#include <climits>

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
