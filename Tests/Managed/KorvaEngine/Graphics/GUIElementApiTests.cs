using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // GUI textures, texts and layers driven by scripts on the host's 960 x 640 screen.
    [TestFixture]
    public class GUIElementApiTests : SceneFixture
    {
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        GUITexture MakeTexture(string name, Vector3 position, Rect inset)
        {
            GameObject made = Make(name, typeof(GUITexture));
            made.transform.position = position;
            made.transform.localScale = Vector3.zero;
            GUITexture element = (GUITexture)made.GetComponent(typeof(GUITexture));
            element.texture = new Texture2D(4, 4);
            element.pixelInset = inset;
            return element;
        }

        [Test]
        public void TextureFieldsRoundTripUnclamped()
        {
            GUITexture element = MakeTexture("Tinted", new Vector3(0.5f, 0.5f, 0), new Rect(-8, -8, 16, 16));
            element.color = new Color(1.5f, -0.25f, 0.5f, 1);
            Assert.AreEqual(new Color(1.5f, -0.25f, 0.5f, 1), element.color);
            Assert.AreEqual(new Rect(-8, -8, 16, 16), element.pixelInset);
            element.border = new RectOffset(1, 2, 3, 4);
            RectOffset border = element.border;
            Assert.AreEqual(new[] { 1, 2, 3, 4 }, new[] { border.left, border.right, border.top, border.bottom });
            border.left = 9;
            Assert.AreEqual(1, element.border.left, "the getter hands out a copy");
            Assert.Throws<System.NullReferenceException>(() => element.border = null);
            element.texture = null;
            Assert.IsNull(element.texture);
        }

        [Test]
        public void ScreenRectAndHitTestWithoutACameraUseTheScreen()
        {
            GUITexture element = MakeTexture("Centre", new Vector3(0.5f, 0.5f, 0), new Rect(-32, -32, 64, 64));
            Assert.AreEqual(new Rect(448, 288, 64, 64), element.GetScreenRect());
            Assert.IsTrue(element.HitTest(new Vector3(448, 288, 0)));
            Assert.IsFalse(element.HitTest(new Vector3(512, 300, 0)));
        }

        [Test]
        public void LayerHitTestPrefersTheGreaterDepth()
        {
            GameObject cameraObject = Make("Camera", typeof(Camera), typeof(GUILayer));
            GUILayer layer = (GUILayer)cameraObject.GetComponent(typeof(GUILayer));
            GUITexture low = MakeTexture("Low", new Vector3(0.5f, 0.5f, 1), new Rect(-32, -32, 64, 64));
            GUITexture high = MakeTexture("High", new Vector3(0.5f, 0.5f, 2), new Rect(-16, -16, 32, 32));
            GUITexture ignored = MakeTexture("Ignored", new Vector3(0.5f, 0.5f, 3), new Rect(-8, -8, 16, 16));
            ignored.gameObject.layer = 2;
            // The layer sees the elements after its camera's next GUI render.
            Assert.IsNull(layer.HitTest(new Vector3(480, 320, 0)));
            ((Camera)cameraObject.GetComponent(typeof(Camera))).Render();
            Assert.AreSame(high, layer.HitTest(new Vector3(480, 320, 0)));
            Assert.AreSame(low, layer.HitTest(new Vector3(455, 320, 0)));
            Assert.IsNull(layer.HitTest(new Vector3(100, 100, 0)));
        }
    }
}
