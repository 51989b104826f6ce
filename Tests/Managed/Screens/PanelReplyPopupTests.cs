using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class PanelReplyPopupTests : PopupFixture
    {
        PanelReplyPopup ReplyPopup(bool withClips)
        {
            LoggingPanel template = Panel("PanelReplyPopup", null, withClips);
            GameObject root = template.gameObject;
            KorvaEngine.Object.DestroyImmediate(template);
            PanelReplyPopup popup = root.AddComponent<PanelReplyPopup>();
            if (withClips)
            {
                popup.openClip = "open";
                popup.closeClip = "close";
            }
            popup.replyButton = Button(root, "ReplyButton");
            return popup;
        }

        static void PressBack()
        {
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
            RunFrame(FrameSeconds);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
            RunFrame(FrameSeconds);
        }

        [Test]
        public void TheButtonAndTheBackKeyRaiseTheReply()
        {
            PanelReplyPopup popup = ReplyPopup(false);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            popup.onReply += Note("reply");
            Click(popup.replyButton);
            Assert.AreEqual("reply", Calls());
            PressBack();
            Assert.AreEqual("reply, reply", Calls());
        }

        [Test]
        public void TheBackKeyDoesNothingWhileHiddenOrBlocked()
        {
            PanelReplyPopup popup = ReplyPopup(true);
            PanelManager.ShowPanel(popup);
            popup.onReply += Note("reply");
            RunFrame(FrameSeconds);
            Assert.IsTrue(PanelManager.IsBlocking(), "its opening clip blocks input");
            PressBack();
            Assert.AreEqual("", Calls(), "blocked");
            RunPastClips();
            Assert.IsFalse(PanelManager.IsBlocking());

            LoggingPanel above = PlainPopup("above");
            PanelManager.ShowPanel(above);
            RunFrames(2);
            Assert.IsFalse(popup.IsShown(), "a higher level hides it");
            PressBack();
            Assert.AreEqual("", Calls(), "hidden");
            above.Close();
            RunFrames(3);
            Assert.IsTrue(popup.IsShown());
            PressBack();
            Assert.AreEqual("reply", Calls(), "shown again");
        }

        [Test]
        public void AHandlerAddedBeforeClosingIsNotCalledAfterTheNextOpening()
        {
            PanelReplyPopup popup = ReplyPopup(false);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            popup.onReply += Note("first");
            popup.Close();
            RunFrames(2);
            Assert.IsFalse(popup.gameObject.activeSelf);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            popup.onReply += Note("second");
            Click(popup.replyButton);
            Assert.AreEqual("second", Calls());
        }
    }
}
