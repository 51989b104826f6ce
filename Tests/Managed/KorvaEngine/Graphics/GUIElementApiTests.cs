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
            // The copy is the offset's own (freed at exit when no finalizer ran).
            Assert.IsTrue(ScriptHost.IsFreedAtExit(border));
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

        GUIText MakeText(string name)
        {
            return (GUIText)Make(name, typeof(GUIText)).GetComponent(typeof(GUIText));
        }

        [Test]
        public void TextFieldsRoundTrip()
        {
            GUIText text = MakeText("Score");
            text.text = null;
            Assert.AreEqual("", text.text);
            text.text = "Strike \u00e9";
            Assert.AreEqual("Strike \u00e9", text.text);
            text.alignment = TextAlignment.Right;
            text.anchor = TextAnchor.LowerCenter;
            text.lineSpacing = 1.5f;
            text.tabSize = 2;
            text.fontSize = 24;
            text.fontStyle = FontStyle.Bold;
            text.richText = false;
            text.pixelOffset = new Vector2(3.5f, -2);
            Assert.AreEqual(TextAlignment.Right, text.alignment);
            Assert.AreEqual(TextAnchor.LowerCenter, text.anchor);
            Assert.AreEqual(1.5f, text.lineSpacing);
            Assert.AreEqual(2f, text.tabSize);
            Assert.AreEqual(24, text.fontSize);
            Assert.AreEqual(FontStyle.Bold, text.fontStyle);
            Assert.IsFalse(text.richText);
            Assert.AreEqual(new Vector2(3.5f, -2), text.pixelOffset);
            var font = new Font("Lane");
            text.font = font;
            Assert.AreSame(font, text.font);
            // Without a font of its own the text falls back on the built-in default font.
            text.font = null;
            Assert.IsNotNull(text.font);
            Assert.AreEqual("Arial", text.font.name);
            Object.DestroyImmediate(font);
        }

        [Test]
        public void TextColoursAreClampedToBytes()
        {
            GUIText text = MakeText("Tinted");
            Assert.AreEqual(Color.white, text.color);
            text.color = new Color(1.2f, -1, float.NaN, 0.5f);
            // Stored as (255, 0, 0, 128): 0.5 rounds up.
            Assert.AreEqual(new Color(1, 0, 0, 128 / 255f), text.color);
            text.color = new Color(0.2f, 0.4f, 0.6f, 0.998f);
            Assert.AreEqual(new Color(51 / 255f, 102 / 255f, 153 / 255f, 254 / 255f), text.color);
        }

        const string kFontShader = "Shader \"Test/FontText\" { Properties { _MainTex (\"Font\", 2D) = \"white\" {} _Color (\"Tint\", Color) = (1,1,1,1) } SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";

        [Test]
        public void EachTextReadsItsOwnMaterial()
        {
            var shared = new Material(kFontShader);
            shared.name = "Lane Font";
            var font = new Font("Lane");
            font.material = shared;
            GUIText first = MakeText("First"), second = MakeText("Second");
            first.font = font;
            second.font = font;
            Material mine = first.material;
            Assert.AreNotSame(shared, mine);
            Assert.AreEqual("Lane Font (Instance)", mine.name);
            Assert.AreSame(mine, first.material, "the copy is kept");
            Material theirs = second.material;
            Assert.AreNotSame(mine, theirs);
            mine.color = Color.red;
            Assert.AreNotEqual(Color.red, theirs.color);
            Assert.AreNotEqual(Color.red, shared.color);
            // A material of its own is copied the same way, once.
            var own = new Material(shared);
            second.material = own;
            Material copy = second.material;
            Assert.AreNotSame(own, copy);
            Assert.AreSame(copy, second.material);
            Assert.AreSame(font.material, shared, "the font keeps its material");
            foreach (Material material in new[] { mine, theirs, own, copy })
                Object.DestroyImmediate(material);
            Object.DestroyImmediate(font);
            Object.DestroyImmediate(shared.shader);
            Object.DestroyImmediate(shared);
        }

        [Test]
        public void ALayerWithoutACameraHitsNothing()
        {
            GUILayer layer = (GUILayer)Make("No camera", typeof(GUILayer)).GetComponent(typeof(GUILayer));
            MakeTexture("Everywhere", new Vector3(0.5f, 0.5f, 0), new Rect(-480, -320, 960, 640));
            Assert.IsNull(layer.HitTest(new Vector3(480, 320, 0)));
        }

        [Test]
        public void ADestroyedTextRaises()
        {
            GUIText text = MakeText("Gone");
            Object.DestroyImmediate(text);
            Assert.Throws<System.NullReferenceException>(() => text.text = "x");
            Assert.Throws<System.NullReferenceException>(() => { Color c = text.color; });
            Assert.Throws<System.NullReferenceException>(() => { Material m = text.material; });
        }
    }
}
