using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class FriendRequestSlotTests : PopupFixture
    {
        FriendRequestSlot Slot(FriendEntry entry)
        {
            GameObject slotObject = Make("slot");
            slotObject.transform.parent = uiCamera.transform;
            FriendRequestSlot slot = slotObject.AddComponent<FriendRequestSlot>();
            slot.nameLabel = Label(slotObject, "Name");
            slot.nameLabel.text = "waiting";
            slot.clearStateMark = Child(slotObject, "clear");
            slot.setStateMark = Child(slotObject, "set");
            slot.answerButton = Button(slotObject, "Answer");
            slot.SetEntry(entry);
            return slot;
        }

        static FriendEntry Friend(string id, string name, bool nameReady)
        {
            return new FriendEntry { id = id, displayName = name, number = 41, nameReady = nameReady, secondState = true };
        }

        [Test]
        public void TheNameShowsOnceKnownAndTheIdWhenTheFontCannotPrintIt()
        {
            FriendEntry entry = Friend("u-77", "\uD55C\uAE00", false);
            FriendRequestSlot slot = Slot(entry);
            RunFrames(3);
            Assert.AreEqual("waiting", slot.nameLabel.text, "unchanged until the name is known");
            Assert.AreEqual("request u-77", slot.gameObject.name);
            Assert.IsTrue(slot.setStateMark.activeSelf);
            Assert.IsFalse(slot.clearStateMark.activeSelf);
            entry.nameReady = true;
            RunFrames(2);
            Assert.AreEqual("u-77", slot.nameLabel.text, "the glyph font has no Hangul");

            FriendRequestSlot latin = Slot(Friend("u-78", "Bob", true));
            RunFrames(2);
            Assert.AreEqual("Bob", latin.nameLabel.text);
        }

        [Test]
        public void ConfirmSends3027AndCancelSends3028()
        {
            PopupController controller = Controller();
            controller.messagePopup = MessagePopup("PanelPopupMessage");
            FriendRequestSlot slot = Slot(Friend("u-90", "Carl", true));
            RunFrames(2);
            string[] buttons = { "confirm", "cancel" };
            foreach (string answer in buttons)
            {
                Click(slot.answerButton);
                RunFrames(2);
                PanelPopupMessage popup = controller.messagePopup;
                Assert.IsTrue(popup.MessageLayout5.activeSelf, "the confirmation asks about the friend");
                string log;
                using (var capture = new ConsoleCapture())
                {
                    Click(answer == "confirm" ? popup.MessageButton7 : popup.MessageButton6);
                    RunFrames(2);
                    log = capture.Text;
                }
                string request = answer == "confirm" ? "3027" : "3028";
                string other = answer == "confirm" ? "3028" : "3027";
                StringAssert.Contains("Game-server request " + request + " (u-90,41)", log, answer);
                StringAssert.DoesNotContain("Game-server request " + other, log, answer);
                Assert.IsFalse(popup.gameObject.activeSelf);
            }
        }
    }
}
