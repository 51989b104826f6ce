// An arriving remote call runs its script's method only on a thread the scripting runtime knows.
#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>

#include <string>
#include <thread>

#include "Platform/TransportKit/BitStream.h"
#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Network/BitStreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

// On a thread the runtime was never told of, the call is refused with the error before anything
// managed is made or run; on the main thread the same call runs.
TEST(RpcInvoke, AThreadNotAttachedToTheRuntimeRunsNoCall)
{
    GameObject* lane = CreateTestGameObject("Lane");
    NetworkView* view = static_cast<NetworkView*>(AddComponentUnchecked(*lane, NetworkView::kClassID, nullptr));
    AddScript(*lane, CreateTestScript("RpcReceiver"));
    lane->Activate();
    TakeCalls();
    TransportKit::BitStream stream;
    {
        BitStreamPacker writer(stream, false);
        SInt32 pins = 7;
        writer.Serialize(pins);
    }
    const size_t start = stream.GetReadOffset();
    NetworkMessageInfo info;

    TestLogCapture log;
    bool ran = true;
    std::thread other([&] { ran = InvokeRPC(*lane, "Knock", stream, info, view); });
    other.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Count("Thread is not attached to scripting runtime"), 1);
    EXPECT_EQ(TakeCalls(), "");

    stream.SetReadOffset(start);
    EXPECT_TRUE(InvokeRPC(*lane, "Knock", stream, info, view));
    EXPECT_EQ(TakeCalls(), "Knock(7)");
    EXPECT_EQ(log.Count("Thread is not attached to scripting runtime"), 1);
    DestroyObjectImmediate(lane);
}

namespace
{
// What the peer answers an arriving call of the name with no arguments: empty once the name is
// registered (the view's handler then refuses the call's missing view ID), else the peer's error.
std::string Arrive(NetworkManager& manager, const char* name)
{
    TransportKit::BitStream packet;
    TransportKit::TransportPeer::WriteRPCPacket(packet, name, nullptr, 0, nullptr);
    return manager.GetPeer().HandleRPCPacket(packet.GetData(), packet.GetNumberOfBytesUsed(),
                                             TransportKit::kUnassignedSystemAddress);
}
}  // namespace

// The names of a script's remote calls are the main thread's network state: one the loading
// thread reads has them registered at its integration, not while it is read; one read on the main
// thread has them at once.
TEST(RpcInvoke, AScriptsRemoteCallsAreRegisteredOnTheMainThread)
{
    ASSERT_EQ(GetNetworkManagerIfExists(), nullptr);
    NetworkManager* manager = InstallNewManager<NetworkManager>(kNetworkManagerSlot);
    ASSERT_NE(manager, nullptr);
    TestLogCapture log;
    EXPECT_EQ(Arrive(*manager, "Knock"), "Remote procedure call 'Knock' is not registered");

    MonoDomain* domain = mono_domain_get();
    MonoScript* read = nullptr;
    std::thread loading([&] {
        MonoThread* attached = AttachThreadToRuntime(domain);
        read = static_cast<MonoScript*>(
            Object::CreateInstanceOfClass(MonoScript::kClassID, 930001, kMemBaseObject, kCreateObjectFromNonMainThread));
        read->Init("RpcReceiver", "", "ScriptingTestScripts.dll");
        read->AwakeOnLoadingThread();
        mono_thread_detach(attached);
    });
    loading.join();
    ASSERT_NE(read->GetClass(), nullptr);
    EXPECT_EQ(Arrive(*manager, "Knock"), "Remote procedure call 'Knock' is not registered");

    AwakeFromLoadQueue integration(kMemSerializationTemp);
    integration.Add(*read);
    integration.RegisterObjectsInIDMap();
    integration.AwakeAll(kDidLoadThreaded);
    EXPECT_EQ(Arrive(*manager, "Knock"), "");
    EXPECT_EQ(log.Count("Malformed RPC 'Knock'"), 1);
    DeleteObject(read);

    manager->GetPeer().UnregisterAsRemoteProcedureCall("Knock");
    MonoScript* mainRead = CreateTestScript("RpcReceiver");
    EXPECT_EQ(Arrive(*manager, "Knock"), "");
    EXPECT_EQ(log.Count("Malformed RPC 'Knock'"), 2);
    DestroyObjectImmediate(mainRead);

    SetManagerByIndex(kNetworkManagerSlot, nullptr);
    DeleteObject(manager);
}
