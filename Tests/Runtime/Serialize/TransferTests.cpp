/*
 * Checks how objects are written to bytes, read back, described as type trees, remapped, copied
 * and searched for references. Several tests share one set of sample values and one hand-written
 * byte stream, so writing and reading are held to the same layout from both sides. The fixture
 * registers the test classes and then creates one object per test; further objects are made and
 * deleted by the test that needs them. A change to the fields, their order or the sample values
 * must be carried into the stream, the byte offsets and the expected reference visits together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/Serialize/LocalObjectIdentifier.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestObject.h"

namespace
{
// Creates the object by class ID, so T must be registered first. The cast holds because the ID
// comes from T itself. The caller owns the result and passes it to DeleteObject.
template <class T>
T* Create()
{
    return static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

std::vector<UInt8> ToVector(const DynamicArray<UInt8>& bytes)
{
    return std::vector<UInt8>(bytes.begin(), bytes.end());
}

// Must stay in step with kPopulatedStream and ExpectPopulated. m_Weak and m_Set keep their
// defaults, so the stream also covers a null reference and an empty set.
void Populate(TransferTestObject& object)
{
    object.SetName("obj");
    // Four different bytes, so a wrong byte order shows: the stream holds 04 03 02 01.
    object.m_Int = 0x01020304;
    object.m_Bool = true;
    object.m_Float = 1.0f;
    object.m_String = "abc";
    object.m_Shorts = {1, -2, 3};
    object.m_Strings = {"", "xy"};
    object.m_Map = {{"a", 5}, {"bc", -1}};
    object.m_Position = {1, 2, 3};
    object.m_Path = {{0.5f, 0, 0}};
    // Plain numbers are enough here, as no object is loaded through them. With flags 0 an ID is
    // written as it stands: -20 becomes EC FF FF FF, followed by a path ID of 0.
    object.m_Strong = PPtr<Object>::FromInstanceID(-20);
    object.m_StrongList = {PPtr<Object>::FromInstanceID(-22)};
    object.m_Lookup = {{7, PPtr<Object>::FromInstanceID(-24)}};
    object.m_Samples.push_back(2.0f);
}

// The populated object in the binary encoding, field by field.
const std::vector<UInt8> kPopulatedStream = {
    0x03, 0, 0, 0, 'o', 'b', 'j', 0,                          // m_Name: count, bytes, padding
    0x04, 0x03, 0x02, 0x01,                                    // m_Int
    0x01, 0, 0, 0,                                             // m_Bool, padding
    0x00, 0x00, 0x80, 0x3F,                                    // m_Float 1.0
    0x03, 0, 0, 0, 'a', 'b', 'c', 0,                          // m_String "abc"
    0x03, 0, 0, 0, 0x01, 0x00, 0xFE, 0xFF, 0x03, 0x00, 0, 0,   // m_Shorts {1, -2, 3}, padding
    0x02, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 'x', 'y', 0, 0,  // m_Strings {"", "xy"}
    0x02, 0, 0, 0,                                             // m_Map: 2 pairs
    0x01, 0, 0, 0, 'a', 0, 0, 0, 0x05, 0, 0, 0,                //   "a" -> 5
    0x02, 0, 0, 0, 'b', 'c', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,     //   "bc" -> -1
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,  // m_Position (1, 2, 3)
    0x01, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0,        // m_Path {(0.5, 0, 0)}
    0xEC, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,                        // m_Strong (-20, 0)
    0, 0, 0, 0, 0, 0, 0, 0,                                    // m_Weak (0, 0)
    0x01, 0, 0, 0, 0xEA, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,         // m_StrongList {(-22, 0)}
    0x01, 0, 0, 0, 0x07, 0, 0, 0, 0xE8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,  // m_Lookup {7 -> (-24, 0)}
    0x00, 0, 0, 0,                                             // m_Set {}
    0x01, 0, 0, 0, 0x00, 0x00, 0x00, 0x40,                     // m_Samples {2.0}
};

// The size and count checks use ASSERT because the lines after them access an element. ASSERT
// returns from this helper only, so the calling test carries on.
void ExpectPopulated(const TransferTestObject& object)
{
    EXPECT_STREQ(object.GetName(), "obj");
    EXPECT_EQ(object.m_Int, 0x01020304);
    EXPECT_TRUE(object.m_Bool);
    EXPECT_EQ(object.m_Float, 1.0f);
    EXPECT_EQ(object.m_String, "abc");
    EXPECT_EQ(object.m_Shorts, (std::vector<SInt16>{1, -2, 3}));
    EXPECT_EQ(object.m_Strings, (std::vector<std::string>{"", "xy"}));
    EXPECT_EQ(object.m_Map, (std::map<std::string, int>{{"a", 5}, {"bc", -1}}));
    EXPECT_EQ(object.m_Position, (TestVector3{1, 2, 3}));
    EXPECT_EQ(object.m_Path, (std::vector<TestVector3>{{0.5f, 0, 0}}));
    EXPECT_EQ(object.m_Strong.GetInstanceID(), -20);
    EXPECT_EQ(object.m_Weak.GetInstanceID(), 0);
    ASSERT_EQ(object.m_StrongList.size(), 1u);
    EXPECT_EQ(object.m_StrongList[0].GetInstanceID(), -22);
    ASSERT_EQ(object.m_Lookup.count(7), 1u);
    EXPECT_EQ(object.m_Lookup.at(7).GetInstanceID(), -24);
    ASSERT_EQ(object.m_Samples.size(), 1u);
    EXPECT_EQ(object.m_Samples[0], 2.0f);
}

class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes first because creation goes by class ID; repeated calls return early
        // once the classes are known.
        RegisterTransferTestClasses();
        object = Create<TransferTestObject>();
        // A fatal failure here makes GoogleTest skip the test body, so the tests use object
        // without checking it.
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override { DeleteObject(object); }

    TransferTestObject* object = nullptr;
};
}

TEST_F(TransferTest, IntBoolAndAlignEncodeAndDescribePadding)
{
    AlignedPairObject* pair = Create<AlignedPairObject>();
    pair->m_Count = 0x11223344;
    pair->m_Enabled = true;
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(*pair, bytes, 0);
    // 4 bytes for the int, lowest byte first, 1 for the bool and 3 of padding.
    EXPECT_EQ(ToVector(bytes), (std::vector<UInt8>{0x44, 0x33, 0x22, 0x11, 0x01, 0, 0, 0}));
    EXPECT_EQ(bytes.capacity(), bytes.size());

    TypeTree tree;
    GenerateTypeTree(*pair, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "AlignedPairObject");
    // The tree's size counts field bytes only, 4 + 1 = 5; the padding is expressed by the align
    // flag alone.
    EXPECT_EQ(tree.m_ByteSize, 5);
    // Align marks the node transferred just before it, here m_Enabled, and the parent gets the
    // flag saying that some child is aligned.
    EXPECT_EQ(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag, kAnyChildUsesAlignBytesFlag);
    const TypeTree* enabled = FindTypeTreeNode(tree, "m_Enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->m_Type, "bool");
    EXPECT_EQ(enabled->m_ByteSize, 1);
    EXPECT_EQ(enabled->m_MetaFlag & kAlignBytesFlag, kAlignBytesFlag);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Count")->m_MetaFlag & kAlignBytesFlag, 0u);
    EXPECT_EQ(enabled->m_ByteOffset, reinterpret_cast<char*>(&pair->m_Enabled) - reinterpret_cast<char*>(pair));
    DeleteObject(pair);
}

// Covers the padding cases: an empty string is only its count, 3 characters need 1 byte of padding
// (4 + 3 + 1 = 8), and 4 characters need none. The name comes first in the stream, so comparing
// the leading bytes is enough.
TEST_F(TransferTest, StringsEncodeWithCountAndPadding)
{
    struct Case { const char* text; std::vector<UInt8> name; };
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"abc", {3, 0, 0, 0, 'a', 'b', 'c', 0}},
        {"wxyz", {4, 0, 0, 0, 'w', 'x', 'y', 'z'}},
    };
    for (const Case& c : cases)
    {
        object->SetName(c.text);
        DynamicArray<UInt8> bytes(kMemDefault);
        WriteObjectToVector(*object, bytes, 0);
        const std::vector<UInt8> written = ToVector(bytes);
        EXPECT_EQ(std::vector<UInt8>(written.begin(), written.begin() + c.name.size()), c.name) << c.text;
    }
}

TEST_F(TransferTest, WritesEveryFieldKindByteExact)
{
    Populate(*object);
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(*object, bytes, 0);
    EXPECT_EQ(ToVector(bytes), kPopulatedStream);
}

// The bytes come from the constant and not from the writer, so a mistake made alike in writer and
// reader can't cancel out.
TEST_F(TransferTest, ReadsEveryFieldKind)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    bytes.assign(kPopulatedStream.begin(), kPopulatedStream.end());
    TestLogCapture log;
    ReadObjectFromVector(*object, bytes, 0);
    EXPECT_EQ(log.Size(), 0u);
    ExpectPopulated(*object);
}

TEST_F(TransferTest, TypeTreeDescribesEveryField)
{
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    EXPECT_EQ(tree.m_Type, "TransferTestObject");
    EXPECT_EQ(tree.m_Index, 0);
    // -1 stands for a size that varies, as with anything holding a string or an array.
    EXPECT_EQ(tree.m_ByteSize, -1);

    // An index of -2 means the case doesn't check it. Indices run depth first: m_Name is 1, its
    // Array, size and data are 2 to 4, so m_Int is 5.
    struct Case { const char* path; const char* type; int byteSize; int index; UInt32 metaFlags; };
    // A string carries the align flag on its Array node, and the string node only says that a
    // child is aligned. m_Shorts carries it on the vector node, because Align is called after the
    // whole vector. The strong flag reaches down to the elements and to both ID fields.
    const Case cases[] = {
        {"m_Name", "string", -1, 1, kHideInEditorMask | kAnyChildUsesAlignBytesFlag},
        {"m_Name.Array", "Array", -1, 2, kHideInEditorMask | kAlignBytesFlag},
        {"m_Name.Array.size", "SInt32", 4, 3, kHideInEditorMask},
        {"m_Name.Array.data", "char", 1, 4, kHideInEditorMask},
        {"m_Int", "int", 4, 5, 0},
        {"m_Bool", "bool", 1, 6, kAlignBytesFlag},
        {"m_Shorts", "vector", -1, -2, kAlignBytesFlag},
        {"m_Shorts.Array.data", "SInt16", 2, -2, 0},
        {"m_Map.Array.data", "pair", -1, -2, kAnyChildUsesAlignBytesFlag},
        {"m_Map.Array.data.first", "string", -1, -2, kAnyChildUsesAlignBytesFlag},
        {"m_Map.Array.data.second", "int", 4, -2, 0},
        {"m_Position", "TestVector3", 12, -2, 0},
        {"m_Position.y", "float", 4, -2, 0},
        {"m_Strong", "PPtr<Object>", 8, -2, kStrongPPtrMask},
        {"m_Strong.m_FileID", "SInt32", 4, -2, kStrongPPtrMask | kHideInEditorMask},
        {"m_Strong.m_PathID", "SInt32", 4, -2, kStrongPPtrMask | kHideInEditorMask},
        {"m_StrongList.Array.data", "PPtr<Object>", 8, -2, kStrongPPtrMask},
        {"m_Set", "set", -1, -2, 0},
        {"m_Samples", "vector", -1, -2, 0},
    };
    for (const Case& c : cases)
    {
        const TypeTree* node = FindTypeTreeNode(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        EXPECT_EQ(node->m_ByteSize, c.byteSize) << c.path;
        if (c.index != -2)
        {
            EXPECT_EQ(node->m_Index, c.index) << c.path;
        }
        EXPECT_EQ(node->m_MetaFlag, c.metaFlags) << c.path;
    }
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Shorts.Array")->m_IsArray, 1);
    // A path must match whole names: there is no field w, and "m_Pos" is only the start of
    // m_Position.
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Position.w"), nullptr);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Pos"), nullptr);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Int")->m_ByteOffset,
              reinterpret_cast<char*>(&object->m_Int) - reinterpret_cast<char*>(object));
}

TEST_F(TransferTest, TypeTreeKeepsOnlyAddressesInsideTheObject)
{
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Int")->m_DirectPtr, static_cast<void*>(&object->m_Int));
    // A reference's IDs are locals of its transfer, not fields.
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Strong.m_FileID")->m_DirectPtr, nullptr);
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Strong.m_PathID")->m_DirectPtr, nullptr);
    const char* begin = reinterpret_cast<const char*>(object);
    const char* end = begin + Object::ClassIDToClassInfo(object->GetClassID())->size;
    // Walks the whole tree, root included, with an explicit list. Each address must be null or lie
    // from begin up to but not including end, where end comes from the size registered for the
    // class. The collected node pointers stay valid because the tree isn't changed meanwhile.
    std::vector<const TypeTree*> pending{&tree};
    while (!pending.empty())
    {
        const TypeTree* node = pending.back();
        pending.pop_back();
        const char* address = static_cast<const char*>(node->m_DirectPtr);
        EXPECT_TRUE(address == nullptr || (address >= begin && address < end)) << node->m_Name;
        for (const TypeTree& child : node->m_Children)
            pending.push_back(&child);
    }
}

TEST_F(TransferTest, TypeTreeCompatibilityComparesLayoutOnly)
{
    TypeTree a;
    TypeTree b;
    GenerateTypeTree(*object, a, 0);
    GenerateTypeTree(*object, b, 0);
    EXPECT_TRUE(IsStreamedBinaryCompatible(a, b));

    TypeTree* renamed = const_cast<TypeTree*>(FindTypeTreeNode(b, "m_Position.y"));
    renamed->m_MetaFlag |= 0x800;
    renamed->m_Index = 99;
    // The index and a flag other than alignment don't affect the bytes, so the trees still match.
    EXPECT_TRUE(IsStreamedBinaryCompatible(a, b));
    renamed->m_Name = "yy";
    EXPECT_FALSE(IsStreamedBinaryCompatible(a, b));
    // Puts the old name back, so that the align flag is the only difference left that can break
    // the match.
    renamed->m_Name.assign(1, 'y');
    renamed->m_MetaFlag |= kAlignBytesFlag;
    EXPECT_FALSE(IsStreamedBinaryCompatible(a, b));
}

namespace
{
// Maps every ID to ID - 1000 and remembers what it saw.
class OffsetFunctor : public GenerateIDFunctor
{
public:
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override
    {
        visits.push_back({oldInstanceID, metaFlags});
        return oldInstanceID - 1000;
    }
    std::vector<std::pair<SInt32, UInt32>> visits;
};
}

TEST_F(TransferTest, RemapVisitsEveryReferenceWithItsMetaFlags)
{
    Populate(*object);
    object->m_Set = {PPtr<Object>::FromInstanceID(-26)};
    OffsetFunctor functor;
    {
        // With write-back off the functor is still asked for new IDs, but the object keeps its
        // own, such as -20.
        PPtrRemapTransfer visitOnly(0, false);
        visitOnly.SetGenerateIDFunctor(&functor);
        object->VirtualTransferRemap(visitOnly);
    }
    // Visits follow the field order in Transfer and include the null m_Weak. They are compared
    // before the second pass, which adds its visits to the same functor.
    const std::vector<std::pair<SInt32, UInt32>> expectedVisits = {
        {-20, kStrongPPtrMask}, {0, 0}, {-22, kStrongPPtrMask}, {-24, 0}, {-26, 0}};
    EXPECT_EQ(functor.visits, expectedVisits);
    EXPECT_EQ(object->m_Strong.GetInstanceID(), -20);

    PPtrRemapTransfer writeBack(0, true);
    writeBack.SetGenerateIDFunctor(&functor);
    object->VirtualTransferRemap(writeBack);
    EXPECT_EQ(object->m_Strong.GetInstanceID(), -1020);
    // Null goes through the functor like any other ID, so 0 becomes 0 - 1000 = -1000.
    EXPECT_EQ(object->m_Weak.GetInstanceID(), -1000);
    EXPECT_EQ(object->m_StrongList[0].GetInstanceID(), -1022);
    EXPECT_EQ(object->m_Lookup.at(7).GetInstanceID(), -1024);
    EXPECT_EQ(object->m_Set, (std::set<PPtr<Object>>{PPtr<Object>::FromInstanceID(-1026)}));
    EXPECT_EQ(object->m_Int, 0x01020304);
}

TEST_F(TransferTest, CopySerializedCopiesOntoTheSameClassOnly)
{
    Populate(*object);
    TransferTestObject* copy = Create<TransferTestObject>();
    CopySerialized(*object, *copy);
    ExpectPopulated(*copy);
    EXPECT_NE(copy->GetInstanceID(), object->GetInstanceID());

    AlignedPairObject* other = Create<AlignedPairObject>();
    other->m_Count = 9;
    TestLogCapture log;
    CopySerialized(*object, *other);
    // A class mismatch is logged once and leaves the destination untouched, so m_Count is still 9.
    EXPECT_EQ(log.Count("Source and Destination Types do not match"), 1);
    EXPECT_EQ(other->m_Count, 9);
    DeleteObject(other);
    DeleteObject(copy);
}

namespace
{
// File-local identifiers: instance ID 2n is object n of external file 1.
class FileIdentifiers : public ObjectPersistence
{
public:
    // Installs itself as the shared persistence object for as long as it lives, so it must outlive
    // the writes and reads that convert references.
    FileIdentifiers() { SetObjectPersistence(this); }
    ~FileIdentifiers() override { SetObjectPersistence(nullptr); }
    Object* ReadObject(int) override { return nullptr; }
    Object* LoadObjectThreaded(int) override { return nullptr; }
    void MakeObjectUnpersistent(int, int) override {}
    bool IsObjectAvailable(int) override { return false; }
    void InstanceIDToLocalIdentifier(int instanceID, LocalObjectIdentifier& local) override
    {
        // Null gives file 0 and identifier 0; instance ID 40 gives file 1 and identifier 20.
        local.localSerializedFileIndex = instanceID != 0 ? 1 : 0;
        local.localIdentifierInFile = instanceID / 2;
    }
    void LocalIdentifierToInstanceID(const LocalObjectIdentifier& local, int& instanceID) override
    {
        ++conversionsToInstanceID;
        instanceID = local.localIdentifierInFile * 2;
    }
    int conversionsToInstanceID = 0;
};
}

TEST_F(TransferTest, ReferencesBecomeFileLocalIdentifiersInSerializedFiles)
{
    FileIdentifiers identifiers;
    object->m_Strong = PPtr<Object>::FromInstanceID(40);
    DynamicArray<UInt8> bytes(kMemDefault);
    // This flag makes the writer store a file index and identifier obtained from the persistence
    // object instead of the raw instance ID.
    WriteObjectToVector(*object, bytes, kReadWriteFromSerializedFile);
    // m_Strong follows the name (4), int, bool+padding, float, string (4), two arrays (4 each),
    // map (4), position (12) and path (4).
    const size_t strongOffset = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 12 + 4;
    // The 16 bytes at offset 48 are m_Strong (1, 20) and the null m_Weak (0, 0). The offset holds
    // only while the earlier strings and containers are empty and take just their 4-byte counts.
    const std::vector<UInt8> written = ToVector(bytes);
    EXPECT_EQ(std::vector<UInt8>(written.begin() + strongOffset, written.begin() + strongOffset + 16),
              (std::vector<UInt8>{1, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    TransferTestObject* read = Create<TransferTestObject>();
    ReadObjectFromVector(*read, bytes, kReadWriteFromSerializedFile);
    EXPECT_EQ(read->m_Strong.GetInstanceID(), 40);
    EXPECT_EQ(read->m_Weak.GetInstanceID(), 0);
    // Only the non-null reference was converted: a path ID of 0 is "no object" without a lookup.
    EXPECT_EQ(identifiers.conversionsToInstanceID, 1);
    DeleteObject(read);
}

TEST_F(TransferTest, CollectPPtrsFollowsStrongReferencesOnceThroughCycles)
{
    TransferTestObject* b = Create<TransferTestObject>();
    TransferTestObject* c = Create<TransferTestObject>();
    TransferTestObject* weakOnly = Create<TransferTestObject>();
    object->m_Strong = b;
    b->m_StrongList = {PPtr<Object>(c)};
    // Closes the loop object, b, c, object; the walk ends only if objects already collected aren't
    // followed again.
    c->m_Strong = object;
    c->m_Weak = weakOnly;
    c->m_Lookup = {{1, PPtr<Object>(weakOnly)}};
    // An ID with no object behind it must stay out of the result and not stop the walk.
    b->m_StrongList.push_back(PPtr<Object>::FromInstanceID(-99990));

    std::set<SInt32> collected;
    CollectPPtrs(*object, collected);
    // weakOnly is referenced only by m_Weak and m_Lookup, which are transferred without the strong
    // flag, so it is left out. The starting object itself is included.
    EXPECT_EQ(collected, (std::set<SInt32>{object->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()}));
    DeleteObject(b);
    DeleteObject(c);
    DeleteObject(weakOnly);
}

TEST_F(TransferTest, CollectPPtrsWalksALongChainWithoutRecursion)
{
    // Far deeper than a call per link could go on the main thread's stack.
    constexpr int kChainLength = 30000;
    // The fixture's object is the first link, so the loops start at 1 and TearDown deletes it.
    std::vector<TransferTestObject*> chain{object};
    for (int i = 1; i < kChainLength; ++i)
    {
        chain.push_back(Create<TransferTestObject>());
        chain[i - 1]->m_Strong = chain[i];
    }
    std::set<SInt32> collected;
    CollectPPtrs(*object, collected);
    EXPECT_EQ(collected.size(), size_t(kChainLength));
    EXPECT_EQ(collected.count(chain.back()->GetInstanceID()), 1u);
    for (int i = 1; i < kChainLength; ++i)
        DeleteObject(chain[i]);
}

TEST_F(TransferTest, TruncatedStreamsAreReportedAndNeverReadPastTheEnd)
{
    // Steps of 3 through the 168 bytes give 56 lengths, 0 to 165, which cut inside values as well
    // as between fields. The complete stream is never among them.
    for (size_t length = 0; length < kPopulatedStream.size(); length += 3)
    {
        DynamicArray<UInt8> bytes(kMemDefault);
        bytes.assign(kPopulatedStream.begin(), kPopulatedStream.begin() + length);
        TransferTestObject* read = Create<TransferTestObject>();
        TestLogCapture log;
        ReadObjectFromVector(*read, bytes, 0);
        // Each message is expected once, however many fields are left after the cut.
        EXPECT_EQ(log.Count("is corrupted"), 1) << length;
        EXPECT_EQ(log.Count("Error while reading serialized data."), 1) << length;
        DeleteObject(read);
    }
}

TEST_F(TransferTest, CorruptCountsAllocateNothing)
{
    struct Case { size_t offset; UInt32 value; const char* field; };
    // The offsets are those of the counts in kPopulatedStream, for example m_String at 8 + 4 + 4 +
    // 4 = 20. Some values overflow 32 bits when multiplied by the element size: 0x80000000
    // references of 8 bytes would come out as 0, so a bounds check on a 32-bit product would let
    // them through.
    const Case cases[] = {
        {0, 0x7FFFFFFF, "m_Name"}, {20, 0xFFFFFFF0, "m_String"}, {28, 0x40000000, "m_Shorts"},
        {40, 0x7FFFFFFF, "m_Strings"}, {56, 0x10000000, "m_Map"}, {96, 0x7FFFFFFF, "m_Path"},
        {128, 0x80000000, "m_StrongList"}, {160, 0x3FFFFFFF, "m_Samples"},
    };
    for (const Case& c : cases)
    {
        DynamicArray<UInt8> bytes(kMemDefault);
        bytes.assign(kPopulatedStream.begin(), kPopulatedStream.end());
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        TransferTestObject* read = Create<TransferTestObject>();
        TestLogCapture log;
        ReadObjectFromVector(*read, bytes, 0);
        EXPECT_EQ(log.Count("Position out of bounds"), 1) << c.field;
        EXPECT_EQ(log.Count("Error while reading serialized data."), 1) << c.field;
        // m_Samples is the last field, so it stays empty whichever count is bad: reading must not
        // go on to fill it after the error.
        EXPECT_TRUE(read->m_Samples.empty()) << c.field;
        DeleteObject(read);
    }
}
