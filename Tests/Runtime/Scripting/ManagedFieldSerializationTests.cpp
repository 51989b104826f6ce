#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/ManagedFieldTestSupport.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Where FilledFieldKinds puts the values that the bad-input cases change.
struct FieldKindsLayout
{
    size_t target = 0;
    size_t numbersCount = 0;
    size_t namesCount = 0;
    size_t itemsCount = 0;
    size_t styles = 0;
};

// The managed fields of a FieldKinds after FieldKinds.Fill, in declaration order.
ExpectedBytes FilledFieldKinds(SInt32 transformID, SInt32 partnerID, FieldKindsLayout* layout = nullptr)
{
    FieldKindsLayout offsets;
    ExpectedBytes e;
    e.Byte(1);                                    // flag
    e.Align();
    e.Int(-7);                                    // number
    e.Byte(200);                                  // small
    e.Align();
    e.Float(0.25f);                               // ratio
    e.Append(2.5);                                // precise
    e.String("h\xC3\xA9llo");                     // text
    e.String("");                                 // nothing (null)
    e.Floats({1, 2});                             // v2
    e.Floats({3, 4, 5});                          // v3
    e.Floats({6, 7, 8, 9});                       // v4
    e.Floats({10, 11, 12, 13});                   // area
    e.Floats({0, 0, 0.6f, 0.8f});                 // rotation
    e.Floats({1, 0, 0, 5, 0, 1, 0, 0, 0, 6, 1, 0, 0, 0, 0, 1});  // matrix, e00 e01 ... e33
    e.Floats({1, 1, 1, 2, 2, 2});                 // box: centre, extent
    e.Floats({0.5f, 0.25f, 1, 1});                // tint
    e.Byte(1), e.Byte(2), e.Byte(3), e.Byte(4);   // packed
    e.Int(0x30);                                  // mask
    e.Byte(7);                                    // mood
    e.Align();
    e.Int(1000);                                  // level
    offsets.target = e.Size();
    e.Reference(transformID);                     // target
    e.Reference(partnerID);                       // partner
    e.Int(1), e.Int(2), e.Int(3), e.Int(4);       // offset: left, right, top, bottom
    e.Style("Title", 14, true, 32.0f);            // style
    e.Int(3);                                     // item
    e.String("box");
    offsets.numbersCount = e.Size();
    e.Int(3), e.Int(5), e.Int(-6), e.Int(7);      // numbers
    e.Int(2), e.Float(0.5f), e.Float(1.5f);       // ratios: the count, not the capacity of 8
    e.Int(3), e.Byte(1), e.Byte(0), e.Byte(1);    // flags
    e.Align();
    offsets.namesCount = e.Size();
    e.Int(3), e.String("a"), e.String(""), e.String("ccc");  // names
    e.Int(1), e.Floats({1, 2, 3});                // points
    e.Int(1), e.Byte(9), e.Byte(8), e.Byte(7), e.Byte(6);  // colours
    offsets.itemsCount = e.Size();
    e.Int(3);                                     // items, the null one created
    e.Int(1), e.String("x");
    e.Int(0), e.String("");
    e.Int(2), e.String("y");
    e.Int(2), e.Reference(transformID), e.Reference(0);  // targets
    e.Int(2);                                     // offsets, the null one as zeros
    e.Int(4), e.Int(3), e.Int(2), e.Int(1);
    e.Int(0), e.Int(0), e.Int(0), e.Int(0);
    offsets.styles = e.Size();
    e.Int(2), e.Style("A"), e.Style("");          // styles, the null one as a default style
    e.Int(2), e.Byte(1), e.Byte(7);               // moods
    e.Align();
    if (layout != nullptr)
        *layout = offsets;
    return e;
}

