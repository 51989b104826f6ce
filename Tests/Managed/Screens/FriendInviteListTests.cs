using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The lobby's short list of friends to invite: as many slots as friends up to four, each
    // friend once, the extra objects only with a friend; a slot's invite prepares the friend match.
    [TestFixture]
    public class FriendInviteListTests : GameFixture
    {
        FriendInviteList list;
        GameObject extra;

        [TearDown]
        public void AForgetFriends()
        {
            FriendManager.GetInstance().Clear();
            MatchInvite.Discard();
            global::LobbyPhase.pendingScreen = -1;
            GameModeState.GetInstance().mode = 0;
        }

        void Build(int friends)
        {
            FriendManager manager = FriendManager.GetInstance();
            manager.Clear();
            for (int i = 0; i < friends; ++i)
                manager.AddFriend(new SocialFriend("social-" + i, "Friend " + i, "", false, true, 100 + i, 0));
            GameObject root = Make("Invite List");
            GameObject gridObject = Make("Grid");
            gridObject.transform.parent = root.transform;
            UIGrid grid = gridObject.AddComponent<UIGrid>();
            GameObject template = Make("Slot");
            template.transform.parent = root.transform;
            FriendInviteSlot slot = template.AddComponent<FriendInviteSlot>();
            GameObject button = Make("Invite");
            button.transform.parent = template.transform;
            slot.inviteButton = button;
            extra = Make("Title");
            extra.SetActive(false);
            root.SetActive(false);
            list = root.AddComponent<FriendInviteList>();
            list.grid = grid;
            list.slotTemplate = template;
            list.extraObjects = new[] { extra };
        }

        [TestCase(0, 0)]
        [TestCase(1, 1)]
        [TestCase(3, 3)]
        [TestCase(4, 4)]
        [TestCase(7, 4)]
        public void EachFriendGetsOneSlotUpToFour(int friends, int slots)
        {
            Build(friends);
            for (int round = 0; round < 3; ++round)
            {
                list.Show();
                Assert.AreEqual(slots, list.GetSlotCount(), "round " + round);
                Assert.AreEqual(slots, list.grid.transform.childCount, "the slots are under the grid");
                var seen = new HashSet<string>();
                for (int i = 0; i < slots; ++i)
                {
                    GameObject slot = list.GetSlot(i);
                    Assert.IsTrue(slot.activeSelf);
                    FriendEntry friend = slot.GetComponent<FriendInviteSlot>().Friend;
                    Assert.IsNotNull(FriendManager.GetInstance().FindFriend(friend.id), "one of the player's friends");
                    Assert.IsTrue(seen.Add(friend.id), "each friend once: " + friend.id);
                }
                Assert.AreEqual(friends > 0, extra.activeSelf, "the extra objects go with a non-empty list");
                Assert.IsFalse(list.slotTemplate.activeSelf, "the template stays hidden");
            }
        }

        [Test]
        public void ASlotsInviteChoosesItsFriendForAFriendMatchOnTheMatchScreen()
        {
            Build(2);
            list.Show();
            FriendInviteSlot slot = list.GetSlot(1).GetComponent<FriendInviteSlot>();
            RunFrames(1);
            slot.inviteButton.SendMessage("OnClick", SendMessageOptions.DontRequireReceiver);
            InviteInfo partner = MatchInvite.GetInstance().Partner;
            Assert.IsNotNull(partner);
            Assert.AreEqual(slot.Friend.id, partner.name);
            Assert.AreEqual(slot.Friend.number, partner.number);
            Assert.AreEqual(slot.Friend.displayName, partner.text1);
            Assert.AreEqual(1, global::LobbyPhase.pendingScreen, "the lobby opens its match screen");
            Assert.AreEqual((int)CommonDefine.GameMode.FriendMatch, GameModeState.GetInstance().mode);
        }
    }
}
