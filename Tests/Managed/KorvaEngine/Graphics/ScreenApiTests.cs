using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The screen of the test host: 960 x 640.
    [TestFixture]
    public class ScreenApiTests
    {
        [SetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [TearDown]
        public void BackToLandscape()
        {
            GraphicsHost.SetScreenOrientation(3);
            Screen.SetResolution(960, 640, false);
            GraphicsHost.RunFrame();
        }

        [Test]
        public void AResolutionRequestTakesEffectNextFrameWithTheLargerSideAcross()
        {
            GraphicsHost.SetScreenOrientation(3);
            GraphicsHost.RunFrame();
            Screen.SetResolution(640, 960, true, 60);
            Assert.AreEqual(960, Screen.width);
            GraphicsHost.RunFrame();
            Assert.AreEqual(960, Screen.width);
            Assert.AreEqual(640, Screen.height);
            GraphicsHost.SetScreenOrientation(1);
            Assert.AreEqual(640, Screen.width);
            Assert.AreEqual(960, Screen.height);
            Assert.AreEqual(ScreenOrientation.Portrait, Screen.orientation);
        }

        [Test]
        public void FullScreenStaysOffOnTheDevice()
        {
            Assert.IsFalse(Screen.fullScreen);
            Screen.fullScreen = true;
            GraphicsHost.RunFrame();
            Assert.IsFalse(Screen.fullScreen);
        }

        [Test]
        public void ModesCursorAndSleep()
        {
            Assert.AreEqual(0, Screen.resolutions.Length);
            Assert.AreEqual(60, Screen.currentResolution.refreshRate);
            Assert.AreEqual(Screen.width, Screen.currentResolution.width);
            Assert.IsTrue(Screen.showCursor);
            Assert.IsFalse(Screen.lockCursor);
            Screen.sleepTimeout = -1;
            Assert.AreEqual(-1, Screen.sleepTimeout);
            Screen.sleepTimeout = -2;
            Assert.AreEqual(15, Screen.sleepTimeout);
        }

        [Test]
        public void EachAutorotationFlagIsItsOwnBit()
        {
            Screen.autorotateToPortrait = true;
            Screen.autorotateToPortraitUpsideDown = false;
            Screen.autorotateToLandscapeLeft = true;
            Screen.autorotateToLandscapeRight = true;
            Screen.autorotateToLandscapeLeft = false;
            Assert.IsTrue(Screen.autorotateToPortrait);
            Assert.IsFalse(Screen.autorotateToPortraitUpsideDown);
            Assert.IsFalse(Screen.autorotateToLandscapeLeft);
            Assert.IsTrue(Screen.autorotateToLandscapeRight);
        }
    }
}