const char kFilledDescription[] =
    "flag=True; number=-7; small=200; ratio=0.25; precise=2.5; text=\"h\xC3\xA9llo\"; nothing=\"\"; v2=(1,2); "
    "v3=(3,4,5); v4=(6,7,8,9); area=(10,11,12,13); rotation=(0,0,0.6,0.8); matrix=(1,5,6,0,1); "
    "box=(1,1,1,2,2,2); tint=(0.5,0.25,1,1); packed=(1,2,3,4); mask=48; mood=Angry; level=High; "
    "target=Holder; partner=other; offset=(1,2,3,4); style=\"Title\"/14/True/32; item=(3,\"box\"); "
    "numbers=[5,-6,7]; ratios=[0.5,1.5]; flags=[True,False,True]; names=[\"a\",\"\",\"ccc\"]; "
    "points=[(1,2,3)]; colours=[(9,8,7,6)]; items=[(1,\"x\"),(0,\"\"),(2,\"y\")]; targets=[Holder,null]; "
    "offsets=[(4,3,2,1),(0,0,0,0)]; styles=[\"A\"/0/False/0,\"\"/0/False/0]; moods=[Calm,Angry]";

struct FilledPair
{
    MonoBehaviour* behaviour;
    MonoBehaviour* partner;
};

// A filled FieldKinds and a second, unfilled one on the same game object as its partner.
FilledPair CreateFilledFieldKinds()
{
    MonoBehaviour* behaviour = CreateFieldBehaviour("FieldKinds");
    MonoBehaviour* partner = AddScript(behaviour->GetGameObject(), behaviour->GetScript());
    FillFieldKinds(*behaviour, partner);
    return {behaviour, partner};
}

DynamicArray<UInt8> BehaviourBytes(MonoBehaviour& behaviour)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(behaviour, bytes, 0);
    return bytes;
}

MonoObject* ObjectField(MonoBehaviour& behaviour, const char* name)
{
    MonoObject* value = nullptr;
    mono_field_get_value(behaviour.GetInstance(), mono_class_get_field_from_name(behaviour.GetClass(), name), &value);
    return value;
}

template <class T>
void PatchManagedBytes(DynamicArray<UInt8>& bytes, size_t managedOffset, T value)
{
    std::memcpy(bytes.data() + kBehaviourNativeBytes + managedOffset, &value, sizeof(T));
}
}

TEST(ManagedFieldSerialization, WritesEveryStoredKindInItsBinaryForm)
{
    FilledPair filled = CreateFilledFieldKinds();
    MonoBehaviour& behaviour = *filled.behaviour;
    const SInt32 transformID = behaviour.GetGameObject().GetTransformPtr()->GetInstanceID();

    const ExpectedBytes expected = FilledFieldKinds(transformID, filled.partner->GetInstanceID());
    const std::vector<UInt8> written = ManagedFieldBytes(behaviour);
    EXPECT_EQ(DescribeByteDifference(written, expected.Bytes()), "");
    // Writing created the null class element; strings stay as they were.
    const std::string description = DescribeFieldKinds(behaviour);
    EXPECT_NE(description.find("items=[(1,\"x\"),(0,null),(2,\"y\")]"), std::string::npos) << description;
    EXPECT_NE(description.find("nothing=null"), std::string::npos) << description;
    DestroyObjectImmediate(&behaviour.GetGameObject());
}

