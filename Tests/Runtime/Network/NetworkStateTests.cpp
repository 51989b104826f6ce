// A received Transform or Animation state read by its view: the packed bytes below were written by
// Python's struct (big-endian floats; in the delta form each value follows a changed bit, most
// significant bit first), independently of the engine's packer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/TransportKit/BitStream.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/TimeManager.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Position (1, 2, 3), rotation identity, scale (2, 2, 2).
const char* kGoodPlain = "3f80000040000000404000000000000000000000000000003f800000400000004000000040000000";
const char* kGoodDelta = "9fc000005000000028080000100000000800000004000000027f00000140000000a00000005000000000";

void ExpectAtGoodState(Transform& transform)
{
    const Vector3f position = transform.GetLocalPosition();
    const Vector3f scale = transform.GetLocalScale();
    const Quaternionf rotation = transform.GetLocalRotation();
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(rotation.w, 1.0f);
    EXPECT_EQ(scale.x, 2.0f);
    EXPECT_EQ(scale.z, 2.0f);
}

struct View
{
    View(int synchronization)
    {
        RegisterNetworkTestClasses();
        if (GetNetworkManagerIfExists() == nullptr)
            InstallNewManager<NetworkManager>(kNetworkManagerSlot);
        object = NewGameObjectWithTransform("Crate", true);
        view = static_cast<NetworkView*>(AddComponentUnchecked(*object, NetworkView::kClassID, nullptr));
        view->SetObserved(object->GetTransformPtr());
        view->SetStateSynchronization(synchronization);
    }
    ~View()
    {
        if (object != nullptr)
            DestroyGameObjectAndComponents(object);
    }
    void Receive(const char* hex, int identifier)
    {
        const std::vector<uint8_t> bytes = FromHex(hex);
        TransportKit::BitStream stream(bytes.data(), bytes.size());
        view->Unpack(stream, NetworkMessageInfo(), identifier);
    }
    GameObject* object = nullptr;
    NetworkView* view = nullptr;
};
}  // namespace

