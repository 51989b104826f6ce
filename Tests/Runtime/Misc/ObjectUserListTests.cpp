// Object user lists: links kept consistent on both sides through moves, removals, clears and
// notifications that unlink their receivers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectUserList.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"

namespace
{
// Stand-ins for owners: the list compares them only by address.
Object* Owner(int n) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(0x1000 * n)); }

std::vector<ObjectUserNode*> gUnlinkOrder;
size_t gUnlinked = 0;
}

TEST(ObjectUserList, NodesMoveBetweenListsAndRemovalFixesTheMovedEntry)
{
    ObjectUserList first(Owner(1));
    ObjectUserList second(Owner(2));
    ObjectUserNode a(Owner(10)), b(Owner(11)), c(Owner(12));
    first.AddUser(a);
    first.AddUser(b);
    first.AddUser(c);
    second.AddUser(a);  // in one list at a time
    EXPECT_EQ(first.GetEntryCount(), 2);
    EXPECT_EQ(second.GetEntryCount(), 1);
    // a's old slot 0 went to c, the last entry: c must still unlink from the right place.
    EXPECT_EQ(first.GetEntryOwner(0), Owner(12));
    c.Unlink();
    ASSERT_EQ(first.GetEntryCount(), 1);
    EXPECT_EQ(first.GetEntryOwner(0), Owner(11));
    b.Unlink();
    b.Unlink();  // twice is nothing
    EXPECT_EQ(first.GetEntryCount(), 0);
    EXPECT_FALSE(b.IsLinked());
    EXPECT_TRUE(a.IsLinked());
}

TEST(ObjectUserList, TwoWayLinksAndClearingLeaveNothingBehind)
{
    ObjectUserList used(Owner(1));
    ObjectUserList x(Owner(2)), y(Owner(3)), z(Owner(4));
    ObjectUserNode node(Owner(5));
    used.AddUser(node);
    ObjectUserList::LinkBoth(used, x);
    ObjectUserList::LinkBoth(used, y);
    ObjectUserList::LinkBoth(z, used);
    ObjectUserList::LinkBoth(y, z);
    ASSERT_EQ(used.GetEntryCount(), 4);
    // Removing the first of used's two-way entries moves the last one (to z) into its slot.
    used.RemoveAt(1);
    EXPECT_EQ(x.GetEntryCount(), 1) << "x keeps its side until used is cleared";
    used.Clear();
    EXPECT_FALSE(node.IsLinked());
    EXPECT_EQ(y.GetEntryCount(), 1) << "only the link to z stays";
    EXPECT_EQ(y.GetEntryOwner(0), Owner(4));
    EXPECT_EQ(z.GetEntryCount(), 1);
    EXPECT_EQ(z.GetEntryOwner(0), Owner(3));
    y.Clear();
    EXPECT_EQ(z.GetEntryCount(), 0);
}

// Two links between the same lists: dropping one side of the first moves the second, whose
// counterpart is in the list being cleared.
TEST(ObjectUserList, ClearingTwoLinksToTheSameListLeavesBothEmpty)
{
    for (bool clearFirst : {true, false})
    {
        ObjectUserList a(Owner(1)), b(Owner(2)), c(Owner(3));
        ObjectUserList::LinkBoth(a, b);
        ObjectUserList::LinkBoth(a, c);
        ObjectUserList::LinkBoth(b, a);
        ObjectUserList::LinkBoth(a, b);
        ObjectUserList& cleared = clearFirst ? a : b;
        cleared.Clear();
        EXPECT_EQ(a.GetEntryCount(), clearFirst ? 0 : 1);
        EXPECT_EQ(b.GetEntryCount(), 0);
        EXPECT_EQ(c.GetEntryCount(), clearFirst ? 0 : 1);
        if (!clearFirst)
        {
            // What is left still finds its other side.
            EXPECT_EQ(a.GetEntryOwner(0), Owner(3));
            a.Clear();
            EXPECT_EQ(c.GetEntryCount(), 0);
        }
    }
}

TEST(ObjectUserList, ReceiversThatUnlinkThemselvesDoNotStopTheOthers)
{
    std::vector<GameObject*> gameObjects;
    std::vector<std::unique_ptr<ObjectUserNode>> nodes;
    ObjectUserList list(nullptr);
    for (int i = 0; i < 3; ++i)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->ResetToDefaults();
        Object* receiver = AddComponentUnchecked(*gameObject, TracingBehaviour::kClassID, nullptr);
        gameObjects.push_back(gameObject);
        nodes.push_back(std::make_unique<ObjectUserNode>(receiver));
        list.AddUser(*nodes.back());
    }
    // Each receiver, notified from the last entry on, unlinks itself.
    gUnlinkOrder = {nodes[2].get(), nodes[1].get(), nodes[0].get()};
    gUnlinked = 0;
    TracingBehaviour::quitHook = [] { gUnlinkOrder[gUnlinked++]->Unlink(); };
    TakeLoopTrace();
    list.NotifyAll(kOnApplicationQuit);
    TracingBehaviour::quitHook = nullptr;
    EXPECT_EQ(TakeLoopTrace(), "Quit Quit Quit");
    EXPECT_EQ(gUnlinked, 3u);
    EXPECT_EQ(list.GetEntryCount(), 0);
    nodes.clear();
    for (GameObject* gameObject : gameObjects)
        DestroyObjectImmediate(gameObject);
}
