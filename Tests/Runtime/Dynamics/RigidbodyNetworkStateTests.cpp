// A rigid body's state received by its network view. The packed bytes (thirteen big-endian floats:
// position, rotation, velocity, angular velocity) were written by Python's struct, independently
// of the engine's packer.
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

#include "Platform/TransportKit/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
class RigidbodyNetworkState : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        network = InstallNewManager<NetworkManager>(kNetworkManagerSlot);
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        SetManagerByIndex(kNetworkManagerSlot, nullptr);
        DeleteObject(network);
    }
    static void Receive(NetworkView& view, const std::string& hex)
    {
        const std::vector<UInt8> bytes = HexBytes(hex);
        TransportKit::BitStream stream(bytes.data(), bytes.size());
        view.Unpack(stream, NetworkMessageInfo(), 127);
    }
    // An unreliably synchronized view observing its own rigid body.
    NetworkView& MakeObservedCrate()
    {
        GameObject& crate = Make("Crate", {"Rigidbody", "NetworkView"});
        NetworkView& view = Get<NetworkView>(crate);
        view.SetObserved(&Get<Rigidbody>(crate));
        view.SetStateSynchronization(2);
        return view;
    }
    NetworkManager* network = nullptr;
};
}  // namespace

// A state with a NaN velocity or an infinite angular velocity is refused whole and logged; the
// body keeps the last good state.
TEST_F(RigidbodyNetworkState, ANonFiniteStateIsRefused)
{
    NetworkView& view = MakeObservedCrate();
    Rigidbody& body = Get<Rigidbody>(view.GetGameObject());

    // Position (1, 2, 3), identity rotation, velocity (0.5, 0, 0), no spin.
    Receive(view, "3f80000040000000404000000000000000000000000000003f8000003f0000000000000000000000000000000000000000000000");
    const char* refused[] = {
        "4080000040a0000040c000000000000000000000000000003f8000007fc000000000000000000000000000000000000000000000",
        "4080000040a0000040c000000000000000000000000000003f8000003f800000000000000000000000000000000000007f800000",
    };
    for (const char* hex : refused)
    {
        TestLogCapture log;
        Receive(view, hex);
        EXPECT_EQ(log.Count("a value is not finite"), 1);
        EXPECT_EQ(body.GetPosition().x, 1.0f);
        EXPECT_EQ(body.GetPosition().z, 3.0f);
        EXPECT_EQ(body.GetVelocity().x, 0.5f);
        EXPECT_EQ(body.GetAngularVelocity().z, 0.0f);
    }
}

// A rotation too short to give a direction (all zeros from a peer) would hand the physics body a
// basis of NaN; it arrives as no rotation, as it does for a Transform.
TEST_F(RigidbodyNetworkState, ARotationWithoutLengthArrivesAsNoRotation)
{
    NetworkView& view = MakeObservedCrate();
    Rigidbody& body = Get<Rigidbody>(view.GetGameObject());

    // Position (4, 5, 6), rotation (0, 0, 0, 0) and (1e-7, 0, 0, 0), at rest.
    const char* degenerate[] = {
        "4080000040a0000040c0000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
        "4080000040a0000040c0000033d6bf95000000000000000000000000000000000000000000000000000000000000000000000000",
    };
    for (const char* hex : degenerate)
    {
        Receive(view, hex);
        const Quaternionf rotation = body.GetRotation();
        EXPECT_EQ(rotation.x, 0.0f);
        EXPECT_EQ(rotation.y, 0.0f);
        EXPECT_EQ(rotation.z, 0.0f);
        EXPECT_EQ(rotation.w, 1.0f);
        EXPECT_EQ(body.GetPosition().y, 5.0f);
    }
}
