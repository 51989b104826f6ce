#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeUtility.h"

// A structure of three floats (12 bytes in the stream).
struct TestVector3
{
    DECLARE_SERIALIZE_NO_PPTR(TestVector3)
    float x = 0, y = 0, z = 0;
    bool operator==(const TestVector3& other) const { return x == other.x && y == other.y && z == other.z; }
};

template <class TransferFunction>
void TestVector3::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
}

// A persistent class with a field of every transferred kind. Class IDs 210 and up are the tests'.
class TransferTestObject : public NamedObject
{
    REGISTER_DERIVED_CLASS(TransferTestObject, NamedObject, 210)
    DECLARE_OBJECT_SERIALIZE()

public:
    TransferTestObject(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int m_Int = 0;
    bool m_Bool = false;
    float m_Float = 0;
    std::string m_String;
    std::vector<SInt16> m_Shorts;
    std::vector<std::string> m_Strings;
    std::map<std::string, int> m_Map;
    TestVector3 m_Position;
    std::vector<TestVector3> m_Path;
    PPtr<Object> m_Strong;                  // strong reference
    PPtr<Object> m_Weak;
    std::vector<PPtr<Object>> m_StrongList; // strong references
    std::map<int, PPtr<Object>> m_Lookup;
    std::set<PPtr<Object>> m_Set;
    DynamicArray<float> m_Samples;          // taken from the "res" image when the file has one
};

// An int, a bool and padding: 8 bytes in a fresh stream.
class AlignedPairObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(AlignedPairObject, EditorExtension, 211)
    DECLARE_OBJECT_SERIALIZE()

public:
    AlignedPairObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    int m_Count = 0;
    bool m_Enabled = false;
};

// Registers the test classes (once) and rebuilds the derived-from matrix.
void RegisterTransferTestClasses();
