using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A clipped vertical list of 20 items (180 x 40, 50 apart) laid out by a grid and dragged
    // through the UI camera's real touch routing. The camera shows one unit per pixel with the
    // world origin at the screen centre (480, 320); the clip is 200 x 200 around the origin and
    // the list's top edge starts at the clip's top edge (y 100).
    [TestFixture]
    public class UIDraggablePanelTests : KitFixture
    {
        const float Began = TouchSteps.Began, Moved = TouchSteps.Moved, Ended = TouchSteps.Ended;
        const float CentreX = 480f;
        UIPanel mPanel;
        UIDraggablePanel mDrag;
        GameObject mGrid;
        int mFinished;

        static float ScreenY(float worldY)
        {
            return 320f + worldY;
        }

        UIScrollBar VerticalBar()
        {
            GameObject barObject = Make("vertical bar");
            barObject.transform.position = new Vector3(300f, 100f, 0f);
            UIScrollBar bar = barObject.AddComponent<UIScrollBar>();
            GameObject track = MakeChild(barObject, "track");
            track.transform.localScale = new Vector3(20f, 200f, 1f);
            GameObject thumb = MakeChild(barObject, "thumb");
            bar.background = track.AddComponent<UISprite>();
            bar.foreground = thumb.AddComponent<UISprite>();
            bar.direction = UIScrollBar.Direction.Vertical;
            return bar;
        }

        [SetUp]
        public void MakeList()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
            GameObject list = Make("list");
            mPanel = list.AddComponent<UIPanel>();
            mPanel.clipping = UIDrawCall.Clipping.AlphaClip;
            mPanel.clipRange = new Vector4(0f, 0f, 200f, 200f);
            mDrag = list.AddComponent<UIDraggablePanel>();
            mDrag.scale = new Vector3(0f, 1f, 0f);
            mFinished = 0;
            mDrag.onDragFinished = () => ++mFinished;
            mGrid = MakeChild(list, "grid");
            mGrid.transform.localPosition = new Vector3(0f, 80f, 0f);
            UIGrid grid = mGrid.AddComponent<UIGrid>();
            grid.cellsPerLine = 1;
            grid.cellHeight = 50f;
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            for (int i = 0; i < 20; ++i)
            {
                GameObject item = MakeChild(mGrid, "item " + i.ToString("00"));
                TextureWidget(item, "sprite", grey, 0f, 0f, 180f, 40f, 0);
                BoxCollider box = item.AddComponent<BoxCollider>();
                box.isTrigger = true;
                box.size = new Vector3(180f, 40f, 1f);
                item.AddComponent<UIDragPanelContents>();
            }
        }

        // The first frame: everything starts.
        static void Start()
        {
            Frames(1);
        }

        void AssertWindowStays()
        {
            Assert.AreEqual(0f, mPanel.transform.localPosition.y + mPanel.clipRange.y, 1e-3f,
                            "content and clip centre move oppositely");
        }

        [Test]
        public void ADragMovesTheContentUnderAFixedWindowAfterItsFirstFrame()
        {
            Start();
            Assert.AreEqual(new Vector3(0f, -50f, 0f), mGrid.transform.GetChild(1).localPosition, "the grid laid the items out");
            TouchSteps.Touch(0f, Began, CentreX, ScreenY(-20f));
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(25f));
            Assert.AreEqual(0f, mPanel.transform.localPosition.y, 1e-4f, "the first drag frame moves nothing");
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(45f));
            Assert.AreEqual(20f, mPanel.transform.localPosition.y, 1e-3f);
            AssertWindowStays();
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(55f));
            Assert.AreEqual(30f, mPanel.transform.localPosition.y, 1e-3f);
            Assert.AreEqual(0f, mFinished);
            TouchSteps.Touch(0f, Ended, CentreX, ScreenY(55f));
            Assert.Greater(mFinished, 0, "raised at the release");
            AssertWindowStays();
        }

        [Test]
        public void AFlickGlidesUntilTheMomentumDiesAndRaisesTheEndTwice()
        {
            Start();
            TouchSteps.Touch(0f, Began, CentreX, ScreenY(-20f));
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(25f));
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(45f));
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(65f));
            TouchSteps.Touch(0f, Ended, CentreX, ScreenY(65f));
            Assert.AreEqual(1, mFinished, "at the release");
            float atRelease = mPanel.transform.localPosition.y;
            Assert.Greater(mDrag.currentMomentum.y, 0f, "released with momentum");
            Frames(1);
            float first = mPanel.transform.localPosition.y - atRelease;
            Assert.Greater(first, 0f, "glides on upwards");
            float last = first;
            int frames = 0;
            while (mFinished == 1 && frames < 600)
            {
                float before = mPanel.transform.localPosition.y;
                Frames(1);
                float step = mPanel.transform.localPosition.y - before;
                Assert.LessOrEqual(step, last + 1e-6f, "each frame moves less");
                last = step;
                ++frames;
            }
            Assert.AreEqual(2, mFinished, "raised again when the glide stops");
            AssertWindowStays();
            float stopped = mPanel.transform.localPosition.y;
            Frames(5);
            Assert.AreEqual(stopped, mPanel.transform.localPosition.y, "at rest");
        }

        [Test]
        public void PulledPastTheEndItMovesAtHalfSpeedAndSpringsBack()
        {
            Start();
            TouchSteps.Touch(0f, Began, CentreX, ScreenY(-20f));
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(-65f));
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(-105f));
            Assert.AreEqual(-40f, mPanel.transform.localPosition.y, 1e-3f, "inside the bounds the drag moves it fully");
            TouchSteps.Touch(0f, Moved, CentreX, ScreenY(-145f));
            Assert.AreEqual(-60f, mPanel.transform.localPosition.y, 1e-3f, "out of bounds at half speed");
            TouchSteps.Touch(0f, Ended, CentreX, ScreenY(-145f));
            Assert.IsNotNull(mPanel.GetComponent<SpringPanel>(), "released out of bounds it springs");
            for (int i = 0; i < 180; ++i)
            {
                Frames(1);
                AssertWindowStays();
            }
            Assert.AreEqual(0f, mPanel.transform.localPosition.y, 1e-3f, "back with the top at the clip's top");
            Assert.IsFalse(mPanel.GetComponent<SpringPanel>().enabled);
        }

        [Test]
        public void TheVerticalBarReadsZeroAtTheTopAndOneAtTheBottom()
        {
            UIScrollBar bar = VerticalBar();
            mDrag.verticalScrollBar = bar;
            Start();
            mDrag.ResetPosition();
            Assert.AreEqual(0f, bar.scrollValue, 1e-4f, "top edges aligned");
            Assert.AreEqual(200f / 990f, bar.barSize, 1e-4f, "the clip shows 200 of 990 units");
            mDrag.SetDragAmount(0f, 1f, false);
            mDrag.UpdateScrollbars(false);
            Assert.AreEqual(1f, bar.scrollValue, 1e-4f, "bottom edges aligned");
            Assert.AreEqual(790f, mPanel.transform.localPosition.y, 1e-3f);
            AssertWindowStays();
            bar.scrollValue = 0.5f;
            Assert.AreEqual(395f, mPanel.transform.localPosition.y, 1e-3f, "the bar moves the list");
        }

        [Test]
        public void AResetPutsTheTopLeftAtTheClipsInByTheSoftness()
        {
            Start();
            mDrag.MoveRelative(new Vector3(0f, 123f, 0f));
            mDrag.ResetPosition();
            Vector4 clip = mPanel.clipRange;
            Assert.AreEqual(100f, clip.y + clip.w * 0.5f, 1e-3f, "clip top on the content top");
            Assert.AreEqual(-90f, clip.x - clip.z * 0.5f, 1e-3f, "clip left on the content left");

            mPanel.clipping = UIDrawCall.Clipping.SoftClip;
            mPanel.clipSoftness = new Vector2(10f, 10f);
            mDrag.ResetPosition();
            clip = mPanel.clipRange;
            Assert.AreEqual(110f, clip.y + clip.w * 0.5f, 1e-3f, "under soft clipping the content sits inside by the softness");
            Assert.AreEqual(-100f, clip.x - clip.z * 0.5f, 1e-3f);
        }

        [Test]
        public void CentringTakesTheChildWhereTheGlideWouldEnd()
        {
            Start();
            UICenterOnChild centre = mGrid.AddComponent<UICenterOnChild>();
            Assert.AreSame(mGrid.transform.GetChild(2).gameObject, centre.centeredObject,
                           "enabled: item 2 (y -20) is nearest to the centre");
            Frames(120);
            Assert.AreEqual(20f, mPanel.transform.localPosition.y, 1e-2f, "sprung to put it in the centre");
            AssertWindowStays();

            mDrag.currentMomentum = new Vector3(0f, -20f, 0f);
            centre.Recenter();
            // The glide would take the centre 70 units up: item 0 (y 100 now) is nearest.
            Assert.AreSame(mGrid.transform.GetChild(1).gameObject, centre.centeredObject);
            Assert.AreEqual(Vector3.zero, mDrag.currentMomentum, "the momentum is spent");

            // Two children equally near: the first in child order wins; a child switched off is never taken.
            mGrid.transform.GetChild(1).gameObject.SetActive(false);
            mDrag.currentMomentum = new Vector3(0f, -20f, 0f);
            centre.Recenter();
            Assert.AreSame(mGrid.transform.GetChild(0).gameObject, centre.centeredObject);
        }

        [Test]
        public void ASpringPanelMovesTheClipTheOtherWayAndEndsOnItsTarget()
        {
            Start();
            SpringPanel spring = SpringPanel.Begin(mPanel.gameObject, new Vector3(0f, 200f, 0f), 10f);
            bool done = false;
            spring.onFinished = () => done = true;
            float lastY = 0f;
            for (int i = 0; i < 240 && spring.enabled; ++i)
            {
                Frames(1);
                Assert.GreaterOrEqual(mPanel.transform.localPosition.y, lastY);
                lastY = mPanel.transform.localPosition.y;
                AssertWindowStays();
            }
            Assert.IsTrue(done);
            Assert.AreEqual(200f, mPanel.transform.localPosition.y, "snapped onto the target");

            done = false;
            spring = SpringPanel.Begin(mPanel.gameObject, mPanel.transform.localPosition, 10f);
            spring.onFinished = () => done = true;
            Frames(1);
            Assert.IsTrue(done, "a spring that starts on its target ends at its first step");
        }
    }
}