TEST(ManagedFieldSerialization, ReadsBackIntoAScriptInstanceInALevelAndWritesTheSameFile)
{
    const char kScriptsFile[] = "ManagedFieldScripts.assets";
    const char kLevelFile[] = "ManagedFields.level";
    FilledPair filled = CreateFilledFieldKinds();
    GameObject& gameObject = filled.behaviour->GetGameObject();
    MonoScript* script = filled.behaviour->GetScript();
    // The partner refers back: the two scripts form a cycle that the loading thread reads.
    mono_field_set_value(filled.partner->GetInstance(), mono_class_get_field_from_name(filled.partner->GetClass(), "partner"),
                         filled.behaviour->GetInstance());

    // The script lives in a file of its own that is loaded first, as the build's scripts are.
    SerializedFileWriter scripts;
    scripts.AddObject(*script, 1);
    ASSERT_TRUE(scripts.WriteToFile(kScriptsFile));
    auto writeLevel = [&](GameObject& holder, MonoBehaviour& first, MonoBehaviour& second, MonoScript& levelScript) {
        SerializedFileWriter level;
        level.AddObject(holder, 1);
        level.AddObject(*holder.GetTransformPtr(), 2);
        level.AddObject(first, 3);
        level.AddObject(second, 4);
        level.AddExternalObject(levelScript.GetInstanceID(), kScriptsFile, 1);
        DynamicArray<UInt8> bytes(kMemDefault);
        EXPECT_TRUE(level.WriteToMemory(bytes));
        return std::vector<UInt8>(bytes.begin(), bytes.end());
    };
    const std::vector<UInt8> levelBytes = writeLevel(gameObject, *filled.behaviour, *filled.partner, *script);
    ASSERT_TRUE(WriteBytesToFile(levelBytes.data(), int(levelBytes.size()), kLevelFile));

    PersistentManager& persistent = GetPersistentManager();
    MonoScript* loadedScript = PPtr<MonoScript>::FromInstanceID(persistent.GetInstanceIDFromPathAndFileID(kScriptsFile, 1)).Get();
    ASSERT_NE(loadedScript, nullptr);
    LoadProgress progress;
    ASSERT_FALSE(persistent.LoadFileCompletelyThreaded(kLevelFile, nullptr, nullptr, -1, false, progress));
    AwakeFromLoadQueue queue(kMemSerializationTemp);
    persistent.ExtractAwakeFromLoadQueue(queue);
    LoadLevelAdditive(kLevelFile, queue);

    auto loadedBehaviour = [&](SInt32 localIdentifier) {
        return PPtr<MonoBehaviour>::FromInstanceID(persistent.GetInstanceIDFromPathAndFileID(kLevelFile, localIdentifier)).Get();
    };
    MonoBehaviour* loaded = loadedBehaviour(3);
    MonoBehaviour* loadedPartner = loadedBehaviour(4);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loadedPartner, nullptr);
    ASSERT_NE(loaded->GetInstance(), nullptr);
    EXPECT_NE(loaded->GetInstance(), filled.behaviour->GetInstance());
    EXPECT_EQ(DescribeFieldKinds(*loaded), kFilledDescription);
    EXPECT_EQ(ObjectField(*loaded, "partner"), loadedPartner->GetInstance());
    EXPECT_EQ(ObjectField(*loadedPartner, "partner"), loaded->GetInstance());
    // The list's backing array holds exactly the elements read.
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(CallFieldScript("FieldKinds", "RatiosCapacity", {loaded->GetInstance()}))), 2);

    const std::vector<UInt8> rewritten = writeLevel(loaded->GetGameObject(), *loaded, *loadedPartner, *loadedScript);
    EXPECT_EQ(DescribeByteDifference(rewritten, levelBytes), "");

    DestroyObjectImmediate(&loaded->GetGameObject());
    DestroyObjectImmediate(&gameObject);
    persistent.UnloadStream(kLevelFile);
}

TEST(ManagedFieldSerialization, ReadingAStyleHandsItsNewValueToTheManagedSide)
{
    FilledPair filled = CreateFilledFieldKinds();
    MonoBehaviour& behaviour = *filled.behaviour;
    const DynamicArray<UInt8> bytes = BehaviourBytes(behaviour);
    MonoString* renamed = CreateManagedString("Renamed");
    CallFieldScript("FieldKinds", "RenameStyle", {behaviour.GetInstance(), renamed});
    ASSERT_EQ(CallFieldScriptString("FieldKinds", "StyleName", {behaviour.GetInstance()}), "Renamed");

    ReadObjectFromVector(behaviour, bytes, 0);
    EXPECT_EQ(CallFieldScriptString("FieldKinds", "StyleName", {behaviour.GetInstance()}), "Title");
    DestroyObjectImmediate(&behaviour.GetGameObject());
}

