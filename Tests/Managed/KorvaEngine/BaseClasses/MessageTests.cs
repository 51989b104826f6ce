using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // SendMessage, BroadcastMessage and SendMessageUpwards by name, with and without a value.
    [TestFixture]
    public class MessageTests : SceneFixture
    {
        [Test]
        public void SendMessageReachesEveryScriptOfTheObjectEnabledOrNot()
        {
            GameObject made = Make("Target", typeof(MessageReceiver), typeof(DerivedReceiver), typeof(PlainScript));
            made.GetComponent<DerivedReceiver>().enabled = false;
            CallLog.Take();
            made.SendMessage("Ping");
            Assert.AreEqual("Ping:Target Ping:Target", CallLog.Take());
        }

        // By name, the derived class's own method of a name stands for its base's; a name the base
        // alone has still reaches it, and a long one is found as a short one is.
        [Test]
        public void ADerivedClassesMethodOfANameIsTheOneCalled()
        {
            GameObject made = Make("Target", typeof(HidingReceiver));
            CallLog.Take();
            made.SendMessage("Ping");
            made.SendMessage("Count", 4);
            made.SendMessage("AMessageNameLongerThanFifteenCharacters");
            Assert.AreEqual("HidingPing:Target Count:4 Long:Target", CallLog.Take());
        }

        [Test]
        public void TheValueIsPassedAndConverted()
        {
            GameObject made = Make("Values", typeof(MessageReceiver));
            CallLog.Take();
            made.SendMessage("Count", 7);
            made.SendMessage("Count", 2.5f);
            made.SendMessage("Label", "text");
            made.transform.SendMessage("Count", 3, SendMessageOptions.DontRequireReceiver);
            Assert.AreEqual("Count:7 Count:2 Label:text Count:3", CallLog.Take());
        }

        [Test]
        public void AMissingReceiverOrAWrongParameterCountRaisesNothing()
        {
            GameObject made = Make("Nobody", typeof(MessageReceiver));
            CallLog.Take();
            made.SendMessage("NoSuchMethod");
            made.SendMessage("NoSuchMethod", SendMessageOptions.RequireReceiver);
            made.SendMessage("Pair", 1);
            Assert.AreEqual("", CallLog.Take());
        }

        [Test]
        public void AnInactiveObjectReceivesNothing()
        {
            GameObject made = Make("Asleep", typeof(MessageReceiver));
            made.SetActive(false);
            CallLog.Take();
            made.SendMessage("Ping");
            made.BroadcastMessage("Ping");
            Assert.AreEqual("", CallLog.Take());
        }

        [Test]
        public void BroadcastGoesDownAndUpwardsGoesUp()
        {
            GameObject root = Make("Root", typeof(MessageReceiver));
            GameObject child = MakeChild(root, "Child", typeof(MessageReceiver));
            GameObject grandchild = MakeChild(child, "Grandchild", typeof(MessageReceiver));
            MakeChild(root, "Second", typeof(MessageReceiver));
            CallLog.Take();
            root.BroadcastMessage("Ping");
            Assert.AreEqual("Ping:Root Ping:Child Ping:Grandchild Ping:Second", CallLog.Take());
            grandchild.SendMessageUpwards("Ping");
            Assert.AreEqual("Ping:Grandchild Ping:Child Ping:Root", CallLog.Take());
            child.GetComponent<MessageReceiver>().BroadcastMessage("Ping");
            Assert.AreEqual("Ping:Child Ping:Grandchild", CallLog.Take());
        }

        [Test]
        public void AReceiverThatDestroysTheObjectEndsTheSend()
        {
            GameObject made = Make("Destroyer", typeof(MessageReceiver), typeof(MessageReceiver));
            CallLog.Take();
            made.SendMessage("DestroyOwner");
            Assert.AreEqual("DestroyOwner:Destroyer", CallLog.Take());
            Assert.IsTrue(made == null);
        }
    }
}
