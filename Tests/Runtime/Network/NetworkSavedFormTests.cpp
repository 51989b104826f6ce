// The saved forms of the network view and the network manager: fields after the base part by
// name, type, order, meta flags and alignment, as their files document them; a view's identifier
// also against bytes packed by Python's struct.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/TypeTreeLines.h"

namespace
{
using Lines = std::vector<std::string>;

NetworkManager& Manager()
{
    RegisterNetworkTestClasses();
    if (GetNetworkManagerIfExists() == nullptr)
        InstallNewManager<NetworkManager>(kNetworkManagerSlot);
    return *GetNetworkManagerIfExists();
}
}  // namespace

TEST(NetworkSavedForm, ViewFieldsAndItsIdentifier)
{
    Manager();
    GameObject* object = NewGameObjectWithTransform("Crate", true);
    NetworkView* view = static_cast<NetworkView*>(AddComponentUnchecked(*object, NetworkView::kClassID, nullptr));
    TypeTree tree;
    GenerateTypeTree(*view, tree, 0);
    EXPECT_EQ(tree.m_Type, "NetworkView");
    EXPECT_EQ(TypeTreeLinesFrom(tree, "m_StateSynchronization"),
              (Lines{"m_StateSynchronization int 0x4000", "m_Observed PPtr<Component>", "  m_FileID SInt32 0x1",
                     "  m_PathID SInt32 0x1", "m_ViewID NetworkViewID 0x10", "  m_ID UInt32 0x4010", "  m_Type UInt32 0x4010"}));

    // A scene identifier 0x12345678 last: struct.pack('<II', 0x12345678, 1); the level prefix is
    // not saved.
    NetworkViewID id;
    id.SetSceneID(0x12345678);
    id.levelPrefix = 7;
    view->SetViewID(id);
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(*view, bytes, 0);
    const std::vector<UInt8> packed = {0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00};
    ASSERT_GE(bytes.size(), packed.size());
    EXPECT_EQ(std::vector<UInt8>(bytes.end() - std::ptrdiff_t(packed.size()), bytes.end()), packed);
    DestroyGameObjectAndComponents(object);
}

TEST(NetworkSavedForm, ManagerFieldsInTheirOrder)
{
    TypeTree tree;
    GenerateTypeTree(Manager(), tree, 0);
    EXPECT_EQ(tree.m_Type, "NetworkManager");
    // The two buffer limits after the prefab map are this engine's own (kept for late joiners).
    EXPECT_EQ(TypeTreeLinesFrom(tree, "m_DebugLevel"),
              (Lines{"m_DebugLevel int 0x4000", "m_Sendrate float 0x4000", "m_AssetToPrefab map", "  Array Array",
                     "    size SInt32", "    data pair", "      first GUID", "        data[0] unsigned int",
                     "        data[1] unsigned int", "        data[2] unsigned int", "        data[3] unsigned int",
                     "      second PPtr<GameObject>", "        m_FileID SInt32 0x1", "        m_PathID SInt32 0x1",
                     "m_MaxBufferedRPCsPerPlayer int", "m_MaxBufferedRPCs int"}));
}
