/*
 * Checks the type trees generated for script behaviours: which managed fields get a node, in what
 * order, and with which type name, size and flags. Most tests build a TreeOf, which creates the
 * behaviour, generates its tree and destroys the game object at the end of the scope, then look
 * nodes up by dotted path. The nesting test also writes the same behaviour out, so that the tree
 * and the binary stream are held to the same cut-off.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Scripting/ManagedFieldTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Set on every managed node in the table below, and absent from the native m_Script and
// m_Name.Array.
constexpr UInt32 kField = 0x800;
constexpr UInt32 kAligned = 0x4000;
// In the table this marks nodes with an aligned node somewhere beneath them: text carries it
// because text.Array is aligned, and numbers lacks it.
constexpr UInt32 kChildAligned = 0x8000;
// Expected on vector and quaternion fields and on their float children, but not on vectors that
// are array elements: v3 has it and points.Array.data does not.
constexpr UInt32 kVector = 0x200000;

std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name.c_str());
    return names;
}

// The names of the root's children after the native ones (m_GameObject, m_Enabled, m_Script, m_Name).
std::vector<std::string> ManagedFieldNames(const TypeTree& root)
{
    std::vector<std::string> names = ChildNames(root);
    const std::vector<std::string> native = {"m_GameObject", "m_Enabled", "m_Script", "m_Name"};
    // The size is tested first so that std::equal never reads past a short list. A mismatch is
    // recorded without stopping the test.
    EXPECT_TRUE(names.size() >= native.size() && std::equal(native.begin(), native.end(), names.begin()));
    // The min clamps the range, so a tree with fewer than four children gives an empty list
    // instead of an invalid erase.
    names.erase(names.begin(), names.begin() + std::min(names.size(), native.size()));
    return names;
}

// Owns the behaviour's game object for one scope, so the cleanup also runs when an ASSERT leaves
// the test early. It should not be copied, because each copy would destroy the same object.
struct TreeOf
{
    explicit TreeOf(const char* className) : behaviour(CreateFieldBehaviour(className))
    {
        GenerateTypeTree(*behaviour, root, 0);
    }
    ~TreeOf() { DestroyObjectImmediate(&behaviour->GetGameObject()); }
    MonoBehaviour* behaviour;
    TypeTree root;
};
}

// Compares the full field order first, then the details of chosen nodes. A field added to, removed
// from or moved within FieldKinds needs the same change in the name list.
TEST(ManagedFieldTypeTree, NodesOfEveryStoredKind)
{
    TreeOf tree("FieldKinds");
    EXPECT_EQ(tree.root.m_Name.c_str(), std::string("Base"));
    EXPECT_EQ(tree.root.m_Type.c_str(), std::string("MonoBehaviour"));
    EXPECT_EQ(ManagedFieldNames(tree.root),
              (std::vector<std::string>{"flag",    "number",  "small",   "ratio",  "precise", "text",    "nothing",
                                        "v2",      "v3",      "v4",      "area",   "rotation", "matrix", "box",
                                        "tint",    "packed",  "mask",    "mood",   "level",   "target",  "partner",
                                        "offset",  "style",   "item",    "numbers", "ratios", "flags",   "names",
                                        "points",  "colours", "items",   "targets", "offsets", "styles", "moods"}));

    struct Case
    {
        const char* path;
        const char* type;
        // The size without alignment padding, so flag is 1 although it is aligned. It is -1 where
        // the length varies, which spreads to containers: item holds an int and a string and is
        // therefore -1.
        SInt32 byteSize;
        UInt32 metaFlags;  // compared exactly
        SInt32 isArray;
    };
    // Similar kinds differ in small ways that the table pins down. A string has its alignment flag
    // on the Array child, while flags and moods have it on the vector node itself. An array of
    // classes shows the element class at the field (items is Item) but Generic Mono at its data
    // node. Both tint and packed are ColorRGBA, with 16 bytes as four floats against 4 bytes as
    // one rgba value.
    const Case cases[] = {
        {"m_Script", "PPtr<MonoScript>", 8, 0, 0},
        {"m_Name.Array", "Array", -1, 0x1 | kAligned, 1},
        {"flag", "UInt8", 1, kField | 0x100 | kAligned, 0},
        {"number", "int", 4, kField, 0},
        {"small", "UInt8", 1, kField | kAligned, 0},
        {"ratio", "float", 4, kField, 0},
        {"precise", "double", 8, kField, 0},
        {"text", "string", -1, kField | kChildAligned, 0},
        {"text.Array", "Array", -1, kField | 0x1 | kAligned, 1},
        {"text.Array.size", "SInt32", 4, kField | 0x1, 0},
        {"text.Array.data", "char", 1, kField | 0x1, 0},
        {"v2", "Vector2f", 8, kField | kVector, 0},
        {"v2.y", "float", 4, kField | kVector, 0},
        {"v3", "Vector3f", 12, kField | kVector, 0},
        {"v3.z", "float", 4, kField | kVector, 0},
        {"v4", "Vector4f", 16, kField | kVector, 0},
        {"v4.w", "float", 4, kField | kVector, 0},
        {"rotation", "Quaternionf", 16, kField | kVector, 0},
        {"area", "Rectf", 16, kField, 0},
        {"area.height", "float", 4, kField, 0},
        {"matrix", "Matrix4x4f", 64, kField, 0},
        {"matrix.e21", "float", 4, kField, 0},
        {"box", "AABB", 24, kField, 0},
        {"box.m_Extent", "Vector3f", 12, kField, 0},
        {"tint", "ColorRGBA", 16, kField, 0},
        {"tint.a", "float", 4, kField, 0},
        {"packed", "ColorRGBA", 4, kField, 0},
        {"packed.rgba", "UInt32", 4, kField, 0},
        {"mask", "BitField", 4, kField, 0},
        {"mask.m_Bits", "UInt32", 4, kField, 0},
        {"mood", "UInt8", 1, kField | kAligned, 0},
        {"level", "int", 4, kField, 0},
        {"target", "PPtr<$Transform>", 8, kField, 0},
        {"target.m_PathID", "SInt32", 4, kField | 0x1, 0},
        {"partner", "PPtr<$FieldKinds>", 8, kField, 0},
        {"offset", "RectOffset", 16, kField, 0},
        {"offset.m_Left", "int", 4, kField, 0},
        {"offset.m_Bottom", "int", 4, kField, 0},
        {"style", "GUIStyle", -1, kField | kChildAligned, 0},
        {"style.m_Name", "string", -1, kField | kAligned | kChildAligned, 0},
        {"style.m_Normal", "GUIStyleState", 24, kField, 0},
        {"style.m_OnFocused.m_Background", "PPtr<Texture2D>", 8, kField, 0},
        {"style.m_OnFocused.m_TextColor", "ColorRGBA", 16, kField, 0},
        {"style.m_Overflow", "RectOffset", 16, kField, 0},
        {"style.m_Font", "PPtr<Font>", 8, kField, 0},
        {"style.m_Alignment", "int", 4, kField, 0},
        {"style.m_WordWrap", "bool", 1, kField, 0},
        {"style.m_RichText", "bool", 1, kField | kAligned, 0},
        {"style.m_ContentOffset", "Vector2f", 8, kField | kVector, 0},
        {"style.m_FixedHeight", "float", 4, kField, 0},
        {"style.m_StretchHeight", "bool", 1, kField | kAligned, 0},
        {"item", "Item", -1, kField | kChildAligned, 0},
        {"item.count", "int", 4, kField, 0},
        {"item.label", "string", -1, kField | kChildAligned, 0},
        {"numbers", "vector", -1, kField, 0},
        {"numbers.Array", "Array", -1, kField, 1},
        {"numbers.Array.size", "SInt32", 4, kField, 0},
        {"numbers.Array.data", "int", 4, kField, 0},
        {"ratios.Array.data", "float", 4, kField, 0},
        {"flags", "vector", -1, kField | 0x100 | kAligned, 0},
        {"flags.Array.data", "UInt8", 1, kField | 0x100, 0},
        {"names", "vector", -1, kField | kChildAligned, 0},
        {"names.Array.data", "string", -1, kField | kChildAligned, 0},
        {"names.Array.data.Array.data", "char", 1, kField | 0x1, 0},
        {"points.Array.data", "Vector3f", 12, kField, 0},
        {"colours.Array.data", "ColorRGBA", 4, kField, 0},
        {"colours.Array.data.rgba", "UInt32", 4, kField, 0},
        {"items", "Item", -1, kField | kChildAligned, 0},
        {"items.Array", "Array", -1, kField | kChildAligned, 1},
        {"items.Array.size", "SInt32", 4, kField, 0},
        {"items.Array.data", "Generic Mono", -1, kField | kChildAligned, 0},
        {"items.Array.data.count", "int", 4, kField, 0},
        {"items.Array.data.label", "string", -1, kField | kChildAligned, 0},
        {"targets", "vector", -1, kField, 0},
        {"targets.Array.data", "PPtr<$Transform>", 8, kField, 0},
        {"offsets.Array.data", "RectOffset", 16, kField, 0},
        {"styles.Array.data", "GUIStyle", -1, kField | kChildAligned, 0},
        {"styles.Array.data.m_Padding.m_Top", "int", 4, kField, 0},
        {"moods", "vector", -1, kField | kAligned, 0},
        {"moods.Array.data", "UInt8", 1, kField, 0},
    };
    for (const Case& c : cases)
    {
        const TypeTree* node = FindTypeTreeNode(tree.root, c.path);
        // Stops at a missing node because the checks below dereference it.
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type.c_str(), std::string(c.type)) << c.path;
        EXPECT_EQ(node->m_ByteSize, c.byteSize) << c.path;
        EXPECT_EQ(node->m_MetaFlag, c.metaFlags) << c.path << " has 0x" << std::hex << node->m_MetaFlag;
        EXPECT_EQ(node->m_IsArray, c.isArray) << c.path;
    }
    EXPECT_EQ(ChildNames(*FindTypeTreeNode(tree.root, "items.Array.data")), (std::vector<std::string>{"count", "label"}));
}

// Generates the tree by hand instead of through TreeOf, because the chain field has to be examined
// before the first pass over the behaviour.
TEST(ManagedFieldTypeTree, SelectionRulesPickTheStoredFieldsBaseClassFirst)
{
    // Has to exist before the tree is generated, so that the messages of that pass are captured.
    TestLogCapture log;
    MonoBehaviour* behaviour = CreateFieldBehaviour("SelectionRules");
    // Establishes that chain starts out null; otherwise the check after the pass would prove
    // nothing. The script returns a boxed bool, and unboxing gives the address of its value.
    ASSERT_FALSE(*static_cast<bool*>(mono_object_unbox(CallFieldScript("SelectionRules", "ChainIsSet", {behaviour->GetInstance()}))));
    TypeTree root;
    GenerateTypeTree(*behaviour, root, 0);
    // An exact comparison, so it also proves that rejected fields such as narrowEnum and
    // narrowEnums get no node.
    EXPECT_EQ(ManagedFieldNames(root),
              (std::vector<std::string>{"basePrivate", "baseValue", "baseProtected", "chosen", "chain", "partner", "single"}));
    EXPECT_EQ(ChildNames(*FindTypeTreeNode(root, "chain")), std::vector<std::string>{"value"});
    EXPECT_EQ(FindTypeTreeNode(root, "partner")->m_Type.c_str(), std::string("PPtr<$SelectionRules>"));
    // The first text is a prefix of the second, so it matches both messages, while the next line
    // counts the array's message alone.
    EXPECT_EQ(log.Count("Unsupported enum type: narrowEnum"), 2);  // the field and the array field
    EXPECT_EQ(log.Count("Unsupported enum type: narrowEnums"), 1);
    // The type-tree pass fills a null nested-class field as every pass does.
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(CallFieldScript("SelectionRules", "ChainIsSet", {behaviour->GetInstance()}))));
    DestroyObjectImmediate(&behaviour->GetGameObject());
}

// Nested classes are followed for eight levels. At the eighth, the fields ahead of the first class
// field are kept, and that field and everything after it are dropped.
TEST(ManagedFieldTypeTree, TheEighthNestedLevelEndsAtItsFirstClassFieldInEveryPass)
{
    TreeOf tree("DeepNesting");
    // The field level is itself level 1 and each next adds one, so seven of them reach level 8.
    const std::string eighth = "level.next.next.next.next.next.next.next";  // Level8, eight levels down
    const std::string seventh = "level.next.next.next.next.next.next";
    struct Case
    {
        std::string path;
        bool present;
    };
    // Level 7 still gets its after field, which shows that the cut ends only the eighth level and
    // not the levels around it. An array element counts as level 1 too, so levels.Array.data
    // followed by seven nexts is also level 8.
    const Case cases[] = {
        {seventh + ".after", true},
        {eighth + ".value", true},
        {eighth + ".next", false},
        {eighth + ".after", false},
        {"levels.Array.data.next.next.next.next.next.next.after", true},
        {"levels.Array.data.next.next.next.next.next.next.next.value", true},
        {"levels.Array.data.next.next.next.next.next.next.next.after", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTypeTreeNode(tree.root, c.path.c_str()) != nullptr, c.present) << c.path;

    // The binary form agrees: values 1 to 8, the afters of levels 7 to 1, an empty array.
    ExpectedBytes expected;
    // Each level writes its value, then the nested level, then its after. Going down gives 1 to 8;
    // level 8 stops before its after, so the way back up gives 7 to 1. The last 0 is the length of
    // levels. That makes 16 ints, or 64 bytes.
    for (int value : {1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0})
        expected.Int(value);
    // The empty string means equal. A difference reported at byte 32 would lie in the ninth int,
    // the after of level 7.
    EXPECT_EQ(DescribeByteDifference(ManagedFieldBytes(*tree.behaviour), expected.Bytes()), "");
}

TEST(ManagedFieldTypeTree, AReferenceToAClassWithALongNameNamesTheWholeClass)
{
    // The two literals join into one name of 134 characters, which has to match the script class
    // exactly. With the PPtr<$ prefix and the closing bracket the type name is 141 characters
    // long.
    const std::string longName =
        "ABehaviourWhoseClassNameIsLongerThanOneHundredAndTwentyCharactersSoThatItsReferenceTypeNameOutgrowsAFixedBufferOfOneHun"
        "dredTwentyEight";
    TreeOf tree("LongNameReference");
    const TypeTree* node = FindTypeTreeNode(tree.root, "longNamed");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Type.c_str(), "PPtr<$" + longName + ">");
    // The long type name leaves the node's shape alone: a reference still has just its two
    // children.
    EXPECT_EQ(ChildNames(*node), (std::vector<std::string>{"m_FileID", "m_PathID"}));
}
