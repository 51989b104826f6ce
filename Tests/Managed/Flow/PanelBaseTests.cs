using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // One panel opened and closed directly, its clips played by the kit's active animation.
    [TestFixture]
    public class PanelBaseTests : PanelFixture
    {
        [Test]
        public void APanelWithoutClipsOpensAtOnceAndClosesOnTheNextFrame()
        {
            LoggingPanel panel = Panel("plain", null, false);
            Assert.IsTrue(panel.Open());
            Assert.IsTrue(panel.gameObject.activeSelf);
            Assert.IsFalse(panel.IsAnimating());
            Assert.IsTrue(panel.IsIdleOpen());
            Assert.IsTrue(panel.Open());
            Assert.AreEqual("OnOpen True; OnOpen False", panel.Joined());
            panel.Close();
            Assert.IsTrue(panel.gameObject.activeSelf, "closing waits for the next frame");
            RunFrame(FrameSeconds);
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.IsTrue(panel.IsShown(), "deactivation leaves the shown flag");
        }

        [Test]
        public void ClosingAnInactivePanelDoesNothing()
        {
            LoggingPanel panel = Panel("idle", null, true);
            panel.CloseWith(true);
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.IsFalse(panel.IsReleasing());
            Assert.AreEqual("", panel.Joined());
        }

        [Test]
        public void AClosingClipKeepsThePanelUntilTheFrameAfterItEnds()
        {
            LoggingPanel panel = Panel("clip", null, true);
            panel.Open();
            Assert.IsTrue(panel.IsAnimating());
            Assert.IsFalse(panel.IsIdleOpen());
            RunPastClips();
            Assert.IsTrue(panel.IsIdleOpen());
            panel.CloseWith(false);
            Assert.AreEqual("OnOpen True; OnClose", panel.Joined());
            RunFrame(0.1f);
            RunFrame(0.1f);
            Assert.IsTrue(panel.gameObject.activeSelf, "0.2 s of a 0.3 s clip");
            Assert.IsTrue(panel.IsAnimating());
            int updates = panel.updates;
            RunFrame(0.2f);
            RunFrame(FrameSeconds);
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.Greater(panel.updates, updates, "OnUpdate runs in the frame that deactivates");
        }

        [Test]
        public void AutoCloseDeactivatesWhenTheOpeningClipEnds()
        {
            LoggingPanel panel = Panel("toast", null, true);
            panel.autoClose = true;
            panel.Open();
            RunFrame(0.1f);
            Assert.IsTrue(panel.gameObject.activeSelf);
            RunPastClips();
            Assert.IsFalse(panel.gameObject.activeSelf);
        }

        [Test]
        public void OpeningAClosingPanelAgainKeepsItOpen()
        {
            LoggingPanel panel = Panel("again", null, true);
            panel.Open();
            RunPastClips();
            panel.Close();
            RunFrame(0.1f);
            panel.Open();
            RunPastClips();
            Assert.IsTrue(panel.IsIdleOpen());
            Assert.AreEqual(1f, panel.transform.localScale.x, 1e-4f, "the open clip's end");
        }

        [Test]
        public void ReverseOpeningAndClosingPlayTheOtherClipBackwards()
        {
            LoggingPanel panel = Panel("reverse", null, true);
            panel.OpenReverse();
            Assert.IsFalse(panel.IsShown(), "a reverse opening leaves the shown flag");
            RunPastClips();
            Assert.AreEqual(1f, panel.transform.localScale.x, 1e-4f, "the close clip run back to its start");
            panel.CloseReverseWith(true);
            Assert.IsTrue(panel.IsReleasing());
            Assert.AreEqual("OnOpen True", panel.Joined(), "no OnClose on the reverse path");
            RunPastClips();
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.AreEqual(0f, panel.transform.localScale.x, 1e-4f, "the open clip run back to its start");
            Assert.IsFalse(panel.IsReleasing(), "deactivation clears the release flag");
        }

        [Test]
        public void HidingTwiceAndShowingOnceReturnsToTheFirstPlace()
        {
            LoggingPanel panel = Panel("parked", null, false);
            panel.parkWhenHidden = true;
            panel.Open();
            panel.HideWithoutAnimation();
            Assert.AreEqual(new Vector3(-100000f, 0f, 0f), panel.transform.localPosition);
            panel.HideWithoutAnimation();
            Assert.IsFalse(panel.IsShown());
            panel.ShowWithoutAnimation();
            Assert.AreEqual(new Vector3(10f, 20f, 0f), panel.transform.localPosition);
            Assert.IsTrue(panel.IsShown());
            Assert.AreEqual("OnOpen True; Hook1; Hook1; OnPrepare", panel.Joined());

            LoggingPanel stays = Panel("stays", null, false);
            stays.Open();
            stays.HideWithoutAnimation();
            Assert.AreEqual(new Vector3(10f, 20f, 0f), stays.transform.localPosition, "not parked without the flag");
        }

        [Test]
        public void CloseImmediatelyRunsOnCloseEvenWhenInactive()
        {
            LoggingPanel panel = Panel("now", null, true);
            panel.CloseImmediately();
            panel.Open();
            panel.CloseImmediately();
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.AreEqual("OnClose; OnOpen True; OnClose", panel.Joined());
        }

        [Test]
        public void AnchorSideAndCameraComeFromTheNearestAncestor()
        {
            LoggingPanel free = Panel("free", Make("outside"), false);
            Assert.AreEqual((int)UIAnchor.Side.Center, free.GetAnchorSide());
            Assert.IsTrue(free.IsOutsideUiCamera(), "under no camera");
            LoggingPanel anchored = Panel("anchored", Anchor(UIAnchor.Side.TopRight), false);
            Assert.AreEqual((int)UIAnchor.Side.TopRight, anchored.GetAnchorSide());
            Assert.IsFalse(anchored.IsOutsideUiCamera());
            GameObject perspective = Make("3D camera");
            perspective.AddComponent<Camera>().orthographic = false;
            Assert.IsTrue(Panel("scene panel", perspective, false).IsOutsideUiCamera());
        }

        [Test]
        public void AClickClosesThePanelAboveTheCloser()
        {
            LoggingPanel panel = Panel("popup", null, false);
            GameObject button = Make("close button");
            button.transform.parent = panel.transform;
            ClickCloser closer = button.AddComponent<ClickCloser>();
            closer.releaseOnClose = true;
            panel.Open();
            RunFrame(FrameSeconds);
            Assert.AreSame(panel, closer.panel);
            button.SendMessage("OnClick");
            Assert.IsTrue(panel.gameObject.activeSelf);
            RunFrame(FrameSeconds);
            RunFrame(FrameSeconds);
            Assert.IsFalse(panel.gameObject.activeSelf);
        }
    }
}