TEST(ManagedFieldSerialization, BadInputIsReportedAndLeavesTheInstanceUsable)
{
    struct Case
    {
        const char* name;
        std::function<void(DynamicArray<UInt8>&, const FieldKindsLayout&, SInt32 gameObjectID)> damage;
        const char* reported;     // a fragment of the error logged
        const char* description;  // a fragment of FieldKinds.Describe afterwards
    };
    const Case cases[] = {
        {"truncated inside the fields",
         [](DynamicArray<UInt8>& bytes, const FieldKindsLayout& layout, SInt32) {
             bytes.resize(kBehaviourNativeBytes + layout.target);
         },
         "Error while reading serialized data", "level=High; target=null; partner=null; offset=(0,0,0,0)"},
        {"truncated inside an array",
         [](DynamicArray<UInt8>& bytes, const FieldKindsLayout& layout, SInt32) {
             bytes.resize(kBehaviourNativeBytes + layout.numbersCount + 6);
         },
         "Error while reading serialized data", "numbers=[]; ratios=[]"},
        {"int array count past the data",
         [](DynamicArray<UInt8>& bytes, const FieldKindsLayout& layout, SInt32) {
             PatchManagedBytes<SInt32>(bytes, layout.numbersCount, 0x7FFFFFFF);
         },
         "Error while reading serialized data", "numbers=[]"},
        {"negative string list count",
         [](DynamicArray<UInt8>& bytes, const FieldKindsLayout& layout, SInt32) {
             PatchManagedBytes<SInt32>(bytes, layout.namesCount, -2);
         },
         "Error while reading serialized data", "names=[]"},
        {"class array count past the data",
         [](DynamicArray<UInt8>& bytes, const FieldKindsLayout& layout, SInt32) {
             PatchManagedBytes<SInt32>(bytes, layout.itemsCount, 0x40000000);
         },
         "Error while reading serialized data", "items=[]"},
        {"style array count past the data",
         [](DynamicArray<UInt8>& bytes, const FieldKindsLayout& layout, SInt32) {
             PatchManagedBytes<SInt32>(bytes, layout.styles, 0x10000000);
         },
         "Error while reading serialized data", "styles=[]"},
        {"a game object stored for a transform field",
         [](DynamicArray<UInt8>& bytes, const FieldKindsLayout& layout, SInt32 gameObjectID) {
             PatchManagedBytes<SInt32>(bytes, layout.target, gameObjectID);
         },
         "The object stored for the field 'target' is a GameObject, not a Transform", "target=null; partner=other"},
    };
    for (const Case& c : cases)
    {
        FilledPair filled = CreateFilledFieldKinds();
        MonoBehaviour& behaviour = *filled.behaviour;
        FieldKindsLayout layout;
        FilledFieldKinds(0, 0, &layout);
        DynamicArray<UInt8> bytes = BehaviourBytes(behaviour);
        c.damage(bytes, layout, behaviour.GetGameObject().GetInstanceID());
        {
            TestLogCapture log;
            ReadObjectFromVector(behaviour, bytes, 0);
            EXPECT_TRUE(log.Contains(c.reported)) << c.name;
        }
        ASSERT_NE(behaviour.GetInstance(), nullptr) << c.name;
        const std::string description = DescribeFieldKinds(behaviour);
        EXPECT_NE(description.find(c.description), std::string::npos) << c.name << ": " << description;
        DestroyObjectImmediate(&behaviour.GetGameObject());
    }
}

TEST(ManagedFieldSerialization, DataCutAtAnyByteIsReported)
{
    FilledPair filled = CreateFilledFieldKinds();
    MonoBehaviour& behaviour = *filled.behaviour;
    const DynamicArray<UInt8> bytes = BehaviourBytes(behaviour);
    for (size_t length = kBehaviourNativeBytes; length < bytes.size(); ++length)
    {
        DynamicArray<UInt8> cut(kMemDefault);
        cut.assign(bytes.begin(), bytes.begin() + length);
        TestLogCapture log;
        ReadObjectFromVector(behaviour, cut, 0);
        ASSERT_TRUE(log.Contains("Error while reading serialized data")) << "cut at " << length;
        ASSERT_NE(behaviour.GetInstance(), nullptr);
    }
    // The whole data still reads back every value.
    ReadObjectFromVector(behaviour, bytes, 0);
    const std::string description = DescribeFieldKinds(behaviour);
    EXPECT_NE(description.find("moods=[Calm,Angry]"), std::string::npos) << description;
    DestroyObjectImmediate(&behaviour.GetGameObject());
}

