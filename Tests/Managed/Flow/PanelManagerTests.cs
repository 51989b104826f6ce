using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The panel manager's sixteen levels in front of the UI camera, its queues, covered levels
    // and touch blocker.
    [TestFixture]
    public class PanelManagerTests : PanelFixture
    {
        static Transform Root(Transform parent, int level)
        {
            Transform root = parent.Find(level.ToString());
            Assert.IsNotNull(root, "level root " + level);
            return root;
        }

        [Test]
        public void LevelRootsStepTowardsTheCameraWithCollidersHalfwayBack()
        {
            PanelManager.GetInstance();
            Transform parent = uiCamera.transform;
            for (int level = 0; level < 16; ++level)
            {
                Transform root = Root(parent, level);
                Assert.AreEqual(new Vector3(0f, 0f, -135f * level), root.localPosition, "level " + level);
                Assert.AreEqual(level == 0, root.gameObject.activeSelf);
                Assert.AreEqual(PanelFixture.UiLayer, root.gameObject.layer);
                var box = root.GetComponent<BoxCollider>();
                if (level == 0)
                {
                    Assert.IsNull(box, "level 0 has no collider");
                    continue;
                }
                Assert.AreEqual(new Vector3(0f, 0f, 67.5f), box.center);
                Assert.AreEqual(new Vector3(2000f, 2000f, 0.1f), box.size);
            }
            Assert.IsNull(parent.Find("16"));
            Transform blocker = parent.Find(PanelManager.BlockerName);
            Assert.AreEqual(new Vector3(0f, 0f, -950f), blocker.localPosition);
            Assert.IsFalse(blocker.gameObject.activeSelf);
            Assert.AreEqual(Vector3.zero, blocker.GetComponent<BoxCollider>().center);
            Assert.AreEqual(0, PanelManager.GetLevel());
            Assert.IsTrue(PanelManager.IsIdle());
        }

        [Test]
        public void EveryAnchorGetsItsRootsPushedBackAndOnlyTheCentreCollides()
        {
            GameObject centre = Anchor(UIAnchor.Side.Center);
            GameObject top = Anchor(UIAnchor.Side.Top);
            GameObject secondTop = Anchor(UIAnchor.Side.Top);
            PanelManager.GetInstance();
            Assert.AreEqual(1000f, centre.transform.localPosition.z);
            Assert.AreEqual(1000f, top.transform.localPosition.z);
            Assert.AreEqual(0f, secondTop.transform.localPosition.z, "a side is registered once");
            Assert.IsNull(secondTop.transform.Find("0"));
            Assert.IsNull(uiCamera.transform.Find("0"), "the camera itself is no side's parent");
            Assert.IsNotNull(Root(centre.transform, 3).GetComponent<BoxCollider>());
            Assert.IsNull(Root(top.transform, 3).GetComponent<BoxCollider>());
            Assert.IsNull(top.transform.Find(PanelManager.BlockerName));
            Assert.IsNotNull(centre.transform.Find(PanelManager.BlockerName));

            LoggingPanel panel = Panel("top bar", top, false);
            PanelManager.OpenPanel(panel);
            Assert.AreSame(Root(top.transform, 0), panel.transform.parent);
            Assert.AreEqual(new Vector3(10f, 20f, 0f), panel.transform.localPosition, "the local layout is kept");
        }

        [Test]
        public void AQueuedPanelOpensTheFrameAfterTheFirstHasGone()
        {
            LoggingPanel first = Panel("first", null, true);
            LoggingPanel second = Panel("second", null, true);
            PanelManager.OpenPanel(first);
            PanelManager.OpenPanel(second);
            Assert.IsTrue(first.gameObject.activeSelf);
            Assert.IsFalse(second.gameObject.activeSelf, "queued behind the first");
            RunPastClips();
            first.Close();
            RunFrame(0.2f);
            Assert.IsFalse(second.gameObject.activeSelf, "the first is still closing");
            Assert.IsFalse(PanelManager.IsIdle(), "a closing current panel");
            // The first goes in the frame after its clip ends; the second opens in that frame's
            // manager step or the next, never while the first is there.
            int firstGone = -1, secondOpen = -1;
            for (int frame = 0; frame < 30 && secondOpen < 0; ++frame)
            {
                RunFrame(FrameSeconds);
                if (firstGone < 0 && !first.gameObject.activeSelf)
                    firstGone = frame;
                if (second.gameObject.activeSelf)
                    secondOpen = frame;
                Assert.IsFalse(first.gameObject.activeSelf && second.gameObject.activeSelf, "frame " + frame);
            }
            Assert.Greater(firstGone, 0, "not before the clip's end");
            Assert.That(secondOpen - firstGone, Is.InRange(0, 1));
            Assert.AreSame(second, PanelManager.GetCurrentPanel());
        }

        [Test]
        public void AReleasedPanelLetsTheNextOneOpenWhileItStillCloses()
        {
            LoggingPanel first = Panel("first", null, true);
            LoggingPanel second = Panel("second", null, true);
            PanelManager.OpenPanel(first);
            PanelManager.OpenPanel(second);
            RunPastClips();
            first.CloseWith(true);
            RunFrame(FrameSeconds);
            Assert.IsTrue(second.gameObject.activeSelf);
            Assert.IsTrue(first.gameObject.activeSelf, "its clip still plays");
        }

        [Test]
        public void ShowPanelCoversTheLowerLevelAndItsCloseUncoversIt()
        {
            LoggingPanel lower = Panel("lower", null, false);
            lower.parkWhenHidden = true;
            LoggingPanel upper = Panel("upper", null, true);
            PanelManager.OpenPanel(lower);
            RunFrame(FrameSeconds);
            lower.log.Clear();
            PanelManager.ShowPanel(upper);
            Assert.AreEqual(1, PanelManager.GetLevel());
            Assert.AreEqual("Hook1", lower.Joined());
            Assert.AreEqual(new Vector3(-100000f, 0f, 0f), lower.transform.localPosition);
            Assert.IsTrue(Root(uiCamera.transform, 1).gameObject.activeSelf);
            Assert.AreSame(Root(uiCamera.transform, 1), upper.transform.parent);
            Assert.AreSame(upper, PanelManager.GetCurrentPanel());
            RunPastClips();
            lower.log.Clear();
            upper.Close();
            RunPastClips();
            Assert.AreEqual(0, PanelManager.GetLevel());
            Assert.IsFalse(Root(uiCamera.transform, 1).gameObject.activeSelf);
            Assert.IsTrue(lower.log.Contains("OnPrepare"), lower.Joined());
            Assert.AreEqual(new Vector3(10f, 20f, 0f), lower.transform.localPosition);
            Assert.IsTrue(lower.IsShown());
        }

        [Test]
        public void CompanionsAreNeverCurrentAndCloseAllClosesEveryLevel()
        {
            var panels = new LoggingPanel[4];
            for (int level = 0; level < 4; ++level)
            {
                panels[level] = Panel("level " + level, null, true);
                if (level == 0)
                    PanelManager.OpenPanel(panels[level]);
                else
                    PanelManager.ShowPanel(panels[level]);
            }
            LoggingPanel companion = Panel("companion", null, false);
            LoggingPanel top = Panel("top", null, false);
            PanelManager.ShowPanel(top, new PanelBase[] { null, companion });
            Assert.AreEqual(4, PanelManager.GetLevel());
            Assert.IsTrue(companion.gameObject.activeSelf);
            Assert.AreSame(top, PanelManager.GetCurrentPanel(), "a companion is never current");
            PanelManager.CloseAllPanels();
            foreach (LoggingPanel panel in panels)
                Assert.IsFalse(panel.gameObject.activeSelf, panel.name);
            Assert.IsFalse(companion.gameObject.activeSelf);
            Assert.IsFalse(top.gameObject.activeSelf);
            Assert.AreEqual(0, PanelManager.GetLevel());
            Assert.IsTrue(Root(uiCamera.transform, 0).gameObject.activeSelf);
            for (int level = 1; level <= 4; ++level)
                Assert.IsFalse(Root(uiCamera.transform, level).gameObject.activeSelf, "level " + level);
            RunFrame(FrameSeconds);
            Assert.IsTrue(PanelManager.IsIdle());
        }

        [Test]
        public void AfterCloseAllTwoPopupsShownInOneFrameOpenAtOnceTheSecondAboveTheFirst()
        {
            LoggingPanel hint = Panel("hint", null, true);
            PanelManager.ShowPanel(hint);
            RunFrame(FrameSeconds);
            PanelManager.CloseAllPanels();
            LoggingPanel first = Panel("first", null, false);
            LoggingPanel second = Panel("second", null, false);
            PanelManager.ShowPanel(first);
            Assert.IsTrue(first.gameObject.activeSelf, "opened at once on level 1, not queued behind the closed hint");
            PanelManager.ShowPanel(second);
            Assert.AreEqual(2, PanelManager.GetLevel());
            Assert.AreSame(second, PanelManager.GetCurrentPanel());
            second.CloseImmediately();
            RunFrame(FrameSeconds);
            Assert.AreEqual(1, PanelManager.GetLevel());
            Assert.AreSame(first, PanelManager.GetCurrentPanel());
            Assert.IsTrue(first.IsShown());
        }

        [Test]
        public void TheSixteenthLevelTakesEveryFurtherPanel()
        {
            for (int i = 0; i < 20; ++i)
                PanelManager.ShowPanel(Panel("panel " + i, null, false));
            Assert.AreEqual(15, PanelManager.GetLevel());
        }

        [Test]
        public void TheBlockerCatchesACentreRayOnlyWhileThePanelAnimates()
        {
            // The levels stand in front of the camera under its centre anchor.
            LoggingPanel panel = Panel("animated", Anchor(UIAnchor.Side.Center), true);
            PanelManager.OpenPanel(panel);
            RunFrame(FrameSeconds);
            Assert.IsTrue(PanelManager.IsBlocking());
            Ray centre = uiCamera.ScreenPointToRay(new Vector3(Screen.width * 0.5f, Screen.height * 0.5f, 0f));
            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(centre, out hit, 5000f));
            Assert.AreEqual(PanelManager.BlockerName, hit.collider.name);
            RunPastClips();
            Assert.IsFalse(PanelManager.IsBlocking());
            Assert.IsFalse(Physics.Raycast(centre, out hit, 5000f), "level 0 has no collider");
        }

        [Test]
        public void WithoutAUiCameraNothingIsBuiltAndNothingOpens()
        {
            uiCamera.gameObject.layer = 0;
            LoggingPanel panel = Panel("nowhere", null, false);
            PanelManager.OpenPanel(panel);
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.IsFalse(PanelManager.IsBlocking());
            Assert.IsTrue(PanelManager.IsIdle());
            RunFrame(FrameSeconds);
        }
    }
}
