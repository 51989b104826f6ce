using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The back key (Escape) closing a panel through its closer.
    [TestFixture]
    public class BackKeyCloserTests : PanelFixture
    {
        [Test]
        public void TheBackKeyClosesTheShownPanelAfterTheDelay()
        {
            LoggingPanel panel = Panel("back", null, false);
            LoggingPanel companion = Panel("companion", null, false);
            BackKeyCloser closer = panel.gameObject.AddComponent<BackKeyCloser>();
            closer.companions = new PanelBase[] { companion, null };
            closer.delay = 0.5f;
            panel.Open();
            companion.Open();
            RunFrame(FrameSeconds);
            Assert.AreSame(panel, closer.panel, "its own object's panel");
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
            RunFrame(FrameSeconds);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
            RunFrame(0.3f);
            Assert.IsTrue(panel.gameObject.activeSelf, "0.3 s of the 0.5 s delay");
            RunFrame(0.3f);
            RunFrame(FrameSeconds);
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.IsFalse(companion.gameObject.activeSelf);
            Assert.AreEqual(0f, closer.dueTime);
        }

        // A closer naming its panel's way out clicks it while it is shown, and leaves the closing to it.
        [Test]
        public void TheBackKeyClicksTheNamedButtonOnlyWhileItIsShown()
        {
            LoggingPanel panel = Panel("named", null, false);
            var button = new GameObject("Not today");
            button.transform.parent = panel.transform;
            int clicks = 0;
            UIEventListener.Get(button).onClick = clicked => ++clicks;
            BackKeyCloser closer = panel.gameObject.AddComponent<BackKeyCloser>();
            closer.button = button;
            panel.Open();
            foreach (bool shown in new[] { false, true })
            {
                button.SetActive(shown);
                RunFrame(FrameSeconds);
                Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
                RunFrame(FrameSeconds);
                Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
                RunFrame(FrameSeconds);
                RunFrame(FrameSeconds);
                Assert.AreEqual(shown ? 1 : 0, clicks, shown ? "the shown button clicked once" : "a hidden button not clicked");
                Assert.IsTrue(panel.gameObject.activeSelf, "the button's own click decides the closing");
            }
        }

        [Test]
        public void TheBackKeyLeavesAHiddenPanel()
        {
            LoggingPanel panel = Panel("covered", null, false);
            panel.gameObject.AddComponent<BackKeyCloser>();
            panel.Open();
            panel.HideWithoutAnimation();
            RunFrame(FrameSeconds);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, true));
            RunFrame(FrameSeconds);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.Escape, false));
            RunFrame(FrameSeconds);
            RunFrame(FrameSeconds);
            Assert.IsTrue(panel.gameObject.activeSelf);
        }
    }
}
