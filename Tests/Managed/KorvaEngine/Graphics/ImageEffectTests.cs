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
