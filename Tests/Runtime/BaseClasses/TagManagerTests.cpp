/*
 * Checks the tag and layer name tables through their free lookup functions and through the
 * manager's serialized bytes. The tests register names directly, or build a stream by hand, read
 * it into the manager, look names up and compare what it writes back byte for byte. The lookups
 * need no manager object, so the tables are state the tests share, and the fixture registers the
 * built-in names before and after each test. Tags read from a stream are numbered from 20000 in
 * stream order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
// The stream form of a string: byte count, bytes, zero padding to 4.
void AppendString(DynamicArray<UInt8>& stream, const std::string& text)
{
    // The count goes in with the machine's own byte order. Padding follows the size of the whole
    // stream, which works because each earlier part ends on a multiple of 4: "Water" takes 4 + 5
    // bytes and 3 zeros, "Pins" takes 8 and none, an empty name is just a zero count.
    const UInt32 count = static_cast<UInt32>(text.size());
    const UInt8* countBytes = reinterpret_cast<const UInt8*>(&count);
    stream.insert(stream.end(), countBytes, countBytes + 4);
    stream.insert(stream.end(), text.begin(), text.end());
    while (stream.size() % 4 != 0)
        stream.push_back(0);
}

// A tag manager stream: the tags array, then the 32 layer names.
DynamicArray<UInt8> TagManagerStream(const std::vector<std::string>& tags, const std::vector<std::string>& layers)
{
    DynamicArray<UInt8> stream;
    const UInt32 count = static_cast<UInt32>(tags.size());
    const UInt8* countBytes = reinterpret_cast<const UInt8*>(&count);
    stream.insert(stream.end(), countBytes, countBytes + 4);
    for (const std::string& tag : tags)
        AppendString(stream, tag);
    // Layers have no count in the stream, so a shorter list is filled up with empty names.
    for (size_t layer = 0; layer < kLayerCount; ++layer)
        AppendString(stream, layer < layers.size() ? layers[layer] : "");
    return stream;
}

std::vector<UInt8> Bytes(const DynamicArray<UInt8>& data)
{
    return std::vector<UInt8>(data.begin(), data.end());
}

class TagManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureSceneRuntime();
        m_TagManager = static_cast<TagManager*>(Object::CreateInstanceOfClass(TagManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        // Done here and again in TearDown, so that names one test adds do not reach the next.
        RegisterDefaultTagsAndLayers();
    }
    void TearDown() override
    {
        DeleteObject(m_TagManager);
        RegisterDefaultTagsAndLayers();
    }

    TagManager* m_TagManager = nullptr;
};
}

TEST_F(TagManagerTest, BuiltinTagsAndLayers)
{
    struct TagCase { const char* name; int tag; };
    // Lookup is case-sensitive, so "maincamera" is as unknown as "Enemy" and gives -1.
    const TagCase tags[] = {{"Untagged", 0}, {"Respawn", 1}, {"Finish", 2}, {"EditorOnly", 3},
                            {"MainCamera", 5}, {"Player", 6}, {"GameController", 7}, {"Enemy", -1}, {"maincamera", -1}};
    for (const TagCase& c : tags)
    {
        EXPECT_EQ(StringToTag(c.name), c.tag) << c.name;
        if (c.tag >= 0)
        {
            EXPECT_EQ(TagToString(c.tag), c.name);
        }
    }
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(TagToString(20000), "");

    struct LayerCase { const char* name; int layer; };
    const LayerCase layers[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", -1}};
    for (const LayerCase& c : layers)
    {
        EXPECT_EQ(StringToLayer(c.name), c.layer) << c.name;
        if (c.layer >= 0)
        {
            EXPECT_EQ(LayerToString(c.layer), c.name);
        }
    }
    EXPECT_EQ(LayerToString(3), "");
    EXPECT_EQ(GetDefaultLayer(), 0);

    // Index 3 above is in range and merely unnamed; these two are out of range and must be
    // reported. As unsigned, -1 is 4294967295, far above the last index.
    TestLogCapture log;
    EXPECT_EQ(LayerToString(32), "");
    EXPECT_EQ(LayerToString(static_cast<unsigned>(-1)), "");
    EXPECT_EQ(log.Count("Layer index out of bounds"), 2);
}

TEST_F(TagManagerTest, DuplicatesAreReportedAndTheFirstRegistrationStays)
{
    TestLogCapture log;
    // Each direction keeps its own first entry. The name Player already leads to 6 and stays
    // there, while number 20000 was free and takes the name.
    RegisterTag(20000, "Player");
    EXPECT_EQ(log.Count("Default GameObject Tag: Player already registered"), 1);
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(TagToString(20000), "Player");

    // The reverse clash: number 5 keeps MainCamera, but the new name Camera2 still leads to 5.
    RegisterTag(5, "Camera2");
    EXPECT_EQ(log.Count("Default GameObject Tag for name: Camera2 already registered"), 1);
    EXPECT_EQ(TagToString(5), "MainCamera");
    EXPECT_EQ(StringToTag("Camera2"), 5);

    RegisterLayer(9, "Water");
    EXPECT_EQ(log.Count("Default GameObject BitMask: Water already registered"), 1);
    EXPECT_EQ(LayerToString(9), "Water");
    EXPECT_EQ(StringToLayer("Water"), 4);

    RegisterLayer(2, "Pins");
    EXPECT_EQ(log.Count("Default GameObject BitMask for name: Pins already registered"), 1);
    EXPECT_EQ(LayerToString(2), "Ignore Raycast");

    // An empty name registered twice is not a duplicate worth a message.
    RegisterTag(20001, "");
    RegisterTag(20002, "");
    // With its colon this fragment matches only the repeated-name message, so the count is still
    // the 1 from Player. The total of 4 is one message for each clash above.
    EXPECT_EQ(log.Count("Default GameObject Tag: "), 1);
    EXPECT_EQ(log.Size(), 4u);
}

TEST_F(TagManagerTest, ReadingFillsTheTablesAndWritingGivesThemBack)
{
    // Slots 0 and 4 are built-in layers, 8 and 31 the first and last user layers.
    std::vector<std::string> storedLayers(kLayerCount);
    storedLayers[0] = "Renamed Default";
    storedLayers[4] = "Lane";
    storedLayers[8] = "Pins";
    storedLayers[31] = "Gutter";
    ReadObjectFromVector(*m_TagManager, TagManagerStream({"Pins", "Ball", ""}, storedLayers), 0);

    EXPECT_EQ(TagToString(20000), "Pins");
    EXPECT_EQ(TagToString(20001), "Ball");
    EXPECT_EQ(TagToString(20002), "");
    EXPECT_EQ(StringToTag("Ball"), 20001);
    EXPECT_EQ(StringToTag("MainCamera"), 5);
    // The built-in layers keep their names.
    EXPECT_EQ(LayerToString(0), "Default");
    EXPECT_EQ(LayerToString(4), "Water");
    EXPECT_EQ(StringToLayer("Lane"), -1);
    EXPECT_EQ(LayerToString(8), "Pins");
    EXPECT_EQ(LayerToString(31), "Gutter");

    std::vector<std::string> writtenLayers(kLayerCount);
    writtenLayers[0] = "Default";
    writtenLayers[1] = "TransparentFX";
    writtenLayers[2] = "Ignore Raycast";
    writtenLayers[4] = "Water";
    writtenLayers[8] = "Pins";
    writtenLayers[31] = "Gutter";
    DynamicArray<UInt8> written;
    WriteObjectToVector(*m_TagManager, written, 0);
    EXPECT_EQ(Bytes(written), Bytes(TagManagerStream({"Pins", "Ball", ""}, writtenLayers)));
}

TEST_F(TagManagerTest, WrittenTagsAlwaysEndWithOneEmptyName)
{
    struct Case { std::vector<std::string> stored; std::vector<std::string> written; };
    // An empty name is added unless the list already ends in one, so repeated reading and writing
    // does not make the list grow.
    const Case cases[] = {
        {{}, {""}},
        {{"Pins"}, {"Pins", ""}},
        {{"Pins", ""}, {"Pins", ""}},
    };
    for (const Case& c : cases)
    {
        ReadObjectFromVector(*m_TagManager, TagManagerStream(c.stored, {}), 0);
        DynamicArray<UInt8> written;
        WriteObjectToVector(*m_TagManager, written, 0);
        EXPECT_EQ(Bytes(written), Bytes(TagManagerStream(c.written, {"Default", "TransparentFX", "Ignore Raycast", "", "Water"})))
            << c.stored.size();
    }
    // Reading starts over from the built-in set: earlier project tags are gone.
    ReadObjectFromVector(*m_TagManager, TagManagerStream({"Ball"}, {}), 0);
    EXPECT_EQ(StringToTag("Pins"), -1);
    EXPECT_EQ(StringToTag("Ball"), 20000);
}

TEST_F(TagManagerTest, TypeTreeNamesTheLayersByKind)
{
    TypeTree tree;
    GenerateTypeTree(*m_TagManager, tree, 0);
    EXPECT_EQ(tree.m_Type, "TagManager");
    struct Case { const char* path; const char* type; UInt32 metaFlags; };
    // Layers 7 and 8 lie on either side of the border between built-in and user layers.
    const Case cases[] = {
        {"tags", "vector", 0x800}, {"Builtin Layer 0", "string", 16}, {"Builtin Layer 7", "string", 16},
        {"User Layer 8", "string", 0}, {"User Layer 31", "string", 0},
    };
    for (const Case& c : cases)
    {
        const TypeTree* node = FindTypeTreeNode(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        EXPECT_EQ(node->m_MetaFlag & 0xFFF, c.metaFlags) << c.path;
    }
    // The tags array and the 32 layer names.
    EXPECT_EQ(tree.m_Children.size(), 33u);
}