// A state whose values are not all finite is refused, logged, and the last good state stays.
TEST(NetworkState, ANonFiniteTransformStateIsRefused)
{
    struct Case
    {
        const char* what;
        int synchronization;
        const char* good;
        const char* bad;
    };
    const Case cases[] = {
        {"NaN position x, unreliable", 2, kGoodPlain,
         "7fc0000040a0000040c000000000000000000000000000003f8000003f8000003f8000003f800000"},
        {"infinite scale z, unreliable", 2, kGoodPlain,
         "4080000040a0000040c000000000000000000000000000003f8000003f8000003f8000007f800000"},
        {"-infinite rotation w, unreliable", 2, kGoodPlain,
         "4080000040a0000040c00000000000000000000000000000ff8000003f8000003f8000003f800000"},
        {"NaN rotation x, delta compressed", 1, kGoodDelta,
         "a0400000502800002818000017fc00000800000004000000027f0000013f8000009fc000004fe0000000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        View view(c.synchronization);
        Transform& transform = *view.object->GetTransformPtr();
        view.Receive(c.good, 128);
        ExpectAtGoodState(transform);
        TestLogCapture log;
        view.Receive(c.bad, 127);
        EXPECT_EQ(log.Count("a value is not finite"), 1);
        ExpectAtGoodState(transform);
    }
}

// A state that ends after the position's first value is reported and not applied.
TEST(NetworkState, ATransformStateCutShortIsRefused)
{
    for (int synchronization : {1, 2})
    {
        SCOPED_TRACE(synchronization);
        View view(synchronization);
        Transform& transform = *view.object->GetTransformPtr();
        view.Receive(synchronization == 1 ? kGoodDelta : kGoodPlain, 128);
        ExpectAtGoodState(transform);
        TestLogCapture log;
        // 4.0 as the position's x (with its changed bit in the delta form), then nothing.
        view.Receive(synchronization == 1 ? "a040000000" : "40800000", 127);
        EXPECT_EQ(log.Count("it ends too soon"), 1);
        ExpectAtGoodState(transform);
    }
}

namespace
{
// An Animation of three clips, "A", "B" and "C", observed by the view.
struct AnimatedView : View
{
    explicit AnimatedView(int synchronization) : View(synchronization)
    {
        // States are stamped with the time manager's time.
        if (GetManagerByIndexOrNull(kTimeManagerSlot) == nullptr)
            InstallNewManager<TimeManager>(kTimeManagerSlot);
        Animation::Animations references;
        for (const char* name : {"A", "B", "C"})
        {
            AnimationClip* clip = static_cast<AnimationClip*>(
                Object::CreateInstanceOfClass(AnimationClip::kClassID, 0, kMemAnimation, kCreateObjectDefault));
            clip->ResetToDefaults();
            clip->SetName(name);
            clip->AwakeFromLoad(kDefaultAwakeFromLoad);
            clips.push_back(clip);
            references.push_back(PPtr<AnimationClip>(clip));
        }
        animation = static_cast<Animation*>(AddComponentUnchecked(*object, Animation::kClassID, nullptr));
        animation->SetPlayAutomatically(false);
        animation->SetClips(references);
        view->SetObserved(animation);
    }
    ~AnimatedView()
    {
        DestroyGameObjectAndComponents(object);
        object = nullptr;
        for (AnimationClip* clip : clips)
            DeleteObject(clip);
    }
    struct Values
    {
        bool enabled;
        float weight;
        float time;
    };
    void Expect(const char* name, Values expected)
    {
        SCOPED_TRACE(name);
        AnimationState* state = animation->GetState(name);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->IsEnabled(), expected.enabled);
        EXPECT_EQ(state->GetWeight(), expected.weight);
        EXPECT_EQ(state->GetTime(), expected.time);
    }
    void ExpectAtGoodState()
    {
        Expect("A", {true, 0.5f, 1.25f});
        Expect("B", {true, 0.25f, 2.5f});
        Expect("C", {false, 1.0f, 0.75f});
    }
    std::vector<AnimationClip*> clips;
    Animation* animation = nullptr;
};

// A (on, 0.5, 1.25), B (on, 0.25, 2.5), C (off, 1, 0.75): plain, and delta compressed against zero.
const char* kGoodAnimationPlain = "9f8000001fd000004fa000001008000007f0000007e8000000";
const char* kGoodAnimationDelta = "cfc0000027f4000019f4000005008000013f8000009fa0000000";
}  // namespace

// A state that ends inside B's weight applies nothing, not even A's complete values; the delta
// copy still holds C, so a later update that changes nothing keeps C as it was received.
TEST(NetworkState, AnAnimationStateCutShortIsRefusedWhole)
{
    for (int synchronization : {1, 2})
    {
        SCOPED_TRACE(synchronization);
        AnimatedView view(synchronization);
        view.Receive(synchronization == 1 ? kGoodAnimationDelta : kGoodAnimationPlain, 128);
        view.ExpectAtGoodState();
        TestLogCapture log;
        // A (on, 0.75, 3), then B's enabled bit and half of its weight 0.5.
        view.Receive(synchronization == 1 ? "cfd000002808000009f800" : "9fa00000202000000fc000", 127);
        EXPECT_EQ(log.Count("it ends too soon"), 1);
        view.ExpectAtGoodState();
        if (synchronization != 1)
            continue;
        // A on, B on, C off, every weight and time unchanged.
        view.Receive("9000", 127);
        EXPECT_EQ(log.Count("Malformed"), 1);
        view.Expect("A", {true, 0.75f, 3.0f});
        view.Expect("B", {true, 0.25f, 2.5f});
        view.Expect("C", {false, 1.0f, 0.75f});
    }
}

// A weight or time that is not finite refuses the whole state.
TEST(NetworkState, ANonFiniteAnimationStateIsRefused)
{
    const char* bad[] = {
        "9fa00000202000000fc000000fe000002ff800000810000000",  // C's weight NaN
        "9fa000003fc000000fc000000fe0000027c000000810000000",  // A's time infinite
    };
    for (const char* hex : bad)
    {
        SCOPED_TRACE(hex);
        AnimatedView view(2);
        view.Receive(kGoodAnimationPlain, 128);
        TestLogCapture log;
        view.Receive(hex, 127);
        EXPECT_EQ(log.Count("a value is not finite"), 1);
        view.ExpectAtGoodState();
    }
}
