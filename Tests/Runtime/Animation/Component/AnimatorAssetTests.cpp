/*
 * Loads animator controllers and avatars from byte streams, writes them back and checks both the
 * bytes and what the loaded objects report. A stream comes from a fixture file or is put together
 * with AppendWord and AppendString; ReadObjectFromVector fills an object made by NewAsset, and
 * WriteObjectToVector gives the bytes that Equal compares. Two tests skip the stream and hand a
 * controller its constant directly. The tests destroy the assets they make, a controller before
 * the clip it links to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "External/kinetra/constants/ControllerStream.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Object streams made by Tests/External/kinetra/fixtures/make_fixtures.py.
DynamicArray<UInt8> Fixture(const char* name)
{
    // A file that cannot be opened gives no characters and so an empty array, not an error; a test
    // that depends on the content has to check for that.
    std::ifstream file(std::string(KORVA_TEST_FIXTURES) + "/../../External/kinetra/fixtures/" + name, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being parsed as the
    // declaration of a function.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    DynamicArray<UInt8> array(kMemDefault);
    array.assign(bytes.begin(), bytes.end());
    return array;
}

// T has to offer kClassID, and the object made for that ID has to be a T, since the cast is
// unchecked. The caller destroys the asset.
template <class T>
T* NewAsset()
{
    T* asset = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    asset->ResetToDefaults();
    return asset;
}

bool Equal(const DynamicArray<UInt8>& a, const DynamicArray<UInt8>& b)
{
    // The sizes are compared first because std::equal reads b for as many elements as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Writes the lowest byte first: 9 becomes 09 00 00 00.
void AppendWord(DynamicArray<UInt8>& bytes, UInt32 word)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(UInt8(word >> (8 * i)));
}

// Writes the length, the characters without a closing zero, then zeros up to a multiple of four.
// "Twice" takes 4 + 5 + 3 = 12 bytes.
void AppendString(DynamicArray<UInt8>& bytes, const char* text)
{
    AppendWord(bytes, UInt32(std::strlen(text)));
    for (const char* c = text; *c != 0; ++c)
        bytes.push_back(UInt8(*c));
    // Measures the whole stream, not the string, so what follows starts on a four-byte boundary of
    // the stream.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}
}

TEST(AnimatorAssets, AControllerFromPythonReadsAndWritesBackByteForByte)
{
    const DynamicArray<UInt8> stream = Fixture("walk_controller_object.bin");
    // Stops here when the fixture could not be read, before an empty stream is loaded.
    ASSERT_FALSE(stream.empty());
    AnimatorController* controller = NewAsset<AnimatorController>();
    ReadObjectFromVector(*controller, stream, 0);
    controller->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_STREQ(controller->GetName(), "Walk");
    const kinetra::ControllerConstant* constant = controller->GetControllerConstant();
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_LayerCount, 1u);
    EXPECT_EQ(constant->m_Values->m_Count, 3u);
    EXPECT_EQ(controller->StringFromID(kinetra::ValueIDFromName("Locomotion")), "Locomotion");
    // An ID without an entry in the name table gives an empty name.
    EXPECT_EQ(controller->StringFromID(kinetra::ValueIDFromName("Locomotion") + 1), "");
    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(*controller, written, 0);
    EXPECT_TRUE(Equal(written, stream)) << written.size() << " vs " << stream.size();
    DestroyObjectImmediate(controller);
}

TEST(AnimatorAssets, DuplicateNameKeysKeepTheFirstEntry)
{
    DynamicArray<UInt8> stream(kMemDefault);
    AppendString(stream, "Twice");
    AppendWord(stream, 0);
    // Seven words are 28 zero bytes, the same constant that SetController accepts in the test of
    // the clip links.
    for (int i = 0; i < 7; ++i)  // the smallest constant
        AppendWord(stream, 0);
    // Three pairs of key and name follow, two of them with the key 9.
    AppendWord(stream, 3);
    AppendWord(stream, 9);
    AppendString(stream, "first");
    AppendWord(stream, 9);
    AppendString(stream, "second");
    AppendWord(stream, 4);
    AppendString(stream, "four");
    AppendWord(stream, 0);
    AnimatorController* controller = NewAsset<AnimatorController>();
    ReadObjectFromVector(*controller, stream, 0);
    EXPECT_EQ(controller->StringFromID(9), "first");
    EXPECT_EQ(controller->StringFromID(4), "four");
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetControllerConstant()->m_StateMachineCount, 0u);
    DestroyObjectImmediate(controller);
}

TEST(AnimatorAssets, AnInvalidControllerGetsNoConstantAndAnErrorNamingIt)
{
    DynamicArray<UInt8> stream = Fixture("walk_controller_object.bin");
    // The layer's state machine index, after the name (8 bytes), the size and the layer count.
    const UInt32 outOfRange = 5;
    // The name "Walk" takes 4 + 4 = 8 bytes and the size and layer count 4 each, so the index
    // starts at byte 16.
    std::memcpy(stream.data() + 16, &outOfRange, 4);
    TestLogCapture log;
    AnimatorController* controller = NewAsset<AnimatorController>();
    ReadObjectFromVector(*controller, stream, 0);
    // The object itself survives the failed load; it is just left without a constant, and callers
    // have to expect null here.
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    EXPECT_TRUE(log.Contains("The animator controller 'Walk' is invalid")) ;
    EXPECT_TRUE(log.Contains("state machine index"));
    DestroyObjectImmediate(controller);
}

TEST(AnimatorAssets, AGenericAvatarFromPythonReloadsValidNotHuman)
{
    const DynamicArray<UInt8> stream = Fixture("generic_avatar_object.bin");
    Avatar* avatar = NewAsset<Avatar>();
    ReadObjectFromVector(*avatar, stream, 0);
    ASSERT_TRUE(avatar->IsValid());
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_EQ(avatar->GetTOS().at(kinetra::ValueIDFromName("Hips")), "Hips");
    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(*avatar, written, 0);
    EXPECT_TRUE(Equal(written, stream));

    // Set as an asset: one image of the constant, which saves and reloads the same.
    Avatar* copy = NewAsset<Avatar>();
    copy->SetAsset(*avatar->GetAsset(), avatar->GetTOS());
    EXPECT_TRUE(copy->IsValid());
    EXPECT_GT(copy->GetAvatarSize(), 96u);
    // The name is part of the stream: a length word, 7 letters and 1 byte of padding make 12
    // bytes, and the size word after it ends at byte 16, where the comparison below begins.
    copy->SetName("Generic");
    DynamicArray<UInt8> fromImage(kMemDefault);
    WriteObjectToVector(*copy, fromImage, 0);
    // Same stream but for the stored image size.
    ASSERT_EQ(fromImage.size(), stream.size());
    EXPECT_TRUE(std::equal(fromImage.begin() + 16, fromImage.end(), stream.begin() + 16));
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(avatar);
}

TEST(AnimatorAssets, AnAvatarWithoutConstantSavesADefaultHumanAndReloadsInvalid)
{
    Avatar* empty = NewAsset<Avatar>();
    empty->SetName("Empty");
    DynamicArray<UInt8> written(kMemDefault);
    // Writing works without a constant. The reading side then gives a null asset, so saving and
    // loading an empty avatar does not turn it into a valid one.
    WriteObjectToVector(*empty, written, 0);
    Avatar* loaded = NewAsset<Avatar>();
    ReadObjectFromVector(*loaded, written, 0);
    EXPECT_FALSE(loaded->IsValid());
    EXPECT_EQ(loaded->GetAsset(), nullptr);
    DestroyObjectImmediate(loaded);
    DestroyObjectImmediate(empty);
}

TEST(AnimatorAssets, AControllerLinksToItsClipsOncePerReference)
{
    AnimationClip* clip = NewClip("Used");
    AnimatorController* controller = NewAsset<AnimatorController>();
    std::vector<UInt8> smallest(28, 0);
    std::string error;
    // The same clip is listed twice, and each entry makes its own link in the clip's user list.
    ASSERT_TRUE(controller->SetController(smallest, 28, {}, {PPtr<AnimationClip>(clip), PPtr<AnimationClip>(clip)}, error))
        << error;
    int links = 0;
    for (const ListNode<Object>* node = clip->GetUsers().first(); node != clip->GetUsers().end(); node = node->GetNext())
    {
        EXPECT_EQ(node->GetData(), controller);
        ++links;
    }
    EXPECT_EQ(links, 2);
    // A changed clip reaches the controller, which passes it on (to no user here).
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    DestroyObjectImmediate(controller);
    // Destroying the controller has taken both links out; one left behind would point at a
    // destroyed object when the clip next told its users of a change.
    EXPECT_EQ(clip->GetUsers().first(), clip->GetUsers().end());
    DestroyObjectImmediate(clip);
}

TEST(AnimatorAssets, SetControllerRefusesAnInvalidConstant)
{
    AnimatorController* controller = NewAsset<AnimatorController>();
    // Eight bytes short of the 28 of the smallest constant.
    std::vector<UInt8> truncated(20, 0);
    std::string error;
    EXPECT_FALSE(controller->SetController(truncated, 20, {}, {}, error));
    // The refusal comes with a reason in the caller's string, and the controller stays without a
    // constant.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    DestroyObjectImmediate(controller);
}
