// A received Transform state read by its view: the packed bytes below were written by Python's
// struct (big-endian floats; in the delta form each value follows a changed bit, most significant
// bit first), independently of the engine's packer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/TransportKit/BitStream.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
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
    ~View() { DestroyGameObjectAndComponents(object); }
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