TEST(ManagedFieldSerialization, RemappingVisitsAndReplacesTheReferences)
{
    class SwapFunctor : public GenerateIDFunctor
    {
    public:
        SInt32 from = 0;
        SInt32 to = 0;
        std::vector<SInt32> visited;
        SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32) override
        {
            visited.push_back(oldInstanceID);
            return oldInstanceID == from ? to : oldInstanceID;
        }
    };
    FilledPair filled = CreateFilledFieldKinds();
    MonoBehaviour& behaviour = *filled.behaviour;
    GameObject* other = CreateTestGameObject("Other");
    const SInt32 transformID = behaviour.GetGameObject().GetTransformPtr()->GetInstanceID();
    // The style's first background refers to the transform too.
    GUIStyle* style = GetWrappedNativeValue<GUIStyle>(ObjectField(behaviour, "style"));
    ASSERT_NE(style, nullptr);
    style->m_States[0].m_Background.SetInstanceID(transformID);

    SwapFunctor functor;
    functor.from = transformID;
    functor.to = other->GetTransformPtr()->GetInstanceID();
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    behaviour.VirtualTransferRemap(transfer);

    // The native part, then target, partner, the style's nine references and targets.
    const SInt32 gameObjectID = behaviour.GetGameObject().GetInstanceID();
    const SInt32 scriptID = behaviour.GetScript()->GetInstanceID();
    std::vector<SInt32> expected = {gameObjectID, scriptID, transformID, filled.partner->GetInstanceID(), transformID};
    expected.insert(expected.end(), 8, 0);
    expected.insert(expected.end(), {transformID, 0});
    for (int style = 0; style < 2; ++style)
        expected.insert(expected.end(), 9, 0);
    EXPECT_EQ(functor.visited, expected);
    const std::string description = DescribeFieldKinds(behaviour);
    EXPECT_NE(description.find("target=Other; partner=other"), std::string::npos) << description;
    EXPECT_NE(description.find("targets=[Other,null]"), std::string::npos) << description;
    EXPECT_EQ(style->m_States[0].m_Background.GetInstanceID(), functor.to);
    DestroyObjectImmediate(&behaviour.GetGameObject());
    DestroyObjectImmediate(other);
}

TEST(ManagedFieldSerialization, ACopiedGameObjectsScriptsHoldCopiesOfTheFieldsAndReferToTheCopies)
{
    FilledPair filled = CreateFilledFieldKinds();
    GameObject* copy = dynamic_cast<GameObject*>(CloneObject(filled.behaviour->GetGameObject()));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetComponentCount(), 3);
    MonoBehaviour& copied = static_cast<MonoBehaviour&>(copy->GetComponentAtIndex(1));
    MonoBehaviour& copiedPartner = static_cast<MonoBehaviour&>(copy->GetComponentAtIndex(2));
    std::string expected = kFilledDescription;
    for (size_t at = expected.find("Holder"); at != std::string::npos; at = expected.find("Holder", at + 1))
        expected.insert(at + 6, "(Clone)");
    // A copy reads the written data: the null string and list elements come back as values.
    EXPECT_EQ(DescribeFieldKinds(copied), expected);
    EXPECT_EQ(ObjectField(copied, "partner"), copiedPartner.GetInstance());
    EXPECT_NE(ObjectField(copied, "style"), ObjectField(*filled.behaviour, "style"));
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(&filled.behaviour->GetGameObject());
}

