using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // A script with OnRenderImage filters the picture of the camera on its game object.
    [TestFixture]
    public class ImageEffectTests : SceneFixture
    {
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [Test]
        public void AnEnabledEffectGetsTheCameraPictureAndTheScreen()
        {
            GameObject made = Make("Camera", typeof(Camera), typeof(RecordingImageEffect));
            Camera camera = (Camera)made.GetComponent(typeof(Camera));
            RecordingImageEffect effect = (RecordingImageEffect)made.GetComponent(typeof(RecordingImageEffect));
            RecordingImageEffect.Calls = 0;
            camera.Render();
            Assert.AreEqual(1, RecordingImageEffect.Calls);
            Assert.IsNotNull(RecordingImageEffect.Source);
            Assert.AreEqual(camera.pixelWidth, (float)RecordingImageEffect.Source.width);
            Assert.IsNull(RecordingImageEffect.Destination);
            effect.enabled = false;
            camera.Render();
            Assert.AreEqual(1, RecordingImageEffect.Calls, "a disabled effect leaves the camera's filters");
            // Each enabling puts it back and each disabling takes it off again.
            for (int round = 0; round < 2; ++round)
            {
                effect.enabled = true;
                camera.Render();
                Assert.AreEqual(2 + round, RecordingImageEffect.Calls, "re-enabled, round " + round);
                effect.enabled = false;
                camera.Render();
                Assert.AreEqual(2 + round, RecordingImageEffect.Calls, "disabled again, round " + round);
            }
        }

        [Test]
        public void AnEffectEnabledBeforeItsCameraFiltersOnlyFromItsNextEnabling()
        {
            // Joined without a camera it filtered nothing, so leaving has nothing to take off;
            // enabled again with the camera there it filters, and leaves when disabled.
            GameObject made = Make("Late camera", typeof(RecordingImageEffect));
            RecordingImageEffect effect = (RecordingImageEffect)made.GetComponent(typeof(RecordingImageEffect));
            Camera camera = (Camera)made.AddComponent(typeof(Camera));
            RecordingImageEffect.Calls = 0;
            camera.Render();
            Assert.AreEqual(0, RecordingImageEffect.Calls, "an effect enabled before the camera came");
            effect.enabled = false;
            effect.enabled = true;
            camera.Render();
            Assert.AreEqual(1, RecordingImageEffect.Calls, "enabled with the camera there");
            effect.enabled = false;
            camera.Render();
            Assert.AreEqual(1, RecordingImageEffect.Calls, "disabled");
        }
    }

    public class RecordingImageEffect : MonoBehaviour
    {
        public static int Calls;
        public static RenderTexture Source;
        public static RenderTexture Destination;

        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            ++Calls;
            Source = source;
            Destination = destination;
        }
    }
}