// Whichever of the two the copying reaches first, the copy's reference is to the other copy.
TEST(ManagedFieldSerialization, ACopysReferenceToAnotherScriptOfTheCopyIsKeptInEitherOrder)
{
    for (const bool partnerFirst : {true, false})
    {
        MonoBehaviour* first = CreateFieldBehaviour("FieldKinds");
        MonoBehaviour* second = AddScript(first->GetGameObject(), first->GetScript());
        MonoBehaviour& behaviour = partnerFirst ? *second : *first;
        MonoBehaviour& partner = partnerFirst ? *first : *second;
        FillFieldKinds(behaviour, &partner);
        GameObject* copy = dynamic_cast<GameObject*>(CloneObject(first->GetGameObject()));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetComponentCount(), 3);
        MonoBehaviour& copied = static_cast<MonoBehaviour&>(copy->GetComponentAtIndex(partnerFirst ? 2 : 1));
        MonoBehaviour& copiedPartner = static_cast<MonoBehaviour&>(copy->GetComponentAtIndex(partnerFirst ? 1 : 2));
        EXPECT_NE(ObjectField(copied, "partner"), nullptr) << "partner first: " << partnerFirst;
        EXPECT_EQ(ObjectField(copied, "partner"), copiedPartner.GetInstance()) << "partner first: " << partnerFirst;
        DestroyObjectImmediate(copy);
        DestroyObjectImmediate(&first->GetGameObject());
    }
}

TEST(ManagedFieldSerialization, CopyingFieldsOntoABehaviourOfAnotherScriptIsRefused)
{
    FilledPair filled = CreateFilledFieldKinds();
    MonoBehaviour* sameScript = CreateFieldBehaviour("FieldKinds", "Same");
    MonoBehaviour* otherScript = CreateFieldBehaviour("SelectionRules", "Other");
    const DynamicArray<UInt8> otherBefore = BehaviourBytes(*otherScript);
    {
        TestLogCapture log;
        CopySerialized(*filled.behaviour, *otherScript);
        EXPECT_EQ(log.Count("Source and Destination Types do not match"), 1);
    }
    const DynamicArray<UInt8> otherAfter = BehaviourBytes(*otherScript);
    EXPECT_TRUE(std::equal(otherBefore.begin(), otherBefore.end(), otherAfter.begin(), otherAfter.end()));

    TestLogCapture log;
    CopySerialized(*filled.behaviour, *sameScript);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(DescribeByteDifference(ManagedFieldBytes(*sameScript), ManagedFieldBytes(*filled.behaviour)), "");
    DestroyObjectImmediate(&sameScript->GetGameObject());
    DestroyObjectImmediate(&otherScript->GetGameObject());
    DestroyObjectImmediate(&filled.behaviour->GetGameObject());
}

TEST(ManagedFieldSerialization, AListOfElementsWithoutFieldsReadsBackWithTheFieldsAfterIt)
{
    MonoBehaviour* written = CreateFieldBehaviour("MarkerList");
    int count = 5;
    CallFieldScript("MarkerList", "Fill", {written->GetInstance(), &count});
    const DynamicArray<UInt8> bytes = BehaviourBytes(*written);
    // The count, no element bytes, then the field after the list.
    const std::vector<UInt8> managed(bytes.begin() + kBehaviourNativeBytes, bytes.end());
    EXPECT_EQ(managed, (std::vector<UInt8>{5, 0, 0, 0, 42, 0, 0, 0}));

    MonoBehaviour* read = CreateFieldBehaviour("MarkerList", "Reader");
    DynamicArray<UInt8> readBytes = bytes;
    // The game object reference names the reader's own game object.
    const SInt32 readerID = read->GetGameObject().GetInstanceID();
    std::memcpy(readBytes.data(), &readerID, sizeof(readerID));
    {
        TestLogCapture log;
        ReadObjectFromVector(*read, readBytes, 0);
        EXPECT_EQ(log.Size(), 0u);
    }
    EXPECT_EQ(CallFieldScriptString("MarkerList", "Describe", {read->GetInstance()}), "5 42");
    DestroyObjectImmediate(&written->GetGameObject());
    DestroyObjectImmediate(&read->GetGameObject());
}
